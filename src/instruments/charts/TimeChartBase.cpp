/*
 * Samples curves on a clock thread and draws them on the GUI thread. Each tick goes through
 * ClockTick and SampleLocked, which reads the values under InputLock and pushes them into the
 * Samples queue; UpdateDisplay later empties the queue into the graphs' histories, turns the page
 * and replots. InputLock also guards ClockSampleTime, ClockPeriod and Sampling, while histories,
 * axes and labels belong to the GUI side. StreamStart and StreamStop switch the clock, and a
 * derived class must call StopClock in its own destructor, because ticks call its ReadValues.
 */
#include "instruments/charts/TimeChartBase.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/charts/ChartExport.h"
#include "instruments/charts/ChartPlot.h"
#include "monitor/CompareTimer.h"

#include <QLabel>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

// The points of one curve, with storage that grows to at most the history limit plus one block.
class THistoryData : public QCPGraphDataContainer {
public:
    // Doubles the capacity up to a cap of 1,100,000 points: from 300,000 it goes to 600,000, but
    // from 700,000 to the cap and not to 1,400,000. Callers trim first so that the needed size
    // stays within the cap.
    void MakeRoomFor(int added) {
        const int needed = mData.size() + added;
        if (needed <= mData.capacity())
            return;
        const int cap = TTimeChartBase::HistoryLimit + TTimeChartBase::HistoryBlock;
        mData.reserve(std::min(std::max(needed, 2 * static_cast<int>(mData.capacity())), cap));
    }
};

namespace {

constexpr TColor ChartColor = clFace;
constexpr TColor GridColor = clGray;
// Smaller rectangles are clicks, not zooms.
constexpr int MinZoomPixels = 4;

double ClampRangeValue(double value) {
    return std::clamp(value, -TTimeChartBase::RangeLimit, TTimeChartBase::RangeLimit);
}

void StyleAxis(QCPAxis* axis, int ticks) {
    axis->setTickLabelFont(QFont(QStringLiteral("Arial"), 10));
    // A pen of width 0 is cosmetic in Qt: one pixel wide at any scale.
    axis->grid()->setPen(QPen(ToQColor(GridColor), 0, Qt::SolidLine));
    // The count is a target; the ticker may choose a somewhat different number to get readable
    // steps.
    axis->ticker()->setTickCount(ticks);
}

// Infinite values would be drawn as lines to the plot's edge; they become gaps like NaN.
double Drawable(double value) {
    return std::isfinite(value) ? value : std::nan("");
}

} // namespace

// The waiting limit counts values, not samples, so four curves may queue 2,500,000 samples and one
// curve 10,000,000. Curves is declared before Samples and is therefore ready when the queue is
// sized.
TTimeChartBase::TTimeChartBase(TElementHost* host, int curves)
    : TQDElement(host), Curves(std::clamp(curves, 1, MaxCurves)), Chart(new TChartPlot(this)),
      CaptionLabel(new QLabel(QStringLiteral("name"), this)), DroppedLabel(new QLabel(this)),
      Samples(WaitingValueLimit / static_cast<std::size_t>(Curves)),
      SampleTimer(std::make_unique<TCompareTimer>()) {
    InputKind = ikNumeric;
    resize(300, 200);
    // The qualified call leaves out this class's override, which would also replot.
    TQDElement::SetBckGndColor(ChartColor);

    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CaptionLabel->setGeometry(8, 8, 300 - 16, 200 - 16);
    CaptionLabel->hide();

    Chart->setBackground(ToQColor(ChartColor));
    Chart->axisRect()->setBackground(QBrush(ToQColor(CurveBackColor)));
    StyleAxis(Chart->xAxis, TicksX);
    StyleAxis(Chart->yAxis, TicksY);
    Chart->xAxis->setRange(XMin, XMax);
    Chart->yAxis->setRange(YMin, YMax);
    // In custom mode the plot only reports the dragged rectangle and does no zooming or selecting
    // itself.
    Chart->setSelectionRectMode(QCP::srmCustom);
    Chart->setToolTip(
        tr("Rechteck nach rechts ziehen: Ausschnitt vergrößern.\nDoppelklick oder Rechteck nach "
           "links ziehen: zurück zur laufenden Anzeige.\nRechtsklick: als Bild oder Daten "
           "speichern."));
    // A drag from x 100 to x 90 ends more than four pixels to the left and unzooms. Other drags go
    // to ZoomTo, normalized so that dragging upwards works too.
    connect(Chart->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect& rect, QMouseEvent*) {
                // The rectangle runs from where the drag began to where it ended.
                if (rect.right() < rect.left() - MinZoomPixels)
                    Unzoom();
                else
                    ZoomTo(rect.normalized());
            });
    connect(Chart, &TChartPlot::DoubleClicked, this, &TTimeChartBase::Unzoom);
    // Adjusting the markers just before drawing makes the new style count in the same replot.
    connect(Chart, &QCustomPlot::beforeReplot, this, [this] { ThinOutMarkers(); });
    connect(Chart, &TChartPlot::ContextMenuRequested, this, &TTimeChartBase::ShowContextMenu);

    static const TColor defaults[MaxCurves] = {0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7};
    for (int k = 0; k < Curves; ++k) {
        QCPGraph* graph = Chart->addGraph();
        graph->setAdaptiveSampling(true);
        auto history = QSharedPointer<THistoryData>::create();
        // Automatic squeezing would move or release storage at moments of its own choosing;
        // AddSamples and ResetValue manage it instead.
        history->setAutoSqueeze(false);
        // The raw pointer stays valid because the graph shares ownership of the container.
        History.push_back(history.get());
        graph->setData(history);
        Series.push_back(graph);
        // Must follow the push into Series, which SetCurveColorOf indexes.
        SetCurveColorOf(k, defaults[k]);
    }

    DroppedLabel->setTextFormat(Qt::PlainText);
    DroppedLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    DroppedLabel->setStyleSheet(QStringLiteral("color: red;"));
    DroppedLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    DroppedLabel->hide();

    SampleTimer->SetInterval(static_cast<std::int32_t>(std::lround(SamplePeriod * 1000)));
    SampleTimer->SetOnTick([this](std::int64_t elapsedMs) { ClockTick(elapsedMs); });

    Streams = true;
    InDisplayList = true;
    // The refresh shows an instrument only while Changed is set; a chart's samples come from
    // its clock, not from arriving values, so it stays set for good.
    TElementCore::SetValue(0);
    PanelResize();
}

