#pragma once

#include "PropertyDialogs.h"
#include "instruments/base/PropertyRows.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TEEListing;
class TPropertyForm;

// One row of the property panel: a panel at fixed width whose widgets show and edit the values
// that the row's accessors read from and write to the edited object. It takes its parent's
// colour unless its kind has one of its own.
class TEEEintrag : public QWidget {
    Q_OBJECT

public:
    static constexpr int DefaultHeight = 40;

    TEEEintrag(TEEListing& listing, const TPropertyRow& row, int height = DefaultHeight);

    // Fills the widgets from the object's getters.
    virtual void LoadValue(void* object);

    [[nodiscard]] const TPropertyRow& Row() const { return Data; }
    [[nodiscard]] TEEListing& Listing() const { return Owner; }

protected:
    // The object edits are written to; null while the rows are loading or nothing is shown.
    [[nodiscard]] void* Target() const;
    [[nodiscard]] const TPropertyDialogs& Dialogs() const;
    [[nodiscard]] TPropertyForm& Form() const;
    void SetRowColor(TColor colour);

    // Labels lie beneath every other widget of the row, so none of them covers a field. A
    // caption whose text is wider than its column (less a small gap before the next field) is
    // cut with "…" and shows its whole text as tooltip. Check boxes do the same at the row's
    // edge.
    QLabel* AddLabel(int left, int top, int width, const QString& text);
    // A short sign such as "=" that lies partly under the field on its right, as it is.
    QLabel* AddSign(int left, int top, int width, const QString& text);
    // Fits the row's caption (its first label) into the room left of `right`.
    void LimitCaption(int right);
    QLineEdit* AddEdit(int left, int top, int width);
    // The one font of all captions and check boxes.
    [[nodiscard]] QFont CaptionFont() const;
    QCheckBox* AddCheckBox(int left, int top, int width, const QString& text);
    // done runs when Enter is pressed in the edit, or when it loses the focus after a change.
    void OnEditingDone(QLineEdit* edit, std::function<void()> done);

private:
    TEEListing& Owner;
    const TPropertyRow& Data;
    QLabel* Caption = nullptr;
    QString CaptionText;
};

// The widget of the row's kind.
TEEEintrag* CreateEntry(TEEListing& listing, const TPropertyRow& row);

// Puts text into a field showing its beginning, however long it is. A text wider than the
// field is set in a smaller font, down to MinFitPixelSize, so that values such as colours and
// font names stay readable whole.
void ShowText(QLineEdit* edit, const QString& text);

// The smallest pixel size that values are shrunk to.
constexpr int MinFitPixelSize = 10;
// Captions are set in this one size, small enough for the longest of them to fit its column.
constexpr int CaptionPixelSize = 12;
// The largest pixel size of font, down to MinFitPixelSize, at which text is at most width wide.
QFont FittingFont(QFont font, const QString& text, int width);
// The width that a line edit has for its text.
int TextRoom(const QLineEdit* edit);

QString ToQ(const std::string& text);
// A caption, item or description of `row` in the user's language.
QString RowText(const TPropertyRow& row, const std::string& text);
std::string FromQ(const QString& text);
