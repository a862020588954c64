/*
 * Binds the chart window's wreck menu commands and the double-click to their windows, and installs
 * the wreck symbol layers into the map. The details command fills the sea area's FilterWreckIds
 * with the wrecks near the chart cursor, puts the highlight on the nearest one, opens the details
 * window over that list and refreshes the chart afterwards. Every binding captures the shell,
 * area, settings, readings and chart view by reference, so these must outlive the bound commands.
 */
#include "wrecks/ui/wreck_commands.h"

#include "core/chart_view_state.h"
#include "charts/sea_area_state.h"
#include "core/navigation.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "wrecks/ui/frm_wreck_filter.h"
#include "wrecks/ui/frm_user_sites.h"
#include "wrecks/ui/frm_wreck_info.h"
#include "wrecks/wreck_layers.h"

#include <QVector>

namespace WreckCommands {

namespace {

// Lists the wrecks within Config.WreckSearchRange of the cursor in
// FilterWreckIds and highlights the nearest; then the details window
// (Wreck/Obstruction Details) over that list.
void ShowWreckDetails(ChartShell& shell, SeaAreaState& area, SettingsState& settings,
                      const InstrumentReadings& running, ChartViewState& chartView)
{
    ChartViewState& state = chartView;
    // Emptied on every call, so with the wrecks layer off the window opens with no wrecks.
    area.FilterWreckIds.clear();
    bool examined = false;
    float nearestLat = 0, nearestLon = 0;
    if (settings.Config.ShowWrecksLayer) {
        // Called before any range is measured from state.Cursor.
        shell.cursorFromTouch();
        // Any wreck closer than 9999 nm becomes the nearest; examined stays false when none is, as
        // with an empty list.
        float best = 9999.0f;
        QVector<float> ranges(area.WreckList.size(), -1.0f);
        for (int i = 0; i < area.WreckList.size(); ++i) {
            const ReadDataBases::WreckListEntry& w = area.WreckList[i];
            const float nm =
                CMQuorvel1::RangeBearing(state.Cursor, w.Pos).rangeNm;
            ranges[i] = nm;
            if (nm < best) {
                best = nm;
                nearestLat = static_cast<float>(w.Pos.lat);
                nearestLon = static_cast<float>(w.Pos.lon);
                examined = true;
            }
        }
        for (int i = 0; i < area.WreckList.size(); ++i) {
            // Strictly less than the search range, so the nearest wreck is not listed when it lies
            // outside that range.
            if (ranges[i] >= 0 && ranges[i] < settings.Config.WreckSearchRange) {
                area.FilterWreckIds.append(area.WreckList[i].iD);
                // Set only when some wreck lies in range; otherwise the highlight flag keeps its
                // earlier value.
                state.HighlightOn = true;
            }
        }
    }
    area.Announce();
    // The highlight goes to the nearest wreck even when none is in range, or to 0, 0 when none was
    // measured.
    state.Highlight = {examined ? nearestLat : 0.0f, examined ? nearestLon : 0.0f};
    // The chart is refreshed by the callback when the window closes, and once more after Open
    // returns.
    frmWreckInfo::Open(area, settings, running, chartView, shell.dialogParent(), [&shell] { shell.refresh(); });
    shell.refresh();
}

}  // namespace

void Install(ChartShell& shell, ChartOverlays::ChartMap& map, SeaAreaState& area, SettingsState& settings,
             const InstrumentReadings& running, ChartViewState& chartView)
{
    WreckLayers::InstallWreckLayers(map, area, settings.Config);
    shell.bindCommand(QStringLiteral("mnuSearchWrecks"), [&shell, &area, &settings, &running, &chartView] {
        // The filter window refreshes through its callback, while the user sites window below is
        // followed by an explicit refresh.
        frmWreckFilter::Open(area, settings, running, chartView, shell.dialogParent(), [&shell] { shell.refresh(); });
    });
    shell.bindCommand(QStringLiteral("mnuUserWrecks"), [&shell, &area, &settings, &running, &chartView] {
        frmUserSites::Open(area, settings, running, chartView, shell.dialogParent());
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuWreckDetails"),
                      [&shell, &area, &settings, &running, &chartView] {
                          ShowWreckDetails(shell, area, settings, running, chartView);
                      });
    // The wrecks and obstructions near a double-click, while either layer
    // shows, as the pop-up's item and the Details button show them.
    shell.handOver(ChartShell::PointerAction::WrecksAt, [&shell, &area, &settings, &running, &chartView] {
        // With only the obstructions layer shown, the window opens with an empty list, because
        // ShowWreckDetails searches only when the wrecks layer shows.
        if (settings.Config.ShowWrecksLayer || settings.Config.ShowObstructionsLayer)
            ShowWreckDetails(shell, area, settings, running, chartView);
    });
}

}  // namespace WreckCommands
