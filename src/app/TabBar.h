#pragma once

#include "core/Color.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

class TTabBar;

// One ribbon page tab: it shows the prepared picture of its state.
class TTabElement : public QWidget {
    Q_OBJECT

public:
    TTabElement(TTabBar* bar, int index);

    [[nodiscard]] int Index() const { return TabIndex; }
    [[nodiscard]] bool Active() const { return IsActive; }
    void SetActive(bool active) { IsActive = active; }
    void PrepareBitmaps(const QString& caption, QSize normalSize);
    [[nodiscard]] const QImage& NormalBitmap() const { return Normal; }
    [[nodiscard]] const QImage& ActiveBitmap() const { return ActiveImage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTabBar* Bar;
    int TabIndex;
    bool IsActive = false;
    QImage Normal;
    QImage ActiveImage;
};

// The ribbon page tabs, drawn by the program: one tab per ribbon page, the active one taller
// and wider and open towards the page below.
class TTabBar : public QWidget {
    Q_OBJECT

public:
    static constexpr TColor LineColor = 9408399; // $8F8F8F

    TTabBar(QWidget* parent, int count);

    void SetCaption(int index, const QString& caption);
    [[nodiscard]] QString Caption(int index) const {
        return Captions[static_cast<std::size_t>(index)];
    }
    void SetTabWidth(int index, int width);
    void SetColor(TColor colour);
    // Places the tabs and prepares their pictures; once, after captions and widths are set.
    void Build();

    // Nothing when index is the active one or outside 0..count-1.
    void SelectPage(int index);
    [[nodiscard]] int ActiveIndex() const { return Active; }
    [[nodiscard]] int Count() const { return static_cast<int>(Elements.size()); }
    [[nodiscard]] TTabElement* Element(int index) const {
        return Elements[static_cast<std::size_t>(index)];
    }

signals:
    // After the active tab changed.
    void PageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Deactivate(int index);
    void ActivateTab(int index);
    void RedrawBackground();
    [[nodiscard]] QRect InactiveBounds(int index) const;
    [[nodiscard]] QRect ActiveBounds(int index) const;

    std::vector<TTabElement*> Elements;
    std::vector<int> Widths;
    std::vector<QString> Captions;
    std::vector<int> Positions;
    int Active = 0;
    TColor Colour = 12632256;
    QImage Background;
};
