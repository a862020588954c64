/*
 * Binds the two wind commands of the chart window. One is the wind conditions dialog opened from
 * the menu. The other puts the GRIB request text for the current chart's bounds on the clipboard
 * and then shows the request instructions.
 */
#include "chartwindow/polar_commands.h"

#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "charts/chart_calibration.h"
#include "platform/messages.h"
#include "weather/grib_request.h"
#include "weather/ui/frm_wind.h"

#include <QApplication>
#include <QClipboard>

namespace PolarCommands {

void Install(frmChart& window)
{
    WindWindows::InstallCalculatorHooks();
    frmChart* w = &window;
    // Opened from the menu the dialog hands its estimate to no window.
    window.bindCommand(QStringLiteral("mnuWindEnter"), [w] {
        frmWind dialog(w->owners().route, w->owners().settings, w, frmWind::Caller::ChartMenu);
        dialog.exec();
        // Redrawn after the modal dialog closes, whatever its result, because the dialog was
        // handed the route and settings owners and may have changed them.
        w->RefreshView();
    });
    window.bindCommand(QStringLiteral("mnuSailDocs"), [] {
        using GeoTiffChartDeclares::CurrentChart;
        const QString text = GribRequest::RequestText(CurrentChart.UpperLat, CurrentChart.LowerLat,
                                                      CurrentChart.LeftLon, CurrentChart.rightLon);
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
        Platform::MsgBox(GribRequest::Instructions(GribRequest::ServiceAddress()).join(QStringLiteral("\r\n")),
                         Platform::MsgButtons::Ok, QStringLiteral("Quorvel"));
    });
}

}  // namespace PolarCommands
