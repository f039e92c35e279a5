/*
 * Holds what the kinds of property row share: cutting captions to their column, shrinking a
 * value's font until it fits, translating row texts and noticing a finished edit. CreateEntry
 * picks the widget for a row's kind and places it in the listing's scroll box. LoadValue then
 * carries values from the edited object to the widgets, and the callbacks given to OnEditingDone
 * can write them back through Target, which is null while a load is running.
 */
#include "PropertyEntry.h"

#include "DialogEntries.h"
#include "NumberEntries.h"
#include "PropertyForm.h"
#include "TextEntries.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr int FieldHeight = 20;
// The room kept free between a caption and the field on its right.
constexpr int CaptionGap = 4;

// Captions keep the panel's one font size; one too long for its column is cut with "…" and
// shown whole as its tooltip.
void FitLabel(QLabel* label, const QString& text, int room) {
    const QFontMetrics metrics(label->font());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(room, 0));
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    // The callers took CaptionGap off the room, so adding it makes the label span its column
    // again: of 100 pixels the text gets 96. A negative room is clamped to 0.
    label->resize(std::max(room + CaptionGap, 0), label->height());
}

} // namespace

QFont FittingFont(QFont font, const QString& text, int width) {
    // A font set in points reports -1 as its pixel size; QFontInfo then supplies the size it
    // resolves to.
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(size);
    // Counts down to the first size that fits. A font of 15 is measured at 15 to 11; 10 is taken
    // unmeasured, so a long text may still be too wide. A font already at 10 or less keeps its
    // size.
    while (size > MinFitPixelSize && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(--size);
    return font;
}

int TextRoom(const QLineEdit* edit) {
    const QRect contents = LineEditContents(*edit);
    const QMargins margins = edit->textMargins();
    // A line edit keeps two pixels on either side of its text and one for the cursor.
    return contents.width() - margins.left() - margins.right() - 5;
}

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

// Looks up the text as it stands, then with its first number replaced. "Grenze 12" without an
// entry of its own is tried as "Grenze %1", and the 12 goes back into the translation. With
// neither entry the source text is returned.
QString RowText(const TPropertyRow& row, const std::string& text) {
    if (text.empty())
        return {};
    QString translated = QCoreApplication::translate(row.Context, text.c_str());
    if (translated != ToQ(text))
        return translated;
    // Rows repeated per index carry their number in place of the pattern's "%1".
    static const QRegularExpression number(QStringLiteral("\\d+"));
    const QRegularExpressionMatch found = number.match(ToQ(text));
    if (!found.hasMatch())
        return translated;
    QString pattern = ToQ(text);
    pattern.replace(found.capturedStart(), found.capturedLength(), QStringLiteral("%1"));
    const QString patternText =
        QCoreApplication::translate(row.Context, pattern.toUtf8().constData());
    return patternText == pattern ? translated : patternText.arg(found.captured());
}

std::string FromQ(const QString& text) {
    return text.toStdString();
}

void ShowText(QLineEdit* edit, const QString& text) {
    // Starts from the row's font, because the field's own may have been shrunk for an earlier
    // value and could never grow back for a shorter one.
    const QFont base =
        edit->parentWidget() != nullptr ? edit->parentWidget()->font() : edit->font();
    edit->setFont(FittingFont(base, text, TextRoom(edit)));
    edit->setText(text);
    edit->setCursorPosition(0);
}

// The scroll box must already hold its content widget, which becomes the row's parent and owner.
// The row data is kept by reference and must outlive the widget.
TEEEintrag::TEEEintrag(TEEListing& listing, const TPropertyRow& row, int height)
    : QWidget(listing.ScrollBox()->widget()), Owner(listing), Data(row) {
    setGeometry(0, 0, TEEListing::RowWidth, height);
}

void TEEEintrag::LoadValue(void* /*object*/) {}

// Filling a widget can set off the same change signals as the user does; without a target during a
// load they can't write the value back.
void* TEEEintrag::Target() const {
    const TPropertyForm& form = Owner.Form();
    return form.LoadingValues() ? nullptr : form.EditedInstance();
}

const TPropertyDialogs& TEEEintrag::Dialogs() const {
    return Owner.Form().Dialogs;
}

TPropertyForm& TEEEintrag::Form() const {
    return Owner.Form();
}

void TEEEintrag::SetRowColor(TColor colour) {
    QPalette shade = palette();
    shade.setColor(QPalette::Window, ToQColor(colour));
    setPalette(shade);
    setAutoFillBackground(true);
}

QFont TEEEintrag::CaptionFont() const {
    QFont caption = font();
    caption.setPixelSize(CaptionPixelSize);
    return caption;
}

// The font is set before FitLabel measures with it. The first label added becomes the caption, and
// its uncut text is kept for LimitCaption.
QLabel* TEEEintrag::AddLabel(int left, int top, int width, const QString& text) {
    QLabel* label = AddSign(left, top, width, text);
    label->setFont(CaptionFont());
    FitLabel(label, text, width - CaptionGap);
    if (Caption == nullptr) {
        Caption = label;
        CaptionText = text;
    }
    return label;
}

QLabel* TEEEintrag::AddSign(int left, int top, int width, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, std::max(width, label->sizeHint().width()), FieldHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->lower();
    return label;
}

// Cuts from the whole text, not the shown one, so a caption given more room gets its letters back.
// At x = 10 with right = 120, the text may take 106 pixels.
void TEEEintrag::LimitCaption(int right) {
    if (Caption != nullptr)
        FitLabel(Caption, CaptionText, right - Caption->x() - CaptionGap);
}

QLineEdit* TEEEintrag::AddEdit(int left, int top, int width) {
    auto* edit = new QLineEdit(this);
    edit->setGeometry(left, top, width, FieldHeight);
    return edit;
}

QCheckBox* TEEEintrag::AddCheckBox(int left, int top, int width, const QString& text) {
    auto* check = new QCheckBox(text, this);
    check->setFont(CaptionFont());
    // The caption may run to the row's edge; beyond that it is cut, and shown whole as tooltip.
    const int room = TEEListing::RowWidth - CaptionGap - left;
    // What the box needs besides its text, such as the indicator: a size hint of 120 with a text
    // of 100 leaves 20 to reserve.
    const int box = check->sizeHint().width() - check->fontMetrics().horizontalAdvance(text);
    const QString shown =
        check->fontMetrics().elidedText(text, Qt::ElideRight, std::max(room - box, 0));
    if (shown != text) {
        check->setText(shown);
        check->setToolTip(text);
    }
    check->setGeometry(left, top, std::max(width, check->sizeHint().width()), FieldHeight);
    return check;
}

void TEEEintrag::OnEditingDone(QLineEdit* edit, std::function<void()> done) {
    // Enter always finishes an edit; leaving the field does so only after the user changed
    // it, so a value that was merely shown is never written back.
    auto apply = [edit, done = std::move(done)] {
        // Cleared before done runs: Enter emits returnPressed and then editingFinished, which must
        // find the flag cleared or the value would be written twice. The same holds if done itself
        // takes the focus away.
        edit->setModified(false);
        done();
    };
    connect(edit, &QLineEdit::returnPressed, this, apply);
    connect(edit, &QLineEdit::editingFinished, this, [edit, apply] {
        if (edit->isModified())
            apply();
    });
}

// A kind without a case gets the plain base row, blank and DefaultHeight high. The scroll box's
// content widget owns the new row, so callers don't delete it.
TEEEintrag* CreateEntry(TEEListing& listing, const TPropertyRow& row) {
    switch (row.Kind) {
    case TRowKind::Titel:
        return new TEEETitel(listing, row);
    case TRowKind::Linie:
        return new TEEELinie(listing, row);
    case TRowKind::Zeichenfeld:
        return new TEEEZeichenfeld(listing, row);
    case TRowKind::ZeichenUAuswahl:
        return new TEEEZeichenUAuswahl(listing, row);
    case TRowKind::EingangUAuswahl:
        return new TEEEEingangUAuswahl(listing, row);
    case TRowKind::AusgangUAuswahl:
        return new TEEEAusgangUAuswahl(listing, row);
    case TRowKind::Eingang:
        return new TEEEEingang(listing, row);
    case TRowKind::Ausgang:
        return new TEEEAusgang(listing, row);
    case TRowKind::IntPaar:
        return new TEEEIntPaar(listing, row);
    case TRowKind::RealPaar:
        return new TEEERealPaar(listing, row);
    case TRowKind::IntFeld:
        return new TEEEIntFeld(listing, row);
    case TRowKind::RealFeld:
        return new TEEERealFeld(listing, row);
    case TRowKind::IntDoppel:
        return new TEEEIntDoppel(listing, row);
    case TRowKind::RealDoppel:
        return new TEEERealDoppel(listing, row);
    case TRowKind::Farbe:
        return new TEEEFarbe(listing, row);
    case TRowKind::Font:
        return new TEEEFont(listing, row);
    case TRowKind::AuswahlFeld:
        return new TEEEAuswahlFeld(listing, row);
    case TRowKind::Beschreibung:
        return new TEEEBeschreibung(listing, row);
    case TRowKind::Dateiauswahl:
        return new TEEEDateiauswahl(listing, row);
    case TRowKind::BildDatei:
        return new TEEEBildDatei(listing, row);
    case TRowKind::Auswahlbox:
        return new TEEEAuswahlbox(listing, row);
    }
    return new TEEEintrag(listing, row);
}
