// The chart window's own menu commands: Exit, the printer, the input
// method, the wind-over-route layer, the help windows and the zoom
// operations of the pop-up menu.
#include "chartwindow/menu_commands.h"
#include "chartwindow/view_commands.h"


#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/coastline_outline_window.h"
#include "chartwindow/program_state_owners.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "core/navigation.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_quick_instructions.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"
#include "routes/chart_keys.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

using namespace GeoTiffChartDeclares;
using namespace ReadDataBases;

namespace MenuCommands {

void Install(const Window& w)
{
    ViewCommands::BindWindowCommands<Window>(w.menus, w, {
        {"mnuexit", mnuexit_Click},
        {"mnuSelectPrinter", mnuSelectPrinter_Click},
        {"mnuDisplayWindOverRoute", mnuDisplayWindOverRoute_Click, true},
        {"mnuConfigMouseAttached", mnuConfigMouseAttached_Click, true},
        {"mnuQuickHelp", mnuQuickHelp_Click},
        {"mnuAbout", mnuAbout_Click},
        {"mnuPUZoomIn", mnuPUZoomIn_Click},
        {"mnuPUZoomOut", mnuPUZoomOut_Click},
        {"mnuPUZoomRect", mnuPUZoomRect_Click, true},
        {"mnuPUZoomtoWidth", mnuPUZoomtoWidth_Click},
        {"mnuPUZoomToHeight", mnuPUZoomToHeight_Click},
        {"mnuZoom10", mnuZoom10_Click},
        {"mnuPUSetCursorPos", mnuPUSetCursorPos_Click},
        {"mnuPUDivHome", mnuPUDivHome_Click},
    });
    ProgramStateOwners& owners = w.owners;
    Charts::ChartViewer& viewer = w.viewer;
    ChartShell& shell = w.shell;
    shell.bindCommand(QStringLiteral("mnuLoadOutline"),
                      [&owners, &viewer] { CoastlineOutline::LoadOutlineFile(owners.area, viewer); });
    shell.bindCommand(QStringLiteral("mnuEditOutline"), [&shell, &owners, &viewer] {
        frmOutlineEdit::Open(owners.area, viewer, owners.route.Route, shell.dialogParent());
    });
    // The end of a rectangle zoom.
    QObject::connect(&viewer, &Charts::ChartViewer::rectangleZoomed, shell.dialogParent(), [&shell, &owners, &viewer] {
        owners.chartView.ZoomRectMode = false;
        if (QAction* a = shell.menuItem(QStringLiteral("mnuPUZoomRect")))
            a->setChecked(false);
        viewer.viewport()->setCursor(Qt::CrossCursor);
        shell.refresh();
    });
}

// --- File, View, Configuration, Help --------------------------------------------

void mnuexit_Click(const Window& w)
{
    // Only the ports this program opened are released (the instruments know
    // which); probing every port number would disturb other programs.
    w.owners.instruments.ReleasePorts();
    w.shell.dialogParent()->close();
}

void mnuSelectPrinter_Click(const Window& w) { Platform::SelectPrinter(w.shell.dialogParent()); }

void mnuQuickHelp_Click(const Window& w) { frmQuickInstructions::Open(w.shell.dialogParent()); }

void mnuAbout_Click(const Window& w) { frmAbout::Open(w.shell.dialogParent()); }

void mnuDisplayWindOverRoute_Click(const Window& w)
{
    // Follows the check mark, which the load set from the configuration.
    QAction* a = w.shell.menuItem(QStringLiteral("mnuDisplayWindOverRoute"));
    const bool on = !(a && a->isChecked());
    if (a) {
        a->setCheckable(true);
        a->setChecked(on);
    }
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveWindSettings(w.owners.settings.AppDataFolder, w.owners.settings.WindSettings); !saved)
        Platform::ReportOnce(QStringLiteral("wind-settings-save"),
                             QStringLiteral("The wind settings file could not be written: %1").arg(saved.reason()));
    w.owners.settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowWindOverRoute = on; });
    w.shell.refresh();
}

