/*
 * Draws and runs the tab strip: the tabs, a spacer and two arrows pass their mouse clicks to the
 * strip, which selects, scrolls, renames, moves or deletes tabs. Tabs holds the order, and
 * TheActiveIndex, TheFirstVisible and TheLastVisible are indexes into it, so whatever changes the
 * order also corrects the active index. After a change of captions, order or count,
 * RecomputeWidths runs first and LayoutTabs second, because the layout adds up the widths. Signals
 * report user actions by index, so the listeners' own list must keep the same order as Tabs.
 */
#include "TabLeiste.h"

#include "Sheet.h"
#include "instruments/base/GuiColor.h"
#include "project/ProjectModified.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The three bytes of each grey are equal (8421504 is 0x808080), so the byte order of TColor does
// not matter here.
constexpr TColor Gray = 8421504;
constexpr TColor LightGray = 10526880;
constexpr TColor Silver = 12632256;
constexpr int MinTabWidth = 80;
constexpr int MaxTabWidth = 200;
// More than this many pixels on either axis turns a click into a drag: 10 is still a click, 11 is
// not.
constexpr int DragDistance = 10;

// Pixel drawing in the manner of a pen that moves from point to point: a line covers its start
// and leaves its end point for the next segment, so joined segments never double a corner.
class TPen {
public:
    explicit TPen(QImage& image) : Image(image) {}

    void MoveTo(int x, int y) { Pos = QPoint(x, y); }

    // Bresenham's algorithm: err tells whether the next step goes along x, y or both. The loop
    // stops on reaching the end point without plotting it, so a line from (0, 0) to (3, 0) covers
    // columns 0 to 2, and callers that want the last pixel aim one further, such as at -1.
    void LineTo(int x, int y, TColor colour) {
        const QRgb rgb = ToQColor(colour).rgb();
        int x0 = Pos.x(), y0 = Pos.y();
        const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
        const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
        int err = dx + dy;
        while (x0 != x || y0 != y) {
            Plot(x0, y0, rgb);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
        Pos = QPoint(x, y);
    }

    void Pixel(int x, int y, TColor colour) { Plot(x, y, ToQColor(colour).rgb()); }

private:
    // Callers aim at points outside the image, such as row h or column -1; those pixels are
    // dropped here.
    void Plot(int x, int y, QRgb rgb) {
        if (x >= 0 && y >= 0 && x < Image.width() && y < Image.height())
            Image.setPixel(x, y, rgb);
    }

    QImage& Image;
    QPoint Pos;
};

// At least 1 x 1, because an image with a zero side is null and cannot be painted on.
QImage NewBitmap(const QWidget* widget, TColor fill) {
    QImage image(std::max(widget->width(), 1), std::max(widget->height(), 1), QImage::Format_RGB32);
    image.fill(ToQColor(fill));
    return image;
}

// The widget that got the press also gets the release, even when the pointer has left it by then.
bool Inside(const QWidget* widget, const QMouseEvent* event) {
    return widget->rect().contains(event->position().toPoint());
}

} // namespace

// ---------------------------------------------------------------------------------------------

TTab::TTab(TTabLeiste* strip, const QString& caption)
    : QWidget(strip), Strip(strip), TheCaption(caption) {
    // An explicitly hidden child is not shown along with its parent, so the tab stays unseen until
    // LayoutTabs has placed it.
    hide();
}

void TTab::SetCaption(const QString& caption) {
    TheCaption = caption;
    update();
}

// Changes the look only. The extra width of an active tab comes from SelectTab or RecomputeWidths,
// and the resize then builds the mask again for the new width.
void TTab::SetActive(bool active) {
    if (IsActive == active)
        return;
    IsActive = active;
    UpdateShape();
    update();
}

// Measured in bold for inactive tabs too, so that activating a tab does not change its natural
// width. With an overlap of 10, a text of 50 pixels gives 66 and is raised to 80, one of 100 gives
// 116, and one of 250 gives 266 and is cut to 200.
int TTab::NaturalWidth() const {
    QFont bold = font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(TheCaption);
    return std::clamp(text + Strip->Overlap() + 6, MinTabWidth, MaxTabWidth);
}

