// The chart window's wreck commands: the symbol layers of tide stations,
// dive sites, wrecks and obstructions, and the wreck filter of Wrecks >
// "Search Wrecks" and the Details group.
#include "chartwindow/frmchart.h"

#include "chartwindow/program_state_owners.h"
#include "wrecks/ui/frm_wreck_filter.h"
#include "wrecks/wreck_layers.h"

void frmChart::installWreckCommands()
{
    WreckLayers::InstallWreckLayers(owners_.area, owners_.settings.Config);
    bindCommand(QStringLiteral("mnuSearchWrecks"),
                [this] { frmWreckFilter::Open(owners_.area, owners_.settings, this, [this] { RefreshView(); }); });
}
