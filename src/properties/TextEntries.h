#pragma once

#include "PropertyEntry.h"

class QComboBox;
class QPlainTextEdit;

// A bold caption heading a listing.
class TEEETitel : public TEEEintrag {
    Q_OBJECT
public:
    TEEETitel(TEEListing& listing, const TPropertyRow& row);
};

// A thin separator line; the row is one pixel high.
class TEEELinie : public TEEEintrag {
    Q_OBJECT
public:
    static constexpr TColor LineColor = 12632256;
    TEEELinie(TEEListing& listing, const TPropertyRow& row);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A text, written as it stands when editing is done.
class TEEEZeichenfeld : public TEEEintrag {
    Q_OBJECT
public:
    TEEEZeichenfeld(TEEListing& listing, const TPropertyRow& row);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* Edit() const { return TheEdit; }

private:
    QLineEdit* TheEdit;
};

// A text and a flag.
class TEEEZeichenUAuswahl : public TEEEintrag {
    Q_OBJECT
public:
    TEEEZeichenUAuswahl(TEEListing& listing, const TPropertyRow& row);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* Edit() const { return TheEdit; }
    [[nodiscard]] QCheckBox* CheckBox() const { return TheCheck; }

private:
    QLineEdit* TheEdit;
    QCheckBox* TheCheck;
};

// Light blue for formulas that feed an instrument, light green for those it sends out.
constexpr TColor InputRowColor = 16707036;
constexpr TColor OutputRowColor = 14483167;

// An input formula and its show flag.
class TEEEEingangUAuswahl : public TEEEZeichenUAuswahl {
    Q_OBJECT
public:
    TEEEEingangUAuswahl(TEEListing& listing, const TPropertyRow& row);
};

// An output formula and its show flag.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
    Q_OBJECT
public:
    TEEEAusgangUAuswahl(TEEListing& listing, const TPropertyRow& row);
};

// An input formula.
class TEEEEingang : public TEEEZeichenfeld {
    Q_OBJECT
public:
    TEEEEingang(TEEListing& listing, const TPropertyRow& row);
};

// An output formula.
class TEEEAusgang : public TEEEZeichenfeld {
    Q_OBJECT
public:
    TEEEAusgang(TEEListing& listing, const TPropertyRow& row);
};

// A flag with a check box caption.
class TEEEAuswahlFeld : public TEEEintrag {
    Q_OBJECT
public:
    TEEEAuswahlFeld(TEEListing& listing, const TPropertyRow& row);
    void LoadValue(void* object) override;
    [[nodiscard]] QCheckBox* CheckBox() const { return TheCheck; }

private:
    QCheckBox* TheCheck;
};

// A fixed text explaining the listing; the row is as high as given and takes no input.
class TEEEBeschreibung : public TEEEintrag {
    Q_OBJECT
public:
    TEEEBeschreibung(TEEListing& listing, const TPropertyRow& row);
    [[nodiscard]] QPlainTextEdit* Memo() const { return TheMemo; }

private:
    QPlainTextEdit* TheMemo;
};

// One of a fixed list of choices, written at once when the selection changes.
class TEEEAuswahlbox : public TEEEintrag {
    Q_OBJECT
public:
    TEEEAuswahlbox(TEEListing& listing, const TPropertyRow& row);
    void LoadValue(void* object) override;
    [[nodiscard]] QComboBox* Choice() const { return TheChoice; }

private:
    QComboBox* TheChoice;
};
