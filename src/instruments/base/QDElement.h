#pragma once

#include "core/Color.h"
#include "core/ElementCore.h"
#include "formula/Token.h"
#include "instruments/base/ElementHost.h"
#include "monitor/SendAnim.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TFLSet;
class TStaleOverlay;
struct TPropertyListing;

// What edit mode attaches to an instrument: told whenever the instrument's geometry or look
// changed, so its handle can follow.
class TEditHandle {
public:
    virtual ~TEditHandle() = default;
    virtual void TakeOverGeometry(const QRect& geometry) = 0;
};

class TQDElement;
// Makes the edit handle of every instrument that is not a sub-element, from the base
// constructor (the instrument's own constructor has not run yet, so only its address and host
// may be used). Edit mode installs it; without it instruments have no handle.
using TEditHandleFactory = std::function<std::unique_ptr<TEditHandle>(TQDElement& element)>;
TEditHandleFactory& EditHandleFactory();

// Base of every instrument placed on a sheet: name, formula and its compiled form, the value
// hand-over (from TElementCore), frame and background, and the operations through which the
// channel core, the sheets, edit mode, the property panel and the project file reach it.
//
// Free instruments with FreeElement(), never with a plain delete while interfaces may be
// connected: it first removes the instrument from every channel list under the decoder lock.
class TQDElement : public QWidget, public TElementCore {
    Q_OBJECT

public:
    static constexpr int MaxDenomLength = 32;
    static constexpr int MaxSourceLength = 255;
    static constexpr int MaxPlacement = 9000;
    static constexpr TColor DefaultFrameColor = clSilver;
    static constexpr TColor ValidColor = 0xAFD2AE;
    static constexpr TColor InvalidColor = 0xADADD3;
    static constexpr TColor EmptyColor = clSilver;

    // Appends itself to the host's element list and becomes a child of its widget.
    explicit TQDElement(TElementHost* host);
    // A sub-element: a hidden child of `owner` that holds a second formula and sits in the
    // owner's element list.
    TQDElement(TQDElement* owner, std::int32_t inputKind);
    ~TQDElement() override;

    TFLSet* QDFileLoadSet = nullptr;
    std::string Denom;
    TTokenList TokenList;
    TUpnList UpnList;
    bool SubElement = false;
    bool EditOnly = false;
    double InitValue = 0;
    std::unique_ptr<TEditHandle> EditComp;

    [[nodiscard]] TElementHost* Host() const { return ElementHost; }
    // A number no other instrument of this process has or will have, so a reference to an
    // instrument that was freed can never find another one.
    [[nodiscard]] std::uint64_t Identity() const { return TheIdentity; }

    // The operations every instrument may override.
    void RecalculateNumeric() override;
    virtual void ResetValue();
    virtual void StreamStart() {}
    virtual void StreamStop() {}
    virtual void UpdateLabels() {}
    virtual void SourceChanged() {}
    virtual void PanelResize() {}
    virtual TQDElement* Duplicate() { return nullptr; }
    // The rows of the property panel for this instrument's class; null when it has none.
    [[nodiscard]] virtual const TPropertyListing* GetListing() const { return nullptr; }
    virtual void MarkCompileState();
    virtual void UnmarkCompileState();
    // A sub-element's value is shown by its owner.
    [[nodiscard]] TElementCore* StaleOwner() override;
    // Greys the instrument with a hatched frame while its value is not live; the tooltip says
    // how old it is.
    void ShowStale(std::optional<TStaleAge> age) override;
    [[nodiscard]] std::optional<TStaleAge> StaleMark() const { return Stale; }
    [[nodiscard]] virtual TColor GetBckGndColor() const { return BckGndColor; }
    virtual void SetBckGndColor(TColor colour);
    virtual void SetInitValue(double value);

    // Accessors of property rows and file keys.
    [[nodiscard]] int GetLeft() const { return x(); }
    void SetLeft(int value);
    [[nodiscard]] int GetTop() const { return y(); }
    void SetTop(int value);
    [[nodiscard]] int GetWidth() const { return width(); }
    void SetWidth(int value);
    [[nodiscard]] int GetHeight() const { return height(); }
    void SetHeight(int value);
    [[nodiscard]] std::string GetDenom() const { return Denom; }
    void SetDenom(const std::string& value);
    [[nodiscard]] std::string GetSource() const { return Source; }
    void SetSource(const std::string& value);
    [[nodiscard]] TColor GetFrameColor() const { return FrameColor; }
    void SetFrameColor(TColor colour);
    [[nodiscard]] int GetFrameWidth() const { return FrameWidth; }
    void SetFrameWidth(int value);
    // The frame width to lay out children by: a file may hold any number, and sizes stop at
    // MaxPlacement, so a wider frame changes nothing but could overflow the layout's sums.
    [[nodiscard]] int FrameInset() const {
        return std::clamp(FrameWidth, -MaxPlacement, MaxPlacement);
    }
    [[nodiscard]] double GetInitValue() const { return InitValue; }
    // The colour the frame is drawn in now (the compile-state colour while that is shown).
    [[nodiscard]] TColor FramePenColor() const { return PenColor; }

    // Tells the edit handle and marks the project modified; every setter of a saved property
    // ends with it.
    void EditChanged();
    void SetUpdateLock(bool locked);

    // The send indicator over this instrument for a send attempt of the output convention.
    void ShowSendResult(TSendResult result);
    // The output convention: builds "#<OutChannel>F<value>;" (or S), sends it through the
    // channel core and shows the result. `output` is the element that holds the output formula.
    // A value text that cannot go into a command is refused (Invalid) and the tooltip says
    // why until the next attempt.
    TSendResult SendOutput(const TQDElement& output, const std::string& valueText, bool isText);

protected:
    // Draws the frame in `colour` until the compile state is unmarked; for instruments whose
    // compile state depends on more than their own formula.
    void ShowCompileColor(TColor colour);

    // Every instrument constructor calls this last, once its child controls exist: a widget
    // added to a sheet that is already shown stays hidden unless shown, and so would children
    // created after it was shown.
    void ShowPlaced();
    // Draws the frame in a colour of the compile-state display, keeping FrameColor.
    void ShowFramePen(TColor colour);
    // Paints the background in a colour that a value chose; not an edit of the project.
    void ShowBckGndColor(TColor colour);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void InitBase();

    TElementHost* ElementHost = nullptr;
    const std::uint64_t TheIdentity;
    int FrameWidth = 6;
    TColor FrameColor = DefaultFrameColor;
    TColor PenColor = DefaultFrameColor;
    TColor BckGndColor = clWhite;
    bool UpdateLock = false;
    std::optional<TStaleAge> Stale;
    TStaleOverlay* StaleCover = nullptr; // a child, made when first needed
};

// The load set of an instrument class, once its FLInit ran (null before).
template <class TInstrument> TFLSet*& LoadSetOf() {
    static TFLSet* set = nullptr;
    return set;
}

// Removes an instrument (and its sub-elements) from every channel list, DisplayList and its
// sheet's element list, then frees it.
void FreeElement(TQDElement* element);
