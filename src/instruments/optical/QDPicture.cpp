/*
 * Shows one of several pictures, chosen by the input value, in a panel inside the instrument's
 * frame. Each index has its own child box, and UpdateDisplay turns the value into an index for
 * which Select swaps the visible box. Sizes flow both ways: LayOutPanel fits the panel and boxes
 * to the instrument, while AdjustSize fits the instrument to the current picture in the
 * fixed-width, fixed-height and original modes. PanelResize joins the two and uses InLayout to
 * stop them from calling each other endlessly. The picture count also controls which file keys are
 * saved and which file rows are visible.
 */
#include "instruments/optical/QDPicture.h"

#include "instruments/base/GuiColor.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/PictureFile.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/optical/StepIndex.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Row numbers of the picture file rows in the listing, index 1 ... 10.
std::array<std::size_t, TQDPicture::MaxPictures + 1>& FileRows() {
    // AddRows fills this and SyncFileRowsAndKeys reads it, for all instances alike. Slot 0 is
    // unused because picture indexes start at 1.
    static std::array<std::size_t, TQDPicture::MaxPictures + 1> rows{};
    return rows;
}

// Builds names such as picFile3. AddKeys registers the keys under them and SyncFileRowsAndKeys
// finds them again by the same name.
std::string FileKey(int index) {
    return "picFile" + std::to_string(index);
}

// Rounds to the nearest integer, kept in a range that sizes can take.
int RoundSize(double value) {
    // std::clamp lets NaN through, and lround has no defined result for it.
    if (std::isnan(value))
        return 0;
    // Clamping comes before rounding so that the result fits an int: 1e9 becomes 1000000.
    return static_cast<int>(std::lround(std::clamp(value, -1.0e6, 1.0e6)));
}

// Scaled copies are kept up to this size; larger ones are drawn straight from the picture.
constexpr qint64 MaxCachedPixels = 4096LL * 4096;

} // namespace

TPictureBox::TPictureBox(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widgets behind, so the picture doesn't block clicks on the
    // instrument.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPictureBox::SetPicture(const QImage& picture, const QString& missingName) {
    Image = picture;
    // paintEvent reuses the copy when its size alone matches, so a new picture of equal target
    // size would otherwise leave the old one on screen.
    Scaled = QImage();
    // The name is kept only for a null picture. With an empty name as well, paintEvent draws
    // nothing.
    Missing = picture.isNull() ? missingName : QString();
    update();
}

void TPictureBox::SetDrawing(bool proportional, bool stretch) {
    Proportional = proportional;
    Stretch = stretch;
    update();
}

QRect TPictureBox::PictureRect() const {
    if (Image.isNull())
        return {};
    const QSize own = Image.size();
    const QSize box = size();
    // Proportional without Stretch only shrinks: in a 200 x 200 box a 400 x 300 picture becomes
    // 200 x 150, while a 100 x 50 one keeps its size. The result starts at the top left corner and
    // is not centred.
    if (Proportional && (Stretch || own.width() > box.width() || own.height() > box.height()))
        return {QPoint(0, 0), own.scaled(box, Qt::KeepAspectRatio)};
    if (Stretch)
        return rect();
    return {QPoint(0, 0), own};
}

void TPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Image.isNull()) {
        if (Missing.isEmpty())
            return;
        // A named picture that could not be shown says so, with its name.
        painter.fillRect(rect(), QColor(0x60, 0x60, 0x60));
        painter.setPen(QColor(0xE0, 0xE0, 0xE0));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QRect text = rect().adjusted(4, 4, -4, -4);
        painter.drawText(text, Qt::AlignCenter | Qt::TextWrapAnywhere, Missing);
        return;
    }
    const QRect target = PictureRect();
    if (target.isEmpty())
        return;
    // At its own size the picture is drawn directly, without making a scaled copy.
    if (target.size() == Image.size()) {
        painter.drawImage(target.topLeft(), Image);
        return;
    }
    // The product is formed in 64 bits because two large int sides could overflow. A target of
    // 5000 x 4000 is 20,000,000 pixels, above the limit of 16,777,216, and is scaled anew at each
    // paint.
    if (static_cast<qint64>(target.width()) * target.height() > MaxCachedPixels) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, Image);
        return;
    }
    // The copy is rebuilt only when the target size changes. PictureRect has already settled the
    // proportions, so ignoring the aspect ratio here distorts nothing further.
    if (Scaled.size() != target.size())
        Scaled = Image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(target.topLeft(), Scaled);
}

