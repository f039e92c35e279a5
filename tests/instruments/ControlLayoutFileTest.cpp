/*
 * Checks how four controls (a remote label, a string sender, a button and a switch bar) turn their
 * properties into layout keys and back, and how they lay out, paint and caption themselves. Keys
 * reads an instrument's load set into pairs of name and value, Load feeds such pairs back one line
 * at a time, and ExpectRoundTrip joins the two across two instances of one class. Both helpers set
 * the global CurrentObject first, because a load set belongs to the kind and its entries work on
 * whatever object is current. The other tests call setters and compare geometry, pixels, texts and
 * registration data with fixed values.
 */
#include "ControlFixture.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/controls/QDButton.h"
#include "instruments/controls/QDSwitch.h"
#include "instruments/controls/Switch.h"
#include "instruments/text/QDRemoteLabel.h"
#include "instruments/text/QDStringSend.h"
#include "project/FileValues.h"
#include "project/LoadSetBinder.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TLayoutKeys = std::vector<std::pair<std::string, std::string>>;

// Every key line the writer would produce for the instrument, in order.
template <class T> TLayoutKeys Keys(T& instrument) {
    // Save() takes no instrument, so the entries find theirs through this global; without the
    // line, the keys of whichever object was set last would be read.
    CurrentObject = FLObject(&instrument);
    TLayoutKeys keys;
    for (const auto& entry : instrument.QDFileLoadSet->Entries())
        if (entry->Saved)
            keys.emplace_back(entry->Name(), entry->Save());
    return keys;
}

// Finds the entry by the whole line and hands it that same line, so the setters run in the order
// of the keys. The ASSERT returns from Load alone: after an unknown key the caller goes on, though
// the test already counts as failed.
template <class T> void Load(T& instrument, const TLayoutKeys& keys) {
    CurrentObject = FLObject(&instrument);
    for (const auto& [name, value] : keys) {
        const std::string line = name + " " + value;
        TFLEintrag* entry = instrument.QDFileLoadSet->EntryFor(line);
        ASSERT_NE(entry, nullptr) << line;
        entry->Load(line);
    }
}

std::vector<std::string> Names(const TLayoutKeys& keys) {
    std::vector<std::string> names;
    for (const auto& key : keys)
        names.push_back(key.first);
    return names;
}

// Sets every value away from its default, writes the keys, loads them into a fresh instance
// and expects the same keys back.
template <class T>
void ExpectRoundTrip(TElementHost* sheet, const std::function<void(T&)>& configure,
                     const std::vector<std::string>& keyOrder) {
    auto* original = new T(sheet);
    // Keys and Load follow this pointer without a check, so a class without a load set has to stop
    // here.
    ASSERT_NE(original->QDFileLoadSet, nullptr);
    // The umlaut, the blank and the angle brackets have to survive being written into a line and
    // read back.
    original->SetDenom("Gerät <1>");
    original->SetSource("#12");
    original->SetLeft(-20);
    original->SetTop(30);
    original->SetWidth(310);
    original->SetHeight(90);
    original->SetFrameColor(0x00123456);
    original->SetFrameWidth(3);
    TFontDesc font = original->GetFont();
    font.Name = "DejaVu Sans";
    font.Size = 14;
    font.Bold = true;
    font.Color = 0x000000FF;
    original->SetFont(font);
    // Runs after the common size is set, so for the switch bar the size key holds what SetIsVert
    // made of 310 by 90 and not those two numbers.
    configure(*original);
    const TLayoutKeys keys = Keys(*original);
    // The round trip alone would also pass with a key missing or moved, since both instances share
    // one load set; the list of names catches that.
    EXPECT_EQ(Names(keys), keyOrder);

    auto* loaded = new T(sheet);
    Load(*loaded, keys);
    // Comparing the whole set after loading also shows a key that a later one disturbed, such as a
    // size changed by turning a bar.
    EXPECT_EQ(Keys(*loaded), keys);
}

// Adds nothing to the fixture; the name of its own keeps these tests apart from those that use
// ControlTest directly.
class ControlFileTest : public ControlTest {};

