/*
 * Implements the widget base of the instruments: it enters itself in its host's element list,
 * paints background and frame, and sends output commands through the terminal. Setters of saved
 * properties change the state, request a repaint or relayout where needed, and end in EditChanged,
 * which marks the project modified and passes the geometry to the edit handle. The Show and Mark
 * methods change only what is drawn. FreeElement is the normal way to dispose of an element,
 * because it detaches the element from terminal and host before deleting it.
 */
#include "instruments/base/QDElement.h"

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/OutputCommand.h"
#include "instruments/base/StaleMark.h"
#include "monitor/SendAnim.h"
#include "project/ProjectModified.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <atomic>

namespace {

void RemoveFromHost(TElementHost* host, TQDElement* element) {
    if (host == nullptr)
        return;
    auto& list = host->Elements;
    // Does nothing when the element is already gone from the list, as after FreeElement.
    list.erase(std::remove(list.begin(), list.end(), element), list.end());
}

std::uint64_t NextIdentity() {
    // Numbers start at 1, so 0 is never handed out; relaxed order suffices because only uniqueness
    // matters.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

TEditHandleFactory& EditHandleFactory() {
    static TEditHandleFactory factory;
    return factory;
}

TQDElement::TQDElement(TElementHost* host)
    : QWidget(host ? host->ElementParent() : nullptr), ElementHost(host),
      TheIdentity(NextIdentity()) {
    InitBase();
}

// The owner must not be null; the sub-element takes its host from it and starts hidden.
TQDElement::TQDElement(TQDElement* owner, std::int32_t inputKind)
    : QWidget(owner), ElementHost(owner->Host()), TheIdentity(NextIdentity()) {
    // Set before InitBase: a sub-element gets no edit handle.
    SubElement = true;
    InDisplayList = false;
    InputKind = inputKind;
    InitBase();
    hide();
}

void TQDElement::InitBase() {
    if (ElementHost)
        ElementHost->Elements.push_back(this);
    MarkProjectModified();
    setGeometry(0, 0, 0, 0);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!SubElement && EditHandleFactory())
        EditComp = EditHandleFactory()(*this);
}

TQDElement::~TQDElement() {
    // Normally FreeElement did this already; a sheet torn down by Qt must not leave a
    // reference behind either.
    if (TTerminal* terminal = ChannelCore())
        terminal->ForgetElement(this);
    RemoveFromHost(ElementHost, this);
}

void TQDElement::RecalculateNumeric() {
    if (Valid && (InputKind == ikNumeric || InputKind == ikNumericOrString))
        SetValue(EvaluateElement(*this));
}

void TQDElement::ShowPlaced() {
    if (!SubElement)
        setVisible(true);
}

// Leaves FrameColor alone, so UnmarkCompileState can bring the set colour back.
void TQDElement::ShowFramePen(TColor colour) {
    PenColor = colour;
    update();
}

void TQDElement::ResetValue() {
    SetValue(InitValue);
    UpdateDisplay();
}

void TQDElement::MarkCompileState() {
    if (SubElement)
        return;
    // An empty source is told apart from a faulty one only when the element is not valid.
    PenColor = Valid ? ValidColor : (SourceEmpty ? EmptyColor : InvalidColor);
    update();
}

void TQDElement::ShowCompileColor(TColor colour) {
    if (SubElement)
        return;
    PenColor = colour;
    update();
}

void TQDElement::UnmarkCompileState() {
    if (SubElement)
        return;
    PenColor = FrameColor;
    update();
}

void TQDElement::SetBckGndColor(TColor colour) {
    BckGndColor = colour;
    update();
    EditChanged();
}

// Unlike SetBckGndColor, this does not mark the project modified.
void TQDElement::ShowBckGndColor(TColor colour) {
    BckGndColor = colour;
    update();
}

void TQDElement::SetInitValue(double value) {
    InitValue = value;
    // The qualified call runs the base version even where a derived class overrides SetValue.
    TElementCore::SetValue(value);
}

// Values above MaxPlacement are ignored; below, a file, the panel or a paste may hand any
// number, and the sums of right edges, frame rings and layouts must stay inside int.
void TQDElement::SetLeft(int value) {
    if (value > MaxPlacement)
        return;
    move(std::max(value, -MaxPlacement), y());
    EditChanged();
}

void TQDElement::SetTop(int value) {
    if (value > MaxPlacement)
        return;
    move(x(), std::max(value, -MaxPlacement));
    EditChanged();
}

void TQDElement::SetWidth(int value) {
    if (value > MaxPlacement)
        return;
    // A negative width becomes 0, whereas one above MaxPlacement leaves the old width in place.
    resize(std::max(value, 0), height());
    EditChanged();
}

void TQDElement::SetHeight(int value) {
    if (value > MaxPlacement)
        return;
    resize(width(), std::max(value, 0));
    EditChanged();
}

void TQDElement::SetDenom(const std::string& value) {
    Denom = CutCharacters(value, MaxDenomLength);
    UpdateLabels();
    EditChanged();
}

void TQDElement::SetSource(const std::string& value) {
    Source = CutCharacters(value, MaxSourceLength);
    SourceChanged();
    EditChanged();
}

void TQDElement::SetFrameColor(TColor colour) {
    FrameColor = colour;
    // PenColor is what paintEvent draws, so setting the frame colour also replaces a compile mark
    // being shown.
    PenColor = colour;
    update();
    EditChanged();
}

void TQDElement::SetFrameWidth(int value) {
    FrameWidth = value;
    if (StaleCover)
        StaleCover->SetFrameWidth(FrameInset());
    update();
    // A different frame width changes the room inside the frame although the widget's own size
    // stays the same.
    PanelResize();
    EditChanged();
}

void TQDElement::EditChanged() {
    // Every setter of a saved property ends here, so this is where the project learns of it.
    MarkProjectModified();
    if (!UpdateLock && EditComp)
        EditComp->TakeOverGeometry(geometry());
}

// While locked, the edit handle is not updated; unlocking catches up with one EditChanged for all
// changes made in between.
void TQDElement::SetUpdateLock(bool locked) {
    UpdateLock = locked;
    if (!locked)
        EditChanged();
}

void TQDElement::ShowSendResult(TSendResult result) {
    ::ShowSendResult(this, result, 6, width());
}

// Channel 3 with the value text "1.5" and isText false yields "#3F1.5;". Without a connected
// terminal the result is NotSent, even for an invalid output.
TSendResult TQDElement::SendOutput(const TQDElement& output, const std::string& valueText,
                                   bool isText) {
    TSendResult result = TSendResult::NotSent;
    std::string refusal;
    TTerminal* terminal = ChannelCore();
    if (terminal && terminal->Connected()) {
        const TOutputCommand command =
            BuildOutputCommand(output.OutChannel, isText ? 'S' : 'F', valueText);
        // Checked before the refusal, so an invalid output gives no reason text even if the
        // command was refused too.
        if (!output.Valid) {
            result = TSendResult::Invalid;
        } else if (!command.Ok()) {
            result = TSendResult::Invalid;
            refusal = RefusalText(command.Refusal);
        } else {
            result = terminal->Send(output.OutChannel, command.Text) ? TSendResult::Sent
                                                                     : TSendResult::NotSent;
        }
    }
    // Set on every attempt, so the reason for an earlier refusal disappears with the next send.
    setToolTip(refusal.empty() ? QString()
                               : QCoreApplication::translate("TQDElement", refusal.c_str()));
    ShowSendResult(result);
    return result;
}

void TQDElement::paintEvent(QPaintEvent*) {
    // The frame lies fully inside the panel, drawn over the background with mitred corners.
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(BckGndColor));
    const int frame = FrameInset();
    if (frame <= 0)
        return;
    QPen pen(ToQColor(PenColor));
    pen.setWidth(frame);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the path is inset by half its width: a frame of 4 on a
    // width of 100 runs from 2 to 98 and covers 0 to 4 and 96 to 100.
    const qreal half = frame / 2.0;
    painter.drawRect(QRectF(half, half, width() - frame, height() - frame));
}

