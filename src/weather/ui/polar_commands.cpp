#include "weather/ui/polar_commands.h"

#include "charts/chart_calibration.h"
#include "core/route_state.h"
#include "platform/messages.h"
#include "weather/grib_request.h"
#include "weather/ui/frm_wind.h"

#include <QApplication>
#include <QClipboard>

namespace PolarCommands {

void Install(ChartShell& shell, RouteState& route, SettingsState& settings)
{
    WindWindows::InstallCalculatorHooks();
    // Opened from the menu the dialog hands its estimate to no window.
    shell.bindCommand(QStringLiteral("mnuWindEnter"), [&shell, &route, &settings] {
        frmWind dialog(route, settings, shell.dialogParent(), frmWind::Caller::ChartMenu);
        dialog.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuSailDocs"), [] {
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
