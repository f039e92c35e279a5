/*
 * Moves numbers between the text of the edits and the object's fields, for integer and real rows
 * alike. Read and Write choose the accessor from the `real` flag and the field number, and the row
 * classes send each finished edit through Write. They differ in what follows: a real pair reloads
 * after each edit, a single number only after a text that parsed, and the double row and the
 * integer pair not at all.
 */
#include "NumberEntries.h"

#include "PropertyForm.h"
#include "core/ValueText.h"

#include <QLineEdit>

namespace NumberField {

QString Read(const TPropertyRow& row, bool real, int field, void* object) {
    if (real) {
        // Field 1 is the first number; any other value means the second. A row without that
        // accessor shows an empty text.
        const TRowAccess<double>& access = field == 1 ? row.Real1 : row.Real2;
        if (!access)
            return {};
        bool ok = false;
        return ToQ(FloatToTextChecked(access.Get(object, row.RowIndex), ok));
    }
    const TRowAccess<std::int32_t>& access = field == 1 ? row.Int1 : row.Int2;
    return access ? QString::number(access.Get(object, row.RowIndex)) : QString();
}

// The result tells only whether the text parsed. It is also true when the row has no accessor for
// the field or the setter drops the number.
bool Write(const TPropertyRow& row, bool real, int field, void* object, const QString& text) {
    const std::string value = FromQ(text);
    bool ok = false;
    if (real) {
        const TRowAccess<double>& access = field == 1 ? row.Real1 : row.Real2;
        const double number = TextToFloatAny(value, ok);
        if (ok && access)
            access.Set(object, row.RowIndex, number);
    } else {
        const TRowAccess<std::int32_t>& access = field == 1 ? row.Int1 : row.Int2;
        const std::int32_t number = TextToChannel(value, ok);
        if (ok && access)
            access.Set(object, row.RowIndex, number);
    }
    return ok;
}

} // namespace NumberField

TEEEPaarFeld::TEEEPaarFeld(TEEListing& listing, const TPropertyRow& row, bool real)
    : TEEEintrag(listing, row), Real(real) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    AddLabel(145, 10, 50, RowText(row, row.Caption2));
    TheEdit1 = AddEdit(195, 7, 50);
    AddLabel(260, 10, 50, RowText(row, row.Caption3));
    TheEdit2 = AddEdit(310, 7, 50);
    OnEditingDone(TheEdit1, [this] { ApplyEdit(1); });
    OnEditingDone(TheEdit2, [this] { ApplyEdit(2); });
}

void TEEEPaarFeld::LoadValue(void* object) {
    ShowText(TheEdit1, NumberField::Read(Row(), Real, 1, object));
    ShowText(TheEdit2, NumberField::Read(Row(), Real, 2, object));
    // A field without a condition can be edited. Otherwise the condition is asked with the object
    // at each load, so the state can differ from object to object.
    TheEdit1->setEnabled(!Row().Editable1 || Row().Editable1(object));
    TheEdit2->setEnabled(!Row().Editable2 || Row().Editable2(object));
}

void TEEEPaarFeld::ApplyEdit(int field) {
    void* object = Target();
    if (object == nullptr)
        return;
    // Only the edited field is written. The result is ignored because a real pair reloads even
    // after a refused text, which brings the stored number back. The target is compared afterwards
    // since a setter may have moved the panel to another object.
    NumberField::Write(Row(), Real, field, object, (field == 1 ? TheEdit1 : TheEdit2)->text());
    // The setter may have refused or reshaped the value; show what is stored now.
    if (Real && Target() == object)
        LoadValue(object);
}

TEEEEinfachFeld::TEEEEinfachFeld(TEEListing& listing, const TPropertyRow& row, bool real)
    : TEEEintrag(listing, row), Real(real) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    TheEdit = AddEdit(140, 7, 90);
    OnEditingDone(TheEdit, [this] { ApplyEdit(); });
}

void TEEEEinfachFeld::LoadValue(void* object) {
    ShowText(TheEdit, NumberField::Read(Row(), Real, 1, object));
}

void TEEEEinfachFeld::ApplyEdit() {
    void* object = Target();
    // The order of the conditions matters: Write runs first, so the second Target() call sees a
    // change made by the setter. A refused text ends the test early and stays in the edit.
    if (object != nullptr && NumberField::Write(Row(), Real, 1, object, TheEdit->text()) &&
        Target() == object)
        LoadValue(object);
}

TEEEDoppelFeld::TEEEDoppelFeld(TEEListing& listing, const TPropertyRow& row, bool real)
    : TEEEintrag(listing, row), Real(real) {
    AddLabel(10, 10, 130, RowText(row, row.Caption));
    // The second field covers all of this caption's column beyond its left edge.
    AddLabel(200, 10, 110, RowText(row, row.Caption2));
    TheEdit1 = AddEdit(140, 7, 50);
    TheEdit2 = AddEdit(310, 7, 50);
    // Either edit triggers the same handler because ApplyEdit writes both fields.
    OnEditingDone(TheEdit1, [this] { ApplyEdit(); });
    OnEditingDone(TheEdit2, [this] { ApplyEdit(); });
}

void TEEEDoppelFeld::LoadValue(void* object) {
    ShowText(TheEdit1, NumberField::Read(Row(), Real, 1, object));
    ShowText(TheEdit2, NumberField::Read(Row(), Real, 2, object));
}

void TEEEDoppelFeld::ApplyEdit() {
    void* object = Target();
    if (object == nullptr)
        return;
    // The object is fetched once for both writes, so the first setter must not destroy it. A text
    // refused here does not keep the other field from being written, and it stays visible until
    // the next load.
    NumberField::Write(Row(), Real, 1, object, TheEdit1->text());
    NumberField::Write(Row(), Real, 2, object, TheEdit2->text());
}
