#include "tidewindow/ui/tide_window_commands.h"

#include "charts/sea_area_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "tidewindow/ui/tide_window_opener.h"

namespace TideWindowCommands {

MenuStates TideWindowMenuStates(const SettingsState& settings)
{
    return {{QStringLiteral("mnuPUTidalHeightDetails"), {}, {}, settings.Config.MouseAttached}};
}

void Install(ChartShell& shell, SeaAreaState& area, SettingsState& settings, const SelectedTimeState& time)
{
    shell.bindCommand(QStringLiteral("mnuTidesCalculate"), [&shell, &area, &settings, &time] {
        TideWindowOpener::ShowTideWindow(area, settings, time.Selected(), shell.dialogParent());
    });
    // The tide window on the last station of the port list within 2.0 nm
    // of the cursor; nothing when none is, or the stations layer is off.
    shell.bindCommand(QStringLiteral("mnuPUTidalHeightDetails"), [&shell, &area, &settings, &time] {
        if (!settings.Config.ShowTideHeights)
            return;
        shell.cursorFromTouch();
        // The port list as the load read it from the area's port file: the
        // file itself is not opened here, so a missing file is never
        // created and simply finds nothing. The double-click searches the
        // same way, within the search circle.
        TideWindowOpener::ShowTideHeightDetails(area, settings, time.Selected(), shell.dialogParent(),
                                                shell.cursorPosition());
    });
    // A tide-height station within the search circle of a double-click
    // opens the tide window on it; on open water nothing opens.
    shell.handOver(ChartShell::PointerAction::TideStationAt, [&shell, &area, &settings, &time] {
        TideWindowOpener::ShowTideWindowOnDoubleClick(area, settings, time.Selected(), shell.dialogParent(),
                                                      shell.cursorPosition());
    });
    shell.applyMenuStates(TideWindowMenuStates(settings));
    QObject::connect(&settings, &SettingsState::changed, shell.dialogParent(),
                     [&shell, &settings] { shell.applyMenuStates(TideWindowMenuStates(settings)); });
}

}  // namespace TideWindowCommands
