/*
 * Checks copying and pasting instruments between sheets, and that the stacking order survives
 * saving and loading. The clipboard carries a reference to a live instrument, so a paste works
 * only while the original exists and the reference is intact. The tests act through mouse, keys
 * and menus of the edit mode fixture, or put bytes on the clipboard themselves and call
 * PasteCommand. Copies are compared by the text that the project writer produces for them.
 */
#include "EditModeFixture.h"

#include "files/ProjectWriter.h"
#include "instruments/InstrumentKinds.h"
#include "ports/PortList.h"
#include "project/FileLoader.h"
#include "project/FileWriter.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "sheets/CopyPaste.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <string>

namespace {

// The load sets go into a table that outlives a single test, while SetUp runs for each one; the
// static initialiser limits the registration to the first call.
void RegisterLoadSetsOnce() {
    static const bool done = [] {
        TLoadSetBuilders builders;
        AddSheetLoadSetBuilder(builders);
        AddInstrumentLoadSetBuilders(builders);
        RegisterLoadSets(LoadSets(), builders);
        return true;
    }();
    (void)done;
}

// Every key of the instrument as the project file would write it.
std::string Section(TQDElement* element) {
    std::string text;
    // The cast is not checked at run time, so only numeric displays may be passed in.
    WriteSection(*element->QDFileLoadSet, FLObject(static_cast<TQDNumericDisp*>(element)), text);
    return text;
}

// Cuts the position entry so that copies in different places compare equal. The line break stays,
// which is harmless as both sides are treated alike; if none follows, the rest of the text goes,
// and a text without the entry is returned as it came.
std::string WithoutPosition(std::string text) {
    const auto at = text.find("position ");
    if (at != std::string::npos)
        text.erase(at, text.find("\r\n", at) - at);
    return text;
}

void PutOnClipboard(const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(ElementMimeType), bytes);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

class CopyPasteTest : public EditModeTest {
protected:
    void SetUp() override {
        RegisterLoadSetsOnce();
        EditModeTest::SetUp();
        // The clipboard outlives a test, and a reference left by an earlier one could otherwise be
        // pasted.
        QGuiApplication::clipboard()->clear();
    }

    // A display with every setting away from its default.
    static TQDNumericDisp* Configured() {
        // The size differs from the default of Add as well, so a paste that lost it would show.
        TQDNumericDisp* display = Add(30, 40, 180, 70);
        display->SetDenom("Druck");
        display->SetSource("#7*2");
        display->SetUnit("bar");
        display->SetShowName(true);
        display->SetShowUnit(true);
        display->SetDecimals(3);
        display->SetFixedDecimals(true);
        display->SetBckGndColor(0x00FFEE);
        display->SetFrameColor(0x112233);
        display->SetFrameWidth(2);
        TFontDesc font = display->GetFont();
        font.Color = 0x0000FF;
        font.Size = 14;
        font.Bold = true;
        display->SetFont(font);
        return display;
    }

    // Counts the current sheet only; after a change of tab it refers to the other sheet.
    static std::size_t Count() { return CurrentSheet()->Elements.size(); }
};

} // namespace

TEST_F(CopyPasteTest, APasteOnAnotherSheetLandsAtTheOriginWithAllSettings) {
    TQDNumericDisp* original = Configured();
    MenuCommand(Centre(original), QStringLiteral("Kopieren"));

    RunSheet->TabLeiste()->AddTab();
    // Makes the second, still empty sheet the current one, so the right click below meets the
    // background and opens its menu.
    RunSheet->TabLeiste()->SelectTab(1);
    Click(QPoint(500, 300), Qt::NoModifier, Qt::RightButton);
    ASSERT_TRUE(RunSheet->BackgroundMenu()->isVisible());
    // Relies on pasting being the first entry of the background menu.
    RunSheet->BackgroundMenu()->actions().front()->trigger();
    RunSheet->BackgroundMenu()->hide();

    ASSERT_EQ(Count(), 1u);
    TQDElement* copy = CurrentSheet()->Elements.front();
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
    // The position is the one setting that is meant to differ; it is checked on its own above.
    EXPECT_EQ(WithoutPosition(Section(copy)), WithoutPosition(Section(original)));
    EXPECT_EQ(EditCompOf(copy)->geometry(), QRect(0, 0, 180, 70));
    EXPECT_EQ(original->pos(), QPoint(30, 40));

    // Ctrl+V with nothing marked pastes again, once more at the origin.
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(CurrentSheet()->Elements.back()->pos(), QPoint(0, 0));
}

