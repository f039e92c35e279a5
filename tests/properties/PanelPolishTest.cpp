#include "PropertyTestSupport.h"
#include "instruments/InstrumentFixture.h"
#include "instruments/measuring/QDNumericDisp.h"
#include "project/FontConvert.h"
#include "properties/DialogEntries.h"
#include "properties/PropertyEntry.h"
#include "properties/PropertyListings.h"
#include "properties/TextEntries.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

bool IsSign(const QLabel* label) {
    return label->text() == QStringLiteral("=") || label->text() == QStringLiteral("=>");
}

// Every caption ends before the next widget on its right and within the row, every field
// holds its whole value, and every description shows all its lines.
void ExpectReadable(const TEEListing& listing) {
    for (const TEEEintrag* row : listing.Rows()) {
        const auto children = row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (IsSign(label))
                continue;
            SCOPED_TRACE(label->text().toStdString());
            const int right =
                label->x() + QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(right, TEEListing::RowWidth);
            for (const QWidget* other : children) {
                const bool beside = other->x() > label->x() &&
                                    other->y() < label->geometry().bottom() &&
                                    other->geometry().bottom() > label->y();
                if (qobject_cast<const QLabel*>(other) == nullptr && beside) {
                    EXPECT_LE(right, other->x()) << other->metaObject()->className();
                }
            }
        }
        for (const QCheckBox* check : row->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
            EXPECT_LE(check->x() + check->sizeHint().width(), TEEListing::RowWidth)
                << check->text().toStdString();
        for (const QLineEdit* edit : row->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), TextRoom(edit))
                << edit->text().toStdString();
        for (const QPlainTextEdit* memo :
             row->findChildren<QPlainTextEdit*>(Qt::FindDirectChildrenOnly)) {
            const QTextDocument* text = memo->document();
            qreal height = 2 * text->documentMargin();
            for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
                height += text->documentLayout()->blockBoundingRect(block).height();
            EXPECT_LE(height, memo->viewport()->height()) << memo->toPlainText().toStdString();
            EXPECT_LE(memo->geometry().bottom(), row->height());
        }
    }
}

} // namespace

TEST_F(PropertyTest, EveryCaptionAndValueIsReadableWholeInTheFontAtHand) {
    Panel.show();
    RegisterPropertyListings();
    TTestSheet sheet;
    auto* display = new TQDNumericDisp(&sheet);
    display->SetFont({"DejaVu Sans", 16, clBlack, true, false, false, false});
    TPropertyEditor::ShowProperties(display);
    QCoreApplication::processEvents();
    ASSERT_NE(TPropertyEditor::FindListing(&TQDNumericDisp::EEList()), nullptr);
    // Every class's captions and descriptions, the shown one also with its values.
    for (const auto& listing : Form->Listings()) {
        // Shown, so that descriptions wrap at their width.
        const bool hidden = listing->ScrollBox()->isHidden();
        listing->ScrollBox()->show();
        QCoreApplication::processEvents();
        ExpectReadable(*listing);
        listing->ScrollBox()->setHidden(hidden);
    }

    // Values of the widths that were cut before: a colour and a font name in 90 pixels.
    TSample sample;
    sample.Colour = 0x00C0C0C0;
    sample.Font.Name = "DejaVu Sans";
    Show(sample);
    QCoreApplication::processEvents();
    EXPECT_EQ(RowAt<TEEEFarbe>(srFarbe)->Edit()->text(), QStringLiteral("$00C0C0C0"));
    ExpectReadable(*Listing);

    // A short value is shown in the panel's own font again. (The font row names the drawn
    // family, which is never short here, so a text row shows it.)
    sample.Text = std::string(40, 'W');
    TPropertyEditor::RefreshProperties();
    EXPECT_LT(QFontInfo(RowAt<TEEEZeichenfeld>(srText)->Edit()->font()).pixelSize(),
              QFontInfo(Form->font()).pixelSize());
    sample.Text = "kurz";
    TPropertyEditor::RefreshProperties();
    EXPECT_EQ(QFontInfo(RowAt<TEEEZeichenfeld>(srText)->Edit()->font()).pixelSize(),
              QFontInfo(Form->font()).pixelSize());
}

TEST_F(PropertyTest, AnotherObjectsRowsStartAtTheTop) {
    Panel.resize(400, 200);
    Panel.show();
    TSample first;
    TSample second;
    Show(first);
    QScrollBar* bar = Listing->ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // The same object shown again stays where the user scrolled to.
    Show(first);
    EXPECT_EQ(bar->value(), bar->maximum());
    Show(second);
    EXPECT_EQ(bar->value(), 0);
}

namespace {

// A font dialog as the property panel opens it, offscreen and without blocking.
struct TFontDialogCase {
    TFontDesc Initial;
};

const TFontDialogCase FontDialogCases[] = {
    {{"Segoe UI", -15, clBlack, false, false, false, false}},
    {{"Segoe UI", 12, 0x000000FF, true, false, false, false}},
    {{"Arial", 9, clBlack, false, true, false, true}},
    {{"DejaVu Sans", 16, clBlack, true, true, false, false}},
};

} // namespace

TEST_F(PropertyTest, TheFontDialogStartsOnTheFontInUseAndOkAloneChangesNothing) {
    for (const char* alias : {"Segoe UI", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(alias), QStringLiteral("DejaVu Sans"));
    for (const TFontDialogCase& c : FontDialogCases) {
        SCOPED_TRACE(c.Initial.Name + " " + std::to_string(c.Initial.Size));
        QFontDialog dialog;
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        dialog.setCurrentFont(FontForDialog(c.Initial));
        const QFont shown = dialog.currentFont();
        const QFontInfo drawn(ToQFont(c.Initial));
        EXPECT_EQ(shown.family().toStdString(), drawn.family().toStdString());
        EXPECT_EQ(shown.bold(), c.Initial.Bold);
        EXPECT_EQ(shown.italic(), c.Initial.Italic);
        EXPECT_EQ(FontFromDialog(shown, c.Initial), c.Initial);

        // What the user does choose is taken; what they leave keeps the project's form.
        QFont serif = shown;
        serif.setFamily(QStringLiteral("DejaVu Serif"));
        dialog.setCurrentFont(serif);
        const TFontDesc other = FontFromDialog(dialog.currentFont(), c.Initial);
        EXPECT_EQ(other.Name, "DejaVu Serif");
        EXPECT_EQ(other.Size, c.Initial.Size);
        EXPECT_EQ(other.Color, c.Initial.Color);
        QFont larger = shown;
        larger.setPointSize(shown.pointSize() + 7);
        dialog.setCurrentFont(larger);
        const TFontDesc bigger = FontFromDialog(dialog.currentFont(), c.Initial);
        EXPECT_EQ(bigger.Name, c.Initial.Name);
        EXPECT_EQ(bigger.Size, shown.pointSize() + 7);
    }
}
