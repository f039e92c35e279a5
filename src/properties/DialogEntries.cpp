/*
 * Property rows for colours, fonts and file names, in which a value can be typed or chosen in a
 * dialog. LoadValue reads the value through the row's accessor into the widgets, and a finished
 * edit or a dialog's answer goes back through the same accessor. The colour and font rows also
 * keep a working copy, which is where their dialogs start. The dialogs are reached through the
 * functions in Dialogs(), and a row does nothing when its function is not set. The file rows share
 * the whole path and differ only in the request they make.
 */
#include "DialogEntries.h"

#include "PropertyForm.h"
#include "core/ValueText.h"
#include "instruments/base/GuiColor.h"
#include "project/FileValues.h"
#include "project/FontConvert.h"
#include "project/ProjectNames.h"

#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// A dark triangle pointing down: the button opens a choice.
QIcon ArrowIcon() {
    // Drawn on the first call and shared by all buttons afterwards. A QPixmap needs the GUI
    // application to exist by then.
    static const QIcon icon = [] {
        QPixmap picture(16, 16);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        arrow.moveTo(3, 5);
        arrow.lineTo(13, 5);
        arrow.lineTo(8, 11);
        arrow.closeSubpath();
        painter.fillPath(arrow, QColor(64, 64, 64));
        return QIcon(picture);
    }();
    return icon;
}

QString ColorText(TColor colour) {
    return ToQ(IntToHexText(colour));
}

constexpr double PointsPerInch = 72.0;

// Font sizes are shown in points only: a size stored in pixels is converted at the screen's
// resolution, to at most two decimals.
QString PointText(const TFontDesc& font, double dotsPerInch) {
    // A positive size is already in points. A negative one is a pixel height: -16 at 96 dots per
    // inch gives 16 * 72 / 96 = 12 points. Zero names no size, so the size of the font actually
    // drawn is taken.
    double points = font.Size;
    if (font.Size < 0)
        points = -static_cast<double>(font.Size) * PointsPerInch / dotsPerInch;
    else if (font.Size == 0)
        points = QFontInfo(ToQFont(font)).pointSizeF();
    bool ok = false;
    return ToQ(FloatToTextChecked(std::round(points * 100.0) / 100.0, ok));
}

// The stored size for a typed size in points: whole points as points, any other size in the
// pixels it stands for, so that a converted pixel size typed back is the same size.
std::optional<std::int32_t> SizeFromPoints(const QString& text, double dotsPerInch) {
    bool ok = false;
    const double points = TextToFloatAny(FromQ(text), ok);
    // Written as a negated comparison so that a NaN is refused too. The upper limit is tested
    // before the casts below, which keeps the whole-point one in range.
    if (!ok || !(points > 0.0) || points > MaxFontSize)
        return std::nullopt;
    if (points == std::floor(points))
        return static_cast<std::int32_t>(points);
    // At 96 dots per inch 9.75 points give 13 pixels, stored as -13, which PointText shows as 9.75
    // again. A tiny size such as 0.1 rounds to 0 pixels and is raised to 1, because a stored 0
    // would mean that no size is given.
    const long pixels = std::lround(points * dotsPerInch / PointsPerInch);
    return -static_cast<std::int32_t>(std::max(pixels, 1L));
}

} // namespace

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TColorSwatch::SetBrushColor(TColor colour) {
    Brush = colour;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The whole area is filled in the border colour first; the fill inset by one pixel then leaves
    // a border one pixel wide.
    painter.fillRect(rect(), ToQColor(PenColor));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(Brush));
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // Counts as a click only if the button is released inside, so dragging off the swatch before
    // letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

QToolButton* AddArrowButton(QWidget* row) {
    auto* button = new QToolButton(row);
    // The same place in each row: the widgets before it end at x = 327 (235 + 92, 275 + 52 or 140
    // + 187), which leaves a gap of 5 pixels. The caller connects the click.
    button->setGeometry(332, 7, 28, 28);
    button->setIcon(ArrowIcon());
    return button;
}

