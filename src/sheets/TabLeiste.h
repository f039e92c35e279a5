#pragma once

#include "SheetTabs.h"
#include "core/Color.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;
class QMenu;
class TTabLeiste;

// One sheet's tab. The active tab is wider, sits further left over its neighbour and has no
// lower-left corner, so it reads as the front page of a stack.
class TTab : public QWidget {
    Q_OBJECT

public:
    TTab(TTabLeiste* strip, const QString& caption);

    [[nodiscard]] QString Caption() const { return TheCaption; }
    void SetCaption(const QString& caption);
    [[nodiscard]] bool Active() const { return IsActive; }
    void SetActive(bool active);
    // Width for the caption alone, without the extra of the active tab.
    [[nodiscard]] int NaturalWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateShape();

    TTabLeiste* Strip;
    QString TheCaption;
    bool IsActive = false;
    QPoint DownPos;
    Qt::MouseButton DownButton = Qt::NoButton;
    bool Dragged = false;
};

// The piece between the left arrow and the first tab: a slanted edge while the first tab is
// shown, else the stub of a tab cut off by the edge (a click selects that hidden tab).
class TTabDummy : public QWidget {
    Q_OBJECT

public:
    explicit TTabDummy(TTabLeiste* strip);

    [[nodiscard]] bool AtStart() const { return IsAtStart; }
    void SetAtStart(bool atStart);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTabLeiste* Strip;
    bool IsAtStart = true;
};

// A scroll arrow at one end of the strip.
class TTabArrow : public QWidget {
    Q_OBJECT

public:
    enum class TDirection { Left, Right };
    static constexpr int ArrowWidth = 21;
    static constexpr int ArrowHeight = 20;

    TTabArrow(TTabLeiste* strip, TDirection direction);

    [[nodiscard]] TDirection Direction() const { return TheDirection; }
    [[nodiscard]] bool Enabled() const { return IsEnabled; }
    void SetEnabled(bool enabled);
    // The picture by name: "aktiv_links", "inaktiv_links", "aktiv_rechts", "inaktiv_rechts".
    static QPixmap Picture(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTabLeiste* Strip;
    TDirection TheDirection;
    bool IsEnabled = false;
};

// The sheet tab strip along the bottom of the run sheet. It knows nothing of sheets beyond their
// count; it reports its changes through its signals.
class TTabLeiste : public QWidget, public TSheetTabs {
    Q_OBJECT

public:
    static constexpr TColor StripColor = 15000804;
    static constexpr TColor InitialTabColor = 13822700;

    explicit TTabLeiste(QWidget* parent);

    // TSheetTabs
    [[nodiscard]] int ActiveIndex() const override { return TheActiveIndex; }
    void SelectTab(int index) override;
    void AddTab() override;
    [[nodiscard]] QString TabCaption(int index) const override { return GetCaption(index); }
    void SetTabCaption(int index, const QString& caption) override;
    void SetStripColor(TColor colour) override { SetTabColor(colour); }
    void ResetTabs() override;

    [[nodiscard]] QString GetCaption(int index) const;
    void SetTabColor(TColor colour);
    [[nodiscard]] TColor TabColor() const { return TheTabColor; }

    // The tab menu's commands; they act on the tab the menu was opened on.
    void TabDelete();
    void TabMoveLeft();
    void TabMoveRight();
    void TabRename();

    [[nodiscard]] int TabCount() const { return static_cast<int>(Tabs.size()); }
    [[nodiscard]] TTab* Tab(int index) const;
    [[nodiscard]] int IndexOf(const TTab* tab) const;
    [[nodiscard]] int Overlap() const { return TheOverlap; }
    [[nodiscard]] int FirstVisible() const { return TheFirstVisible; }
    [[nodiscard]] int LastVisible() const { return TheLastVisible; }
    [[nodiscard]] TTabArrow* LeftArrow() const { return ArrowLeft; }
    [[nodiscard]] TTabArrow* RightArrow() const { return ArrowRight; }
    [[nodiscard]] TTabDummy* Spacer() const { return TheSpacer; }
    [[nodiscard]] QMenu* TabMenu() const { return Menu; }
    [[nodiscard]] QLineEdit* RenameEditor() const { return Editor; }
    [[nodiscard]] TTab* MenuTarget() const { return TheMenuTarget; }

    // Called by the parts of the strip.
    void TabClicked(TTab* tab);
    void TabMenuRequested(TTab* tab, const QPoint& globalPos);
    void ArrowClicked(TTabArrow* arrow);
    void SpacerClicked();
    void FinishRename();

signals:
    // A tab was added at the end; its sheet is wanted.
    void TabAdded();
    // Another tab became the active one.
    void ActiveTabChanged();
    // The tab at `index` went, after the active one moved off it.
    void TabDeleted(int index);
    // The tabs at `a` and `b` traded places.
    void TabsSwapped(int a, int b);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RecomputeWidths();
    void LayoutTabs(int first);
    // The first tab index from which tabs up to last all fit into the strip.
    [[nodiscard]] int FirstFitting(int last) const;
    void DestroyTab(int index);

    int TheActiveIndex = 0;
    TColor TheTabColor = InitialTabColor;
    int TheOverlap = 0;
    std::vector<TTab*> Tabs;
    QMenu* Menu = nullptr;
    TTab* TheMenuTarget = nullptr;
    TTab* RenameTarget = nullptr;
    TTabDummy* TheSpacer = nullptr;
    TTabArrow* ArrowLeft = nullptr;
    TTabArrow* ArrowRight = nullptr;
    QLineEdit* Editor = nullptr;
    int TheFirstVisible = 0;
    int TheLastVisible = 0;
};
