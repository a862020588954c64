/*
 * Connects the passage windows to the chart window and binds the Route menu's calculation
 * commands. LinkChart fills the shared PassageWindows::ChartLink with lambdas, plus the
 * arrival-wind lookup. Each lambda holds a QPointer to the window, so a call made after the window
 * is destroyed does nothing. Install runs LinkChart first, then connects the tide steps' re-run
 * request and binds each menu name to a command that opens a modal dialog.
 */
#include "chartwindow/calculator_commands.h"

#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "weather/wind_lookup.h"
#include "core/program_state.h"
#include "core/route_records.h"
#include "passage/route_calculation.h"
#include "passage/ui/frmcalcroute.h"
#include "passage/ui/frmresults.h"
#include "passage/ui/frmroutehistory.h"
#include "passage/ui/frmrouteoptdeparture.h"
#include "passage/ui/passage_windows.h"
#include "platform/messages.h"
#include "routes/route_editing.h"
#include "streams/selected_time.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>

namespace CalculatorCommands {

namespace {

void LinkChart(frmChart& window)
{
    // QPointer turns null when the window is destroyed, which is why every lambda below tests it
    // before touching the window.
    QPointer<frmChart> w(&window);
    PassageWindows::ChartLink& link = PassageWindows::Chart();
    link.clockTimer = [w]() -> QTimer* { return w ? w->clockTimer() : nullptr; };
    link.refreshView = [w] {
        if (w)
            w->RefreshView();
    };
    link.updateStatusBar = [w] {
        if (w)
            w->UpdateStatusBar();
    };
    link.updateCaption = [w] {
        if (w)
            w->UpdateCaption();
    };
    link.animateMenusEnable = [w] {
        if (w)
            w->AnimateMenusEnable();
    };
    link.updateRouteCombo = [w] {
        if (!w)
            return;
        // The combo is shown only while a route exists; otherwise it is hidden before being
        // refilled.
        w->routeCombo()->setVisible(!w->owners().route.Route.isEmpty());
        w->UpdateRouteCombo();
    };
    link.dividersOff = [w] {
        // The global dividers mode is cleared even without a window; only the menu check mark
        // needs one.
        State.DividersMode = false;
        if (w && w->menuItem(QStringLiteral("mnuDividersOn")))
            w->menuItem(QStringLiteral("mnuDividersOn"))->setChecked(false);
    };
    link.enableResultsMenu = [w] {
        if (w)
            w->SetMenuItemEnabled(QStringLiteral("mnuRouteResults"), true);
    };
    link.showLegResults = [w](const QString& text, const QStringList& items) {
        if (!w)
            return;
        QComboBox* c = w->routeCombo();
        c->clear();
        c->addItems(items);
        c->setEditText(text);
        c->setVisible(true);
    };
    // The results window's closing lookup: the forecast wind, once the wind
    // data is installed.
    PassageWindows::ArrivalWind() = [](float lat, float lon, int day, int year,
                                       float timeH) -> std::optional<std::pair<float, float>> {
        const auto found = SmartMet::ForecastWindAt(lat, lon, day, year, timeH);
        // No forecast at that place and time gives an empty result, which the results window
        // receives as nullopt.
        if (!found)
            return std::nullopt;
        return std::make_pair(found->Speed, found->Direction);
    };
}

// The tide steps' re-run of the passage on the chart at the new time.
void RerunPassage(ProgramStateOwners& owners, frmChart* w)
{
    // The passage is re-run even when the window is gone; only the display of its results is
    // skipped.
    const std::optional<Passage::RouteCalculationOutput> out =
        Passage::RerunShownPassage(owners.time, owners.route, owners.settings);
    if (!w)
        return;
    if (out) {
        const PassageWindows::ChartLink& link = PassageWindows::Chart();
        // The hook is tested first because the chart link's hooks start empty until LinkChart has
        // filled them.
        if (link.showLegResults)
            link.showLegResults(out->legListText, out->legListItems);
        PassageWindows::Call(link.enableResultsMenu);
        w->UpdateStatusBar();
        if (!out->unreached.isEmpty())
            Platform::MsgBox(out->UnreachedMessage(), Platform::MsgButtons::Ok, Platform::kTitle,
                             Platform::MsgIcon::Warning);
    }
    // Runs whether or not the re-run gave output, so the animate menus follow RouteResultsValid
    // values 1 and 2 either way.
    if (State.RouteResultsValid == 1 || State.RouteResultsValid == 2)
        w->AnimateMenusEnable();
}

}  // namespace

void Install(frmChart& window)
{
    LinkChart(window);
    QPointer<frmChart> w(&window);
    ProgramStateOwners& owners = window.owners();
    // The tide steps ask for the shown passage at the new time.
    QObject::connect(&owners.time, &SelectedTimeState::passageRerunWanted, &window,
                     [w, &owners] { RerunPassage(owners, w); });
    window.bindCommand(QStringLiteral("mnucalcrte"), [w] {
        if (!w)
            return;
        // Route dragging is switched off before the modal calculator opens, and the view is
        // redrawn after it closes, so the chart shows whatever the calculation changed.
        State.RouteDragMode = false;
        frmcalcroute calc(w->owners().route, w->owners().settings, w);
        calc.exec();
        w->RefreshView();
    });
    window.bindCommand(QStringLiteral("mnuRouteOptimise"), [w] {
        if (!w)
            return;
        frmRouteOptDeparture opt(w->owners().route, w->owners().settings, w);
        opt.exec();
    });
    window.bindCommand(QStringLiteral("mnuLastRouteResults"), [w, &owners] {
        // Needs at least 7 entries: a size of 6 gives 5 < 6 and shows the message, while a size of
        // 7 opens the results.
        if (owners.route.RouteResults.size() - 1 < 6) {
            Platform::MsgBox(QStringLiteral("No Results to display"));
            return;
        }
        frmresults results(owners.route, owners.settings, w);
        results.exec();
    });
    window.bindCommand(QStringLiteral("mnuRouteResultsReview"), [w, &owners] {
        frmroutehistory history(owners.route, w);
        history.exec();
    });
    window.bindCommand(QStringLiteral("mnurouteresultsclear"), [w] {
        // Only an answer of Yes goes on, and then the results menu item is only greyed.
        if (Platform::MsgBox(QStringLiteral("    Clear Results?"), Platform::MsgButtons::YesNo, Platform::kTitle,
                             Platform::MsgIcon::Question) != Platform::MsgResult::Yes)
            return;
        if (w)
            w->SetMenuItemEnabled(QStringLiteral("mnuRouteResults"), false);
    });
}

}  // namespace CalculatorCommands