TQDPicture::TQDPicture(TElementHost* host) : TKindOf(host), PicPanel(new QWidget(this)) {
    InputKind = ikNumeric;
    PicPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    PicPanel->setAutoFillBackground(true);
    QPalette panel = PicPanel->palette();
    panel.setColor(QPalette::Window, ToQColor(PanelColor));
    PicPanel->setPalette(panel);
    // The instrument starts at 200 x 200 below; 6 pixels off each side leave 188. PanelResize then
    // replaces these numbers using the real frame inset.
    PicPanel->setGeometry(6, 6, 188, 188);
    // All boxes exist from the start, whatever the picture count, so Box can dereference its
    // pointer without a check.
    for (int i = 1; i <= MaxPictures; ++i) {
        auto* box = new TPictureBox(PicPanel);
        box->setGeometry(0, 0, 188, 188);
        box->setVisible(i == Current);
        Images[static_cast<std::size_t>(i)] = box;
    }
    NameLabel = new QLabel(PicPanel);
    NameLabel->setTextFormat(Qt::PlainText);
    NameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    NameLabel->move(4, 2);
    QPalette label = NameLabel->palette();
    label.setColor(QPalette::WindowText, ToQColor(FontColor));
    NameLabel->setPalette(label);
    // The label shares its parent with the boxes and must stay above them to be readable.
    NameLabel->raise();
    resize(200, 200);
    InitValue = 1.0;
    TQDElement::SetValue(InitValue);
    // Needs the boxes, the label and the size set above, since it lays out the panel and arranges
    // the boxes.
    PanelResize();
    InDisplayList = true;
    ShowPlaced();
}

// Clamps the index, so 0 gives box 1 and a too large one gives the last box. The constructor puts
// no box in slot 0.
TPictureBox& TQDPicture::Box(int index) const {
    return *Images[static_cast<std::size_t>(std::clamp(index, 1, MaxPictures))];
}

const TPictureBox& TQDPicture::PictureBox(int index) const {
    return Box(index);
}

// Shows the picture of the last value at every refresh; Changed stays set, so a picture
// display without formula keeps showing the picture of its initial value.
void TQDPicture::UpdateDisplay() {
    const int index = StepIndexFor(Value(), PicQty);
    if (index == 0)
        HideByValue();
    else
        ShowByValue(index);
}

void TQDPicture::HideByValue() {
    // EditOnly records that the value has hidden the instrument, so repeated refreshes with index
    // 0 do nothing more.
    if (EditOnly)
        return;
    EditOnly = true;
    // In edit mode the instrument stays visible and shows picture 1 instead of disappearing.
    if (ElementsInEditMode())
        Select(1);
    else
        hide();
}

void TQDPicture::ShowByValue(int index) {
    // Selecting comes before show(), so the instrument reappears with the right picture and size.
    Select(index);
    // show() runs only to undo HideByValue. Calling it at every refresh would also reveal an
    // instrument hidden for some other reason.
    if (EditOnly) {
        show();
        EditOnly = false;
    }
}

void TQDPicture::Select(int index) {
    // UpdateDisplay comes here at every refresh; an unchanged index returns before any box is
    // touched or any size recalculated.
    if (index == Current || index < 1 || index > MaxPictures)
        return;
    // Current is the record of which box is visible, so the old one must be hidden before the
    // index changes.
    Box(Current).hide();
    Current = index;
    Box(Current).show();
    // The new picture may have other proportions, which in the fixed-width, fixed-height and
    // original modes call for another instrument size.
    AdjustSize();
}

void TQDPicture::LoadPicture(int index) {
    QImage picture;
    const QString name = QString::fromStdString(PicFiles[static_cast<std::size_t>(index)]);
    LoadPictureFile(name, picture);
    // The name goes along so that the box can show it if the picture is null.
    Box(index).SetPicture(picture, name);
    Box(index).setVisible(index == Current);
}

