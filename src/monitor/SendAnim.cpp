/*
 * Shows a send result as a coloured bar moved by a timer. Bar and animation are separate children
 * of the parent, so the last tick releases both.
 */
#include "SendAnim.h"

#include "instruments/base/GuiColor.h"

#include <QWidget>

TColor SendResultColor(TSendResult kind) {
    switch (kind) {
    case TSendResult::Sent:
        return clGreen;
    case TSendResult::NotSent:
        return clYellow;
    case TSendResult::Invalid:
        break;
    }
    return clRed;
}

TAnim::TAnim(QWidget* parent, TSendResult kind, int height, int parentWidth)
    : QObject(parent), TheBar(new QWidget(parent)) {
    TheBar->setGeometry(parentWidth - BarLeftFromRight, 0, BarWidth, height);
    TheBar->setAutoFillBackground(true);
    QPalette palette = TheBar->palette();
    palette.setColor(QPalette::Window, ToQColor(SendResultColor(kind)));
    TheBar->setPalette(palette);
    // Clicks go through to what lies under the bar.
    TheBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    TheBar->show();
    TheBar->raise();
    Timer.setInterval(TickMs);
    connect(&Timer, &QTimer::timeout, this, &TAnim::Tick);
    Timer.start();
}

void TAnim::Tick() {
    TheBar->move(TheBar->x() + Step, TheBar->y());
    // Six steps of 40 / 3 = 13 pixels take the bar 78 pixels right in about 150 ms.
    if (++Ticks < TickCount)
        return;
    Timer.stop();
    TheBar->deleteLater();
    // Deferred, because this still runs inside the timeout signal of its own Timer.
    deleteLater();
}

TAnim* ShowSendResult(QWidget* parent, TSendResult kind, int height, int parentWidth) {
    return new TAnim(parent, kind, height, parentWidth);
}
