#include "chartwindow/chart_navigation.h"

#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/frm_load_chart.h"
#include "chartwindow/area_data.h"
#include "chartwindow/program_state_owners.h"
#include "core/config.h"
#include "core/diamond.h"
#include "core/navigation.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QAction>
#include <QImageReader>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace GeoTiffChartDeclares;

namespace {

// Rounds to the nearest integer, halves to even.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The charts of the table that contain the cursor strictly, in table order.
QVector<ChartCalibration> chartsAtCursor(const QVector<ChartCalibration>& chartTable, const CMQuorvel1::Position& cursor)
{
    const float lat = static_cast<float>(cursor.lat);
    const float lon = static_cast<float>(cursor.lon);
    QVector<ChartCalibration> list;
    for (const ChartCalibration& c : chartTable) {
        if (c.LowerLat < lat && lat < c.UpperLat && c.LeftLon < lon && lon < c.rightLon)
            list.append(c);
    }
    return list;
}

// The candidate of highest rank among those `accept` takes; the first in
// table order on equal ranks.
template <typename Accept>
std::optional<ChartCalibration> highestRank(const QVector<ChartCalibration>& candidates, Accept accept)
{
    std::optional<ChartCalibration> best;
    for (const ChartCalibration& c : candidates) {
        if (accept(c) && (!best || c.rank > best->rank))
            best = c;
    }
    return best;
}

QString imagePathOf(const QString& chartNumber)
{
    return Platform::ProgramFolder() + QStringLiteral("/Charts/") + chartNumber;
}

void saveConfiguration(SettingsState& settings)
{
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveConfiguration(settings.AppDataFolder, settings.Config); !saved)
        Platform::ReportOnce(QStringLiteral("chart-switch-save"),
                             QStringLiteral("The configuration file could not be written (%1); the chart shown will "
                                            "not be the one shown at the next start.")
                                 .arg(saved.reason()));
}

}  // namespace

ChartNavigation::ChartNavigation(ChartShell& shell, Services services, Charts::ChartViewer& viewer,
                                 ProgramStateOwners& owners)
    : shell_(shell), services_(std::move(services)), viewer_(viewer), owners_(owners)
{
}

void ChartNavigation::Install()
{
    shell_.bindCommand(QStringLiteral("mnuSelectChartVisually"), [this] { mnuSelectChartVisually_Click(); });
    shell_.bindCommand(QStringLiteral("mnuPUZoomToChart"), [this] { ZoomToChart(); });
    shell_.bindCommand(QStringLiteral("mnuPUZoomNextScale"), [this] { NextScaleChart(); });
    shell_.bindCommand(QStringLiteral("mnuPUPrevChart"), [this] { PreviousChart(); });
}

// --- centring and scrolling ------------------------------------------------------

void ChartNavigation::LocatePoint(float& lat, float& lon)
{
    const int x = LonToPixel(owners_.area, lon);
    const int y = LatToPixel(owners_.area, lat);
    owners_.chartView.Zoom = static_cast<float>(viewer_.zoomPercent() / 100.0);
    const QRect a = viewer_.visibleArea();
    const int imageW = viewer_.imageWidth();
    if (x >= imageW || y >= viewer_.imageHeight())
        return;
    int newTop = std::max(0, roundEven(y - a.height() / 2.0));
    int newLeft = std::max(0, roundEven(x - a.width() / 2.0));
    if (x + a.width() > imageW)
        newLeft = imageW - a.width();
    // The same size of area: the zoom stays as it is.
    viewer_.centreOn(QPointF(newLeft + a.width() / 2.0, newTop + a.height() / 2.0));
    shell_.refresh();
}

void ChartNavigation::LocateGPS(float& lat, float& lon)
{
    const int x = LonToPixel(owners_.area, lon);
    const int y = LatToPixel(owners_.area, lat);
    const double z = viewer_.zoomPercent() / 100.0;
    owners_.chartView.Zoom = static_cast<float>(z);
    const QRect area = viewer_.visibleArea();
    // Scroll positions are zoomed image pixels throughout.
    int a = std::max(0, roundEven(z * (x - area.width() / 2.0)));
    int b = std::max(0, roundEven(z * (y - area.height() / 2.0)));
    // The viewer sets its scroll ranges whenever its view changes, so they
    // are already those of the present zoom.
    QScrollBar* h = viewer_.horizontalScrollBar();
    QScrollBar* v = viewer_.verticalScrollBar();
    a = std::min(a, h->maximum());
    b = std::min(b, v->maximum());
    h->setValue(a);
    v->setValue(b);
}

namespace {
enum class ScrollDir { Left, Right, Up, Down };
}

