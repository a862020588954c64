// The chart window's own View commands: the layer switches of the View
// menu and toolbar (each flips its check mark and its configuration field,
// keeps the configuration file in step and repaints), the thumbnail and
// toolbar switches, and the brightness and colour scheme (not stored).
#include "chartwindow/view_commands.h"

#include "ais/ais_targets.h"
#include "chartwindow/program_state_owners.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "platform/messages.h"

#include <QAction>
#include <QColor>

namespace ViewCommands {

// Each entry names an item of the menu table and the command it runs. Entries marked true are
// bound as checkable, so their command sees the mark as it stood before the click.
void Install(const Window& w)
{
    BindWindowCommands<Window>(w.menus, w, {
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
    // A missing item counts as unchecked, so the switch turns on and nothing is marked. If the
    // mark was on, the result is false and the mark is cleared.
    const bool on = !(a && a->isChecked());
    if (a) {
        // The item is made checkable first, so that the mark set next takes effect on it.
        a->setCheckable(true);
        a->setChecked(on);
    }
    return on;
}

void mnuShowAISDetails_Click(const Window& w)
{
    const bool on = flip(w.menus.knownItem(QStringLiteral("mnuShowAISDetails")));
    // The field and the file are kept in step first. Then each AIS target the instruments owner
    // holds gets the same setting through ShowDetails.
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowAisDetails = on; });
    w.owners.instruments.SetEveryTarget(&AIS::AISTarget::ShowDetails, on);
}

void mnuShowHistorical_Click(const Window& w)
{
    const bool on = flip(w.menus.knownItem(QStringLiteral("mnuShowHistorical")));
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.AisHistoricalTrack = on; });
    w.owners.instruments.SetEveryTarget(&AIS::AISTarget::ShowHistory, on);
}

void mnuShowTidalStreams_Click(const Window& w)
{
    const bool on = flip(w.menus.knownItem(QStringLiteral("mnuShowTidalStreams")));
    // The stored field is a float, so the switch is written as 1.0 or 0.0.
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowStreams = on ? 1.0f : 0.0f; });
    w.shell.refresh();
}

void mnushowTideHeights_Click(const Window& w)
{
    const bool on = flip(w.menus.knownItem(QStringLiteral("mnushowTideHeights")));
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowTideHeights = on; });
    w.shell.refresh();
}

void mnuShowWaypoints_Click(const Window& w)
{
    const bool on = flip(w.menus.knownItem(QStringLiteral("mnuShowWaypoints")));
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowWaypoints = on ? 1.0f : 0.0f; });
    w.shell.refresh();
}

void mnuViewChartBoundaries_Click(const Window& w)
{
    const bool on = flip(w.menus.knownItem(QStringLiteral("mnuViewChartBoundaries")));
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowChartBoundaries = on; });
    w.shell.refresh();
}

void mnuViewVectors_Click(const Window& w)
{
    const bool on = flip(w.menus.knownItem(QStringLiteral("mnuViewVectors")));
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowVectors = on; });
    // The running view state's ShowVectors is set as well, so it agrees with the stored field
    // before the repaint.
    w.owners.chartView.ShowVectors = on;
    w.shell.refresh();
}

void ToggleWrecksLayer(const Window& w)
{
    // This switch is decided by the stored field, not by the check mark. The mark is then set to
    // match, so it always follows the configuration.
    const bool on = !w.owners.settings.Config.ShowWrecksLayer;
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowWrecksLayer = on; });
    w.menus.setChecked(QStringLiteral("mnuViewWrecksShow"), on);
    w.shell.refresh();
}

void mnuShowToolBar_Click(const Window& w)
{
    // As with the wrecks layer, the stored field decides the new state and the menu mark is made
    // to follow it.
    const bool on = !w.owners.settings.Config.ShowToolbar;
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowToolbar = on; });
    w.menus.setChecked(QStringLiteral("mnuShowToolBar"), on);
    // The toolbar's presence is part of what layOut arranges, so layout runs before the repaint
    // and before the status bar panels are rewritten.
    w.layOut();
    w.shell.refresh();
    w.updateStatusBar();
}

void mnuViewNight_Click(const Window& w)
{
    // The night scheme is a black panel with green text, and the image is dimmed by 10 points: 50
    // becomes 40. A brightness of 10 or less is left as it is. Neither the colours nor the
    // brightness are stored.
    w.setPanelColours(Qt::black, QColor(0, 255, 0));
    if (w.brightness() > 10) {
        w.setBrightness(w.brightness() - 10);
    }
    w.shell.refresh();
}

void mnuViewNormal_Click(const Window& w)
{
    w.setPanelColours(QColor(223, 234, 255), Qt::black);
    // Brings the brightness back up to 100: 40 becomes 100, and a value already at or above 100 is
    // kept.
    if (w.brightness() < 100) {
        w.setBrightness(100);
    }
    w.shell.refresh();
}

void mnuIncreaseIntensity_Click(const Window& w)
{
    // Raises the brightness by 10 only while it is below 100: 90 becomes 100, and at 100 nothing
    // changes.
    if (w.brightness() < 100) {
        w.setBrightness(w.brightness() + 10);
    }
    w.shell.refresh();
}

void mnuThumbShow_Click(const Window& w)
{
    QAction* a = w.menus.knownItem(QStringLiteral("mnuThumbShow"));
    // This switch does not use flip. A missing item reads as hidden, so the thumbnail is then
    // shown, and the mark is touched only when the item exists.
    const bool shown = a && a->isChecked();
    if (a)
        a->setChecked(!shown);
    w.showThumbnail(!shown);
    w.shell.refresh();
}

}  // namespace ViewCommands
