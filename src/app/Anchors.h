#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <map>

class QWidget;

// Sides a control keeps its distance to when its parent is resized.
enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Keeps controls at fixed distances from the sides of their parent, as laid out at the
// parent's design size. Anchored to left and right a control stretches; to right only it moves.
class TAnchors : public QObject {
    Q_OBJECT

public:
    explicit TAnchors(QObject* owner);

    // `design` is the parent's size at which the control's current geometry was laid out.
    void Anchor(QWidget* control, unsigned sides, QSize design);
    // After moving an anchored control by code: its new geometry becomes the reference.
    void Rebase(QWidget* control);
    // Places every anchored child of `parent` for its current size.
    void Apply(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TEntry {
        unsigned Sides;
        int Left, Top, Right, Bottom; // distances at the design size
        int Width, Height;
    };
    [[nodiscard]] static TEntry Measure(QWidget* control, unsigned sides, QSize parentSize);

    std::map<QWidget*, TEntry> Entries;
};
