#pragma once
// Moving the chart window's view and changing the chart on screen:
// centring on a position, keyboard scroll steps, switching among the charts
// of the area that contain the cursor, and "Change Chart" through the chart
// catalogue.
#include <QString>
#include <cstdint>
#include <functional>

class frmChart;
struct ProgramStateOwners;

namespace Charts {
class ChartViewer;
}

class ChartNavigation {
public:
    // The window shows the chart in `viewer` and keeps its status bar and
    // view area; `owners` hold the area and the model the chart switches
    // read again.
    ChartNavigation(frmChart& window, Charts::ChartViewer& viewer, ProgramStateOwners& owners);

    // Binds "Change Chart", "To Chart", "In a Chart" and "Out a Chart".
    void Install();

    // LocatePoint shows the same area centred on a position of the chart
    // (nothing for a point right of or below the image); LocateGPS scrolls
    // to it.
    void LocatePoint(float& lat, float& lon);
    void LocateGPS(float& lat, float& lon);
    // Four fifths of the view in one direction; a jump flag other than 0
    // goes to the image's edge.
    void ScrollChartLeft(int16_t& jump);
    void ScrollChartRight(int16_t& jump);
    void ScrollChartUp(int16_t& jump);
    void ScrollChartDown(int16_t& jump);
    // Chart switching among the charts of the area that contain the cursor:
    // "To Chart" the most detailed, "In a Chart" the next more detailed,
    // "Out a Chart" the next less detailed. The chosen chart is written to
    // the configuration file and shown over the same geographic area.
    void ZoomToChart();
    void NextScaleChart();
    void PreviousChart();
    // "Change Chart": the chart catalogue, then the chosen area's data.
    void mnuSelectChartVisually_Click();

    // Makes `chartNumber` the current chart and shows it over the present
    // view's geographic area; `beforeSave` runs after the configuration's
    // chart fields are set and before the file is written.
    void SwitchToChart(const QString& chartNumber, const std::function<void()>& beforeSave = {});
    // Reloads the area's charts, tidal data, ports and wrecks. Returns the
    // message of a chart that could not be opened as asked (empty when it
    // opened).
    QString ReloadAreaData();

private:
    frmChart& window_;
    Charts::ChartViewer& viewer_;
    ProgramStateOwners& owners_;
};