TEEEFarbe::TEEEFarbe(TEEListing& listing, const TPropertyRow& row) : TEEEintrag(listing, row) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    TheEdit = AddEdit(140, 7, 90);
    TheSwatch = new TColorSwatch(this);
    TheSwatch->setGeometry(235, 8, 92, 26);
    TheArrow = AddArrowButton(this);
    OnEditingDone(TheEdit, [this] { ApplyEdit(); });
    connect(TheSwatch, &TColorSwatch::Clicked, this, &TEEEFarbe::PickColor);
    connect(TheArrow, &QToolButton::clicked, this, &TEEEFarbe::PickColor);
}

void TEEEFarbe::LoadValue(void* object) {
    if (!Row().Color)
        return;
    DialogColor = Row().Color.Get(object, Row().RowIndex);
    ShowText(TheEdit, ColorText(DialogColor));
    TheSwatch->SetBrushColor(DialogColor);
}

void TEEEFarbe::ApplyEdit() {
    void* object = Target();
    TColor colour = 0;
    // The text is parsed into a local, so an unreadable one leaves the working colour, the swatch
    // and the object as they were, and the typed text stays in the edit.
    if (object == nullptr || !Row().Color || !FileValue::ReadColor(FromQ(TheEdit->text()), colour))
        return;
    DialogColor = colour;
    TheSwatch->SetBrushColor(colour);
    Row().Color.Set(object, Row().RowIndex, colour);
}

void TEEEFarbe::PickColor() {
    if (Target() == nullptr || !Row().Color || !Dialogs().PickColor)
        return;
    const std::optional<TColor> chosen = Dialogs().PickColor(DialogColor, this);
    // Asked again because the target can change while the dialog is open; if no object is left,
    // the choice is dropped.
    void* object = Target();
    if (!chosen || object == nullptr)
        return;
    DialogColor = *chosen;
    TheSwatch->SetBrushColor(DialogColor);
    ShowText(TheEdit, ColorText(DialogColor));
    Row().Color.Set(object, Row().RowIndex, DialogColor);
}

TEEEFont::TEEEFont(TEEListing& listing, const TPropertyRow& row) : TEEEintrag(listing, row) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    TheName = AddEdit(140, 7, 90);
    TheSize = AddEdit(235, 7, 35);
    TheSize->setToolTip(tr("Schriftgröße in Punkt"));
    TheSwatch = new TColorSwatch(this);
    TheSwatch->setGeometry(275, 8, 52, 26);
    TheArrow = AddArrowButton(this);
    // Both edits lead to the same handler, which finds out by comparing texts which of them was
    // changed.
    OnEditingDone(TheName, [this] { ApplyEdit(); });
    OnEditingDone(TheSize, [this] { ApplyEdit(); });
    connect(TheArrow, &QToolButton::clicked, this, &TEEEFont::PickFont);
    connect(TheSwatch, &TColorSwatch::Clicked, this, &TEEEFont::PickColor);
}

void TEEEFont::ShowFont() {
    // The family that is drawn, which a substitution may have put in place of the stored name.
    ShownName = QFontInfo(ToQFont(DialogFont)).family();
    ShowText(TheName, ShownName);
    const QString stored = ToQ(DialogFont.Name);
    // The tooltip appears only when another family is drawn than the stored one; the empty text
    // removes the one left by an earlier font.
    TheName->setToolTip(stored == ShownName ? QString() : tr("Gespeichert als „%1“").arg(stored));
    // Must use the same resolution as SizeFromPoints in ApplyEdit, or a size would change on its
    // way through the edit.
    ShownSize = PointText(DialogFont, logicalDpiY());
    ShowText(TheSize, ShownSize);
    // Only the colour bits: a marker for the platform's default colour shows as black.
    TheSwatch->SetBrushColor(DialogFont.Color & 0x00FFFFFF);
}

void TEEEFont::LoadValue(void* object) {
    if (!Row().FontValue)
        return;
    DialogFont = Row().FontValue.Get(object, Row().RowIndex);
    ShowFont();
}

void TEEEFont::ApplyEdit() {
    void* object = Target();
    if (object == nullptr || !Row().FontValue)
        return;
    // What is shown unchanged stands for what is stored, so the file keeps its exact name and
    // size.
    if (TheName->text() != ShownName)
        DialogFont.Name = FromQ(TheName->text());
    if (TheSize->text() != ShownSize) {
        // A refused size leaves the stored one in place, and ShowFont below puts its text back
        // into the edit.
        if (const std::optional<std::int32_t> size = SizeFromPoints(TheSize->text(), logicalDpiY()))
            DialogFont.Size = *size;
    }
    // Shows what the new font leads to: if the typed family is not available, the edit changes to
    // the substitute and the tooltip gives the typed name. This also renews the texts the next
    // edit is compared with.
    ShowFont();
    Row().FontValue.Set(object, Row().RowIndex, DialogFont);
}

