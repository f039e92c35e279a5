#pragma once

#include "core/Color.h"
#include "instruments/base/QDElement.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class TEditComp;
class TSheet;

// The overlay that covers a sheet in edit mode: it paints the sheet's picture on the edit
// colour and carries one handle per instrument, so the mouse never reaches an instrument.
class TEditPanel : public QWidget {
    Q_OBJECT

public:
    TEditPanel(TSheet* sheet, QWidget* parent);
    ~TEditPanel() override;

    [[nodiscard]] TSheet* Sheet() const { return TheSheet; }
    // The handles on this panel in creation order.
    [[nodiscard]] const std::vector<TEditComp*>& EditComponentsList() const { return Handles; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TEditComp;

    TSheet* TheSheet;
    std::vector<TEditComp*> Handles;
};

// An instrument's stand-in on the edit panel: at the instrument's bounds, showing a picture of
// it. Mouse input on it goes to edit mode.
class TEditComp : public QWidget {
    Q_OBJECT

public:
    TEditComp(TEditPanel* panel, TQDElement* instrument);
    ~TEditComp() override;

    [[nodiscard]] TQDElement* Instrument() const { return TheInstrument; }
    [[nodiscard]] TEditPanel* Panel() const { return ThePanel; }
    // The picture of the part of the instrument in sight, at most the screen's size, and where
    // it lies on the handle.
    [[nodiscard]] const QPixmap& Snapshot() const { return Picture; }
    [[nodiscard]] QRect SnapshotRect() const { return PictureRect; }
    // True while a new picture of the instrument is still to be taken.
    [[nodiscard]] bool SnapshotPending() const { return SnapshotQueued; }
    // Takes the picture that Sync asked for, when its turn has come; a handle out of sight
    // waits until it is painted.
    void TakeSnapshot();

    // Takes the instrument's bounds now and a new picture of it at the next event loop pass, so
    // a burst of setters (a project load) takes one picture. A handle out of sight takes its
    // picture when it comes into sight.
    void Sync();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void QueueSnapshot();
    // Lays an editor over the instrument's own text box when the click at `at` hit it.
    void EditInPlace(QPoint at);
    // Some of the handle lies in the visible part of its sheet.
    [[nodiscard]] bool InSight() const;
    // The part of the handle in sight, in its own coordinates, at most the screen's size.
    [[nodiscard]] QRect SightRect() const;

    TEditPanel* ThePanel;
    TQDElement* TheInstrument;
    QPixmap Picture;
    QRect PictureRect;
    bool SnapshotQueued = false;
    bool SnapshotStale = false;
    QPoint PressedAt;
};

// The selection frame of a marked handle: a 3-pixel ring around it.
class TMarkFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int Ring = 3;
    static constexpr TColor FrameColor = 13616218;

    explicit TMarkFrame(QWidget* parent);
    // Puts the ring around `bounds` and shows it.
    void Surround(const QRect& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A click on the ring belongs to nothing beneath it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// What an instrument holds as its EditComp: the handle lives on the panel (a Qt child), the
// link frees it with the instrument unless the panel went first.
class TEditLink : public TEditHandle {
public:
    explicit TEditLink(TEditComp* handle) : Handle(handle) {}
    ~TEditLink() override;
    TEditLink(const TEditLink&) = delete;
    TEditLink& operator=(const TEditLink&) = delete;

    void TakeOverGeometry(const QRect& geometry) override;
    [[nodiscard]] TEditComp* Comp() const { return Handle.data(); }

private:
    QPointer<TEditComp> Handle;
};

// The handle of an instrument; null for sub-elements and while edit mode makes none.
[[nodiscard]] TEditComp* EditCompOf(const TQDElement* element);
