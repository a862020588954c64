/*
 * Connects the passage calculator's menu commands and the tide steps' re-run request to the
 * windows and the passage runners. ForecastArrivalWind gives the windows a wind lookup on the
 * area's clock. Install binds each command to a lambda holding references to the shared states.
 * These states must therefore outlive the shell's commands and the connection. The Services bundle
 * is copied into the lambdas that open the calculator, optimiser and results windows.
 */
#include "passage/ui/calculator_commands.h"

#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/route_records.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "passage/route_calculation.h"
#include "passage/ui/frmcalcroute.h"
#include "passage/ui/frmresults.h"
#include "passage/ui/frmroutehistory.h"
#include "passage/ui/frmrouteoptdeparture.h"
#include "passage/ui/passage_windows.h"
#include "platform/messages.h"
#include "routes/route_editing.h"
#include "routes/ui/route_commands.h"
#include "streams/selected_time.h"
#include "weather/wind_lookup.h"

#include <QWidget>

namespace CalculatorCommands {

using RouteCommands::RouteInteraction;

// The returned lookup holds references to settings, area and wind, so those must outlive it. The
// clock offset is worked out on every call, so a change to summer time or to the loaded area is
// seen.
Passage::ArrivalWindLookup ForecastArrivalWind(const SettingsState& settings, const SeaAreaState& area,
                                               const WindState& wind)
{
    // The forecast's times are on the area's clock.
    return [&settings, &area, &wind](const CMQuorvel1::Position& where,
                                     const Moment& t) -> std::optional<std::pair<float, float>> {
        const double clockHours =
            CMQuorvel1::AreaClockHoursFromUT(area.LoadedAreaClock, settings.Config.SummerTime);
        const auto found = SmartMet::ForecastWindAt(wind, clockHours, where, t);
        if (!found)
            return std::nullopt;
        return std::make_pair(found->Speed, found->Direction);
    };
}

namespace {

// The tide steps' re-run of the passage on the chart at the new time.
void RerunPassage(ChartShell& shell, RouteState& route, SelectedTimeState& time, TidalModelState& model,
                  const ConfigRecord& config, RouteInteraction& routeChart)
{
    const std::optional<Passage::RouteCalculationOutput> out = Passage::RerunShownPassage(time, route, model, config);
    if (out) {
        routeChart.ShowLegResults(out->legListText, out->legListItems);
        routeChart.OfferResults(true);
        shell.updateStatus();
        if (!out->unreached.isEmpty())
            Platform::MsgBox(out->UnreachedMessage(), Platform::MsgButtons::Ok, Platform::kTitle,
                             Platform::MsgIcon::Warning);
    }
    if (route.Shown().kind == ShownCalculation::Route || route.Shown().kind == ShownCalculation::CourseOverGround)
        routeChart.OfferAnimation();
}

}  // namespace

void Install(ChartShell& shell, RouteState& route, SelectedTimeState& time, SettingsState& settings,
             TidalModelState& model, InstrumentReadings& running, ChartViewState& chartView,
             const SeaAreaState& area, const WindState& wind, RouteInteraction& routeChart,
             PassageWindows::CalculatorButtons buttons)
{
    const PassageWindows::Services link{&shell, ForecastArrivalWind(settings, area, wind), std::move(buttons)};
    // The tide steps ask for the shown passage at the new time.
    QObject::connect(&time, &SelectedTimeState::passageRerunWanted, &routeChart,
                     [&shell, &route, &time, &model, &settings, &routeChart] {
                         RerunPassage(shell, route, time, model, settings.Config, routeChart);
                     });
    shell.bindCommand(QStringLiteral("mnucalcrte"), [&shell, &route, &time, &settings, &model, &running, &chartView,
                                                     &area, link] {
        // Route drag mode is switched off before the calculator window opens.
        chartView.RouteDragMode = false;
        frmcalcroute calc(route, settings, model, running, chartView, time, area, shell.dialogParent());
        calc.setServices(link);
        calc.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuRouteOptimise"), [&shell, &route, &time, &settings, &model, &running,
                                                           &chartView, &area, link] {
        frmRouteOptDeparture opt(route, settings, model, running, chartView, time, area, shell.dialogParent());
        opt.setServices(link);
        opt.exec();
    });
    shell.bindCommand(QStringLiteral("mnuLastRouteResults"), [&shell, &route, &settings, &time, link] {
        // Every calculation's results run to seven lines at least.
        if (route.RouteResults.size() < 7) {
            Platform::MsgBox(QStringLiteral("No Results to display"));
            return;
        }
        frmresults results(route, settings, time, shell.dialogParent());
        results.setServices(link);
        results.exec();
    });
    shell.bindCommand(QStringLiteral("mnuRouteResultsReview"), [&shell, &route] {
        frmroutehistory history(route, shell.dialogParent());
        history.exec();
    });
    shell.bindCommand(QStringLiteral("mnurouteresultsclear"), [&routeChart] {
        if (Platform::MsgBox(QStringLiteral("    Clear Results?"), Platform::MsgButtons::YesNo, Platform::kTitle,
                             Platform::MsgIcon::Question) != Platform::MsgResult::Yes)
            return;
        // Only the results offer is withdrawn: route.RouteResults is not cleared, so "Last
        // results" still shows them.
        routeChart.OfferResults(false);
    });
}

}  // namespace CalculatorCommands
