// The chart window's own View commands: the layer switches of the View
// menu and toolbar (each flips its check mark and its configuration field,
// keeps the configuration file in step and repaints), the thumbnail and
// toolbar switches, and the brightness and colour scheme (not stored).
#include "chartwindow/view_commands.h"

#include "ais/ais_targets.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "charts/ui/chart_viewer.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "platform/messages.h"

#include <QAction>

namespace ViewCommands {

void BindWindowCommands(frmChart& w, std::initializer_list<WindowCommand> commands)
{
    ChartMenuBar& menus = w.menus();
    for (const WindowCommand& c : commands) {
        const auto run = [&w, command = c.command] { command(w); };
        if (c.checkable)
            menus.bindCheckable(QString::fromLatin1(c.name), run);
        else
            menus.bindCommand(QString::fromLatin1(c.name), run);
    }
}

void Install(frmChart& w)
{
    BindWindowCommands(w, {
                              {"mnuViewChartBoundaries", mnuViewChartBoundaries_Click, true},
                              {"mnuShowTidalStreams", mnuShowTidalStreams_Click, true},
                              {"mnushowTideHeights", mnushowTideHeights_Click, true},
                              {"mnuShowWaypoints", mnuShowWaypoints_Click, true},
                              {"mnuViewWrecksShow", ToggleWrecksLayer, true},
                              {"mnuViewVectors", mnuViewVectors_Click, true},
                              {"mnuThumbShow", mnuThumbShow_Click, true},
                              {"mnuShowToolBar", mnuShowToolBar_Click, true},
                              {"mnuViewNight", mnuViewNight_Click},
                              {"mnuIncreaseIntensity", mnuIncreaseIntensity_Click},
                              {"mnuViewNormal", mnuViewNormal_Click},
                              {"mnuShowAISDetails", mnuShowAISDetails_Click, true},
                              {"mnuShowHistorical", mnuShowHistorical_Click, true},
                          });
}

// A switch decided by its check mark: on when the mark was off.
bool flip(QAction* a)
{
    const bool on = !(a && a->isChecked());
    if (a) {
        a->setCheckable(true);
        a->setChecked(on);
    }
    return on;
}

void mnuShowAISDetails_Click(frmChart& w)
{
    const bool on = flip(w.menus().knownItem(QStringLiteral("mnuShowAISDetails")));
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowAisDetails = on; });
    w.owners().instruments.SetEveryTarget(&AIS::AISTarget::ShowDetails, on);
}

void mnuShowHistorical_Click(frmChart& w)
{
    const bool on = flip(w.menus().knownItem(QStringLiteral("mnuShowHistorical")));
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.AisHistoricalTrack = on; });
    w.owners().instruments.SetEveryTarget(&AIS::AISTarget::ShowHistory, on);
}

void mnuShowTidalStreams_Click(frmChart& w)
{
    const bool on = flip(w.menus().knownItem(QStringLiteral("mnuShowTidalStreams")));
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowStreams = on ? 1.0f : 0.0f; });
    w.RefreshView();
}

void mnushowTideHeights_Click(frmChart& w)
{
    const bool on = flip(w.menus().knownItem(QStringLiteral("mnushowTideHeights")));
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowTideHeights = on; });
    w.RefreshView();
}

void mnuShowWaypoints_Click(frmChart& w)
{
    const bool on = flip(w.menus().knownItem(QStringLiteral("mnuShowWaypoints")));
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowWaypoints = on ? 1.0f : 0.0f; });
    w.RefreshView();
}

void mnuViewChartBoundaries_Click(frmChart& w)
{
    const bool on = flip(w.menus().knownItem(QStringLiteral("mnuViewChartBoundaries")));
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowChartBoundaries = on; });
    w.RefreshView();
}

void mnuViewVectors_Click(frmChart& w)
{
    const bool on = flip(w.menus().knownItem(QStringLiteral("mnuViewVectors")));
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowVectors = on; });
    w.owners().chartView.ShowVectors = on;
    w.RefreshView();
}

void ToggleWrecksLayer(frmChart& w)
{
    const bool on = !w.owners().settings.Config.ShowWrecksLayer;
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowWrecksLayer = on; });
    w.menus().setChecked(QStringLiteral("mnuViewWrecksShow"), on);
    w.RefreshView();
}

void mnuShowToolBar_Click(frmChart& w)
{
    const bool on = !w.owners().settings.Config.ShowToolbar;
    w.owners().settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowToolbar = on; });
    w.menus().setChecked(QStringLiteral("mnuShowToolBar"), on);
    w.Form_Resize();
    w.RefreshView();
    w.UpdateStatusBar();
}

void mnuViewNight_Click(frmChart& w)
{
    w.setPanelColours(Qt::black, QColor(0, 255, 0));
    if (w.BrightnessLevel() > 10) {
        w.setBrightnessLevel(w.BrightnessLevel() - 10);
    }
    w.RefreshView();
}

void mnuViewNormal_Click(frmChart& w)
{
    w.setPanelColours(QColor(223, 234, 255), Qt::black);
    if (w.BrightnessLevel() < 100) {
        w.setBrightnessLevel(100);
    }
    w.RefreshView();
}

void mnuIncreaseIntensity_Click(frmChart& w)
{
    if (w.BrightnessLevel() < 100) {
        w.setBrightnessLevel(w.BrightnessLevel() + 10);
    }
    w.RefreshView();
}

void mnuThumbShow_Click(frmChart& w)
{
    QAction* a = w.menus().knownItem(QStringLiteral("mnuThumbShow"));
    const bool shown = a && a->isChecked();
    if (a)
        a->setChecked(!shown);
    w.thumbnail()->setVisible(!shown);
    w.RefreshView();
}

}  // namespace ViewCommands
