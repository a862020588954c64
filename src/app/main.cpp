#include "chartwindow/frmchart.h"
#include "core/ui/frmdisclaimer.h"
#include "platform/ui/desktop_services.h"
#include "streams/ui/frm_edit_diamond.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    Platform::InstallDesktopServices();

    // Accept opens the chart window; its load reads the configuration.
    Frmdisclaimer::SetAcceptHook([] { OpenChartWindow(); });
    // Help > Tidal Diamonds of the start-up window: the diamond editor.
    frmEditDiamond::InstallStartUpHook();

    auto* startUp = new Frmdisclaimer;
    startUp->setAttribute(Qt::WA_DeleteOnClose);
    startUp->show();
    return app.exec();
}
