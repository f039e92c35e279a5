#pragma once

#include "PropertyEntry.h"

// Numbers in the rows: integers have digits only (no sign, so negative values cannot be
// entered); reals take "," or "." and show up to 15 significant digits with the user's
// decimal separator.
namespace NumberField {
[[nodiscard]] QString Read(const TPropertyRow& row, bool real, int field, void* object);
// Writes the parsed text to the field; false, writing nothing, when the text is refused.
bool Write(const TPropertyRow& row, bool real, int field, void* object, const QString& text);
} // namespace NumberField

// Two numbers with a caption each. A real pair shows the stored values again after every
// edit; an integer pair leaves a refused text standing.
class TEEEPaarFeld : public TEEEintrag {
    Q_OBJECT
public:
    TEEEPaarFeld(TEEListing& listing, const TPropertyRow& row, bool real);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* Edit1() const { return TheEdit1; }
    [[nodiscard]] QLineEdit* Edit2() const { return TheEdit2; }

private:
    void ApplyEdit(int field);

    bool Real;
    QLineEdit* TheEdit1;
    QLineEdit* TheEdit2;
};

class TEEEIntPaar : public TEEEPaarFeld {
    Q_OBJECT
public:
    TEEEIntPaar(TEEListing& listing, const TPropertyRow& row) : TEEEPaarFeld(listing, row, false) {}
};

class TEEERealPaar : public TEEEPaarFeld {
    Q_OBJECT
public:
    TEEERealPaar(TEEListing& listing, const TPropertyRow& row) : TEEEPaarFeld(listing, row, true) {}
};

// One number; reloaded after a successful write.
class TEEEEinfachFeld : public TEEEintrag {
    Q_OBJECT
public:
    TEEEEinfachFeld(TEEListing& listing, const TPropertyRow& row, bool real);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* Edit() const { return TheEdit; }

private:
    void ApplyEdit();

    bool Real;
    QLineEdit* TheEdit;
};

class TEEEIntFeld : public TEEEEinfachFeld {
    Q_OBJECT
public:
    TEEEIntFeld(TEEListing& listing, const TPropertyRow& row)
        : TEEEEinfachFeld(listing, row, false) {}
};

class TEEERealFeld : public TEEEEinfachFeld {
    Q_OBJECT
public:
    TEEERealFeld(TEEListing& listing, const TPropertyRow& row)
        : TEEEEinfachFeld(listing, row, true) {}
};

// Two numbers with long captions; an edit writes both fields, each only if its text parses.
class TEEEDoppelFeld : public TEEEintrag {
    Q_OBJECT
public:
    TEEEDoppelFeld(TEEListing& listing, const TPropertyRow& row, bool real);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* Edit1() const { return TheEdit1; }
    [[nodiscard]] QLineEdit* Edit2() const { return TheEdit2; }

private:
    void ApplyEdit();

    bool Real;
    QLineEdit* TheEdit1;
    QLineEdit* TheEdit2;
};

class TEEEIntDoppel : public TEEEDoppelFeld {
    Q_OBJECT
public:
    TEEEIntDoppel(TEEListing& listing, const TPropertyRow& row)
        : TEEEDoppelFeld(listing, row, false) {}
};

class TEEERealDoppel : public TEEEDoppelFeld {
    Q_OBJECT
public:
    TEEERealDoppel(TEEListing& listing, const TPropertyRow& row)
        : TEEEDoppelFeld(listing, row, true) {}
};
