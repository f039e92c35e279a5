/*
 * Keeps child widgets in place when their parent changes size. Anchor records a control's
 * distances to the four sides and watches its parent; a resize event then leads to Apply, which
 * works out the new geometry from the stored distances. Since the stored values are not touched by
 * resizing, rounding or clamping does not add up over many resizes.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>

TAnchors::TAnchors(QObject* owner) : QObject(owner) {}

// For a control at left 10 and 100 wide in a parent of 400, the right distance is 400 - 10 - 100 =
// 290.
TAnchors::TEntry TAnchors::Measure(QWidget* control, unsigned sides, QSize parentSize) {
    const QRect g = control->geometry();
    return {sides,
            g.left(),
            g.top(),
            parentSize.width() - g.left() - g.width(),
            parentSize.height() - g.top() - g.height(),
            g.width(),
            g.height()};
}

void TAnchors::Anchor(QWidget* control, unsigned sides, QSize design) {
    QWidget* parent = control->parentWidget();
    if (parent == nullptr)
        return;
    // Anchoring a control again replaces its entry.
    Entries[control] = Measure(control, sides, design);
    parent->installEventFilter(this);
    // The map holds plain pointers, so an entry has to go as soon as its control is destroyed;
    // otherwise Apply would use a dead widget.
    connect(control, &QObject::destroyed, this, [this, control] { Entries.erase(control); });
    Apply(parent);
}

// The sides stay as they were and just the distances are measured again, against the parent's
// present size. A control that was not anchored is ignored.
void TAnchors::Rebase(QWidget* control) {
    const auto found = Entries.find(control);
    if (found != Entries.end() && control->parentWidget())
        found->second = Measure(control, found->second.Sides, control->parentWidget()->size());
}

void TAnchors::Apply(QWidget* parent) {
    const int pw = parent->width();
    const int ph = parent->height();
    for (const auto& [control, e] : Entries) {
        if (control->parentWidget() != parent)
            continue;
        // With left 10, width 100 and right 290, a parent grown from 400 to 500 gives a width of
        // 200 if both sides are anchored, or left 110 if just the right one is. Without akRight
        // the control stays where it was. A parent too small gives width 0, not a negative one.
        int left = e.Left;
        int width = e.Width;
        if ((e.Sides & akRight) && (e.Sides & akLeft))
            width = std::max(pw - e.Left - e.Right, 0);
        else if (e.Sides & akRight)
            left = pw - e.Right - e.Width;
        int top = e.Top;
        int height = e.Height;
        if ((e.Sides & akBottom) && (e.Sides & akTop))
            height = std::max(ph - e.Top - e.Bottom, 0);
        else if (e.Sides & akBottom)
            top = ph - e.Bottom - e.Height;
        control->setGeometry(left, top, width, height);
    }
}

// The event is passed on after the children are placed, so the parent still handles its own
// resize.
bool TAnchors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched->isWidgetType())
        Apply(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}