TTimeChartBase::~TTimeChartBase() {
    // A second stop after the derived destructor's own does no harm.
    StopClock();
    SampleTimer.reset();
}

QWidget* TTimeChartBase::ChartWidget() const {
    return Chart;
}

// The timer is stopped before the lock is taken, so a tick waiting for InputLock is not held up by
// this call. Taking the lock then waits for a tick in progress, and clearing Sampling turns a late
// one into a no-op. The caller must not hold InputLock.
void TTimeChartBase::StopClock() {
    SampleTimer->SetRunning(false);
    std::lock_guard lock(InputLock);
    Sampling = false;
}

void TTimeChartBase::ClockTick(std::int64_t elapsedMs) {
    std::lock_guard lock(InputLock);
    if (Sampling)
        SampleLocked(elapsedMs);
}

void TTimeChartBase::TakeSample(std::int64_t elapsedMs) {
    std::lock_guard lock(InputLock);
    SampleLocked(elapsedMs);
}

// Needs InputLock held. It keeps two times: ClockSampleTime adds up nominal periods for the
// paging, while the sample carries the measured time. With a period of 0.2, a third tick at 650 ms
// gives 0.6 and 0.65.
void TTimeChartBase::SampleLocked(std::int64_t elapsedMs) {
    ClockSampleTime += ClockPeriod;
    TSample sample;
    sample.Time = static_cast<double>(elapsedMs) / 1000.0;
    // Places that ReadValues leaves alone stay NaN and show nothing.
    sample.Values.fill(std::nan(""));
    ReadValues(sample.Values.data());
    Samples.Push(sample);
}

double TTimeChartBase::SampleTime() const {
    // This is the GUI's copy, which moves on when UpdateDisplay takes samples over, not at each
    // tick.
    return ShownSampleTime;
}

void TTimeChartBase::UpdateDisplay() {
    // Changed is left set on purpose (see the constructor).
    std::deque<TSample> taken = Samples.TakeAll();
    // Comes before the early return so that the label is up to date even when no samples are
    // waiting.
    ShowDropped();
    if (taken.empty())
        return;
    AddSamples(taken);
    {
        // The clock thread writes ClockSampleTime, so it is copied under the lock, which is
        // released before the slower drawing work.
        std::lock_guard lock(InputLock);
        ShownSampleTime = ClockSampleTime;
    }
    PageForward();
    Replot();
}

