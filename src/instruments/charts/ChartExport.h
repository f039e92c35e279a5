#pragma once

#include <QString>

class QPoint;
class TTimeChartBase;

// Saving a time chart's points (CSV) and its picture (PNG). Both are written atomically: an
// existing file is replaced only once the new one is complete on the disk, so a failure keeps
// the old file whole.
struct TExportResult {
    bool Ok = false;
    // Why it failed, in German, for the user.
    QString Reason;
    explicit operator bool() const { return Ok; }
};

// Time and one column per curve, ";" between fields, the user's decimal separator.
TExportResult SaveChartData(const TTimeChartBase& chart, const QString& fileName);
TExportResult SaveChartImage(const TTimeChartBase& chart, const QString& fileName);

// A name without a suffix gets `suffix` (without its dot), as desktop programs do.
QString WithDefaultSuffix(const QString& fileName, const QString& suffix);

// The chart's context menu: save as picture or data, with the reason shown on failure.
void ShowChartExportMenu(TTimeChartBase& chart, const QPoint& globalPosition);
