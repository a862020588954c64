#pragma once
// Moving the chart window's view and changing the chart on screen:
// centring on a position, keyboard scroll steps, switching among the charts
// of the area that contain the cursor, and "Change Chart" through the chart
// catalogue.
#include <QString>
#include <cstdint>
#include <functional>

class ChartShell;
struct ProgramStateOwners;

namespace CMQuorvel1 {
struct Position;
}

namespace Charts {
class ChartViewer;
}

class ChartNavigation {
public:
    // What the navigation asks of the window that shows the chart beyond
    // its shell; the window fills them from its own members.
    struct Services {
        // Opens the image of the current chart and restores its view.
        std::function<void()> drawChart;
        // Rewrites the status bar panels (the caption stays).
        std::function<void()> updateStatusBar;
        // Stores the visible area for the next start.
        std::function<void()> storeViewArea;
        // The position (32-bit figures) under a viewer point.
        std::function<CMQuorvel1::Position(int x, int y)> positionFromPixels;
    };

    // The chart is shown in `viewer`; the commands are bound, the repaints,
    // the cursor read-outs and the caption asked for through `shell`, and
    // the rest of the window is reached through `services`. `owners` hold
    // the area and the model the chart switches read again.
    ChartNavigation(ChartShell& shell, Services services, Charts::ChartViewer& viewer, ProgramStateOwners& owners);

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

private:
    ChartShell& shell_;
    Services services_;
    Charts::ChartViewer& viewer_;
    ProgramStateOwners& owners_;
};