void TQDPicture::Arrange(int index) {
    // Boxes above the count are skipped; SetPicQty lays them out once the count includes them.
    if (index < 1 || index > PicQty)
        return;
    TPictureBox& box = Box(index);
    const QImage& picture = box.Picture();
    // This also keeps a zero height out of the divisions below.
    if (picture.isNull() || picture.height() == 0) {
        // The placeholder of a missing picture fills the panel.
        box.setGeometry(0, 0, PicPanel->width(), PicPanel->height());
        return;
    }
    box.SetDrawing(ViewMode == vmFit || ViewMode == vmFixWidth || ViewMode == vmFixHeight,
                   ViewMode == vmStretch);
    const int pw = PicPanel->width();
    const int ph = PicPanel->height();
    if (ViewMode == vmFit) {
        const double a = static_cast<double>(picture.width()) / picture.height();
        // With a panel height of 0 this is infinite or NaN, the comparison below is false, and the
        // height follows from the width.
        const double r = static_cast<double>(pw) / ph;
        // The box covers the whole panel and the panel clips the excess. A 400 x 200 picture in a
        // 100 x 100 panel has a = 2 and r = 1, so its box is 200 x 100; a 200 x 400 one gets 100 x
        // 200.
        if (a > r)
            box.setGeometry(0, 0, RoundSize(ph * a), ph);
        else
            box.setGeometry(0, 0, pw, RoundSize(pw / a));
    } else {
        // In the other modes the box equals the panel, and PictureRect decides how much of it the
        // picture takes.
        box.setGeometry(0, 0, pw, ph);
    }
}

// Works from the current picture only. A null one leaves the instrument's size alone, and the fit
// and stretch modes never change it.
void TQDPicture::AdjustSize() {
    const QImage& picture = Box(Current).Picture();
    if (picture.isNull() || picture.height() == 0)
        return;
    const int f = FrameInset();
    const double a = static_cast<double>(picture.width()) / picture.height();
    const int w = width();
    const int h = height();
    switch (ViewMode) {
    case vmFixWidth:
        // With inset 6, width 200 and a 400 x 200 picture, the height becomes 12 + 188 / 2 = 106.
        // Comparing with h ends the cycle: when the resize leads back here, the target already
        // matches.
        if (const int target = 2 * f + RoundSize((w - 2 * f) / a); target != h) {
            SetHeight(target);
            LayOutPanel();
        }
        break;
    case vmFixHeight:
        // The same rule with the roles swapped: at height 200 that picture gives a width of 12 + 2
        // * 188 = 388.
        if (const int target = 2 * f + RoundSize(a * (h - 2 * f)); target != w) {
            SetWidth(target);
            LayOutPanel();
        }
        break;
    case vmOrig:
        // Compares the panel, not the instrument, with the picture, because the frame inset comes
        // on top of the picture's own size.
        if (PicPanel->size() != picture.size()) {
            SetWidth(picture.width() + 2 * f);
            SetHeight(picture.height() + 2 * f);
            LayOutPanel();
        }
        break;
    default:
        break;
    }
}