void TEEEFont::PickFont() {
    if (Target() == nullptr || !Row().FontValue || !Dialogs().PickFont)
        return;
    // Whatever the dialog ends with is written, also when it was cancelled.
    DialogFont = Dialogs().PickFont(DialogFont, this);
    if (DialogFont.Name.empty())
        DialogFont.Name = "default";
    ShowFont();
    // The target is looked up only after the dialog. Without one the working copy and the display
    // have changed, but nothing is written.
    if (void* object = Target())
        Row().FontValue.Set(object, Row().RowIndex, DialogFont);
}

void TEEEFont::PickColor() {
    if (Target() == nullptr || !Row().FontValue || !Dialogs().PickColor)
        return;
    // The dialog gets only the 24 colour bits, as the swatch does, so 0x20000000 is offered as 0.
    // The upper bits stay in the stored colour on cancel and are replaced only by a choice.
    const std::optional<TColor> chosen = Dialogs().PickColor(DialogFont.Color & 0x00FFFFFF, this);
    void* object = Target();
    if (!chosen || object == nullptr)
        return;
    DialogFont.Color = *chosen;
    TheSwatch->SetBrushColor(*chosen);
    Row().FontValue.Set(object, Row().RowIndex, DialogFont);
}

TEEEDateiauswahl::TEEEDateiauswahl(TEEListing& listing, const TPropertyRow& row)
    : TEEEintrag(listing, row), Directory(QDir::currentPath()) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    TheEdit = AddEdit(140, 7, 187);
    TheArrow = AddArrowButton(this);
    OnEditingDone(TheEdit, [this] { ApplyEdit(); });
    connect(TheArrow, &QToolButton::clicked, this, &TEEEDateiauswahl::PickFile);
}

void TEEEDateiauswahl::LoadValue(void* object) {
    if (Row().String)
        ShowText(TheEdit, ToQ(Row().String.Get(object, Row().RowIndex)));
}

void TEEEDateiauswahl::ApplyEdit() {
    // Typed text is written as it stands; only a name from the dialog goes through RelativeName.
    if (void* object = Target(); object && Row().String)
        Row().String.Set(object, Row().RowIndex, FromQ(TheEdit->text()));
}

TFileRequest TEEEDateiauswahl::Request() {
    // The member keeps the last project path, so the dialog still opens there if the path later
    // becomes empty. Before any project path is known it is the working directory from the
    // constructor.
    if (!ProjectPath().isEmpty())
        Directory = ProjectPath();
    TFileRequest request;
    request.Title = tr("Dateiname");
    request.Directory = Directory;
    // Selects the save dialog, in which a file that does not exist yet can be named.
    request.Save = true;
    return request;
}

void TEEEDateiauswahl::PickFile() {
    if (Target() == nullptr || !Row().String || !Dialogs().PickFile)
        return;
    // Request is virtual, so the picture rows get their own title, filter and directory through
    // this same method.
    const std::optional<QString> chosen = Dialogs().PickFile(Request(), this);
    void* object = Target();
    if (!chosen || object == nullptr)
        return;
    const QString name = RelativeName(*chosen);
    ShowText(TheEdit, name);
    Row().String.Set(object, Row().RowIndex, FromQ(name));
}

TEEEBildDatei::TEEEBildDatei(TEEListing& listing, const TPropertyRow& row)
    : TEEEDateiauswahl(listing, row) {
    // The directory belongs to the form and not to the row. Only the first picture row finds it
    // empty, so later rows do not overwrite it.
    if (Form().PictureDirectory.isEmpty())
        Form().PictureDirectory = QDir::currentPath();
}

TFileRequest TEEEBildDatei::Request() {
    if (!ProjectPath().isEmpty())
        Form().PictureDirectory = ProjectPath();
    TFileRequest request;
    request.Title = tr("Bilddatei auswählen");
    request.Filter = tr("Bildformate (*.png *.bmp *.jpg *.jpeg)");
    request.Directory = Form().PictureDirectory;
    return request;
}
