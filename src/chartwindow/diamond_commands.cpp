// The chart window's way to the tidal diamond information window: the
// pop-up's "Tidal Stream Details" (also the Details group's Stream Detail
// button) and the double-click on the chart.
#include "chartwindow/frmchart.h"

#include "chartwindow/program_state_owners.h"
#include "core/program_state.h"
#include "streams/ui/frm_dia_info.h"

#include <QAction>

void frmChart::installDiamondCommands()
{
    bindHandlers({
        {"mnuPUTidalStreamDetails", &frmChart::ShowTidalStreamDetails, false},
    });
}

void frmChart::showDiamondWindowAt(float lat, float lon)
{
    // "Add Entry" is offered only while the maintenance Tools menu shows.
    const QAction* tools = menuItem(QStringLiteral("mnuTools"));
    if (DiamondWindowOpener::ShowTidalStreamDetails(owners_.settings, this, lat, lon, tools && tools->isVisible()))
        RefreshView();  // the highlight went back as it was
}

void frmChart::ShowTidalStreamDetails()
{
    cursorFromTouch();
    showDiamondWindowAt(State.CursorLat, State.CursorLon);
}