void TTab::UpdateShape() {
    if (!IsActive) {
        clearMask();
        return;
    }
    // The corner below the slanted left edge is cut away so the neighbour shows through.
    const int w = width(), h = height();
    // Column i keeps rows 0 to i: at a height of 21, column 0 keeps one pixel and column 20 all of
    // them. A masked widget gets mouse events only on the part left, so a click in the cut corner
    // goes to the neighbour.
    QRegion shape;
    for (int i = 0; i < std::min(h, w); ++i)
        shape += QRect(i, 0, 1, i + 1);
    if (w > h)
        shape += QRect(h, 0, w - h, h);
    setMask(shape);
}

void TTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateShape();
}

void TTab::paintEvent(QPaintEvent*) {
    const int w = width(), h = height();
    QImage bitmap = NewBitmap(this, IsActive ? Strip->TabColor() : Silver);
    TPen pen(bitmap);
    QFont textFont = font();
    textFont.setBold(IsActive);
    const QFontMetrics metrics(textFont);
    const int textWidth = metrics.horizontalAdvance(TheCaption);
    const int textY = (h - metrics.height()) / 2;
    int textX = 0;
    if (IsActive) {
        // Centres the text in the part right of the slant: with h 21, w 110 and a text of 50 it
        // starts at 36. A text wider than the tab gives a negative start and is cut at both ends.
        textX = (h / 2 + w - textWidth + 3) / 2;
    } else {
        // The strip shows through below the slanted left edge.
        for (int i = 0; i <= h / 2; ++i)
            for (int y = h / 2 + i + 1; y <= h; ++y)
                pen.Pixel(i, y, TTabLeiste::StripColor);
        textX = (h / 6 + w - textWidth) / 2;
    }
    {
        // The block ends this painter before the pen writes to the bitmap again. The borders come
        // after the text, so they stay visible over a caption that is too long.
        QPainter painter(&bitmap);
        painter.setFont(textFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(textX, textY, std::max(textWidth, 1), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, TheCaption);
    }
    if (IsActive) {
        // The grey diagonal runs along the last pixels the mask keeps. No line is drawn along the
        // top, which leaves the active tab open towards the sheet; the right side ends at -1 so
        // that row 0 is covered.
        pen.MoveTo(0, 0);
        pen.LineTo(h, h, Gray);
        pen.MoveTo(1, 0);
        pen.LineTo(h, h - 1, LightGray);
        pen.LineTo(w - 1, h - 1, Gray);
        pen.LineTo(w - 1, -1, Gray);
    } else {
        pen.MoveTo(0, h / 2);
        pen.LineTo(h / 2, h, Gray);
        pen.MoveTo(0, h / 2 - 1);
        pen.LineTo(h / 2, h - 1, LightGray);
        pen.LineTo(w - 1, h - 1, Gray);
        pen.LineTo(w - 1, 0, Gray);
        pen.LineTo(-1, 0, Gray);
    }
    QPainter(this).drawImage(0, 0, bitmap);
}

void TTab::mousePressEvent(QMouseEvent* event) {
    DownPos = event->position().toPoint();
    DownButton = event->button();
    Dragged = false;
    // Pressing a tab need not take the focus from the editor, so a rename in progress is ended
    // here.
    Strip->FinishRename();
}

// Dragged stays set once the limit is passed; moving back does not make it a click again.
void TTab::mouseMoveEvent(QMouseEvent* event) {
    const QPoint delta = event->position().toPoint() - DownPos;
    if (std::abs(delta.x()) > DragDistance || std::abs(delta.y()) > DragDistance)
        Dragged = true;
}

void TTab::mouseReleaseEvent(QMouseEvent* event) {
    // Counts the release position as well, in case no move event came for it. There is no test for
    // leaving the tab, so a release slightly outside still clicks.
    mouseMoveEvent(event);
    if (event->button() != DownButton || Dragged)
        return;
    DownButton = Qt::NoButton;
    if (event->button() == Qt::LeftButton)
        Strip->TabClicked(this);
    else if (event->button() == Qt::RightButton)
        Strip->TabMenuRequested(this, event->globalPosition().toPoint());
}

// ---------------------------------------------------------------------------------------------

TTabDummy::TTabDummy(TTabLeiste* strip) : QWidget(strip), Strip(strip) {}

void TTabDummy::SetAtStart(bool atStart) {
    if (IsAtStart == atStart)
        return;
    IsAtStart = atStart;
    update();
}

void TTabDummy::paintEvent(QPaintEvent*) {
    const int w = width(), h = height();
    QImage bitmap = NewBitmap(this, IsAtStart ? TTabLeiste::StripColor : Silver);
    TPen pen(bitmap);
    if (IsAtStart) {
        // Continues the slanted edge of the first tab.
        for (int i = -1; i <= h / 2 - 1; ++i) {
            // Column i + 13 is filled down to row i + 1, and the two pixels left of it form the
            // edge on that row. At a height of 21 the spacer is 20 wide, so the last columns, 20
            // to 22, fall outside and are dropped.
            pen.MoveTo(i + 13, 0);
            pen.LineTo(i + 13, i + 2, Gray);
            pen.Pixel(i + 11, i + 1, Gray);
            pen.Pixel(i + 12, i + 1, LightGray);
        }
        pen.MoveTo(0, 0);
        pen.LineTo(w, 0, Gray);
    } else {
        pen.MoveTo(0, 0);
        pen.LineTo(w - 1, 0, Gray);
        pen.LineTo(w - 1, h - 1, Gray);
        pen.LineTo(-1, h - 1, Gray);
    }
    QPainter(this).drawImage(0, 0, bitmap);
}

void TTabDummy::mouseReleaseEvent(QMouseEvent* event) {
    // At the start no tab is hidden to the left, so the spacer has nothing to select.
    if (event->button() == Qt::LeftButton && Inside(this, event) && !IsAtStart)
        Strip->SpacerClicked();
}

// ---------------------------------------------------------------------------------------------

TTabArrow::TTabArrow(TTabLeiste* strip, TDirection direction)
    : QWidget(strip), Strip(strip), TheDirection(direction) {
    resize(ArrowWidth, ArrowHeight);
}

// Changes the picture only: clicks still reach ArrowClicked, which checks for itself whether there
// is anything to scroll to.
void TTabArrow::SetEnabled(bool enabled) {
    if (IsEnabled == enabled)
        return;
    IsEnabled = enabled;
    update();
}

QPixmap TTabArrow::Picture(const QString& name) {
    const bool left = name.endsWith(QLatin1String("links"));
    // The test is for the start of the name because "inaktiv_" contains "aktiv" too.
    const bool active = name.startsWith(QLatin1String("aktiv"));
    QPixmap picture(ArrowWidth, ArrowHeight);
    picture.fill(ToQColor(TTabLeiste::StripColor));
    QPainter painter(&picture);
    painter.setPen(ToQColor(Gray));
    // Drawn before antialiasing is switched on, so the line stays one sharp pixel high and
    // continues the strip's top line.
    painter.drawLine(0, 0, ArrowWidth - 1, 0);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = active ? QColor(64, 64, 64) : QColor(184, 184, 184);
    painter.setPen(colour);
    painter.setBrush(colour);
    const qreal mid = ArrowHeight / 2.0 + 0.5;
    QPolygonF triangle;
    if (left)
        triangle << QPointF(6, mid) << QPointF(14, mid - 5) << QPointF(14, mid + 5);
    else
        triangle << QPointF(15, mid) << QPointF(7, mid - 5) << QPointF(7, mid + 5);
    painter.drawPolygon(triangle);
    return picture;
}

void TTabArrow::paintEvent(QPaintEvent*) {
    const bool left = TheDirection == TDirection::Left;
    const QString name =
        QLatin1String(IsEnabled ? "aktiv_" : "inaktiv_") + QLatin1String(left ? "links" : "rechts");
    QPainter(this).drawPixmap(0, 0, Picture(name));
}

void TTabArrow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && Inside(this, event))
        Strip->ArrowClicked(this);
}