TEST_F(ControlFileTest, EachSectionWritesItsKeysInOrderAndReadsThemBack) {
    ExpectRoundTrip<TQDRemoteLabel>(
        Sheet.get(), [](TQDRemoteLabel& label) { label.SetBckGndColor(0x00ABCDEF); },
        {"denom", "source", "position", "size", "font", "bckGndColor", "frameColor", "framewidth"});
    ExpectRoundTrip<TQDStringSend>(Sheet.get(),
                                   [](TQDStringSend& send) {
                                       send.SetShowDenom(true);
                                       send.SetShowSource(true);
                                       send.SetBckGndColor(0x00ABCDEF);
                                       send.SetEditColor(0x0000FFFF);
                                       // '#' and ';' have a meaning in device commands, but in the
                                       // layout file they are plain text and must come back
                                       // unchanged.
                                       send.SetEditText("Hallo #1; Welt");
                                   },
                                   {"denom", "source", "showName", "showSource", "position", "size",
                                    "font", "bckGndColor", "editBackColor", "frameColor",
                                    "framewidth", "edittext"});
    ExpectRoundTrip<TQDButton>(Sheet.get(),
                               [](TQDButton& button) {
                                   button.SetShowDenom(true);
                                   button.SetDoubleNotify(true);
                               },
                               {"denom", "source", "showDenom", "showSource", "position", "size",
                                "doubleNotify", "font", "frameColor", "framewidth"});
    ExpectRoundTrip<TQDSwitch>(Sheet.get(),
                               [](TQDSwitch& bar) {
                                   bar.SetShowSource(true);
                                   bar.SetIsVert(1);
                                   bar.SetMode(TQDSwitch::ModeDipSwitch);
                                   // In the key order below switchQty stands before the captions,
                                   // so the third switch is already in use when caption2 is
                                   // loaded; a caption for a switch not in use is dropped.
                                   bar.SetSwitchQty(3);
                                   bar.SetCaption(2, "Drei");
                                   bar.SetBckGndColor(0x00ABCDEF);
                               },
                               {"denom", "source", "showDenom", "showSource", "orientation", "mode",
                                "position", "size", "switchQty", "caption0", "caption1", "caption2",
                                "font", "bckGndColor", "frameColor", "framewidth"});
}

TEST_F(ControlFileTest, SwitchCountIsClampedAndOnlyCaptionsInUseAreKept) {
    auto* bar = new TQDSwitch(Sheet.get());
    const struct {
        std::string Line;
        int Count;
    } counts[] = {
        {"switchQty 0", 1}, {"switchQty 15", 10}, {"switchQty -3", 1}, {"switchQty 4", 4}};
    for (const auto& c : counts) {
        // "switchQty " is ten characters long, so substr(10) leaves the value: "switchQty 15"
        // gives "15", which Load joins to the name again. The bar is reused, so its count goes
        // through 1, 10, 1 and 4.
        Load(*bar, {{"switchQty", c.Line.substr(10)}});
        EXPECT_EQ(bar->GetSwitchQty(), c.Count) << c.Line;
    }
    // A caption for a switch not in use (yet) changes nothing.
    auto* loaded = new TQDSwitch(Sheet.get());
    // A fresh bar has two switches in use, so caption5 arrives too early. Raising the count to 6
    // afterwards does not bring the text back, while caption1 names a switch in use and is kept.
    Load(*loaded, {{"caption5", FileValue::WriteString("Fünf")},
                   {"switchQty", "6"},
                   {"caption1", FileValue::WriteString("Eins")}});
    EXPECT_EQ(loaded->GetCaption(5), "");
    EXPECT_EQ(loaded->GetCaption(1), "Eins");
    EXPECT_TRUE(loaded->SwitchAt(0)->Pressed()); // states are not part of the file

    TQDElement* copy = loaded->Duplicate();
    ASSERT_NE(copy, nullptr);
    // static_cast checks nothing at run time; it relies on Duplicate giving the class it was
    // called on.
    EXPECT_EQ(static_cast<TQDSwitch*>(copy)->GetSwitchQty(), 6);
    EXPECT_EQ(static_cast<TQDSwitch*>(copy)->GetCaption(1), "Eins");
}