void ApplyInputMode(const Window& w)
{
    const bool mouse = w.owners.settings.Config.MouseAttached;
    if (QAction* a = w.shell.menuItem(QStringLiteral("mnuConfigMouseAttached"))) {
        a->setCheckable(true);
        a->setChecked(mouse);
        a->setText(mouse ? QStringLiteral("Mouse in Use (Click for Touch Input)")
                         : QStringLiteral("Touch Input (Click for Mouse Input)"));
    }
    w.menus.setVisible(QStringLiteral("mnuPUSetCursorPos"), !mouse);
    w.menus.setVisible(QStringLiteral("mnuPUSep10"), !mouse);
    w.menus.setVisible(QStringLiteral("mnuPUSep3"), mouse);
}

void mnuConfigMouseAttached_Click(const Window& w)
{
    w.owners.settings.Config.MouseAttached = !w.owners.settings.Config.MouseAttached;
    ApplyInputMode(w);
    // The subsystems' pop-up items follow the input method.
    w.owners.settings.Announce();
    // The whole record as it is in memory.
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveConfiguration(w.owners.settings.AppDataFolder, w.owners.settings.Config); !saved)
        Platform::ReportOnce(QStringLiteral("input-method-save"),
                             QStringLiteral("The configuration file could not be written (%1); the input method "
                                            "holds until the program ends.")
                                 .arg(saved.reason()));
    // The Details group is the touch user's way to the details searches.
    w.showDetailsGroup(!w.owners.settings.Config.MouseAttached);
    w.shell.refresh();
}

// --- zoom ----------------------------------------------------------------------

void mnuPUZoomIn_Click(const Window& w)
{
    // From the stored factor: a rectangle zoom does not change it.
    w.owners.chartView.Zoom = ChartKeys::ZoomInStep(w.owners.chartView.Zoom);
    w.viewer.setZoomPercent(w.owners.chartView.Zoom * 100.0);
}

void mnuPUZoomOut_Click(const Window& w)
{
    w.owners.chartView.Zoom = static_cast<float>(w.viewer.zoomPercent() / 100.0);
    w.owners.chartView.Zoom = ChartKeys::MenuZoomOutStep(w.owners.chartView.Zoom);
    w.viewer.setZoomPercent(w.owners.chartView.Zoom * 100.0);
}

void mnuPUZoomRect_Click(const Window& w)
{
    QAction* a = w.shell.menuItem(QStringLiteral("mnuPUZoomRect"));
    const bool armed = a && a->isChecked();
    w.owners.chartView.ZoomRectMode = !armed;
    if (a) {
        a->setCheckable(true);
        a->setChecked(!armed);
    }
    w.viewer.setRectangleMode(!armed);
    if (armed)
        w.shell.refresh();
}

void mnuPUZoomtoWidth_Click(const Window& w)
{
    w.viewer.fitToWidth();
    w.owners.chartView.Zoom = static_cast<float>(w.viewer.zoomPercent() / 100.0);
}

void mnuPUZoomToHeight_Click(const Window& w)
{
    w.viewer.fitToHeight();
    w.owners.chartView.Zoom = static_cast<float>(w.viewer.zoomPercent() / 100.0);
}

void mnuZoom10_Click(const Window& w)
{
    // As the 0 key: the chart at full scale, centred on the point the
    // pop-up menu was opened on.
    const QPointF at = w.viewer.view().viewToImage(QPointF(w.popUpPoint()));
    w.viewer.setZoomPercent(ChartKeys::DigitZoom(0) * 100.0);
    w.viewer.centreOn(at);
    w.owners.chartView.Zoom = static_cast<float>(w.viewer.zoomPercent() / 100.0);
}

// --- pop-up items at the cursor ----------------------------------------------------

void mnuPUSetCursorPos_Click(const Window& w)
{
    // The touch cursor goes to the pixel the menu was opened on.
    const QPoint pixel = w.viewer.screenToImage(w.popUpPoint());
    const QPoint at = w.viewer.imageToScreen(pixel);
    w.owners.settings.Config.CursorX = at.x();
    w.owners.settings.Config.CursorY = at.y();
    w.owners.settings.Announce();
    w.shell.refresh();
}

void mnuPUDivHome_Click(const Window& w)
{
    w.owners.chartView.DividersZero = w.owners.chartView.Cursor;
    w.owners.chartView.DividersEnd.lat = 0;
    w.shell.refresh();
}

}  // namespace MenuCommands