TEST_F(CopyPasteTest, CtrlCCopiesOnlyTheFirstMarked) {
    TQDNumericDisp* a = Add(20, 20);
    TQDNumericDisp* b = Add(20, 120);
    a->SetDenom("first");
    b->SetDenom("second");
    // The second display is marked first, so the test tells the order of marking from the order of
    // creation.
    Click(Centre(b));
    Click(Centre(a), Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Count(), 3u);
    EXPECT_EQ(static_cast<TQDNumericDisp*>(CurrentSheet()->Elements.back())->GetDenom(), "second");
}

TEST_F(CopyPasteTest, AReferenceToNothingLivePastesNothing) {
    TQDNumericDisp* original = Add(20, 20);
    // Taken while the instrument is alive, to be tried again after it has been deleted.
    const QByteArray reference = ElementReference(*original);
    Click(Centre(original));
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Count(), 0u);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Count(), 0u);

    // A new instrument never takes over the number of one that was freed.
    TQDNumericDisp* other = Add(20, 20);
    // If the number were reused, the old reference would now paste the wrong instrument.
    EXPECT_NE(ElementReference(*other), reference);
    PutOnClipboard(reference);
    EXPECT_EQ(PasteCommand(), nullptr);

    // Another run of the program, a cut-off or an overlong reference, or no data of ours.
    QByteArray foreign = ElementReference(*other);
    // Flipping one bit at the start makes the reference look as if it came from another run.
    foreign[0] = static_cast<char>(foreign[0] ^ 1);
    const QByteArray own = ElementReference(*other);
    for (const QByteArray& bytes :
         {foreign, own.left(15), own.left(4), own + QByteArray(1, '\0'), QByteArray()}) {
        PutOnClipboard(bytes);
        EXPECT_EQ(PasteCommand(), nullptr) << bytes.toHex().toStdString();
    }
    // The right content as plain text, without our MIME type, has to be ignored as well.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(own.toHex()));
    EXPECT_EQ(PasteCommand(), nullptr);
    EXPECT_EQ(Count(), 1u);

    // The counter-check: the untouched reference does paste, so the refusals above were due to the
    // changed bytes.
    PutOnClipboard(own);
    EXPECT_NE(PasteCommand(), nullptr);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(CopyPasteTest, SendingToTheBackSurvivesSavingAndLoading) {
    TQDNumericDisp* a = Add(50, 50);
    TQDNumericDisp* b = Add(60, 60);
    TQDNumericDisp* c = Add(70, 70);
    a->SetDenom("a");
    b->SetDenom("b");
    c->SetDenom("c");
    // Elements runs from back to front, so the order a, b, c becomes c, a, b.
    MenuCommand(Centre(c), QStringLiteral("Nach Hinten"));

    TPortList ports;
    const std::string text = ProjectText(ports, LoadSets()).Text;
    ResetSheets();
    QByteArray bytes = QByteArray::fromStdString(text);
    // The buffer reads from the byte array without owning it, so the array has to outlive the
    // loading.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_EQ(LoadProject(buffer, LoadSets()), TLoadResult::Ok);

    std::vector<std::string> names;
    for (TQDElement* element : CurrentSheet()->Elements)
        names.push_back(element->GetDenom());
    EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b"}));
    // The loaded instruments have handles stacked the same way.
    const auto& handles = Panel()->EditComponentsList();
    ASSERT_EQ(handles.size(), 3u);
    for (std::size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(handles[i]->Instrument(), CurrentSheet()->Elements[i]);
    // At y = 100 the displays b (60 to 109) and c (70 to 119) overlap, while a ends at 99. Before
    // the command c lay on top here; now it has to be b, the last in the list.
    EXPECT_EQ(At(QPoint(100, 100)), handles.back());
}
