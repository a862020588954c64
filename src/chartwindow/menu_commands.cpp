// The chart window's own menu commands: Exit, the printer, the input
// method, the wind-over-route layer, the help windows and the zoom
// operations of the pop-up menu.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"

#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/coastline_outline_window.h"
#include "chartwindow/program_state_owners.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/program_state.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_quick_instructions.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"
#include "routes/chart_keys.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace GeoTiffChartDeclares;
using namespace ReadDataBases;

void frmChart::installMenuCommands()
{
    bindHandlers({
        {"mnuexit", &frmChart::mnuexit_Click, false},
        {"mnuSelectPrinter", &frmChart::mnuSelectPrinter_Click, false},
        {"mnuDisplayWindOverRoute", &frmChart::mnuDisplayWindOverRoute_Click, true},
        {"mnuConfigMouseAttached", &frmChart::mnuConfigMouseAttached_Click, true},
        {"mnuQuickHelp", &frmChart::mnuQuickHelp_Click, false},
        {"mnuAbout", &frmChart::mnuAbout_Click, false},
        {"mnuPUZoomIn", &frmChart::mnuPUZoomIn_Click, false},
        {"mnuPUZoomOut", &frmChart::mnuPUZoomOut_Click, false},
        {"mnuPUZoomRect", &frmChart::mnuPUZoomRect_Click, true},
        {"mnuPUZoomtoWidth", &frmChart::mnuPUZoomtoWidth_Click, false},
        {"mnuPUZoomToHeight", &frmChart::mnuPUZoomToHeight_Click, false},
        {"mnuZoom10", &frmChart::mnuZoom10_Click, false},
        {"mnuPUSetCursorPos", &frmChart::mnuPUSetCursorPos_Click, false},
        {"mnuPUDivHome", &frmChart::mnuPUDivHome_Click, false},
    });
    bindCommand(QStringLiteral("mnuLoadOutline"),
                [this] { CoastlineOutline::LoadOutlineFile(owners_.area, owners_.settings.State, *viewer_); });
    bindCommand(QStringLiteral("mnuEditOutline"), [this] {
        frmOutlineEdit::Open(owners_.area, owners_.settings.State, *viewer_, owners_.route.Route, this);
    });
    connect(viewer_, &Charts::ChartViewer::rectangleZoomed, this, &frmChart::rectangleZoomEnded);
}

// --- File, View, Configuration, Help --------------------------------------------

void frmChart::mnuexit_Click()
{
    // Only the ports this program opened are released (the instruments know
    // which); probing every port number would disturb other programs.
    owners().instruments.ReleasePorts();
    close();
}

void frmChart::mnuSelectPrinter_Click() { Platform::SelectPrinter(this); }

void frmChart::mnuQuickHelp_Click() { frmQuickInstructions::Open(this); }

void frmChart::mnuAbout_Click() { frmAbout::Open(this); }

void frmChart::mnuDisplayWindOverRoute_Click()
{
    // Follows the check mark, which the load set from the configuration.
    QAction* a = menuItem(QStringLiteral("mnuDisplayWindOverRoute"));
    const bool on = !(a && a->isChecked());
    if (a) {
        a->setCheckable(true);
        a->setChecked(on);
    }
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveWindSettings(owners_.settings); !saved)
        Platform::ReportOnce(QStringLiteral("wind-settings-save"),
                             QStringLiteral("The wind settings file could not be written: %1").arg(saved.reason()));
    keepConfigInStep([this, on] { owners_.settings.Config.ShowWindOverRoute = on; });
    RefreshView();
}

void frmChart::applyInputMode()
{
    const bool mouse = owners_.settings.Config.MouseAttached;
    if (QAction* a = menuItem(QStringLiteral("mnuConfigMouseAttached"))) {
        a->setCheckable(true);
        a->setChecked(mouse);
        a->setText(mouse ? QStringLiteral("Mouse in Use (Click for Touch Input)")
                         : QStringLiteral("Touch Input (Click for Mouse Input)"));
    }
    setVisible(QStringLiteral("mnuPUSetCursorPos"), !mouse);
    setVisible(QStringLiteral("mnuPUSep10"), !mouse);
    setVisible(QStringLiteral("mnuPUSep3"), mouse);
}

