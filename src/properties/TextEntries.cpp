/*
 * Builds the rows of a property listing as widgets: titles, lines, texts, flags, formulas,
 * descriptions and choices. Each constructor places its labels and editors at fixed pixel
 * positions and connects the editor to a handler that writes through the row's accessor into the
 * object Target() returns. LoadValue goes the other way and copies the object's value into the
 * editor. Both directions test the accessor first, so a row without one shows and stores nothing.
 * The formula rows add only a sign, a caption limit and a color to the text rows they derive from.
 */
#include "TextEntries.h"

#include "PropertyForm.h"
#include "instruments/base/GuiColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace {

// A line break inside a description stays a line break, whichever convention it was written
// in.
QString DescriptionText(QString result) {
    // Pairs go first: replacing lone returns before them would turn each "\r\n" into two breaks.
    // "a\r\nb\rc" becomes "a\nb\nc".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace

TEEETitel::TEEETitel(TEEListing& listing, const TPropertyRow& row) : TEEEintrag(listing, row) {
    QLabel* label = AddSign(10, 10, 200, RowText(row, row.Caption));
    QFont bold = font();
    bold.setBold(true);
    // A title has the whole row to itself.
    label->setFont(FittingFont(bold, label->text(), TEEListing::RowWidth - 2 * label->x()));
    // Bold text may need more than the 200 pixels given above; the label grows to its size hint
    // but never shrinks.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

TEEELinie::TEEELinie(TEEListing& listing, const TPropertyRow& row) : TEEEintrag(listing, row, 1) {}

void TEEELinie::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The line runs from 10 to 360, the right edge of the edit fields (140 + 220).
    painter.fillRect(10, 0, 350, 1, ToQColor(LineColor));
}

TEEEZeichenfeld::TEEEZeichenfeld(TEEListing& listing, const TPropertyRow& row)
    : TEEEintrag(listing, row) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    TheEdit = AddEdit(140, 7, 220);
    // The object is asked for when editing ends, not when the row is built, so the text goes to
    // whatever the listing then shows. With no object the text is dropped.
    OnEditingDone(TheEdit, [this] {
        if (void* object = Target(); object && Row().String)
            Row().String.Set(object, Row().RowIndex, FromQ(TheEdit->text()));
    });
}

void TEEEZeichenfeld::LoadValue(void* object) {
    if (Row().String)
        ShowText(TheEdit, ToQ(Row().String.Get(object, Row().RowIndex)));
}

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl(TEEListing& listing, const TPropertyRow& row)
    : TEEEintrag(listing, row) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    // The field ends at 290, ten pixels before the check box at 300.
    TheEdit = AddEdit(140, 7, 150);
    TheCheck = AddCheckBox(300, 9, 60, RowText(row, row.Caption2));
    OnEditingDone(TheEdit, [this] {
        if (void* object = Target(); object && Row().String)
            Row().String.Set(object, Row().RowIndex, FromQ(TheEdit->text()));
    });
    // Qt emits clicked for the user's clicks but not for setChecked, so LoadValue does not write
    // the flag back through here.
    connect(TheCheck, &QCheckBox::clicked, this, [this](bool checked) {
        if (void* object = Target(); object && Row().Bool)
            Row().Bool.Set(object, Row().RowIndex, checked);
    });
}

