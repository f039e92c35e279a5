#pragma once

#include "instruments/base/QDElement.h"
#include "instruments/base/SampleQueue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QCPGraph;
class QCustomPlot;
class QLabel;
class TChartPlot;
class THistoryData;
class TCompareTimer;

// What both time charts share: a chart with a fixed visible extent that pages along the time
// axis, curves sampled at a fixed period on a clock thread, the hand-over of the samples to
// the GUI, mouse zoom, and the caption. Saving the picture or the points is
// ChartExport's.
class TTimeChartBase : public TQDElement {
    Q_OBJECT

public:
    static constexpr int MaxCurves = 4;
    static constexpr double MinPeriod = 0.01;
    static constexpr double MaxPeriod = 60;
    static constexpr int MinTicks = 1;
    static constexpr int MaxTicks = 100;
    static constexpr int MaxUnitLength = 10;
    // Points kept per curve; the oldest go in blocks, so trimming is rare.
    static constexpr int HistoryLimit = 1'000'000;
    static constexpr int HistoryBlock = 100'000;
    // Waiting values (samples times curves) before the oldest sample is dropped.
    static constexpr std::size_t WaitingValueLimit = 10'000'000;
    // Range limits beyond which sums of limits and ranges lose their meaning.
    static constexpr double RangeLimit = 1e12;

    ~TTimeChartBase() override;

    void UpdateDisplay() override;
    void ResetValue() override;
    void StreamStart() override;
    void StreamStop() override;
    void UpdateLabels() override { RefreshCaption(); }
    void SourceChanged() override { RefreshCaption(); }
    void PanelResize() override;
    void SetBckGndColor(TColor colour) override;

    [[nodiscard]] double GetSamplePeriod() const { return SamplePeriod; }
    void SetSamplePeriod(double value);
    [[nodiscard]] double GetXMin() const { return XMin; }
    void SetXMin(double value);
    [[nodiscard]] double GetXMax() const { return XMax; }
    void SetXMax(double value);
    [[nodiscard]] double GetYMin() const { return YMin; }
    void SetYMin(double value);
    [[nodiscard]] double GetYMax() const { return YMax; }
    void SetYMax(double value);
    [[nodiscard]] int GetTicksX() const { return TicksX; }
    void SetTicksX(int value);
    [[nodiscard]] int GetTicksY() const { return TicksY; }
    void SetTicksY(int value);
    [[nodiscard]] TColor GetCurveBackColor() const { return CurveBackColor; }
    void SetCurveBackColor(TColor colour);
    [[nodiscard]] std::string GetUnit() const { return Unit; }
    void SetUnit(const std::string& value);
    [[nodiscard]] bool GetShowName() const { return ShowName; }
    void SetShowName(bool value);
    [[nodiscard]] bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool value);

    // Number of samples taken times the period: what the paging follows.
    [[nodiscard]] double SampleTime() const;
    [[nodiscard]] bool Zoomed() const { return IsZoomed; }
    [[nodiscard]] double VisibleXMin() const;
    [[nodiscard]] double VisibleXMax() const;
    [[nodiscard]] double VisibleYMin() const;
    [[nodiscard]] double VisibleYMax() const;
    [[nodiscard]] int PointCount(int curve) const;
    // The point at index of a curve as (time, value).
    [[nodiscard]] std::pair<double, double> PointAt(int curve, int index) const;
    [[nodiscard]] bool CurveShown(int curve) const;
    [[nodiscard]] std::uint64_t DroppedSamples() const { return Samples.Dropped(); }
    [[nodiscard]] QString CaptionText() const;
    [[nodiscard]] const QLabel* CaptionLabelWidget() const { return CaptionLabel; }
    [[nodiscard]] const QLabel* DroppedLabelWidget() const { return DroppedLabel; }
    // The plot, for mouse events and pictures.
    [[nodiscard]] QWidget* ChartWidget() const;
    [[nodiscard]] int CurveCount() const { return Curves; }

    // Zooms into a rectangle of the plot given in chart pixels.
    void ZoomTo(const QRect& pixels);
    // Back to the paged view, with the pages missed while zoomed added at once.
    void Unzoom();

    // Header fields of the saved points after the time column.
    [[nodiscard]] virtual QStringList CurveTitles() const = 0;

    // Takes one sample as the clock does after `elapsedMs` of running time, connected or not.
    void TakeSample(std::int64_t elapsedMs);

protected:
    TTimeChartBase(TElementHost* host, int curves);

    // The current value of each curve's formula, on the clock thread under InputLock.
    virtual void ReadValues(double* values) = 0;
    // The caption's text; empty hides it.
    [[nodiscard]] virtual QString CaptionLine() const = 0;
    // Stops sampling and waits for a tick in progress; the derived destructor calls it before
    // its inputs go.
    void StopClock();
    void RefreshCaption();
    [[nodiscard]] TColor GetCurveColorOf(int curve) const;
    void SetCurveColorOf(int curve, TColor colour);
    void SetCurveShown(int curve, bool shown);

    // Held by the clock while it reads the inputs, so an input can leave safely.
    std::mutex InputLock;

private:
    struct TSample {
        double Time = 0;
        std::array<double, MaxCurves> Values{};
    };

    void ClockTick(std::int64_t elapsedMs);
    void SampleLocked(std::int64_t elapsedMs);
    void ApplyRange(double& low, double& high, double& range, double value, bool settingLow);
    void ApplyPagedView();
    void PageForward();
    void AddSamples(const std::deque<TSample>& samples);
    void ShowDropped();
    void ShowContextMenu(const QPoint& position);
    void ThinOutMarkers();
    void Replot();

    const int Curves;
    TChartPlot* Chart;
    std::vector<QCPGraph*> Series;
    std::vector<THistoryData*> History; // owned by the graphs
    QLabel* CaptionLabel;
    QLabel* DroppedLabel;
    double SamplePeriod = 0.2;
    double XMin = 0, XMax = 20, XRange = 20;
    double YMin = 0, YMax = 10, YRange = 10;
    // Left end of the paged view; the view shows XRange from here unless zoomed.
    double PageMin = 0;
    double ShownSampleTime = 0;
    bool IsZoomed = false;
    bool MarkersHidden = false;
    int TicksX = 5;
    int TicksY = 5;
    TColor CurveBackColor = clWhite;
    std::string Unit;
    bool ShowName = false;
    bool ShowUnit = false;
    int CaptionHeight = 0;

    TSampleQueue<TSample> Samples;
    // Written by the clock under InputLock, reset by the GUI under it.
    double ClockSampleTime = 0;
    double ClockPeriod = 0.2;
    bool Sampling = false;
    // Last member: joined first, so no tick outlives the fields above.
    std::unique_ptr<TCompareTimer> SampleTimer;
};
