/*
 * Passes only left presses on to QCustomPlot and turns left double-clicks and context menu
 * requests into signals.
 */
#include "instruments/charts/ChartPlot.h"

void TChartPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QCustomPlot::mousePressEvent(event);
}

void TChartPlot::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
}

void TChartPlot::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuRequested(event->globalPos());
    event->accept();
}