void TTimeChartBase::AddSamples(const std::deque<TSample>& samples) {
    // Of a larger batch only the newest fit the history anyway.
    const std::size_t count = std::min<std::size_t>(samples.size(), HistoryLimit);
    // With 1,000,003 waiting samples the first three are skipped.
    const std::size_t first = samples.size() - count;
    QVector<QCPGraphData> points(static_cast<qsizetype>(count));
    for (int k = 0; k < Curves; ++k) {
        for (std::size_t i = 0; i < count; ++i) {
            const TSample& sample = samples[first + i];
            points[static_cast<qsizetype>(i)] =
                QCPGraphData(sample.Time, Drawable(sample.Values[static_cast<std::size_t>(k)]));
        }
        THistoryData& data = *History[static_cast<std::size_t>(k)];
        const int size = data.size();
        const int total = size + static_cast<int>(count);
        // With 1,050,000 points and 60,000 new ones the total of 1,110,000 passes the limit plus
        // one block. 110,000 are removed, and 940,000 plus 60,000 leave exactly the limit.
        if (total > HistoryLimit + HistoryBlock) {
            // Drop the oldest in one block and move the rest to the front, so the storage
            // never grows past the limit plus one block.
            const int remove = total - HistoryLimit;
            // This happens when the batch alone fills the limit. Nothing old remains then, and
            // there would be no first kept point to take the key from.
            if (remove >= size) {
                data.clear();
            } else {
                data.removeBefore((data.constBegin() + remove)->key);
                // Removing from the front only marks the space as free; squeezing moves the points
                // down so that it can be used again, and the second argument keeps the spare
                // capacity at the end.
                data.squeeze(true, false);
            }
        }
        data.MakeRoomFor(static_cast<int>(count));
        // True promises points sorted by time, which saves a sort. The batch keeps the order in
        // which the queue received it.
        data.add(points, true);
    }
}

void TTimeChartBase::ShowDropped() {
    const std::uint64_t dropped = Samples.Dropped();
    if (dropped == 0) {
        DroppedLabel->hide();
        return;
    }
    DroppedLabel->setText(tr("Verworfen: %1").arg(dropped));
    DroppedLabel->show();
    DroppedLabel->raise();
}

void TTimeChartBase::PageForward() {
    if (IsZoomed)
        return;
    const double pageMax = PageMin + XRange;
    if (ShownSampleTime > pageMax) {
        // Skips as many whole pages as needed: with a page from 0 to 20 and a time of 45, two
        // pages are added and the view shows 40 to 60. A time of exactly 20 stays on the first
        // page.
        const double pages = std::ceil((ShownSampleTime - pageMax) / XRange);
        PageMin += pages * XRange;
    }
    ApplyPagedView();
}

// Sets the axes without drawing, so callers have to replot afterwards.
void TTimeChartBase::ApplyPagedView() {
    Chart->xAxis->setRange(PageMin, PageMin + XRange);
    Chart->yAxis->setRange(YMin, YMax);
}

