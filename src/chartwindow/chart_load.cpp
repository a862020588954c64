#include "chartwindow/chart_load.h"

#include "chartwindow/chart_menu_bar.h"
#include "chartwindow/menu_commands.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/toolbar.h"
#include "core/config.h"
#include "core/ui/chart_shell.h"
#include "routes/ui/route_commands.h"
#include "settings/ui/general_settings_commands.h"

#include <QAction>
#include <QToolButton>

namespace ChartLoad {
namespace {

// Items that the first menu pass hides, in order; all but the last are
// shown again once the configuration is read.
const char* const kHiddenAtStart[] = {
    "mnuGPS",         "mnuAIS",          "mnuAnimate",       "mnuWrecksRoot",     "mnuWaypoints",
    "mnuWind",        "mnuGPSAISConfig", "mnuShowWaypoints", "mnuWindDisplay",    "mnuDisplayWindOverRoute",
    "mnuViewVectors", "mnuViewWrecksShow", "mnuSelectPrinter", "mnuFileSep1",     "mnuWaySaveCurrent",
    "mnuFileWaySep",  "mnuSaveCOG",      "mnuRootRoute",     "mnuFileDelete",     "FileSep1",
    "mnuExport",      "mnuFileSep6",     "mnuGoogleEarth",   "FilSep2",           "mnuHistoricalTrack",
    "mnuoboardtable", "FileSep6",        "mnuPosition"};

}  // namespace

void HideMenusAtStart(ChartMenuBar& menus)
{
    for (const char* name : kHiddenAtStart)
        menus.setVisible(QString::fromLatin1(name), false);
}

void ConfigureMenus(ChartShell& shell, ProgramStateOwners& owners, ChartMenuBar& menus, ChartToolbar& toolbar,
                    RouteCommands::RouteInteraction& route, const std::function<void()>& applyRegisteredMenuStates)
{
    const ConfigRecord& config = owners.settings.Config;
    InstrumentReadings& state = owners.instruments.Running;
    // Everything hidden at start but the Position menu comes back.
    for (const char* name : kHiddenAtStart) {
        if (QLatin1String(name) != QLatin1String("mnuPosition"))
            menus.setVisible(QString::fromLatin1(name), true);
    }
    menus.setChecked(QStringLiteral("mnuViewWrecksShow"), config.ShowWrecksLayer || config.ShowObstructionsLayer);
    menus.setChecked(QStringLiteral("mnuViewChartBoundaries"), config.ShowChartBoundaries);
    menus.setChecked(QStringLiteral("mnuShowTidalStreams"), config.ShowStreams == 1.0f);
    owners.chartView.ShowVectors = config.ShowVectors;
    menus.setChecked(QStringLiteral("mnuViewVectors"), config.ShowVectors);
    // The same rule as the general settings' OK, so that a restart never
    // changes the menu bar.
    GeneralSettingsCommands::ApplyTideSetting(shell, config, owners.chartView);
    menus.setVisible(QStringLiteral("mnuPuSepDiv"), false);
    menus.setVisible(QStringLiteral("mnuPUDivHome"), true);
    menus.setChecked(QStringLiteral("mnushowTideHeights"), config.ShowTideHeights);
    menus.setChecked(QStringLiteral("mnuConfigMouseAttached"), config.MouseAttached);
    if (config.GpsThroughAis) {
        if (QAction* a = menus.knownItem(QStringLiteral("mnuAIS")))
            a->setText(QStringLiteral("AIS/GPS"));
        menus.setVisible(QStringLiteral("mnuGPS"), false);
    } else {
        menus.setVisible(QStringLiteral("mnuGPS"), true);
        if (QAction* a = menus.knownItem(QStringLiteral("mnuAIS")))
            a->setText(QStringLiteral("AIS"));
    }
    menus.setChecked(QStringLiteral("mnuDisplayWindOverRoute"), config.ShowWindOverRoute);
    menus.setChecked(QStringLiteral("mnuShowWaypoints"), config.ShowWaypoints == 1.0f);
    menus.setChecked(QStringLiteral("mnushowTideHeights"), config.ShowTideHeights);
    menus.setChecked(QStringLiteral("mnuShowTidalStreams"), config.ShowStreams == 1.0f);
    state.NmeaLogFile.clear();
    state.NmeaLogOpen = false;
    state.AisLogFile.clear();
    state.AisLogOpen = false;
    state.ReplayActive = false;
    menus.setEnabled(QStringLiteral("mnuposmobcancel"), false);
    route.ApplyMenuStates();
    // The subsystems' items from the state the load left.
    applyRegisteredMenuStates();
    menus.setVisible(QStringLiteral("mnuUserWrecks"), true);
    // With a mouse the details searches are in the pop-up menu.
    if (config.MouseAttached) {
        if (QToolButton* b = toolbar.toolButton(ChartShell::ToolGroup::Wrecks, 0))
            b->hide();
    }
}

void ApplyInstrumentMode(const ConfigRecord& config, ChartMenuBar& menus, ChartToolbar& toolbar)
{
    const bool throughAis = config.GpsThroughAis;
    QAction* ais = menus.knownItem(QStringLiteral("mnuAIS"));
    // Until the load shows the instrument menus, ConfigureMenus has the say.
    if (!ais || !ais->property(ChartMenuBar::kWantedVisible).toBool())
        return;
    ais->setText(throughAis ? QStringLiteral("AIS/GPS") : QStringLiteral("AIS"));
    menus.setVisible(QStringLiteral("mnuGPS"), !throughAis);
    toolbar.followInstrumentMode();
}

void ConfigureHelpMenus(const MenuCommands::Window& window)
{
    ChartMenuBar& menus = window.menus;
    MenuCommands::ApplyInputMode(window);
    // The separator above the details items shows after a switch to mouse
    // input, not at start.
    menus.setVisible(QStringLiteral("mnuPUSep3"), false);
}

}  // namespace ChartLoad