void TQDElement::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (StaleCover)
        StaleCover->setGeometry(rect());
    PanelResize();
}

// A sub-element names its parent element as the owner, matching ShowStale, which draws no overlay
// on sub-elements.
TElementCore* TQDElement::StaleOwner() {
    if (SubElement)
        if (auto* owner = qobject_cast<TQDElement*>(parentWidget()))
            return owner;
    return this;
}

void TQDElement::ShowStale(std::optional<TStaleAge> age) {
    // Only a switch between fresh and stale touches the overlay; a mere change of age is stored
    // for the tooltip.
    const bool changed = Stale.has_value() != age.has_value();
    Stale = age;
    if (!changed || SubElement)
        return;
    if (!Stale) {
        StaleCover->hide();
        return;
    }
    if (StaleCover == nullptr)
        StaleCover = new TStaleOverlay(this);
    // SetFrameWidth and resizeEvent update an existing overlay, but a new one needs both values
    // here.
    StaleCover->SetFrameWidth(FrameInset());
    StaleCover->setGeometry(rect());
    StaleCover->raise(); // over children made since
    StaleCover->show();
}

bool TQDElement::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && Stale) {
        // The age first; a tooltip of the instrument's own (a refusal, say) follows it.
        QString text = StaleText(*Stale);
        if (!toolTip().isEmpty())
            text += QLatin1Char('\n') + toolTip();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

// Null is ignored. The pointer is dangling afterwards, and so are those to its sub-elements, which
// the recursion frees at every depth.
void FreeElement(TQDElement* element) {
    if (element == nullptr)
        return;
    // Sub-elements first: they sit in the channel lists and the sheet's list of their own.
    for (TQDElement* sub : element->findChildren<TQDElement*>(Qt::FindDirectChildrenOnly))
        FreeElement(sub);
    // Terminal and host must drop their pointers before the delete; the destructor repeats both
    // steps and then finds nothing left to remove.
    if (TTerminal* terminal = ChannelCore())
        terminal->ForgetElement(element);
    if (TElementHost* host = element->Host()) {
        auto& list = host->Elements;
        list.erase(std::remove(list.begin(), list.end(), element), list.end());
    }
    delete element;
    MarkProjectModified();
}
