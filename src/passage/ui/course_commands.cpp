/*
 * Binds the course-over-ground commands to the shell. Each command opens its modal window on the
 * shared states and refreshes the chart once the window closes. The services link, with the
 * forecast's arrival wind lookup, is built once at install and copied into the leg set-up, drift
 * and dive-boat windows. The states are captured by reference, so they must outlive the shell's
 * bindings. The dive-boat item's enabled state is recomputed from the route whenever the shell
 * asks.
 */
#include "passage/ui/course_commands.h"

#include "core/route_state.h"
#include "core/settings_state.h"
#include "passage/ui/calculator_commands.h"
#include "passage/ui/frmcalcmob.h"
#include "passage/ui/frmcogexport.h"
#include "passage/ui/frmcogtowayexport.h"
#include "passage/ui/frmdiverroute.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QScreen>

namespace CourseCommands {

MenuStates CourseMenuStates(const RouteState& route)
{
    // Enabled only when the route has at least two points, that is, one leg; the two other fields
    // are left unset.
    return {{QStringLiteral("mnuCalcDiveRoute"), route.Route.size() > 1, std::nullopt, std::nullopt}};
}

void Install(ChartShell& shell, RouteState& route, SettingsState& settings, TidalModelState& model,
             const InstrumentReadings& running, ChartViewState& chartView, SelectedTimeState& time,
             const SeaAreaState& area, const WindState& forecast, frmCalcCOG::UploadAction upload,
             std::function<void(frmCalcCOG&)> wind)
{
    // The arrival wind lookup is made here once; every lambda below holds its own copy of the
    // link.
    const PassageWindows::Services link{&shell, CalculatorCommands::ForecastArrivalWind(settings, area, forecast), {}};
    shell.bindCommand(QStringLiteral("mnuCalcCOG"), [&shell, &route, &settings, &model, &running, &chartView, &time,
                                                     link, upload, wind] {
        frmCalcCOG w(route, settings, model, running, chartView, time, shell.dialogParent());
        w.setServices(link);
        w.setUploadAction(upload);
        w.setWindAction(wind);
        w.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuCalcMOB"), [&shell, &route, &settings, &model, &running, &chartView, &time,
                                                     link] {
        frmCalcMOB w(route, settings, model, running, chartView, time, shell.dialogParent());
        w.setServices(link);
        w.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuCalcDiveRoute"), [&shell, &route, &settings, &model, &chartView, &time, &area,
                                                           link] {
        // Checked again here, so the command still refuses a route of fewer than two points even
        // when called while the item is disabled.
        if (route.Route.size() < 2) {
            Platform::MsgBox(QStringLiteral("No route has been entered"));
            return;
        }
        chartView.RouteDragMode = false;
        frmDiverRoute w(route, settings, model, time, area, shell.dialogParent());
        w.setServices(link);
        w.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuFileCOGExport"), [&shell, &route, &settings] {
        frmCOGexport w(route, settings, shell.dialogParent());
        // The size is settled first so that rect() is final when the window is centred; with no
        // primary screen it keeps its default position.
        w.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            w.move(screen->availableGeometry().center() - w.rect().center());
        w.exec();
    });
    shell.bindCommand(QStringLiteral("mnuSaveCOG"), [&shell, &route, &settings] {
        frmCOGToWayExport w(route, settings, shell.dialogParent());
        w.exec();
    });
    shell.addMenuStates([&route] { return CourseMenuStates(route); });
}

}  // namespace CourseCommands