void TQDPicture::LayOutPanel() {
    const int f = FrameInset();
    // An instrument smaller than its two insets gets an empty panel instead of a negative size.
    PicPanel->setGeometry(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
    // Every picture, not only the shown one, so a picture selected later fits as well.
    for (int i = 1; i <= PicQty; ++i)
        Arrange(i);
}

void TQDPicture::PanelResize() {
    // Stands before the InLayout check so that a nested call still fits the panel to the new size.
    // Only the outer call adjusts the size and reports the change.
    LayOutPanel();
    // Adjusting the size resizes the instrument, which comes back here.
    if (InLayout)
        return;
    InLayout = true;
    AdjustSize();
    InLayout = false;
    UpdateSizeRow();
    EditChanged();
}

// A dimension is locked when AdjustSize derives it from the picture: the width in fixed-height
// mode, both in original mode. AddRows hands these checks to the size row.
bool TQDPicture::WidthEditable() const {
    return ViewMode != vmFixHeight && ViewMode != vmOrig;
}

bool TQDPicture::HeightEditable() const {
    return ViewMode != vmFixWidth && ViewMode != vmOrig;
}

void TQDPicture::UpdateSizeRow() const {
    // The size row reads its values and whether it takes input when it is loaded.
    emit PropertyPanelLink().RefreshRequested();
}

void TQDPicture::SetInitValue(double value) {
    TQDElement::SetInitValue(value);
    UpdateDisplay();
    EditChanged();
}

void TQDPicture::SetViewMode(int value) {
    // The range check relies on vmFit being the lowest mode and vmOrig the highest.
    if (value == ViewMode || value < vmFit || value > vmOrig)
        return;
    ViewMode = value;
    // Box geometry and drawing flags depend on the mode. AdjustSize alone would not refresh them,
    // as it does nothing in the fit and stretch modes.
    for (int i = 1; i <= PicQty; ++i)
        Arrange(i);
    AdjustSize();
    UpdateSizeRow();
    EditChanged();
}

// Reading the count has a side effect: it first brings the file keys and rows into line with this
// instance.
int TQDPicture::GetPicQty() const {
    SyncFileRowsAndKeys();
    return PicQty;
}

void TQDPicture::SetPicQty(int value) {
    // The count stays in 1..MaxPictures, so 0 becomes 1 and there is always a first picture.
    value = std::clamp(value, 1, MaxPictures);
    if (value == PicQty)
        return;
    PicQty = value;
    SyncFileRowsAndKeys();
    // Arranges the boxes that the new count brings in, which Arrange passed over until now.
    LayOutPanel();
}

void TQDPicture::SyncFileRowsAndKeys() const {
    // The set is looked up by type, so its flags follow the instance that synced last. Picture 1
    // is left out because it always counts; with a count of 3, keys 2 and 3 are saved and the
    // higher ones are not.
    if (TFLSet* set = LoadSetOf<TQDPicture>())
        for (int i = 2; i <= MaxPictures; ++i)
            if (TFLEintrag* entry = set->FindEntry(FileKey(i)))
                entry->Saved = i <= PicQty;
    TPropertyPanelLink& link = PropertyPanelLink();
    for (int i = 2; i <= MaxPictures; ++i)
        emit link.RowVisibilityRequested(EEList(), FileRows()[static_cast<std::size_t>(i)],
                                         i <= PicQty);
    // Requested once, after all rows have their visibility.
    emit link.ArrangeRequested();
}

std::string TQDPicture::GetPicFile(std::int32_t index) const {
    return index >= 1 && index <= MaxPictures ? PicFiles[static_cast<std::size_t>(index)]
                                              : std::string();
}

void TQDPicture::SetPicFile(std::int32_t index, const std::string& name) {
    if (index < 1 || index > MaxPictures)
        return;
    PicFiles[static_cast<std::size_t>(index)] = name;
    // Loading comes first, since Arrange and AdjustSize read the picture's proportions. For an
    // index above the count the name and picture are kept, but Arrange does nothing yet.
    LoadPicture(index);
    Arrange(index);
    AdjustSize();
    EditChanged();
}

void TQDPicture::UpdateLabels() {
    // With name Pump and source a1 this gives "Pump=a1", "Pump", "=a1" or an empty text, depending
    // on the two switches.
    std::string caption;
    if (ShowDenom && ShowSource)
        caption = Denom + "=" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=" + Source;
    NameLabel->setText(QString::fromStdString(caption));
    // No layout manages the label, so it must be resized to its text or a longer caption would be
    // cut off.
    NameLabel->adjustSize();
}

void TQDPicture::SetShowDenom(bool value) {
    ShowDenom = value;
    UpdateLabels();
    EditChanged();
}

void TQDPicture::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

TFontDesc TQDPicture::GetFont() const {
    return FromQFont(NameLabel->font(), FontColor);
}

void TQDPicture::SetFont(const TFontDesc& font) {
    // A QFont carries no colour, so the colour is kept here for GetFont and applied through the
    // palette below.
    FontColor = font.Color;
    NameLabel->setFont(ToQFont(font));
    QPalette palette = NameLabel->palette();
    palette.setColor(QPalette::WindowText, ToQColor(FontColor));
    NameLabel->setPalette(palette);
    NameLabel->adjustSize();
    EditChanged();
}

// QT_TRANSLATE_NOOP only marks the texts for translation and leaves them unchanged, so they must
// be translated where they are displayed.
const TKindInfo TQDPicture::Info{
    .ClassName = "TQDPicture",
    .Section = "QDPICTURE",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Bildanzeige"),
    .MenuGroup = TMenuGroup::Optical,
    .MenuPosition = 1,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Bildanzeige"),
    .DescriptionHeight = 220,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Bildanzeige für die Formate PNG, BMP und JPG. Es können bis zu 10 Bilder hinterlegt "
        "werden. Jedem Bild ist ein Index zugeordnet über welchen es über den Eingang angewählt "
        "werden kann. Ein Eingangswert von 0 blendet das Instrument aus, ein Wert von 1 zeigt "
        "Bild 1 usw.. Zwischenwerte werden aufgerundet.\rDas Instrument ist genauso zur "
        "statischen Anzeige eines Bildes geeignet. Der Eingang bleibt in diesem Fall frei."),
};