// ---------------------------------------------------------------------------------------------

TTabLeiste::TTabLeiste(QWidget* parent) : QWidget(parent) {
    ArrowLeft = new TTabArrow(this, TTabArrow::TDirection::Left);
    ArrowLeft->move(0, 0);
    ArrowRight = new TTabArrow(this, TTabArrow::TDirection::Right);
    ArrowRight->move(width() - ArrowRight->width(), 0);
    TheSpacer = new TTabDummy(this);
    // Height and width are provisional here; resizeEvent works out the overlap and the positions
    // again.
    TheOverlap = height() / 2;
    TheSpacer->setGeometry(ArrowLeft->width(), 0, height() / 2 + 10, height());

    auto* first = new TTab(this, tr("Blatt 1"));
    first->resize(first->width(), height());
    first->SetActive(true);
    Tabs.push_back(first);

    Menu = new QMenu(this);
    Menu->addAction(tr("Neues Blatt"), this, [this] { AddTab(); });
    Menu->addAction(tr("Blatt Löschen"), this, [this] { TabDelete(); });
    Menu->addSeparator();
    Menu->addAction(tr("Nach Links"), this, [this] { TabMoveLeft(); });
    Menu->addAction(tr("Nach Rechts"), this, [this] { TabMoveRight(); });
    Menu->addSeparator();
    Menu->addAction(tr("Umbenennen"), this, [this] { TabRename(); });

    Editor = new QLineEdit(this);
    Editor->setAlignment(Qt::AlignCenter);
    Editor->setFrame(false);
    Editor->hide();
    Editor->installEventFilter(this);
    // editingFinished comes on Enter and also when the editor loses the focus, so clicking
    // elsewhere keeps the typed name.
    connect(Editor, &QLineEdit::editingFinished, this, &TTabLeiste::FinishRename);

    RecomputeWidths();
    LayoutTabs(0);
}

