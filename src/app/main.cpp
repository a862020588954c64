#include "core/config.h"
#include "core/ui/frmdisclaimer.h"
#include "platform/ui/desktop_services.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    Platform::InstallDesktopServices();

    // Until the chart window arrives, Accept reads the configuration as its
    // load will and opens an empty main window.
    Frmdisclaimer::SetAcceptHook([] {
        CMQuorvel1::LoadConfiguration();
        auto* chart = new QMainWindow;
        chart->setAttribute(Qt::WA_DeleteOnClose);
        chart->setWindowTitle(QStringLiteral("Quorvel"));
        chart->resize(1024, 768);
        chart->show();
    });

    auto* startUp = new Frmdisclaimer;
    startUp->setAttribute(Qt::WA_DeleteOnClose);
    startUp->show();
    return app.exec();
}
