#pragma once

#include "PropertyEntry.h"

class QToolButton;

// A rectangle in a fill colour with a border; clicking it opens the row's dialog.
class TColorSwatch : public QWidget {
    Q_OBJECT
public:
    static constexpr TColor InitialBrush = 4227327;
    static constexpr TColor PenColor = 11775403;

    explicit TColorSwatch(QWidget* parent);
    void SetBrushColor(TColor colour);
    [[nodiscard]] TColor BrushColor() const { return Brush; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor Brush = InitialBrush;
};

// The small button with a down arrow that opens a row's dialog.
QToolButton* AddArrowButton(QWidget* row);

// A colour as "$" and eight hexadecimal digits, with a swatch and the colour dialog.
class TEEEFarbe : public TEEEintrag {
    Q_OBJECT
public:
    TEEEFarbe(TEEListing& listing, const TPropertyRow& row);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* Edit() const { return TheEdit; }
    [[nodiscard]] TColorSwatch* Swatch() const { return TheSwatch; }
    [[nodiscard]] QToolButton* Arrow() const { return TheArrow; }

private:
    void ApplyEdit();
    void PickColor();

    QLineEdit* TheEdit;
    TColorSwatch* TheSwatch;
    QToolButton* TheArrow;
    TColor DialogColor = clBlack;
};

// A font: name and size edits, a swatch for its colour, and the font dialog.
class TEEEFont : public TEEEintrag {
    Q_OBJECT
public:
    TEEEFont(TEEListing& listing, const TPropertyRow& row);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* NameEdit() const { return TheName; }
    [[nodiscard]] QLineEdit* SizeEdit() const { return TheSize; }
    [[nodiscard]] TColorSwatch* Swatch() const { return TheSwatch; }
    [[nodiscard]] QToolButton* Arrow() const { return TheArrow; }

private:
    void ApplyEdit();
    void PickFont();
    void PickColor();
    void ShowFont();

    QLineEdit* TheName;
    QLineEdit* TheSize;
    TColorSwatch* TheSwatch;
    QToolButton* TheArrow;
    // The font as last loaded or edited; edits and dialogs change it and write it whole.
    TFontDesc DialogFont;
    // The texts the edits were given, so an untouched field keeps the stored value exactly.
    QString ShownName;
    QString ShownSize;
};

// A file name, typed or chosen in a save dialog; a chosen file in the project's directory is
// written as its bare name.
class TEEEDateiauswahl : public TEEEintrag {
    Q_OBJECT
public:
    TEEEDateiauswahl(TEEListing& listing, const TPropertyRow& row);
    void LoadValue(void* object) override;
    [[nodiscard]] QLineEdit* Edit() const { return TheEdit; }
    [[nodiscard]] QToolButton* Arrow() const { return TheArrow; }

protected:
    // What the arrow button asks for; the request's directory is where the dialog opens.
    virtual TFileRequest Request();
    QString Directory;

private:
    void ApplyEdit();
    void PickFile();

    QLineEdit* TheEdit;
    QToolButton* TheArrow;
};

// A picture file chosen in an open dialog that all picture rows share.
class TEEEBildDatei : public TEEEDateiauswahl {
    Q_OBJECT
public:
    TEEEBildDatei(TEEListing& listing, const TPropertyRow& row);

protected:
    TFileRequest Request() override;
};