TTab* TTabLeiste::Tab(int index) const {
    if (index < 0 || index >= TabCount())
        return nullptr;
    return Tabs[static_cast<std::size_t>(index)];
}

int TTabLeiste::IndexOf(const TTab* tab) const {
    const auto it = std::find(Tabs.begin(), Tabs.end(), tab);
    return it == Tabs.end() ? -1 : static_cast<int>(it - Tabs.begin());
}

QString TTabLeiste::GetCaption(int index) const {
    const TTab* tab = Tab(index);
    return tab ? tab->Caption() : QStringLiteral("-");
}

void TTabLeiste::SetTabCaption(int index, const QString& caption) {
    TTab* tab = Tab(index);
    if (tab == nullptr)
        return;
    tab->SetCaption(caption);
    // A loaded name may be longer or shorter than "Blatt n".
    RecomputeWidths();
    LayoutTabs(TheFirstVisible);
}

void TTabLeiste::SetTabColor(TColor colour) {
    if (colour == TheTabColor)
        return;
    TheTabColor = colour;
    for (TTab* tab : Tabs)
        tab->update();
}

// The number is the count plus one and not unique: with "Blatt 1" and "Blatt 3" left, the next tab
// is "Blatt 3" again.
void TTabLeiste::AddTab() {
    auto* tab = new TTab(this, tr("Blatt %1").arg(TabCount() + 1));
    const TTab* last = Tabs.empty() ? nullptr : Tabs.back();
    tab->setGeometry(last ? last->geometry().right() + 1 : 0, 0, tab->NaturalWidth(), height());
    Tabs.push_back(tab);
    // The tab is already in Tabs and has a position, so a listener can select it at once. Widths
    // and layout follow, to take in what the listener changed.
    emit TabAdded();
    RecomputeWidths();
    LayoutTabs(TheFirstVisible);
}

