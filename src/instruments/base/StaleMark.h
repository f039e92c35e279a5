#pragma once

#include "core/ElementCore.h"

#include <QString>
#include <QWidget>

// The tooltip of an instrument whose value is no longer live: "letzter Wert vor 12 s".
[[nodiscard]] QString StaleText(TStaleAge age);

// Lies over an instrument whose value is no longer live, whatever its kind draws: greys it and
// hatches its frame, leaving the value readable. The mouse goes through to the instrument.
class TStaleOverlay : public QWidget {
    Q_OBJECT

public:
    explicit TStaleOverlay(QWidget* instrument);
    // The hatched ring is at least this wide, so a thin or missing frame still shows it.
    void SetFrameWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FrameWidth = 0;
};
