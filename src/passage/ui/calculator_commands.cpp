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

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace CalculatorCommands {

using RouteCommands::RouteInteraction;

PassageWindows::ChartLink LinkChart(ChartShell& shell, RouteInteraction& routeChart, QTimer* clockTimer,
                                    const SettingsState& settings, const SeaAreaState& area, const WindState& wind)
{
    // The links outlive no window: each checks that the window's route
    // displays are still there.
    QPointer<RouteInteraction> r(&routeChart);
    ChartShell* s = &shell;
    QPointer<QTimer> clock(clockTimer);
    PassageWindows::ChartLink link;
    link.clockTimer = [clock]() -> QTimer* { return clock; };
    link.refreshView = [r, s] {
        if (r)
            s->refresh();
    };
    link.updateStatusBar = [r, s] {
        if (r)
            s->updateStatus();
    };
    link.updateCaption = [r, s] {
        if (r)
            s->updateCaption();
    };
    link.animateMenusEnable = [r] {
        if (r)
            r->OfferAnimation();
    };
    link.updateRouteCombo = [r] {
        if (r)
            r->ShowLegs();
    };
    link.dividersOff = [r] {
        if (r)
            r->DividersOff();
    };
    link.enableResultsMenu = [r] {
        if (r)
            r->OfferResults(true);
    };
    link.showLegResults = [r](const QString& text, const QStringList& items) {
        if (r)
            r->ShowLegResults(text, items);
    };
    // The results window's closing lookup: the forecast wind, once the wind
    // data is installed; its times are on the area's clock.
    link.arrivalWind = [&settings, &area, &wind](const CMQuorvel1::Position& where,
                                          const Moment& t) -> std::optional<std::pair<float, float>> {
        const double clockHours =
            CMQuorvel1::AreaClockHoursFromUT(area.LoadedAreaClock, settings.Config.SummerTime);
        const auto found = SmartMet::ForecastWindAt(wind, clockHours, where, t);
        if (!found)
            return std::nullopt;
        return std::make_pair(found->Speed, found->Direction);
    };
    return link;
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
             const SeaAreaState& area, const WindState& wind, RouteInteraction& routeChart, QTimer* clockTimer,
             PassageWindows::CalculatorButtons buttons)
{
    PassageWindows::ChartLink link = LinkChart(shell, routeChart, clockTimer, settings, area, wind);
    link.buttons = std::move(buttons);
    // The tide steps ask for the shown passage at the new time.
    QObject::connect(&time, &SelectedTimeState::passageRerunWanted, &routeChart,
                     [&shell, &route, &time, &model, &settings, &routeChart] {
                         RerunPassage(shell, route, time, model, settings.Config, routeChart);
                     });
    shell.bindCommand(QStringLiteral("mnucalcrte"), [&shell, &route, &time, &settings, &model, &running, &chartView,
                                                     &area, link] {
        chartView.RouteDragMode = false;
        frmcalcroute calc(route, settings, model, running, chartView, time, area, shell.dialogParent());
        calc.setChartLink(link);
        calc.exec();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuRouteOptimise"), [&shell, &route, &time, &settings, &model, &running,
                                                           &chartView, &area, link] {
        frmRouteOptDeparture opt(route, settings, model, running, chartView, time, area, shell.dialogParent());
        opt.setChartLink(link);
        opt.exec();
    });
    shell.bindCommand(QStringLiteral("mnuLastRouteResults"), [&shell, &route, &settings, &time, link] {
        // Every calculation's results run to seven lines at least.
        if (route.RouteResults.size() < 7) {
            Platform::MsgBox(QStringLiteral("No Results to display"));
            return;
        }
        frmresults results(route, settings, time, shell.dialogParent());
        results.setChartLink(link);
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
        routeChart.OfferResults(false);
    });
}

}  // namespace CalculatorCommands
