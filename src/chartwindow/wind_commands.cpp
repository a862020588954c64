// The chart window's wind commands: the GRIB import window, the wind data
// list, the true and apparent wind converter, the wind grid switch and the
// choice of wind source for the route points. Route points look their wind
// up in the loaded wind data for the time the boat reaches them.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"

#include "core/config.h"
#include "core/program_state.h"
#include "core/route_records.h"
#include "platform/messages.h"
#include "routes/route_editing.h"
#include "weather/ui/frm_grib_import.h"
#include "weather/ui/frm_true_app_wind.h"
#include "weather/ui/frm_view_smartmet.h"
#include "weather/wind_lookup.h"

#include <QAction>
#include <algorithm>

namespace {

// The hand-entered wind of the wind settings; a text that is no number reads as 0.
float manualWind(const QString& text) { return CMQuorvel1::LeadingNumber(text).value_or(0.0f); }

}  // namespace

void frmChart::installWindCommands()
{
    bindHandlers({
        {"mnuWindGribImport", &frmChart::mnuWindGribImport_Click, false},
        {"mnuViewSmartMet", &frmChart::mnuViewSmartMet_Click, false},
        {"mnuWindTrueApp", &frmChart::mnuWindTrueApp_Click, false},
        {"mnuWindDisplay", &frmChart::mnuWindDisplay_Click, true},
        {"mnuUserEntered", &frmChart::mnuUserEntered_Click, true},
        {"mnuSmartMet", &frmChart::mnuSmartMet_Click, true},
    });
}

void frmChart::showWindSettings()
{
    setChecked(QStringLiteral("mnuUserEntered"), Config.UserEnteredWind);
    setChecked(QStringLiteral("mnuSmartMet"), !Config.UserEnteredWind);
    setChecked(QStringLiteral("mnuWindDisplay"), Config.ShowWind);
    setToolPicture(ToolGroup::View, 4, Config.ShowWind ? QStringLiteral("windon") : QStringLiteral("windoff"));
}

void frmChart::routeWindsFromSource()
{
    const float speed = manualWind(WindSettings.TrueWindSpeed);
    const float dir = manualWind(WindSettings.TrueWindDir);
    if (Config.UserEnteredWind) {
        const qsizetype n = std::min<qsizetype>(owners_.route.Route.size(), kLegWindCount);
        for (qsizetype i = 0; i < n; ++i) {
            owners_.route.Route[i].WindSpeed = speed;
            owners_.route.Route[i].WindDirection = dir;
            owners_.route.LegWinds[i].WindSpeed = speed;
            owners_.route.LegWinds[i].WindDirection = dir;
        }
        owners_.route.Announce();  // the winds drawn beside the route points
        return;
    }
    // A fresh start from the hand-entered wind; the coverage warning may
    // show again on the next route edit, but not from here.
    gribWarningShown_ = false;
    RouteEditing::WindRecompute w{speed, dir, false, RouteEditing::WindFound{speed, dir}};
    RouteEditing::RecomputeWinds(owners_.route, State.SelDayOfYear, State.SelYear, State.SelTime,
                                 SmartMet::ForecastWindAt, w);
    lastGoodWindSpeed_ = w.LastGoodSpeed;
    lastGoodWindDir_ = w.LastGoodDirection;
}

void frmChart::mnuWindGribImport_Click()
{
    frmGribImport window(this);
    // Close stores the window's two options: the menu follows them.
    connect(&window, &frmGribImport::optionsStored, this, &frmChart::showWindSettings);
    window.exec();
    // A new forecast, or the forecast chosen as the source: the route's
    // points take it.
    if (!Config.UserEnteredWind)
        routeWindsFromSource();
    RefreshView();
}

void frmChart::mnuViewSmartMet_Click()
{
    frmViewSmartMet window(this);
    window.exec();
}

void frmChart::mnuWindTrueApp_Click()
{
    frmTrueAppWind window(this);
    window.exec();
    // Its true wind becomes the hand-entered wind the grid shows.
    RefreshView();
}

void frmChart::mnuWindDisplay_Click()
{
    QAction* a = menuItem(QStringLiteral("mnuWindDisplay"));
    const bool on = !(a && a->isChecked());
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveWindSettings(owners_.settings); !saved)
        Platform::ReportOnce(QStringLiteral("wind-settings-save"),
                             QStringLiteral("The wind settings file could not be written: %1").arg(saved.reason()));
    keepConfigInStep([on] { Config.ShowWind = on; });
    showWindSettings();
    RefreshView();
}

void frmChart::mnuUserEntered_Click()
{
    keepConfigInStep([] { Config.UserEnteredWind = true; });
    showWindSettings();
    routeWindsFromSource();
    RefreshView();
}

void frmChart::mnuSmartMet_Click()
{
    // The ticked item switches back to the hand-entered wind.
    QAction* a = menuItem(QStringLiteral("mnuSmartMet"));
    const bool grib = !(a && a->isChecked());
    keepConfigInStep([grib] { Config.UserEnteredWind = !grib; });
    showWindSettings();
    routeWindsFromSource();
    RefreshView();
}