TEST_F(ControlFileTest, SwitchBarLaysOutItsSwitchesAndKeepsTheirSizeWhenTurned) {
    auto* bar = new TQDSwitch(Sheet.get());
    // The switches share what is left inside a margin of 6 pixels: 54 + 54 = 108 across and 38
    // down.
    EXPECT_EQ(bar->SwitchAt(0)->geometry(), QRect(6, 6, 54, 38));
    EXPECT_EQ(bar->SwitchAt(1)->geometry(), QRect(60, 6, 54, 38));
    EXPECT_EQ(bar->SwitchAt(0)->Caption(), "Aus");
    EXPECT_EQ(bar->SwitchAt(1)->Caption(), "Ein");
    bar->SetSwitchQty(7);
    std::vector<int> widths;
    for (int i = 0; i < 7; ++i)
        widths.push_back(bar->SwitchAt(i)->width());
    // 108 pixels over 7 switches are 15 each with 3 left over, and the first three switches take
    // one more apiece: 3 * 16 + 4 * 15 = 108.
    EXPECT_EQ(widths, (std::vector<int>{16, 16, 16, 15, 15, 15, 15}));
    // isVisibleTo asks whether a switch would show if the bar did, so the sheet need not be on
    // screen. Switch 7 exists as an object though just 0 to 6 are in use.
    EXPECT_TRUE(bar->SwitchAt(6)->isVisibleTo(bar));
    EXPECT_FALSE(bar->SwitchAt(7)->isVisibleTo(bar));

    bar->SetSwitchQty(3);
    bar->SetWidth(120);
    EXPECT_EQ(bar->SwitchAt(0)->size(), QSize(36, 38));
    bar->SetIsVert(1);
    // Turning stacks the switches at their old size of 36 by 38: the width becomes 6 + 36 + 6 = 48
    // and the height 6 + 3 * 38 + 6 = 126. The third one then starts at 6 + 2 * 38 = 82.
    EXPECT_EQ(bar->size(), QSize(48, 126));
    EXPECT_EQ(bar->SwitchAt(2)->geometry(), QRect(6, 82, 36, 38));

    // Measured here and not written as a number, because the height of a line depends on the fonts
    // installed.
    const int label = MeasureTextHeight(bar->NameLabelWidget()->font()) + 4;
    bar->SetDenom("Pumpe");
    bar->SetShowDenom(true);
    // The bar grows by the caption instead of squeezing the switches, which move down and keep
    // their 38 pixels; hiding the name gives the height back.
    EXPECT_EQ(bar->height(), 126 + label);
    EXPECT_EQ(bar->SwitchAt(0)->geometry(), QRect(6, 6 + label, 36, 38));
    bar->SetShowDenom(false);
    EXPECT_EQ(bar->height(), 126);
}

TEST_F(ControlFileTest, SwitchFacesShowThePressedAndReleasedLook) {
    auto* bar = new TQDSwitch(Sheet.get());
    // Switch 0 is down in a fresh bar, so both looks are there without a click. grab() paints a
    // widget into a picture even when it is not on screen.
    const QImage pressed = bar->SwitchAt(0)->grab().toImage();
    const QImage released = bar->SwitchAt(1)->grab().toImage();
    // The points below are meant for a face of 54 by 38; with another size they would hit other
    // parts of the edge.
    ASSERT_EQ(pressed.size(), QSize(54, 38));
    const struct {
        const QImage* Face;
        QPoint At;
        QRgb Colour;
    } pixels[] = {
        {&pressed, {0, 0}, qRgb(0x82, 0x9C, 0xB0)},   {&pressed, {53, 37}, qRgb(0xE2, 0xED, 0xF5)},
        {&pressed, {1, 1}, qRgb(0x8F, 0xA7, 0xB8)},   {&pressed, {52, 5}, qRgb(0xC7, 0xDB, 0xEB)},
        {&pressed, {4, 4}, qRgb(0x87, 0xB3, 0xFA)},   {&released, {0, 0}, qRgb(255, 255, 255)},
        {&released, {53, 0}, qRgb(0xA0, 0xA0, 0xA0)}, {&released, {3, 37}, qRgb(0xA0, 0xA0, 0xA0)},
        {&released, {3, 1}, qRgb(245, 245, 245)},     {&released, {3, 36}, qRgb(205, 205, 205)},
    };
    // The mask drops the alpha byte, so just red, green and blue are compared.
    for (const auto& p : pixels)
        EXPECT_EQ(p.Face->pixel(p.At) & 0xFFFFFF, p.Colour & 0xFFFFFF)
            << p.At.x() << "," << p.At.y();
}

