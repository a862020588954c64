/*
 * Binds two chart-window commands. One opens the wind calculation dialog modally over the shell's
 * dialog parent, handing the estimate nowhere, and refreshes the chart when it closes. The other
 * puts a GRIB request for the current chart's corners on the clipboard and shows the service's
 * instructions. Both lambdas capture the states by reference, so those must outlive the bindings.
 */
#include "weather/ui/polar_commands.h"

#include "charts/chart_calibration.h"
#include "charts/sea_area_state.h"
#include "core/route_state.h"
#include "platform/messages.h"
#include "weather/grib_request.h"
#include "weather/ui/frm_wind.h"

#include <QApplication>
#include <QClipboard>

namespace PolarCommands {

void Install(ChartShell& shell, RouteState& route, SettingsState& settings, const SelectedTimeState& time,
             const SeaAreaState& area, const WindState& wind)
{
    // Opened from the menu the dialog hands its estimate to no window.
    shell.bindCommand(QStringLiteral("mnuWindEnter"), [&shell, &route, &settings, &time, &area, &wind] {
        frmWind dialog(route, settings, time, area, wind, shell.dialogParent(), frmWind::Caller::ChartMenu);
        dialog.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuSailDocs"), [&area] {
        const GeoTiffChartDeclares::ChartCalibration& chart = area.CurrentChart;
        // The request spans the chart on screen, from its upper-left corner (UpperLat, LeftLon) to
        // its lower-right corner (LowerLat, rightLon).
        const QString text =
            GribRequest::RequestText({chart.UpperLat, chart.LeftLon}, {chart.LowerLat, chart.rightLon});
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
        Platform::MsgBox(GribRequest::Instructions(GribRequest::ServiceAddress()).join(QStringLiteral("\r\n")),
                         Platform::MsgButtons::Ok, QStringLiteral("Quorvel"));
    });
}

}  // namespace PolarCommands