// Does nothing for the active tab, for an index outside Tabs or for one that has no sheet yet.
// Otherwise only two tabs change and their right edges stay put: with an overlap of 10, the old
// tab goes from x 40, width 110 to x 50, width 100, so its neighbours need no new layout.
void TTabLeiste::SelectTab(int index) {
    if (index == TheActiveIndex || index < 0 || index > SheetCount() - 1 || index >= TabCount())
        return;
    setUpdatesEnabled(false);
    if (TTab* old = Tab(TheActiveIndex)) {
        old->SetActive(false);
        old->setGeometry(old->x() + TheOverlap, 0, old->width() - TheOverlap, old->height());
    }
    TheActiveIndex = index;
    TTab* next = Tab(index);
    next->raise();
    next->SetActive(true);
    next->setGeometry(next->x() - TheOverlap, 0, next->width() + TheOverlap, next->height());
    setUpdatesEnabled(true);
    // Raising the tab may have put it over the arrow.
    ArrowRight->raise();
    // A tab cut off or hidden on the right is scrolled in so that it becomes the last one wholly
    // shown.
    if (TheLastVisible < TheActiveIndex)
        LayoutTabs(FirstFitting(TheActiveIndex));
    emit ActiveTabChanged();
}

// Emits no signal, so listeners are not told of the tabs that go. They are destroyed from the end,
// which keeps the remaining indexes valid.
void TTabLeiste::ResetTabs() {
    FinishRename();
    TheActiveIndex = 0;
    for (int i = TabCount() - 1; i >= 1; --i)
        DestroyTab(i);
    if (Tabs.empty())
        Tabs.push_back(new TTab(this, QString()));
    Tabs.front()->SetCaption(tr("Blatt 1"));
    Tabs.front()->SetActive(true);
    RecomputeWidths();
    LayoutTabs(0);
}

void TTabLeiste::TabDelete() {
    if (TabCount() <= 1)
        return;
    const int b = IndexOf(TheMenuTarget);
    if (b < 0)
        return;
    if (b == TheActiveIndex) {
        // The sheet change comes first, so the sheet to delete is never the current one.
        if (b > 0) {
            SelectTab(b - 1);
        } else {
            SelectTab(1);
            // Tab 1 will become tab 0 once tab 0 is erased, so the index is set for the time after
            // that. The test below then holds as well (0 == 0), but its SetActive changes nothing
            // on a tab that is already active.
            if (TheActiveIndex == 1)
                TheActiveIndex = 0;
        }
        if (TheActiveIndex == b) {
            // The sheets refused the change; keep an active tab all the same.
            Tabs[static_cast<std::size_t>(b == 0 ? 1 : b - 1)]->SetActive(true);
            TheActiveIndex = b == 0 ? 0 : b - 1;
        }
    } else if (b < TheActiveIndex) {
        // The tabs after b move down by one: with tab 3 active, deleting tab 1 makes it tab 2.
        --TheActiveIndex;
    }
    DestroyTab(b);
    RecomputeWidths();
    LayoutTabs(TheFirstVisible);
    // b is the index before the deletion, which listeners still need for their own list.
    emit TabDeleted(b);
}

void TTabLeiste::TabMoveLeft() {
    const int a = IndexOf(TheMenuTarget);
    if (TabCount() <= 1 || a <= 0)
        return;
    // The active index follows its tab, so the same sheet stays current and no ActiveTabChanged is
    // needed. Moving tab 2 left turns an active 2 into 1 and an active 1 into 2; without the else,
    // the second test would undo the first.
    if (TheActiveIndex == a - 1)
        ++TheActiveIndex;
    else if (TheActiveIndex == a)
        --TheActiveIndex;
    std::swap(Tabs[static_cast<std::size_t>(a - 1)], Tabs[static_cast<std::size_t>(a)]);
    RecomputeWidths();
    LayoutTabs(TheFirstVisible);
    emit TabsSwapped(a - 1, a);
}

