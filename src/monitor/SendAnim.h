#pragma once

#include "core/Color.h"

#include <QObject>
#include <QTimer>

class QWidget;

// Result of trying to send (or inject) a command, shown by the send indicator.
enum class TSendResult { Sent = 1, NotSent = 2, Invalid = 3 };

TColor SendResultColor(TSendResult kind);

// A small bar that slides right over its parent and vanishes: green when the command went out,
// yellow when nothing took it, red when the output is unusable. It is a child of the parent
// and frees itself when done (or dies with the parent).
class TAnim : public QObject {
    Q_OBJECT

public:
    static constexpr int BarLeftFromRight = 80;
    static constexpr int BarWidth = 40;
    static constexpr int TickMs = 25;
    static constexpr int TickCount = 6;

    TAnim(QWidget* parent, TSendResult kind, int height, int parentWidth);

    [[nodiscard]] QWidget* Bar() const { return TheBar; }

private:
    void Tick();

    QWidget* TheBar;
    QTimer Timer;
    int Ticks = 0;
    int Step = BarWidth / 3;
};

// Shows the send indicator over `parent`.
TAnim* ShowSendResult(QWidget* parent, TSendResult kind, int height, int parentWidth);
