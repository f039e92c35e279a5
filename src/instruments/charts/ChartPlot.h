#pragma once

#include <qcustomplot.h>

// The plot widget with the mouse handling users of charts expect: drag a rectangle rightwards
// to zoom in, leftwards or double-click to return; the right button opens the context menu and
// never starts a rectangle.
class TChartPlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit TChartPlot(QWidget* parent) : QCustomPlot(parent) {}

signals:
    void ContextMenuRequested(const QPoint& globalPosition);
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
