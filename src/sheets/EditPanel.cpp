#include "EditPanel.h"

#include "EditMode.h"
#include "Sheet.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InPlaceEdit.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>

namespace {

// Handles whose picture is due. Each picture costs a walk over the whole window, so they are
// taken a slice of time at a time and a sheet with thousands of instruments stays responsive
// while its pictures come in.
std::deque<QPointer<TEditComp>> GDue;
bool GDueScheduled = false;
constexpr std::chrono::milliseconds SnapshotSlice{15};

void TakeDueSnapshots();

void ScheduleDueSnapshots() {
    if (GDueScheduled)
        return;
    GDueScheduled = true;
    QTimer::singleShot(0, &TakeDueSnapshots);
}

} // namespace

TEditPanel::TEditPanel(TSheet* sheet, QWidget* parent) : QWidget(parent), TheSheet(sheet) {
    // A sheet added in edit mode is edited like the others.
    setVisible(EditModeActive());
}

TEditPanel::~TEditPanel() {
    // Normally the instruments took their handles along already; the rest must leave the list
    // while it still exists.
    while (!Handles.empty())
        delete Handles.back();
}

void TEditPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TheSheet->Background().Paint(painter, rect(), TheSheet->Background().GetEditColor());
}

void TEditPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    BkgroundMouseDown();
}

void TEditPanel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    EditMouseMove(event);
}

void TEditPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    BkgroundMouseUp(event);
}

TEditComp::TEditComp(TEditPanel* panel, TQDElement* instrument)
    : QWidget(panel), ThePanel(panel), TheInstrument(instrument) {
    ThePanel->Handles.push_back(this);
    setGeometry(instrument->geometry());
    show();
    RaiseMarkFrames();
    // Made from the instrument's base constructor: its own size is known after it returns.
    QMetaObject::invokeMethod(
        this, [this] { Sync(); }, Qt::QueuedConnection);
}

TEditComp::~TEditComp() {
    auto& handles = ThePanel->Handles;
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
    EditCompGone(this);
}

void TEditComp::Sync() {
    setGeometry(TheInstrument->geometry());
    QueueSnapshot();
    EditCompMoved(*this);
}

void TEditComp::QueueSnapshot() {
    if (!SnapshotQueued) {
        SnapshotQueued = true;
        GDue.emplace_back(this);
        ScheduleDueSnapshots();
    }
}

namespace {

void TakeDueSnapshots() {
    GDueScheduled = false;
    const auto start = std::chrono::steady_clock::now();
    while (!GDue.empty()) {
        const QPointer<TEditComp> handle = GDue.front();
        GDue.pop_front();
        if (handle)
            handle->TakeSnapshot();
        if (std::chrono::steady_clock::now() - start > SnapshotSlice)
            break;
    }
    if (!GDue.empty())
        ScheduleDueSnapshots();
}

} // namespace

bool TEditComp::InSight() const {
    return isVisible() && !SightRect().isEmpty();
}

QRect TEditComp::SightRect() const {
    QRect seen = rect();
    const TSheet* sheet = ThePanel->Sheet();
    const QWidget* viewport = sheet != nullptr ? sheet->viewport() : nullptr;
    if (viewport != nullptr && viewport->isAncestorOf(ThePanel))
        seen = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(rect());
    QSize screen(1920, 1080);
    if (const QScreen* shown = this->screen())
        screen = shown->size();
    return QRect(seen.topLeft(), seen.size().boundedTo(screen));
}

void TEditComp::TakeSnapshot() {
    SnapshotQueued = false;
    // Pictures of thousands of instruments would take minutes; those out of sight wait until
    // they are seen, and of a large one only the part in sight is taken.
    const QRect sight = isVisible() ? SightRect() : QRect();
    if (sight.isEmpty()) {
        SnapshotStale = true;
        return;
    }
    SnapshotStale = false;
    Picture = TheInstrument->grab(sight);
    PictureRect = sight;
    update();
}

void TEditComp::paintEvent(QPaintEvent* event) {
    // Scrolling shows a part of a large instrument that the picture does not hold yet.
    if (SnapshotStale || (!PictureRect.contains(event->rect()) && SightRect() != PictureRect))
        QueueSnapshot();
    if (Picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(PictureRect.topLeft(), Picture);
}

void TEditComp::mousePressEvent(QMouseEvent* event) {
    event->accept();
    PressedAt = event->position().toPoint();
    EditMouseDown(*this, event);
}

void TEditComp::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    EditMouseMove(event);
}

void TEditComp::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - PressedAt;
    const bool click = event->button() == Qt::LeftButton &&
                       !event->modifiers().testFlag(Qt::ControlModifier) &&
                       std::abs(moved.x()) <= DragThreshold && std::abs(moved.y()) <= DragThreshold;
    EditMouseUp(*this, event);
    if (click)
        EditInPlace(at);
}

void TEditComp::EditInPlace(QPoint at) {
    const QLineEdit* box = InPlaceEditOf(TheInstrument);
    if (box == nullptr || !box->isVisible())
        return;
    const QRect area(box->mapTo(TheInstrument, QPoint(0, 0)), box->size());
    if (!area.contains(at))
        return;
    // The instrument's text is typed in edit mode too: an editor in its look lies over its box
    // until Enter or a click elsewhere hands the text over.
    auto* editor = new QLineEdit(this);
    MarkInPlaceEdit(editor);
    editor->setGeometry(area);
    editor->setFrame(box->hasFrame());
    editor->setFont(box->font());
    editor->setPalette(box->palette());
    editor->setAlignment(box->alignment());
    editor->setText(box->text());
    editor->show();
    editor->setFocus(Qt::MouseFocusReason);
    editor->setCursorPosition(editor->cursorPositionAt(at - area.topLeft()));
    connect(editor, &QLineEdit::editingFinished, this, [this, editor] {
        // Once: Enter and the focus leaving the editor both finish it.
        editor->disconnect(this);
        editor->deleteLater();
        if (editor->isModified())
            SetInPlaceText(TheInstrument, editor->text());
    });
}

TMarkFrame::TMarkFrame(QWidget* parent) : QWidget(parent) {}

void TMarkFrame::Surround(const QRect& bounds) {
    setGeometry(bounds.adjusted(-Ring, -Ring, Ring, Ring));
    show();
    raise();
}

void TMarkFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(FrameColor));
}

void TMarkFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the ring is part of the frame; the handle inside stays visible and clickable.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(Ring, Ring, -Ring, -Ring))));
}

void TMarkFrame::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TMarkFrame::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

TEditLink::~TEditLink() {
    delete Handle.data();
}

void TEditLink::TakeOverGeometry(const QRect&) {
    // The handle reads the bounds itself: the geometry it is given is the instrument's anyway.
    if (Handle)
        Handle->Sync();
}

TEditComp* EditCompOf(const TQDElement* element) {
    if (element == nullptr)
        return nullptr;
    const auto* link = dynamic_cast<const TEditLink*>(element->EditComp.get());
    return link ? link->Comp() : nullptr;
}
