// Starts Quorvel offscreen as a navigator would use it the first time and
// saves the chart window as a PNG: Accept, a route laid with Shift+clicks
// across Vineyard Sound, Route > "Calculate Course for Route", Calculate,
// the results closed. Prints what the windows showed on the way (the
// calculator's departure, the results, the legs list, the caption), so the
// README's first passage can be checked against it.
//
//   chart_screenshot OUTPUT.png [WIDTHxHEIGHT]
//
// The user's folders go to a temporary folder: the real home is untouched.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "charts/sea_area_state.h"
#include "charts/ui/chart_viewer.h"
#include "core/ui/frmdisclaimer.h"
#include "passage/ui/frmcalcroute.h"
#include "passage/ui/frmresults.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/screen.h"
#include "platform/ui/desktop_services.h"
#include "routes/ui/frm_route_save.h"
#include "streams/selected_time.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Point {
    const char* name;
    float lat;  // degrees, north positive
    float lon;  // degrees, east positive
};

// Off Robinsons Hole, across the sound past Tarpaulin Cove, to off West
// Chop: the streams of Vineyard Sound set across and along every leg.
constexpr Point kRoute[] = {
    {"off Robinsons Hole", 41.435f, -70.800f},
    {"off Tarpaulin Cove", 41.455f, -70.740f},
    {"off West Chop", 41.490f, -70.610f},
};

void mouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods)
{
    QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, buttons, mods);
    QCoreApplication::sendEvent(viewport, &e);
}

void shiftClick(frmChart& w, const Point& p)
{
    const SeaAreaState& area = w.owners().area;
    const QPoint at = w.viewer()->imageToScreen(QPoint(GeoTiffChartDeclares::LonToPixel(area, p.lon), GeoTiffChartDeclares::LatToPixel(area, p.lat)));
    QWidget* viewport = w.viewer()->viewport();
    mouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
}

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Answers the modal windows the commands open, as the user would. A click
// opens the next modal window inside it, so it is queued: the poll must
// return for its timer to fire again.
void answerModals(QPointer<QWidget>& answered)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == answered)
        return;
    answered = modal;
    if (auto* calc = dynamic_cast<frmcalcroute*>(modal)) {
        out() << "== " << calc->windowTitle() << "\n";
        out() << "departure " << calc->rtedeptime->text() << "\n";
        out() << listLines(calc->List1).join(QLatin1Char('\n')) << "\n";
        QTimer::singleShot(0, calc->Cmdrteok, &QPushButton::click);
    } else if (auto* results = dynamic_cast<frmresults*>(modal)) {
        out() << "== " << results->windowTitle() << "\n";
        for (QListWidget* list : results->findChildren<QListWidget*>())
            out() << listLines(list).join(QLatin1Char('\n')) << "\n";
        for (QPushButton* b : results->findChildren<QPushButton*>())
            out() << "button " << b->text() << "\n";
        QTimer::singleShot(0, results, &QDialog::reject);
    } else if (auto* save = dynamic_cast<frmRouteSave*>(modal)) {
        out() << "== " << save->windowTitle() << "\n";
        QTimer::singleShot(0, save->cmdSave, &QPushButton::click);
    }
    out().flush();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: chart_screenshot OUTPUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    QSize size(1366, 768);
    if (args.size() > 2) {
        const QStringList wh = args[2].split(QLatin1Char('x'));
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    QTemporaryDir home;
    for (const char* d : {"Documents", "Pictures", "AppData"})
        QDir(home.path()).mkpath(QString::fromLatin1(d));
    Platform::SetUserFoldersRoot(home.path());
    Platform::InstallDesktopServices();
    Platform::SetScreenMetricsProvider([size] {
        Platform::ScreenMetrics m;
        m.widthPx = size.width();
        m.heightPx = size.height();
        return m;
    });
    // Every message is printed and answered with its first button.
    Platform::SetMessageHandler([](const Platform::MessageRequest& r) {
        out() << "message: " << r.text << "\n";
        out().flush();
        return r.buttons == Platform::MsgButtons::YesNo ? Platform::MsgResult::Yes : Platform::MsgResult::Ok;
    });

    ProgramStateOwners owners;
    frmChart* chart = nullptr;
    Frmdisclaimer::Actions actions;
    actions.accept = [&] { chart = OpenChartWindow(owners); };
    auto* startUp = new Frmdisclaimer(owners.settings, std::move(actions));
    startUp->setAttribute(Qt::WA_DeleteOnClose);
    startUp->show();
    startUp->cmdCCok->click();
    if (!chart) {
        std::fprintf(stderr, "the chart window did not open\n");
        return 1;
    }
    frmChart& w = *chart;
    w.resize(size);
    QCoreApplication::processEvents();
    out() << "caption " << w.windowTitle() << "\n";

    // A fixed date and time, so that the picture can be made again alike.
    SelectedTime::SelectUserTime(owners.time, owners.model, owners.settings.Config, owners.route, QDate(2026, 6, 15), 9.0f);
    w.UpdateCaption();
    for (const Point& p : kRoute)
        shiftClick(w, p);
    out() << "route points " << owners.route.Route.size() << "\n";

    QTimer modals;
    QPointer<QWidget> answered;
    QObject::connect(&modals, &QTimer::timeout, [&answered] { answerModals(answered); });
    modals.start(50);
    w.menuItem(QStringLiteral("mnucalcrte"))->trigger();
    modals.stop();
    QCoreApplication::processEvents();

    out() << "caption " << w.windowTitle() << "\n";
    out() << "== legs list\n";
    for (int i = 0; i < w.routeCombo()->count(); ++i)
        out() << w.routeCombo()->itemText(i) << "\n";
    for (int i = 0; i < 8; ++i)
        if (QLabel* l = w.statusPanel(i))
            out() << "status " << i << ": " << l->text() << "\n";
    out().flush();

    const QPixmap picture = w.grab();
    if (!picture.save(args[1])) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(args[1]));
        return 1;
    }
    out() << "saved " << args[1] << " " << picture.width() << "x" << picture.height() << "\n";
    out() << "Animate > Forward " << (w.menuItem(QStringLiteral("mnuAnimateStart"))->isEnabled() ? "enabled" : "greyed")
          << "\n";

    // Route > "Save Current Route", then "Save": the file dialog's folder.
    Platform::SetFileDialogHandler([](const Platform::FileDialogRequest& r) -> std::optional<QString> {
        out() << "file dialog \"" << r.caption << "\" in " << r.folder << "\n";
        return QDir(r.folder).filePath(QStringLiteral("Vineyard Sound.gpx"));
    });
    modals.start(50);
    w.menuItem(QStringLiteral("mnuSaveCurrentRoute"))->trigger();
    modals.stop();
    out().flush();
    w.close();
    return 0;
}