TEST_F(ControlFileTest, CaptionsAndLabelsShowNamesAndFormulasAsPlainText) {
    auto* button = new TQDButton(Sheet.get());
    EXPECT_EQ(button->ButtonWidget()->text(), "Start");
    EXPECT_EQ(button->ButtonWidget()->geometry(), QRect(5, 5, 90, 40));
    button->SetDenom("Pumpe");
    button->SetSource("#7");
    EXPECT_EQ(button->ButtonWidget()->text(), ""); // neither shown
    button->SetShowSource(true);
    EXPECT_EQ(button->ButtonWidget()->text(), "=#7");
    button->SetShowDenom(true);
    // The button puts a blank before the '=', the string sender below joins with " => " and the
    // switch bar with a bare '='.
    EXPECT_EQ(button->ButtonWidget()->text(), "Pumpe =#7");
    button->SetDenom("A&B");
    EXPECT_EQ(button->ButtonWidget()->text(), "A&&B =#7"); // shown as A&B, no shortcut

    auto* send = new TQDStringSend(Sheet.get());
    // The frame ends at 6 + 188 = 194 and the button at 155 + 40 = 195, so the button lies over
    // the right end of the frame.
    EXPECT_EQ(send->EditFrameWidget()->geometry(), QRect(6, 6, 188, 38));
    EXPECT_EQ(send->SendButtonWidget()->geometry(), QRect(155, 5, 40, 40));
    send->SetDenom("<b>Befehl</b>");
    send->SetSource("#5");
    send->SetShowDenom(true);
    send->SetShowSource(true);
    EXPECT_EQ(send->NameLabelWidget()->text(), "<b>Befehl</b> => #5");
    EXPECT_EQ(send->NameLabelWidget()->textFormat(), Qt::PlainText);
    // The caption takes this height and a gap of 5, which moves the frame down to 6 + l + 5 and
    // makes the instrument 50 + l + 5 high.
    const int l = MeasureTextHeight(send->NameLabelWidget()->font());
    EXPECT_EQ(send->GetLabelHeight(), l);
    EXPECT_EQ(send->EditFrameWidget()->geometry().top(), 6 + l + 5);
    // The instrument grows by the caption, so the box still holds a line of its font.
    EXPECT_EQ(send->height(), 50 + l + 5);
    EXPECT_EQ(send->EditFrameWidget()->height(), 38);
    EXPECT_GE(send->EditWidget()->height(), QFontMetrics(send->EditWidget()->font()).height());
    send->SetShowDenom(false);
    EXPECT_EQ(send->height(), 50 + l + 5); // the formula still has its caption
    send->SetShowSource(false);
    // With both parts hidden the first geometry is back, so switching the caption on and off does
    // not let the size drift.
    EXPECT_EQ(send->EditFrameWidget()->geometry(), QRect(6, 6, 188, 38));
    EXPECT_EQ(send->height(), 50);

    auto* bar = new TQDSwitch(Sheet.get());
    bar->SetDenom("<i>x");
    bar->SetSource("#3");
    bar->SetShowDenom(true);
    bar->SetShowSource(true);
    EXPECT_EQ(bar->NameLabelWidget()->text(), "<i>x=#3");
    EXPECT_EQ(bar->NameLabelWidget()->textFormat(), Qt::PlainText);
}

TEST_F(ControlFileTest, KindsAreRegisteredWithTheirMenusAndPictures) {
    const struct {
        const char* ClassName;
        TMenuGroup Group;
        int Position;
        const char* Caption;
    } kinds[] = {{"TQDRemoteLabel", TMenuGroup::Text, 0, "Fernanzeige"},
                 {"TQDStringSend", TMenuGroup::Text, 1, "Zeichenausgabe"},
                 {"TQDButton", TMenuGroup::Switching, 0, "Taster"},
                 {"TQDSwitch", TMenuGroup::Switching, 1, "Schaltleiste"}};
    for (const auto& k : kinds) {
        const TInstrumentKind* kind = FindInstrumentKind(k.ClassName);
        ASSERT_NE(kind, nullptr) << k.ClassName;
        EXPECT_EQ(kind->MenuGroup, k.Group);
        EXPECT_EQ(kind->MenuPosition, k.Position);
        EXPECT_EQ(kind->MenuCaption, k.Caption);
        EXPECT_EQ(kind->Listing().Name, k.ClassName);
        // A picture that is missing or cannot be decoded loads as a null image, so each path is
        // really tried.
        for (const std::string& picture : kind->Pictures)
            EXPECT_FALSE(QImage(QString::fromStdString(picture)).isNull()) << picture;
        TQDElement* created = ElemCreate(*kind);
        ASSERT_NE(created, nullptr);
        // Compares pointers, not contents: an instrument made through the registry has to use the
        // very load set and listing of its kind.
        EXPECT_EQ(created->QDFileLoadSet, kind->LoadSet());
        EXPECT_EQ(created->GetListing(), &kind->Listing());
    }
}

} // namespace