void TTabLeiste::TabMoveRight() {
    const int a = IndexOf(TheMenuTarget);
    if (TabCount() <= 1 || a < 0 || a >= TabCount() - 1)
        return;
    if (TheActiveIndex == a)
        ++TheActiveIndex;
    else if (TheActiveIndex == a + 1)
        --TheActiveIndex;
    std::swap(Tabs[static_cast<std::size_t>(a)], Tabs[static_cast<std::size_t>(a) + 1]);
    RecomputeWidths();
    LayoutTabs(TheFirstVisible);
    emit TabsSwapped(a, a + 1);
}

void TTabLeiste::TabRename() {
    if (TheMenuTarget == nullptr)
        return;
    // Ends a rename on another tab first. It has to come before RenameTarget is set, because
    // FinishRename clears that.
    FinishRename();
    RenameTarget = TheMenuTarget;
    // As a child of the tab the editor moves and hides with it. setParent hides a widget, so show
    // has to follow.
    Editor->setParent(RenameTarget);
    Editor->setGeometry(RenameTarget->rect());
    Editor->setText(RenameTarget->Caption());
    Editor->show();
    Editor->setFocus();
    Editor->selectAll();
}

void TTabLeiste::FinishRename() {
    // Hiding the focused editor can emit editingFinished and lead back here. With the target
    // already cleared, the second call returns at once. An empty text is accepted as a caption.
    TTab* tab = std::exchange(RenameTarget, nullptr);
    if (tab == nullptr)
        return;
    const QString text = Editor->text();
    Editor->hide();
    if (text != tab->Caption())
        MarkProjectModified();
    tab->SetCaption(text);
    RecomputeWidths();
    LayoutTabs(TheFirstVisible);
}

bool TTabLeiste::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Cleared before hiding, so that the FinishRename set off by the lost focus finds no
        // target and the old caption stays.
        RenameTarget = nullptr;
        Editor->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TTabLeiste::TabClicked(TTab* tab) {
    SelectTab(IndexOf(tab));
}

void TTabLeiste::TabMenuRequested(TTab* tab, const QPoint& globalPos) {
    TheMenuTarget = tab;
    // popup returns at once; the chosen action runs later and finds its tab in TheMenuTarget,
    // which DestroyTab clears if that tab goes.
    Menu->popup(globalPos);
}

void TTabLeiste::ArrowClicked(TTabArrow* arrow) {
    if (arrow == ArrowLeft) {
        if (TheFirstVisible < 1)
            return;
        RecomputeWidths();
        // Pages back: the tab just left of the first visible one becomes the last on the new page.
        LayoutTabs(FirstFitting(TheFirstVisible - 1));
    } else if (TheLastVisible < TabCount() - 1) {
        RecomputeWidths();
        const int fromEnd = FirstFitting(TabCount() - 1);
        // Pages forward to the first tab not wholly shown, but no further than the last tab needs.
        // With tab 3 the last wholly shown, a fromEnd of 6 starts the page at 4, while a fromEnd
        // of 2 starts it at 2 and leaves no needless gap at the right.
        LayoutTabs(fromEnd <= TheLastVisible + 1 ? fromEnd : TheLastVisible + 1);
    }
}

void TTabLeiste::SpacerClicked() {
    if (TheFirstVisible < 1)
        return;
    SelectTab(TheFirstVisible - 1);
    RecomputeWidths();
    // Starts at the tab just selected, or earlier if the tabs from there to the end would not fill
    // the strip.
    LayoutTabs(std::min(TheActiveIndex, FirstFitting(TabCount() - 1)));
}

void TTabLeiste::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(StripColor));
    painter.setPen(ToQColor(Gray));
    painter.drawLine(0, 0, width() - 1, 0);
}

void TTabLeiste::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = height();
    // The overlap has to be set before RecomputeWidths, which adds it to the active tab.
    TheOverlap = h / 2;
    TheSpacer->setGeometry(ArrowLeft->width(), 0, h / 2 + 10, h);
    ArrowRight->move(width() - ArrowRight->width(), 0);
    for (TTab* tab : Tabs)
        tab->resize(tab->width(), h);
    if (Editor->isVisible())
        Editor->setGeometry(Editor->parentWidget()->rect());
    RecomputeWidths();
    LayoutTabs(TheFirstVisible);
}