void frmChart::mnuConfigMouseAttached_Click()
{
    owners_.settings.Config.MouseAttached = !owners_.settings.Config.MouseAttached;
    applyInputMode();
    // The subsystems' pop-up items follow the input method.
    owners_.settings.Announce();
    // The whole record as it is in memory.
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveConfiguration(owners_.settings); !saved)
        Platform::ReportOnce(QStringLiteral("input-method-save"),
                             QStringLiteral("The configuration file could not be written (%1); the input method "
                                            "holds until the program ends.")
                                 .arg(saved.reason()));
    // The Details group is the touch user's way to the details searches.
    if (QToolButton* b = toolButton(ToolGroup::Wrecks, 0))
        b->setVisible(!owners_.settings.Config.MouseAttached);
    RefreshView();
}

// --- zoom ----------------------------------------------------------------------

void frmChart::mnuPUZoomIn_Click()
{
    // From the stored factor: a rectangle zoom does not change it.
    owners_.settings.State.Zoom = ChartKeys::ZoomInStep(owners_.settings.State.Zoom);
    viewer_->setZoomPercent(owners_.settings.State.Zoom * 100.0);
}

void frmChart::mnuPUZoomOut_Click()
{
    owners_.settings.State.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
    owners_.settings.State.Zoom = ChartKeys::MenuZoomOutStep(owners_.settings.State.Zoom);
    viewer_->setZoomPercent(owners_.settings.State.Zoom * 100.0);
}

void frmChart::mnuPUZoomRect_Click()
{
    QAction* a = menuItem(QStringLiteral("mnuPUZoomRect"));
    const bool armed = a && a->isChecked();
    owners_.settings.State.ZoomRectMode = !armed;
    if (a) {
        a->setCheckable(true);
        a->setChecked(!armed);
    }
    viewer_->setRectangleMode(!armed);
    if (armed)
        RefreshView();
}

void frmChart::rectangleZoomEnded()
{
    owners_.settings.State.ZoomRectMode = false;
    if (QAction* a = menuItem(QStringLiteral("mnuPUZoomRect")))
        a->setChecked(false);
    viewer_->viewport()->setCursor(Qt::CrossCursor);
    RefreshView();
}

void frmChart::mnuPUZoomtoWidth_Click()
{
    viewer_->fitToWidth();
    owners_.settings.State.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
}

void frmChart::mnuPUZoomToHeight_Click()
{
    viewer_->fitToHeight();
    owners_.settings.State.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
}

void frmChart::mnuZoom10_Click()
{
    // As the 0 key: the chart at full scale.
    viewer_->setZoomPercent(ChartKeys::DigitZoom(0) * 100.0);
    owners_.settings.State.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
}

// --- pop-up items at the cursor ----------------------------------------------------

void frmChart::cursorFromTouch()
{
    if (owners_.settings.Config.MouseAttached)
        return;
    coordsFromPixels(owners_.settings.Config.CursorX, owners_.settings.Config.CursorY, owners_.settings.State.CursorLon, owners_.settings.State.CursorLat);
}

void frmChart::mnuPUSetCursorPos_Click()
{
    // The touch cursor goes to the pixel the menu was opened on.
    const QPoint pixel = viewer_->screenToImage(popUpPoint_);
    const QPoint at = viewer_->imageToScreen(pixel);
    owners_.settings.Config.CursorX = at.x();
    owners_.settings.Config.CursorY = at.y();
    owners_.settings.Announce();
    RefreshView();
}

void frmChart::mnuPUDivHome_Click()
{
    owners_.settings.State.DividersZeroLat = owners_.settings.State.CursorLat;
    owners_.settings.State.DividersZeroLon = owners_.settings.State.CursorLon;
    owners_.settings.State.DividersLat = 0;
    RefreshView();
}