void TEEEZeichenUAuswahl::LoadValue(void* object) {
    if (Row().String)
        ShowText(TheEdit, ToQ(Row().String.Get(object, Row().RowIndex)));
    if (Row().Bool)
        TheCheck->setChecked(Row().Bool.Get(object, Row().RowIndex));
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl(TEEListing& listing, const TPropertyRow& row)
    : TEEEZeichenUAuswahl(listing, row) {
    // The sign fills 128 to 136, just short of the field at 140, so the caption gets the same 128
    // as its limit.
    AddSign(128, 10, 8, QStringLiteral("="));
    LimitCaption(128);
    SetRowColor(InputRowColor);
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl(TEEListing& listing, const TPropertyRow& row)
    : TEEEZeichenUAuswahl(listing, row) {
    // This sign is wider, so it starts further left than the input sign, and the caption limit
    // moves with it.
    AddSign(118, 10, 12, QStringLiteral("=>"));
    LimitCaption(118);
    SetRowColor(OutputRowColor);
}

TEEEEingang::TEEEEingang(TEEListing& listing, const TPropertyRow& row)
    : TEEEZeichenfeld(listing, row) {
    AddSign(128, 10, 8, QStringLiteral("="));
    LimitCaption(128);
    SetRowColor(InputRowColor);
}

TEEEAusgang::TEEEAusgang(TEEListing& listing, const TPropertyRow& row)
    : TEEEZeichenfeld(listing, row) {
    AddSign(118, 10, 12, QStringLiteral("=>"));
    LimitCaption(118);
    SetRowColor(OutputRowColor);
}

TEEEAuswahlFeld::TEEEAuswahlFeld(TEEListing& listing, const TPropertyRow& row)
    : TEEEintrag(listing, row) {
    QLabel* caption = AddLabel(10, 10, 130, RowText(row, row.Caption));
    TheCheck = AddCheckBox(145, 9, 60, RowText(row, row.Caption2));
    // The check box draws no background, so a long caption must stop where it begins.
    caption->resize(std::min(caption->width(), TheCheck->x() - caption->x()), caption->height());
    connect(TheCheck, &QCheckBox::clicked, this, [this](bool checked) {
        if (void* object = Target(); object && Row().Bool)
            Row().Bool.Set(object, Row().RowIndex, checked);
    });
}

void TEEEAuswahlFeld::LoadValue(void* object) {
    if (Row().Bool)
        TheCheck->setChecked(Row().Bool.Get(object, Row().RowIndex));
}

// A negative height in the row counts as 0; the height is then settled below, once the text has
// been measured.
TEEEBeschreibung::TEEEBeschreibung(TEEListing& listing, const TPropertyRow& row)
    : TEEEintrag(listing, row, std::max(row.Height, 0)) {
    TheMemo = new QPlainTextEdit(this);
    // The row grows when the text needs more lines in the font at hand than it was given.
    const QString text = DescriptionText(RowText(row, row.Text));
    constexpr int memoTop = 10;
    constexpr int memoWidth = 360;
    constexpr int margin = 1;
    // The text is measured at 360 - 2 - 2 = 356 pixels wide; the huge height only leaves room for
    // any number of wrapped lines.
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, memoWidth - 2 * margin - 2, 100000),
                                                    Qt::TextWordWrap, text);
    // Text 60 pixels high needs 10 + 60 + 2 + 4 = 76: a row given 50 grows to 76, a row given 100
    // stays at 100. This must come before setGeometry, which reads the new height.
    resize(width(), std::max(height(), memoTop + needed.height() + 2 * margin + 4));
    TheMemo->setGeometry(6, memoTop, memoWidth, height() - memoTop);
    TheMemo->setFrameShape(QFrame::NoFrame);
    TheMemo->document()->setDocumentMargin(margin);
    TheMemo->setReadOnly(true);
    TheMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both scroll bars off, text beyond the memo's edge could not be reached, which is why
    // the row is sized to the text.
    TheMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TheMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TheMemo->viewport()->setAutoFillBackground(false);
    TheMemo->setStyleSheet(QStringLiteral("background: transparent"));
    TheMemo->setPlainText(text);
    // Disabled only so that the text cannot be selected; it must stay readable.
    QPalette shade = TheMemo->palette();
    shade.setColor(QPalette::Disabled, QPalette::Text, QColor(109, 109, 109));
    TheMemo->setPalette(shade);
    // Disabling the row disables the memo inside it too, so the memo draws with the Disabled color
    // set above.
    setEnabled(false);
}

TEEEAuswahlbox::TEEEAuswahlbox(TEEListing& listing, const TPropertyRow& row)
    : TEEEintrag(listing, row) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    TheChoice = new QComboBox(this);
    TheChoice->setGeometry(140, 6, 220, 20);
    // The items go in before the signal is connected: the first item added to an empty box becomes
    // current, and a connected handler would store index 0 in the object.
    for (const std::string& item : row.Items)
        TheChoice->addItem(RowText(row, item));
    // Qt emits this signal for changes made in code as well as by the user. Index -1 means nothing
    // is selected and is not stored.
    connect(TheChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (void* object = Target(); object && Row().Int1 && index >= 0)
            Row().Int1.Set(object, Row().RowIndex, index);
    });
}

// The stored number is the zero-based position in the row's Items.
void TEEEAuswahlbox::LoadValue(void* object) {
    if (Row().Int1)
        TheChoice->setCurrentIndex(Row().Int1.Get(object, Row().RowIndex));
}