static void scrollStep(ChartShell& shell, ChartViewState& chartView, Charts::ChartViewer& viewer, ScrollDir dir,
                       int16_t jump)
{
    if (jump != 0) {
        QScrollBar* bar = dir == ScrollDir::Left || dir == ScrollDir::Right ? viewer.horizontalScrollBar()
                                                                            : viewer.verticalScrollBar();
        bar->setValue(dir == ScrollDir::Left || dir == ScrollDir::Up ? 0 : bar->maximum());
        return;
    }
    chartView.Zoom = static_cast<float>(viewer.zoomPercent() / 100.0);
    const QRect a = viewer.visibleArea();
    const int imageW = viewer.imageWidth();
    const int imageH = viewer.imageHeight();
    int left = a.left();
    int top = a.top();
    const int sx = roundEven(a.width() - a.width() / 5.0);
    const int sy = roundEven(a.height() - a.height() / 5.0);
    switch (dir) {
    case ScrollDir::Left:
        left = left - sx > 0 ? left - sx : 0;
        break;
    case ScrollDir::Right:
        left = left + a.width() < imageW ? left + sx : imageW - a.width();
        break;
    case ScrollDir::Up:
        top = top - sy > 0 ? top - sy : 0;
        break;
    case ScrollDir::Down:
        top = top + sy < imageH ? top + sy : imageH - a.height();
        break;
    }
    viewer.centreOn(QPointF(left + a.width() / 2.0, top + a.height() / 2.0));
    shell.refresh();
}

void ChartNavigation::ScrollChartLeft(int16_t& jump) { scrollStep(shell_, owners_.chartView, viewer_, ScrollDir::Left, jump); }
void ChartNavigation::ScrollChartRight(int16_t& jump) { scrollStep(shell_, owners_.chartView, viewer_, ScrollDir::Right, jump); }
void ChartNavigation::ScrollChartUp(int16_t& jump) { scrollStep(shell_, owners_.chartView, viewer_, ScrollDir::Up, jump); }
void ChartNavigation::ScrollChartDown(int16_t& jump) { scrollStep(shell_, owners_.chartView, viewer_, ScrollDir::Down, jump); }

// --- chart switching ---------------------------------------------------------------

void ChartNavigation::SwitchToChart(const QString& chartNumber, const std::function<void()>& beforeSave)
{
    const QString imagePath = imagePathOf(chartNumber);
    {
        // A chart whose image cannot be read is not made current: its
        // calibration would be drawn over the old image.
        QImageReader probe(imagePath + QStringLiteral(".l55"));
        probe.setDecideFormatFromContent(true);
        if (!probe.canRead()) {
            Platform::MsgBox(QStringLiteral("The image of chart %1 cannot be opened:\n%2")
                                 .arg(chartNumber, imagePath + QStringLiteral(".l55")));
            return;
        }
    }
    // The geographic extent of the present view on the old chart.
    const QRect a = viewer_.visibleArea();
    const double oldZoomPercent = viewer_.zoomPercent();
    float left = PixelToLon(owners_.area, a.left());
    float right = PixelToLon(owners_.area, a.left() + a.width());
    float top = PixelToLat(owners_.area, a.top());
    float bottom = PixelToLat(owners_.area, a.top() + a.height());

    owners_.settings.Config.ChartFile = imagePath;
    // Kept with the chart on screen, so that "In a Chart" compares with the
    // chart actually shown.
    owners_.settings.Config.ChartFileName = chartNumber;
    if (beforeSave)
        beforeSave();
    saveConfiguration(owners_.settings);
    ReadChartSettings(owners_.area.ChartTable, owners_.area.CurrentChart, owners_.settings.Config.ChartFile);
    owners_.area.Announce();
    owners_.chartView.OverlaysOn = false;
    services_.drawChart();

    // The old extent cut to the new chart's calibrated edges.
    const ChartCalibration& chart = owners_.area.CurrentChart;
    left = std::max(left, chart.LeftLon);
    right = std::min(right, chart.rightLon);
    top = std::min(top, chart.UpperLat);
    bottom = std::max(bottom, chart.LowerLat);
    int newLeft = LonToPixel(owners_.area, left);
    int newTop = LatToPixel(owners_.area, top);
    const int newWidth = LonToPixel(owners_.area, right) - newLeft;
    const int newHeight = LatToPixel(owners_.area, bottom) - newTop;
    newLeft = std::max(0, newLeft);
    newTop = std::max(0, newTop);
    const QPointF cursor(LonToPixel(owners_.area, static_cast<float>(owners_.chartView.Cursor.lon)),
                         LatToPixel(owners_.area, static_cast<float>(owners_.chartView.Cursor.lat)));
    if (newWidth > 0 && newHeight > 0) {
        viewer_.showArea(newLeft, newTop, newWidth, newHeight);
        // The whole area in view and in the middle of it.
        viewer_.centreOn(QPointF(newLeft + newWidth / 2.0, newTop + newHeight / 2.0));
    } else {
        // The old view lay outside the new chart: the old zoom around the
        // cursor.
        viewer_.setZoomPercent(oldZoomPercent);
        viewer_.centreOn(cursor);
    }
    if (!viewer_.visibleArea().contains(cursor.toPoint()))
        viewer_.centreOn(cursor);
    shell_.refresh();
    owners_.chartView.Zoom = static_cast<float>(viewer_.zoomPercent() / 100.0);

    owners_.chartView.OverlaysOn = true;
    services_.updateStatusBar();
    shell_.refresh();
    shell_.ShowCursorPosition();
    services_.storeViewArea();
}