void TQDPicture::AddKeys(TKeys& keys) {
    using T = TQDPicture;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    // The names must follow the numeric order of the view modes, as must the captions in AddRows.
    keys.Enum("viewMode", {"fit", "stretch", "fixWidth", "fixHeight", "orig"}, &T::GetViewMode,
              &T::SetViewMode);
    PlacementKeys(keys);
    // The getter updates the Saved flags of the file keys registered below.
    keys.Integer("picQty", &T::GetPicQty, &T::SetPicQty);
    for (int i = 1; i <= MaxPictures; ++i) {
        TFLEString& entry = keys.String(FileKey(i), &T::GetPicFile, &T::SetPicFile);
        // The getter and setter are shared by all file keys; the index tells them which picture is
        // meant.
        entry.Index = i;
        // Just the first file is saved by default, until SyncFileRowsAndKeys sets the others from
        // the count.
        entry.Saved = i == 1;
    }
    keys.Real("init", &T::GetInitValue, &T::SetInitValue);
    keys.Font("font", &T::GetFont, &T::SetFont);
    FrameKeys(keys);
}

void TQDPicture::AddRows(TRows& rows) {
    using T = TQDPicture;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowDenom, &T::SetShowDenom);
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.Linie();
    rows.Auswahlbox(QT_TRANSLATE_NOOP("PropertyRow", "Bildmodus"),
                    {QT_TRANSLATE_NOOP("PropertyRow", "Einpassen"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Strecken"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Feste Breite"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Feste Höhe"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Originalgröße")},
                    &T::GetViewMode, &T::SetViewMode);
    rows.Linie();
    TPropertyRow& size = PlacementRows(rows);
    // The row passes its object untyped, so the cast is right only for rows listed for this class.
    size.Editable1 = [](void* object) { return static_cast<T*>(object)->WidthEditable(); };
    size.Editable2 = [](void* object) { return static_cast<T*>(object)->HeightEditable(); };
    rows.Linie();
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Anzahl Bilder"), &T::GetPicQty, &T::SetPicQty);
    for (int i = 1; i <= MaxPictures; ++i) {
        // Count() before the call is the number of the row about to be added. A row inserted
        // between these two statements would make SyncFileRowsAndKeys hide the wrong one.
        FileRows()[static_cast<std::size_t>(i)] = rows.Count();
        rows.BildDatei(NumberedCaption(QT_TRANSLATE_NOOP("PropertyRow", "Bilddatei (=%1)"), i),
                       &T::GetPicFile, &T::SetPicFile)
            .RowIndex = i;
    }
    rows.Linie();
    rows.RealFeld(QT_TRANSLATE_NOOP("PropertyRow", "Anfangswert"), &T::GetInitValue,
                  &T::SetInitValue);
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    FrameRows(rows);
}
