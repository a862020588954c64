#include "streams/ui/diamond_commands.h"

#include "charts/sea_area_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "streams/ui/frm_dia_info.h"

#include <QAction>

namespace DiamondCommands {

namespace {

// The information window on the diamond nearest the position, when the
// streams layer shows one within the configuration's SearchCircle; its
// times are on the area's clock.
void ShowDiamondWindowAt(ChartShell& shell, SettingsState& settings, TidalModelState& model,
                         const SelectedTimeState& time, ChartViewState& chartView, const SeaAreaState& area,
                         const CMQuorvel1::Position& at)
{
    // "Add Entry" is offered only once the maintenance tools were shown.
    if (DiamondWindowOpener::ShowTidalStreamDetails(settings, model, time, chartView, shell.dialogParent(), at,
                                                    settings.MaintenanceToolsShown(), area.LoadedAreaClock))
        shell.refresh();  // the highlight went back as it was
}

}  // namespace

MenuStates DiamondMenuStates(const SettingsState& settings)
{
    return {{QStringLiteral("mnuPUTidalStreamDetails"), {}, {}, settings.Config.MouseAttached}};
}

void Install(ChartShell& shell, SettingsState& settings, TidalModelState& model, const SelectedTimeState& time,
             ChartViewState& chartView, const SeaAreaState& area)
{
    shell.bindCommand(QStringLiteral("mnuPUTidalStreamDetails"), [&shell, &settings, &model, &time, &chartView, &area] {
        shell.cursorFromTouch();
        ShowDiamondWindowAt(shell, settings, model, time, chartView, area, shell.cursorPosition());
    });
    shell.handOver(ChartShell::PointerAction::TidalDiamondAt, [&shell, &settings, &model, &time, &chartView, &area] {
        ShowDiamondWindowAt(shell, settings, model, time, chartView, area, shell.cursorPosition());
    });
    shell.applyMenuStates(DiamondMenuStates(settings));
    QObject::connect(&settings, &SettingsState::changed, shell.dialogParent(),
                     [&shell, &settings] { shell.applyMenuStates(DiamondMenuStates(settings)); });
}

}  // namespace DiamondCommands