void ChartNavigation::ZoomToChart()
{
    if (!owners_.settings.Config.MouseAttached) {
        owners_.chartView.Cursor =
            services_.positionFromPixels(owners_.settings.Config.CursorX, owners_.settings.Config.CursorY);
    }
    const auto chosen = highestRank(chartsAtCursor(owners_.area.ChartTable, owners_.chartView.Cursor), [](const ChartCalibration& c) { return c.rank > 0; });
    if (!chosen)
        return;
    // Compared with the whole image path, which holds the folder too: the
    // chart is drawn again even when it is the one on screen.
    if (chosen->chartNumber == Records::TrimNull(owners_.settings.Config.ChartFile).trimmed())
        return;
    SwitchToChart(chosen->chartNumber);
}

void ChartNavigation::NextScaleChart()
{
    QVector<ChartCalibration> candidates = chartsAtCursor(owners_.area.ChartTable, owners_.chartView.Cursor);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ChartCalibration& a, const ChartCalibration& b) { return a.rank < b.rank; });
    const auto it = std::find_if(candidates.cbegin(), candidates.cend(),
                                 [this](const ChartCalibration& c) { return c.rank > owners_.area.CurrentChart.rank; });
    if (it == candidates.cend())
        return;
    if (it->chartNumber == Records::TrimNull(owners_.settings.Config.ChartFileName).trimmed())
        return;
    SwitchToChart(it->chartNumber);
}

void ChartNavigation::PreviousChart()
{
    const auto chosen = highestRank(chartsAtCursor(owners_.area.ChartTable, owners_.chartView.Cursor), [this](const ChartCalibration& c) {
        return c.rank > 0 && c.rank < owners_.area.CurrentChart.rank;
    });
    if (!chosen)
        return;
    SwitchToChart(chosen->chartNumber);
    if (viewer_.zoomPercent() > 120.0) {
        viewer_.setZoomPercent(100.0);
        owners_.chartView.Zoom = 1.0f;
        shell_.refresh();
    }
}

// --- Change Chart ----------------------------------------------------------------------

void ChartNavigation::mnuSelectChartVisually_Click()
{
    const InstrumentReadings& running = owners_.instruments.Running;
    const bool portOpen = running.GpsPortOpen || running.AisPortOpen;
    if (portOpen)
        owners_.instruments.HoldPolling(false);

    bool chosen = false;
    {
        frmLoadChart catalogue(owners_.area, owners_.settings.Config, shell_.dialogParent());
        catalogue.exec();
        chosen = catalogue.OKPressed();
    }
    if (!chosen) {
        // Cancel and the close box: the chart, its data and the settings
        // stay exactly as they were.
        if (portOpen)
            owners_.instruments.HoldPolling(true);
        return;
    }

    // The view of the chart being left, for the next chart to start from.
    services_.storeViewArea();
    // The catalogue has set the area and chart of the configuration; the
    // area's data are read for them and what opened is written.
    const QString notice = AreaData::Reload(owners_, shell_);
    saveConfiguration(owners_.settings);
    services_.updateStatusBar();
    services_.drawChart();

    // The whole height of the chart in view; the cursor at its centre.
    viewer_.viewport()->setCursor(Qt::CrossCursor);
    if (viewer_.imageHeight() > 0)
        viewer_.setZoomPercent(100.0 * viewer_.viewport()->height() / viewer_.imageHeight());
    owners_.chartView.Zoom = static_cast<float>(viewer_.zoomPercent() / 100.0);
    owners_.settings.Config.CursorX = viewer_.viewport()->width() / 2;
    owners_.settings.Config.CursorY = viewer_.viewport()->height() / 2;
    owners_.chartView.Cursor = services_.positionFromPixels(owners_.settings.Config.CursorX, owners_.settings.Config.CursorY);
    shell_.ShowCursorPosition();
    services_.updateStatusBar();
    shell_.refresh();
    services_.storeViewArea();
    if (!notice.isEmpty())
        Platform::MsgBox(notice);

    if (portOpen)
        owners_.instruments.HoldPolling(true);
}
