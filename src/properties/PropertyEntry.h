#pragma once

#include "PropertyDialogs.h"
#include "instruments/PropertyRows.h"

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

    // Labels lie beneath every other widget of the row, so none of them covers a field. Labels
    // and check boxes grow beyond the given width when their text needs it; fields on their
    // right hide what runs under them.
    QLabel* AddLabel(int left, int top, int width, const QString& text);
    QLineEdit* AddEdit(int left, int top, int width);
    QCheckBox* AddCheckBox(int left, int top, int width, const QString& text);
    // done runs when Enter is pressed in the edit, or when it loses the focus after a change.
    void OnEditingDone(QLineEdit* edit, std::function<void()> done);

private:
    TEEListing& Owner;
    const TPropertyRow& Data;
};

// The widget of the row's kind.
TEEEintrag* CreateEntry(TEEListing& listing, const TPropertyRow& row);

// Puts text into a field showing its beginning, however long it is.
void ShowText(QLineEdit* edit, const QString& text);

QString ToQ(const std::string& text);
std::string FromQ(const QString& text);
