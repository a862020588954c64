#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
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

    // The route, the selected time and, as they arrive, the program's other
    // owned records: made here, they outlive every window.
    ProgramStateOwners owners;
    Frmdisclaimer::Actions actions;
    // Accept opens the chart window; its load reads the configuration.
    actions.accept = [&owners] { OpenChartWindow(owners); };
    // Help > Tidal Diamonds of the start-up window: the diamond editor.
    actions.diamondEditor = frmEditDiamond::StartUpEditor(owners.settings, owners.model, owners.time);

    // The start-up window finds the user's folders, the screen height and the
    // date pattern and keeps them in the settings the chart window reads.
    auto* startUp = new Frmdisclaimer(owners.settings, std::move(actions));
    startUp->setAttribute(Qt::WA_DeleteOnClose);
    startUp->show();
    return app.exec();
}
