// The route file commands of the chart window's menus and toolbar: each
// opens its dialog, and a route committed there is the chart's route with
// its legs list, status bar and menus, as a route drawn on the chart is.
#include "chartwindow/sample_area_window.h"
#include "chartwindow/toolbar.h"
#include "core/route_records.h"
#include "exchange/gpx_route_file.h"
#include "routes/route_commit.h"
#include "routes/ui/frm_delete_route.h"
#include "routes/ui/frm_route_edit.h"
#include "routes/ui/frm_route_load.h"
#include "routes/ui/frm_route_save.h"
#include "routes/ui/frm_route_waypoints.h"
#include "routes/ui/frm_txt_file_import.h"
#include "routes/ui/route_point_list.h"
#include "support/recorder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>

namespace {

// Fixture for the route file commands. Each test gets a fresh program state from the base fixture
// and opens the chart window with `open()`.
class RouteFileCommandsTest : public SampleAreaWindowTest {
protected:
    void TearDown() override
    {
        // Empties the route and its course-over-ground points while the window still exists. The
        // base TearDown then closes the window and resets the user folder root and the report-once
        // state.
        owners_.route.Route.clear();
        owners_.route.CogPoints.clear();
        SampleAreaWindowTest::TearDown();
    }
    // Runs `act` on the modal dialog of type T once `ready` holds for it
    // (the chart window waits in the dialog's exec meanwhile).
    template <typename T>
    void whenShown(std::function<bool(T*)> ready, std::function<void(T*)> act)
    {
        // The timer must be armed before the command is triggered, because the trigger blocks in
        // the dialog's exec. The timer still fires every 10 ms inside that nested loop. Its parent
        // is qApp, so it is not owned by any dialog.
        auto* poll = new QTimer(qApp);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, act] {
            // While no modal widget of type T is active, or `ready` is false, the tick does
            // nothing and polling goes on. This lets a dialog finish filling itself first, for
            // example until OK is enabled.
            auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (d && ready(d)) {
                // Stopping before `act` keeps a later tick from acting again while `act` runs its
                // own clicks and nested loops. deleteLater defers freeing the timer until control
                // is back in the event loop.
                poll->stop();
                poll->deleteLater();
                act(d);
            }
        });
        poll->start();
    }
    static GPXWaypoint point(const QString& name, float lat, float lon)
    {
        GPXWaypoint w;
        w.Pos = {lat, lon};
        // The name is passed through GPXBits::FixedField with GPXWaypoint::kTextChars, the width
        // of the waypoint's text field.
        w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
        return w;
    }
};

}  // namespace

TEST_F(RouteFileCommandsTest, LoadExistingRouteBecomesTheChartsRoute)
{
    frmChart& w = open();
    const QString path = QDir(RouteDialogs::RoutesFolder(owners_.settings)).filePath(QStringLiteral("Solent.gpx"));
    // WriteGPXRoute's false result is taken as success.
    ASSERT_FALSE(GPXBits::WriteGPXRoute(path, {point(QStringLiteral("Needles"), 50.66f, -1.6f),
                                               point(QStringLiteral("Hurst"), 50.708f, -1.55f),
                                               point(QStringLiteral("Cowes"), 50.77f, -1.3f)}));
    TestSupport::DialogRecorder dialogs;
    // The recorder is handed the written path to give back when the load dialog asks for a file.
    dialogs.queueFile(path);
    // OK is clicked only once it is enabled, that is, once the dialog has the queued file.
    whenShown<frmRouteLoad>([](frmRouteLoad* d) { return d->cmdOK->isEnabled(); },
                            [](frmRouteLoad* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); });
    // The command is picked by its position: button 2 of the File tool group.
    w.toolbar().toolButton(frmChart::ToolGroup::File, 2)->click();  // "Load Route"
    ASSERT_EQ(owners_.route.Route.size(), 3);
    EXPECT_EQ(owners_.route.Route[1].StartName, QStringLiteral("Hurst"));
    EXPECT_TRUE(w.routeCombo()->isVisible());
    // Three points make two legs, and at four lines per leg the combo holds 2 × 4 = 8 lines.
    EXPECT_EQ(w.routeCombo()->count(), 8) << "four lines per leg";
    EXPECT_TRUE(w.routeCombo()->itemText(1).endsWith(QStringLiteral("Hurst")));
    EXPECT_TRUE(w.statusPanel(4)->text().startsWith(QStringLiteral("Route= ")));
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuRouteSave"))->isEnabled());
    // The route was loaded but nothing has been calculated for it, so Animate stays hidden.
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible()) << "nothing calculated for this route";
}

