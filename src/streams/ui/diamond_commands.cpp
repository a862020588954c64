#include "streams/ui/diamond_commands.h"

#include "core/settings_state.h"
#include "streams/ui/frm_dia_info.h"

#include <QAction>

namespace DiamondCommands {

namespace {

// The information window on the diamond nearest the position, when the
// streams layer shows one within Config.SearchCircle.
void ShowDiamondWindowAt(ChartShell& shell, SettingsState& settings, float lat, float lon)
{
    // "Add Entry" is offered only while the maintenance Tools menu shows.
    const QAction* tools = shell.menuItem(QStringLiteral("mnuTools"));
    if (DiamondWindowOpener::ShowTidalStreamDetails(settings, shell.dialogParent(), lat, lon,
                                                    tools && tools->isVisible()))
        shell.refresh();  // the highlight went back as it was
}

}  // namespace

MenuStates DiamondMenuStates(const SettingsState& settings)
{
    return {{QStringLiteral("mnuPUTidalStreamDetails"), {}, {}, settings.Config.MouseAttached}};
}

void Install(ChartShell& shell, SettingsState& settings)
{
    shell.bindCommand(QStringLiteral("mnuPUTidalStreamDetails"), [&shell, &settings] {
        shell.cursorFromTouch();
        ShowDiamondWindowAt(shell, settings, shell.cursorLat(), shell.cursorLon());
    });
    shell.handOver(ChartShell::PointerAction::TidalDiamondAt,
                   [&shell, &settings] { ShowDiamondWindowAt(shell, settings, shell.cursorLat(), shell.cursorLon()); });
    shell.applyMenuStates(DiamondMenuStates(settings));
    QObject::connect(&settings, &SettingsState::changed, shell.dialogParent(),
                     [&shell, &settings] { shell.applyMenuStates(DiamondMenuStates(settings)); });
}

}  // namespace DiamondCommands
