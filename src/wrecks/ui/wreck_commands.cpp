#include "wrecks/ui/wreck_commands.h"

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
void ShowWreckDetails(ChartShell& shell, SeaAreaState& area, SettingsState& settings)
{
    ProgramState& state = settings.State;
    area.FilterWreckIds.clear();
    bool examined = false;
    float nearestLat = 0, nearestLon = 0;
    if (settings.Config.ShowWrecksLayer) {
        shell.cursorFromTouch();
        float best = 9999.0f;
        QVector<float> ranges(area.WreckList.size(), -1.0f);
        for (int i = 0; i < area.WreckList.size(); ++i) {
            const ReadDataBases::WreckListEntry& w = area.WreckList[i];
            const float nm =
                CMQuorvel1::RangeBearing({state.CursorLat, state.CursorLon}, {w.latitude, w.longitude}).rangeNm;
            ranges[i] = nm;
            if (nm < best) {
                best = nm;
                nearestLat = w.latitude;
                nearestLon = w.longitude;
                examined = true;
            }
        }
        for (int i = 0; i < area.WreckList.size(); ++i) {
            if (ranges[i] >= 0 && ranges[i] < settings.Config.WreckSearchRange) {
                area.FilterWreckIds.append(area.WreckList[i].iD);
                state.HighlightOn = true;
            }
        }
    }
    area.Announce();
    state.HighlightLat = examined ? nearestLat : 0.0f;
    state.HighlightLon = examined ? nearestLon : 0.0f;
    frmWreckInfo::Open(area, settings, shell.dialogParent(), [&shell] { shell.refresh(); });
    shell.refresh();
}

}  // namespace

void Install(ChartShell& shell, SeaAreaState& area, SettingsState& settings)
{
    WreckLayers::InstallWreckLayers(area, settings.Config);
    shell.bindCommand(QStringLiteral("mnuSearchWrecks"), [&shell, &area, &settings] {
        frmWreckFilter::Open(area, settings, shell.dialogParent(), [&shell] { shell.refresh(); });
    });
    shell.bindCommand(QStringLiteral("mnuUserWrecks"), [&shell, &area, &settings] {
        frmUserSites::Open(area, settings, shell.dialogParent());
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuWreckDetails"),
                      [&shell, &area, &settings] { ShowWreckDetails(shell, area, settings); });
    // The wrecks and obstructions near a double-click, while either layer
    // shows, as the pop-up's item and the Details button show them.
    shell.handOver(ChartShell::PointerAction::WrecksAt, [&shell, &area, &settings] {
        if (settings.Config.ShowWrecksLayer || settings.Config.ShowObstructionsLayer)
            ShowWreckDetails(shell, area, settings);
    });
}

}  // namespace WreckCommands