TEST_F(RouteFileCommandsTest, EveryRouteCommandOpensItsDialog)
{
    frmChart& w = open();
    // The second point is given an empty name so that the route editor has to name it.
    ASSERT_TRUE(RouteCommit::CommitPoints(owners_.route, owners_.settings.Config, owners_.settings.WindSettings, View,
                                          {point(QStringLiteral("A"), 50.66f, -1.6f), point(QString(), 50.7f, -1.5f)}));
    TestSupport::DialogRecorder dialogs;
    const auto closes = [](QDialog* d) { d->reject(); };
    const auto always = [](QDialog*) { return true; };
    int opened = 0;
    for (const char* item : {"mnuLoadExistingRoute", "mnuSaveCurrentRoute", "mnuRouteWaypoints", "mnuRouteEdit",
                             "mnuFileRouteDelete", "mnuConvertRouteToGPX"}) {
        SCOPED_TRACE(item);
        QAction* a = w.menuItem(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        // The handler is armed afresh before each trigger, and each one stops itself after one
        // dialog. The counter therefore shows that every command raised a modal dialog of its own.
        // Each dialog is closed with reject.
        whenShown<QDialog>(always, [&opened, closes](QDialog* d) {
            ++opened;
            closes(d);
        });
        a->trigger();
    }
    EXPECT_EQ(opened, 6);
    // The editor named the unnamed point in the chart's route; the legs list shows it.
    EXPECT_EQ(owners_.route.Route[1].StartName, QStringLiteral("Waypt2"));
    EXPECT_TRUE(w.routeCombo()->itemText(1).endsWith(QStringLiteral("Waypt2")));
    EXPECT_TRUE(owners_.route.Shown().statusText.startsWith(QStringLiteral("Route distance = ")));

    // Route > Edit Route stands after Save Current Route.
    const QList<QAction*> route = w.menus().menuNamed(QStringLiteral("mnuRoute"))->actions();
    // indexOf gives -1 when the action is missing from the menu, and the ASSERT stops there.
    // value(save + 1) gives null past the end, which makes the next check fail instead of
    // crashing.
    const qsizetype save = route.indexOf(w.menuItem(QStringLiteral("mnuSaveCurrentRoute")));
    ASSERT_GE(save, 0);
    EXPECT_EQ(route.value(save + 1), w.menuItem(QStringLiteral("mnuRouteEdit")));
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuRouteEdit"))->text(), QStringLiteral("&Edit Route"));
    // The KML exports of the route and the course over ground are offered.
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuRouteExportGoogle"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuCOGToGoogle"))->isEnabled());
}

TEST_F(RouteFileCommandsTest, HelpUtilitiesImportsATextRouteThatBecomesCurrent)
{
    frmChart& w = open();
    QTemporaryDir texts;
    {
        QFile f(QDir(texts.path()).filePath(QStringLiteral("solent.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The Hurst line has an empty fourth (speed) field, so its leg's speed has to come from
        // Config.BoatSpeed.
        f.write("Needles Fairway,50.38.20N,001.38.90W,6.5\r\nHurst Narrows,50.42.50N,001.33.00W,\r\n"
                "Cowes Approach,50.46.20N,001.18.00W,5\r\n");
    }
    Config.TextFileFolder = texts.path();
    // This 4.0 is what fills the blank speed, giving Route[1].Speed == 4.0. The other legs keep
    // 6.5 and 5 from the file.
    Config.BoatSpeed = 4.0f;
    QAction* item = w.menuItem(QStringLiteral("mnuTextFileImport"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Import Text File (Route or Waypoints)"));
    EXPECT_TRUE(item->isEnabled());
    TestSupport::DialogRecorder dialogs;
    whenShown<frmTxtFileImport>([](frmTxtFileImport*) { return true; },
                                [](frmTxtFileImport* d) {
                                    // setCurrentRow alone emits no click, so the click handler is
                                    // called directly to load the chosen file.
                                    d->fillist->setCurrentRow(0);
                                    d->fillist_Click();
                                    d->Check1->setChecked(true);
                                    // Save raises the one message the recorder captures. Exit then
                                    // ends the dialog's exec, so the trigger returns.
                                    QTest::mouseClick(d->Save, Qt::LeftButton);
                                    QTest::mouseClick(d->cmdExit, Qt::LeftButton);
                                });
    item->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Route saved - Press 'Exit' when finished")});
    ASSERT_EQ(owners_.route.Route.size(), 3);
    EXPECT_EQ(owners_.route.Route[1].StartName, QStringLiteral("Hurst Narrows"));
    EXPECT_FLOAT_EQ(owners_.route.Route[0].Speed, 6.5f);
    EXPECT_FLOAT_EQ(owners_.route.Route[1].Speed, 4.0f);
    EXPECT_FLOAT_EQ(owners_.route.Route[2].Speed, 5.0f);
    // Shown as every route edit is: the legs list and the status bar.
    EXPECT_TRUE(w.routeCombo()->isVisible());
    EXPECT_TRUE(w.routeCombo()->itemText(1).endsWith(QStringLiteral("Hurst Narrows")));
    // The import also writes the route as solent.rte into the routes folder of this test's user
    // folders.
    EXPECT_TRUE(QFile::exists(QDir(RouteDialogs::RoutesFolder(owners_.settings)).filePath(QStringLiteral("solent.rte"))));
}
