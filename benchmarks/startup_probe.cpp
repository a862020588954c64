// The program's start in a process of its own, for bench_grib to time
// Accept to the chart window with and without an imported forecast, whole
// process against whole process:
//   startup_probe ROOT
// puts the user's folders under ROOT (the forecast, when there, is
// ROOT/AppData/QuorvelFiles/~wind.dat), runs the start-up window as main()
// does with the imported wind chosen and shown, presses Accept and waits
// until the chart window has painted. It prints the time from Accept to
// the painted window ("chart_window_ms 412.0"), its peak and present
// resident memory ("peak_rss_kb", "rss_kb") and the messages the start
// showed ("message ..."), and ends with 0.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "core/config.h"
#include "core/ui/frmdisclaimer.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <sys/resource.h>
#include <cstdio>

namespace {

long ResidentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe ROOT\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    Platform::SetUserFoldersRoot(QString::fromLocal8Bit(argv[1]));
    Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
    // Messages are printed and answered, never waited for.
    Platform::SetMessageHandler([](const Platform::MessageRequest& m) {
        std::printf("message %s\n", qPrintable(QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        return Platform::MsgResult::Ok;
    });

    ProgramStateOwners owners;
    QElapsedTimer sinceAccept;
    Frmdisclaimer::Actions actions;
    actions.accept = [&owners, &sinceAccept] {
        frmChart* w = OpenChartWindow(owners);
        w->repaint();  // the chart and its layers drawn once
        std::printf("chart_window_ms %.1f\n", sinceAccept.nsecsElapsed() / 1e6);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::printf("peak_rss_kb %ld\nrss_kb %ld\n", u.ru_maxrss, ResidentKb());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    };
    auto* startUp = new Frmdisclaimer(owners.settings, std::move(actions));
    startUp->setAttribute(Qt::WA_DeleteOnClose);
    startUp->show();
    // The imported wind, shown: what a navigator with a forecast starts with.
    owners.settings.LoadConfiguration();
    owners.settings.Config.UserEnteredWind = false;
    owners.settings.Config.ShowWind = true;
    CMQuorvel1::SaveConfiguration(owners.settings.AppDataFolder, owners.settings.Config);
    QTimer::singleShot(0, startUp, [startUp, &sinceAccept] {
        sinceAccept.start();
        startUp->cmdCCok->click();
    });
    return app.exec();
}