// Goes by each tab's own active flag, while LayoutTabs and FirstFitting subtract the overlap by
// TheActiveIndex. Both have to mean the same tab, or the tabs after it shift by the overlap.
void TTabLeiste::RecomputeWidths() {
    for (TTab* tab : Tabs)
        tab->resize(tab->NaturalWidth() + (tab->Active() ? TheOverlap : 0), height());
}

// Shows the tabs from first on until one passes the right limit. The active tab starts TheOverlap
// further left and is wider by as much, so the tabs after it stand where they would without it.
void TTabLeiste::LayoutTabs(int first) {
    if (Tabs.empty())
        return;
    first = std::clamp(first, 0, TabCount() - 1);
    TheFirstVisible = first;
    for (int i = 0; i < first; ++i)
        Tabs[static_cast<std::size_t>(i)]->hide();
    int x = ArrowLeft->width() + TheSpacer->width();
    // A tab still counts as wholly shown with up to 10 pixels under the right arrow; FirstFitting
    // subtracts the same 10, and the two must agree.
    const int limit = width() - ArrowRight->width() + 10;
    TheLastVisible = first - 1;
    for (int i = first; i < TabCount(); ++i) {
        TTab* tab = Tabs[static_cast<std::size_t>(i)];
        if (i == TheActiveIndex)
            x -= TheOverlap;
        tab->move(x, 0);
        tab->show();
        x += tab->width();
        if (x > limit)
            break;
        TheLastVisible = i;
    }
    // The tab after TheLastVisible stays shown, cut off by the arrow. If tab 6 passes the limit,
    // TheLastVisible is 5 and hiding starts at 7.
    for (int i = TheLastVisible + 2; i < TabCount(); ++i)
        Tabs[static_cast<std::size_t>(i)]->hide();
    // The active tab lies over its left neighbour; the right arrow over a tab cut off.
    if (TTab* active = Tab(TheActiveIndex))
        active->raise();
    ArrowRight->raise();
    ArrowLeft->SetEnabled(TheFirstVisible >= 1);
    TheSpacer->SetAtStart(TheFirstVisible < 1);
    ArrowRight->SetEnabled(TheLastVisible < TabCount() - 1);
}

// The first tab of a page that ends with last, found by adding widths backwards. In a strip of 400
// with a starting sum of 60 and tabs of 100, last 5 gives 160, 260 and 360; tab 2 would make it
// 460, so the result is 3.
int TTabLeiste::FirstFitting(int last) const {
    if (Tabs.empty())
        return 0;
    last = std::clamp(last, 0, TabCount() - 1);
    int sum = TheSpacer->width() + ArrowLeft->width() + ArrowRight->width() - 10;
    for (int i = last; i >= 0; --i) {
        const TTab* tab = Tabs[static_cast<std::size_t>(i)];
        sum += tab->width() - (i == TheActiveIndex ? TheOverlap : 0);
        // The tab at last is always shown, even when it alone is wider than the strip.
        if (sum > width())
            return std::min(i + 1, last);
    }
    return 0;
}

// Corrects neither the active index nor the layout; the callers do both.
void TTabLeiste::DestroyTab(int index) {
    TTab* tab = Tab(index);
    if (tab == nullptr)
        return;
    if (Editor->parentWidget() == tab) {
        Editor->hide();
        // The editor is used again for later renames, so it must not be deleted as a child of the
        // tab.
        Editor->setParent(this);
    }
    if (RenameTarget == tab)
        RenameTarget = nullptr;
    if (TheMenuTarget == tab)
        TheMenuTarget = nullptr;
    Tabs.erase(Tabs.begin() + index);
    // Deferred: the tab may be the sender of what led here.
    tab->hide();
    tab->deleteLater();
}