void TTimeChartBase::Replot() {
    // Queued replots requested before the event loop runs again are merged into one.
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

void TTimeChartBase::ResetValue() {
    SampleTimer->ResetTime();
    // Draws in the samples still waiting so that they are cleared with the history below;
    // otherwise they would reappear after the reset.
    UpdateDisplay();
    for (QCPGraph* graph : Series) {
        graph->data()->clear();
        // Unlike the trimming in AddSamples, this also gives the spare capacity back.
        graph->data()->squeeze(true, true);
    }
    {
        std::lock_guard lock(InputLock);
        ClockSampleTime = 0;
    }
    ShownSampleTime = 0;
    Samples.ResetDropped();
    ShowDropped();
    IsZoomed = false;
    PageMin = XMin;
    ApplyPagedView();
    Replot();
}

void TTimeChartBase::StreamStart() {
    SampleTimer->SetInterval(static_cast<std::int32_t>(std::lround(SamplePeriod * 1000)));
    {
        std::lock_guard lock(InputLock);
        // The period is fixed for the whole run, so that the time added per sample matches the
        // interval just given to the timer.
        ClockPeriod = SamplePeriod;
        Sampling = true;
    }
    // Started last: a tick that came before Sampling is set would be discarded.
    SampleTimer->SetRunning(true);
}

void TTimeChartBase::StreamStop() {
    StopClock();
}

void TTimeChartBase::ZoomTo(const QRect& pixels) {
    if (pixels.width() < MinZoomPixels || pixels.height() < MinZoomPixels)
        return;
    QCPAxis* x = Chart->xAxis;
    QCPAxis* y = Chart->yAxis;
    x->setRange(x->pixelToCoord(pixels.left()), x->pixelToCoord(pixels.right()));
    // Pixel rows count downwards, so the bottom edge is the lower value.
    y->setRange(y->pixelToCoord(pixels.bottom()), y->pixelToCoord(pixels.top()));
    // From now on PageForward leaves the axes alone while samples keep arriving.
    IsZoomed = true;
    Chart->replot();
}

void TTimeChartBase::Unzoom() {
    // Cleared first, because PageForward returns at once while zoomed.
    IsZoomed = false;
    PageForward();
    Chart->replot();
}

double TTimeChartBase::VisibleXMin() const {
    return Chart->xAxis->range().lower;
}

double TTimeChartBase::VisibleXMax() const {
    return Chart->xAxis->range().upper;
}

double TTimeChartBase::VisibleYMin() const {
    return Chart->yAxis->range().lower;
}

double TTimeChartBase::VisibleYMax() const {
    return Chart->yAxis->range().upper;
}

int TTimeChartBase::PointCount(int curve) const {
    if (curve < 0 || curve >= Curves)
        return 0;
    return Series[static_cast<std::size_t>(curve)]->data()->size();
}

// Expects a valid curve and an index below PointCount. Index 0 is the oldest point kept, so
// indexes shift when the history is trimmed.
std::pair<double, double> TTimeChartBase::PointAt(int curve, int index) const {
    const auto it = Series[static_cast<std::size_t>(curve)]->data()->at(index);
    return {it->key, it->value};
}

bool TTimeChartBase::CurveShown(int curve) const {
    return curve >= 0 && curve < Curves && Series[static_cast<std::size_t>(curve)]->visible();
}

void TTimeChartBase::PanelResize() {
    const int f = FrameInset();
    const int w = width();
    const int h = height();
    // In a 300 by 200 panel without inset, a caption 15 high puts the plot at 20 with a height of
    // 179. The lower bounds of 0 keep very small panels from producing negative sizes.
    CaptionLabel->setGeometry(f + 6, f + 3, std::max(w - 2 * f - 6, 0), CaptionHeight);
    if (CaptionHeight > 0)
        Chart->setGeometry(f, f + CaptionHeight + 5, std::max(w - 2 * f, 0),
                           std::max(h - 2 * f - CaptionHeight - 6, 0));
    else
        Chart->setGeometry(f, f, std::max(w - 2 * f, 0), std::max(h - 2 * f, 0));
    // Placed from the plot's geometry, so it has to come after it.
    DroppedLabel->setGeometry(Chart->x(), Chart->y() + 2, std::max(Chart->width() - 8, 0), 20);
}

void TTimeChartBase::RefreshCaption() {
    const QString text = CaptionLine();
    if (text.isEmpty()) {
        CaptionHeight = 0;
        CaptionLabel->hide();
    } else {
        CaptionLabel->setText(text);
        CaptionHeight = MeasureTextHeight(CaptionLabel->font());
        CaptionLabel->show();
    }
    PanelResize();
}

QString TTimeChartBase::CaptionText() const {
    // Asks whether the label itself is hidden, so the answer is right even while the chart's
    // window is not on screen.
    return CaptionLabel->isVisibleTo(this) ? CaptionLabel->text() : QString();
}

void TTimeChartBase::SetBckGndColor(TColor colour) {
    Chart->setBackground(ToQColor(colour));
    Chart->replot();
    TQDElement::SetBckGndColor(colour);
}

void TTimeChartBase::SetSamplePeriod(double value) {
    // NaN would pass through the clamp; infinities end at the limits.
    if (std::isnan(value))
        return;
    SamplePeriod = std::clamp(value, MinPeriod, MaxPeriod);
    {
        // A running clock keeps its period until the next start.
        std::lock_guard lock(InputLock);
        // While stopped, the period follows at once, so that TakeSample already counts with the
        // new one.
        if (!Sampling)
            ClockPeriod = SamplePeriod;
    }
    EditChanged();
}

// The range setters: a new limit that passes the other one moves it along by the old range.
void TTimeChartBase::ApplyRange(double& low, double& high, double& range, double value,
                                bool settingLow) {
    if (std::isnan(value))
        return;
    value = ClampRangeValue(value);
    // From 0 to 20, setting the low limit to 30 moves the high one to 50. Setting it to 5 leaves
    // the high limit at 20 and shortens the range to 15.
    if (settingLow) {
        if (high <= value)
            high = value + range;
        low = value;
    } else {
        if (low >= value)
            low = value - range;
        high = value;
    }
    range = high - low;
    // Rounding can also lead here: near 1e12 neighbouring doubles are about 0.0001 apart, so
    // adding a range of 0.00001 changes nothing and both limits come out equal.
    if (!(range > 0)) {
        // Equal limits from a file: keep a range that can be drawn.
        range = 1;
        if (settingLow)
            high = low + range;
        else
            low = high - range;
    }
}

void TTimeChartBase::SetXMin(double value) {
    ApplyRange(XMin, XMax, XRange, value, true);
    // A new time limit returns the view to the first page; the next samples page it forward again.
    PageMin = XMin;
    IsZoomed = false;
    ApplyPagedView();
    Chart->replot();
    EditChanged();
}

void TTimeChartBase::SetXMax(double value) {
    ApplyRange(XMin, XMax, XRange, value, false);
    PageMin = XMin;
    IsZoomed = false;
    ApplyPagedView();
    Chart->replot();
    EditChanged();
}

void TTimeChartBase::SetYMin(double value) {
    // PageMin is not touched here, so the current time page is kept.
    ApplyRange(YMin, YMax, YRange, value, true);
    ApplyPagedView();
    Chart->replot();
    EditChanged();
}

void TTimeChartBase::SetYMax(double value) {
    ApplyRange(YMin, YMax, YRange, value, false);
    ApplyPagedView();
    Chart->replot();
    EditChanged();
}

void TTimeChartBase::SetTicksX(int value) {
    TicksX = std::clamp(value, MinTicks, MaxTicks);
    Chart->xAxis->ticker()->setTickCount(TicksX);
    Chart->replot();
    EditChanged();
}

void TTimeChartBase::SetTicksY(int value) {
    TicksY = std::clamp(value, MinTicks, MaxTicks);
    Chart->yAxis->ticker()->setTickCount(TicksY);
    Chart->replot();
    EditChanged();
}

void TTimeChartBase::SetCurveBackColor(TColor colour) {
    CurveBackColor = colour;
    Chart->axisRect()->setBackground(QBrush(ToQColor(colour)));
    Chart->replot();
    EditChanged();
}

void TTimeChartBase::SetUnit(const std::string& value) {
    Unit = RowDetail::Cut(value, MaxUnitLength);
    // The unit is part of the caption, which may appear, change or vanish with it.
    RefreshCaption();
    EditChanged();
}

void TTimeChartBase::SetShowName(bool value) {
    ShowName = value;
    RefreshCaption();
    EditChanged();
}

void TTimeChartBase::SetShowUnit(bool value) {
    ShowUnit = value;
    RefreshCaption();
    EditChanged();
}

TColor TTimeChartBase::GetCurveColorOf(int curve) const {
    return FromQColor(Series[static_cast<std::size_t>(curve)]->pen().color());
}

void TTimeChartBase::SetCurveColorOf(int curve, TColor colour) {
    QCPGraph* graph = Series[static_cast<std::size_t>(curve)];
    const QColor qcolour = ToQColor(colour);
    graph->setPen(QPen(qcolour));
    // Respects MarkersHidden, so that a new colour does not bring the markers back in a dense
    // view.
    graph->setScatterStyle(MarkersHidden ? QCPScatterStyle(QCPScatterStyle::ssNone)
                                         : QCPScatterStyle(QCPScatterStyle::ssSquare,
                                                           QPen(Qt::NoPen), QBrush(qcolour), 4));
    Chart->replot();
}

void TTimeChartBase::ThinOutMarkers() {
    // Where points lie closer than a pixel their markers form a solid band; leaving them out
    // halves the drawing work of a view over a long history.
    const QCPRange range = Chart->xAxis->range();
    // The first curve stands for all, since every sample adds one point at the same time to each.
    // At a period of 0.01, a view of 20 seconds holds about 2000 points, which is dense on a plot
    // 500 pixels wide.
    const THistoryData& data = *History.front();
    const auto visible = data.findEnd(range.upper) - data.findBegin(range.lower);
    const bool dense = visible > std::max(Chart->axisRect()->width(), 1);
    // Styles are touched only when the density changes sides. No replot may be requested here, as
    // this runs at the start of one.
    if (dense == MarkersHidden)
        return;
    MarkersHidden = dense;
    for (QCPGraph* graph : Series) {
        graph->setScatterStyle(dense ? QCPScatterStyle(QCPScatterStyle::ssNone)
                                     : QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::NoPen),
                                                       QBrush(graph->pen().color()), 4));
    }
}

void TTimeChartBase::SetCurveShown(int curve, bool shown) {
    // The points stay in the graph; hiding merely leaves them undrawn.
    Series[static_cast<std::size_t>(curve)]->setVisible(shown);
    Chart->replot();
}

void TTimeChartBase::ShowContextMenu(const QPoint& position) {
    ShowChartExportMenu(*this, position);
}
