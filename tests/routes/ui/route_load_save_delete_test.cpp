// Load Route, Save Route, Delete Route and the older route file conversion,
// driven as a user would with the file dialogs answered by the recorder.
#include "route_dialog_fixture.h"
#include "support/gpx_references.h"
#include "support/reference_tools.h"

#include "core/route_point_record.h"
#include "routes/ui/frm_convert_route_to_gpx.h"
#include "routes/ui/frm_delete_route.h"
#include "routes/ui/frm_route_load.h"
#include "routes/ui/frm_route_save.h"
#include "support/full_disk.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using Platform::MsgResult;

namespace {

// The middle point has no name. The tests below use it to see how each dialog names, copies or
// keeps a point without a name.
const QVector<GPXWaypoint> kThree = {RouteDialogTest::point(QStringLiteral("Needles"), 50.6625f, -1.5875f),
                                     RouteDialogTest::point(QString(), 50.7f, -1.45f),
                                     RouteDialogTest::point(QStringLiteral("Cowes"), 50.7667f, -1.3f)};

}  // namespace

TEST_F(RouteDialogTest, LoadRouteAsksForAFileAtOnceAndCommitsIt)
{
    // The file name holds two dots. The dialog must take it whole and not cut it at the first dot,
    // which would give Solent.
    const QString path = writeRoute(QStringLiteral("Solent.Day1.gpx"), kThree);
    TestSupport::DialogRecorder dialogs;
    // queueFile answers the next file dialog with this path. The dialog opens its file dialog as
    // soon as it is shown, so the route is read without any click.
    dialogs.queueFile(path);
    frmRouteLoad d(route_, settings_, chartView_);
    // OK starts disabled because no route file has been read yet.
    EXPECT_FALSE(d.cmdOK->isEnabled());
    d.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u) << "the file dialog comes up by itself";
    const Platform::FileDialogRequest& r = dialogs.fileDialogs()[0];
    EXPECT_EQ(r.kind, Platform::FileDialogRequest::Kind::Open);
    EXPECT_EQ(r.folder, routes());
    EXPECT_EQ(r.filter, QStringLiteral("GPX file (*.gpx)"));
    EXPECT_EQ(d.RouteFilePath(), path) << "a name with further points is taken whole";
    EXPECT_EQ(d.Frame1->title(), QStringLiteral("Route Contents for : Solent.Day1.gpx"));
    EXPECT_EQ(names(d.lstNewPoints->points()), (QStringList{"Needles", "", "Cowes"}))
        << "every point, the unnamed one kept";
    EXPECT_TRUE(dialogs.messages().empty());

    // Copy All: one line per point, fields cut at their first null.
    QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
    // Each line holds name, description, latitude and longitude, and ends in CR LF. Positions are
    // degrees and decimal minutes: 50.6625 gives 0.6625 × 60 = 39.75, so 50.39.75N, and -1.5875
    // gives 0.5875 × 60 = 35.25, so 001.35.25W. The unnamed point gives an empty first field.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Needles,,50.39.75N,001.35.25W\r\n,,50.42.00N,001.27.00W\r\nCowes,,50.46.00N,001.18.00W\r\n"));

    // Nine calculation points are planted here. Their removal after OK shows that committing a
    // route drops the previous calculation.
    route_.CogPoints = QVector<CogPoint>(9);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(routeNames(), (QStringList{"Needles", "", "Cowes"}));
    // A leg's end name is the next point's start name, so the leg that ends at the unnamed point
    // has an empty end name.
    EXPECT_EQ(route_.Route[0].EndName, QString());
    EXPECT_EQ(route_.Route[1].EndName, QStringLiteral("Cowes"));
    EXPECT_TRUE(route_.CogPoints.isEmpty()) << "the old calculation is gone";
}

TEST_F(RouteDialogTest, LoadRouteCancelledHasNothingToCommit)
{
    // A single leg stands for a route already on the chart. Its count is checked after Exit to
    // show that a cancelled load leaves it alone.
    route_.Route = {RouteLeg{}};
    // No file is queued, so the file dialog that opens on show comes back cancelled.
    TestSupport::DialogRecorder dialogs;
    frmRouteLoad d(route_, settings_, chartView_);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(d.Frame1->title(), QStringLiteral("Route contents"));
    EXPECT_EQ(d.lstNewPoints->model()->rowCount(), 0);
    EXPECT_FALSE(d.cmdOK->isEnabled()) << "OK waits for a file";
    QTest::mouseClick(d.cmdExit, Qt::LeftButton);
    EXPECT_EQ(route_.Route.size(), 1);
}

// A route written by gpsbabel (GPX 1.1, namespaces, LF line ends, escaped
// names) is read with the same names and positions in order.
TEST_F(RouteDialogTest, LoadRouteReadsARouteWrittenByGpsbabel)
{
    // If gpsbabel is not on the search path, the test hands over to the missing-reference macro
    // and runs no further.
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    const QString csv = QDir(root_).filePath(QStringLiteral("pts.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The names hold an ampersand, angle brackets and a non-ASCII letter, which gpsbabel must
    // escape or encode and the reader must turn back. The second point lies south and west, to
    // check the sign of each coordinate.
    f.write("name,lat,lon\nFish & Chips,50.5,-1.25\n<Buoy>,-33.9,-18.4\nCaf\xc3\xa9,51.0,2.0\n");
    f.close();
    const QString gpx = inRoutes(QStringLiteral("babel.gpx"));
    QProcess p;
    // The transform filter turns the read waypoints into one route and deletes the waypoints, so
    // the GPX 1.1 file holds only route points.
    p.start(gpsbabel, {"-i", "unicsv", "-f", csv, "-x", "transform,rte=wpt,del", "-o", "gpx,gpxver=1.1", "-F", gpx});
    // This waits up to 60 seconds. On a non-zero exit, gpsbabel's standard error becomes the
    // failure text.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    TestSupport::DialogRecorder dialogs;
    dialogs.queueFile(gpx);
    frmRouteLoad d(route_, settings_, chartView_);
    d.show();
    QCoreApplication::processEvents();
    const QVector<GPXWaypoint>& got = d.lstNewPoints->points();
    EXPECT_EQ(names(got), (QStringList{"Fish & Chips", "<Buoy>", QStringLiteral("Caf\u00e9")}));
    ASSERT_EQ(got.size(), 3);
    // Positions are floats, so they are compared within 1e-5.
    EXPECT_NEAR(got[1].Pos.lat, -33.9, 1e-5);
    EXPECT_NEAR(got[1].Pos.lon, -18.4, 1e-5);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(RouteDialogTest, SaveRouteNamesUnnamedPointsAndWritesThem)
{
    // The three points are committed straight into the route, as a loaded route would be, before
    // the save dialog opens.
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_, kThree));
    TestSupport::DialogRecorder dialogs;
    frmRouteSave d(route_, settings_);
    d.show();
    // The unnamed second point is listed as WAYPT002, a name built from its one-based position. At
    // this stage only the row text holds that name.
    EXPECT_EQ(d.lstRoutePoints->rowTexts(),
              (QStringList{"Needles:  (50.39.75N,001.35.25W)", "WAYPT002:  (50.42.00N,001.27.00W)",
                           "Cowes:  (50.46.00N,001.18.00W)"}));
    EXPECT_EQ(route_.Route[1].StartName, QString()) << "opening the dialog changes nothing";

    // Change Selected: a position that cannot be read is refused.
    clickRow(d.lstRoutePoints, 2);
    EXPECT_EQ(d.Frame2->txtWayName->text(), QStringLiteral("Cowes"));
    // A latitude of 95 degrees is past the pole, so Change Selected refuses the edit and reports
    // it through the recorder.
    d.Frame2->txtLat->setText(QStringLiteral("95.00.00N"));
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error in Waypoint name, latitude or longitude")});
    d.Frame2->txtLat->setText(QStringLiteral("50.46.00N"));
    d.Frame2->txtWayName->setText(QStringLiteral("Cowes Roads"));
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    // Only the dialog's row takes the new name. The check after OK shows the route keeps Cowes.
    EXPECT_EQ(d.lstRoutePoints->rowTexts()[2], QStringLiteral("Cowes Roads:  (50.46.00N,001.18.00W)"));

    // An existing file and the answer No: untouched, the dialog stays.
    const QString existing = inRoutes(QStringLiteral("trip.gpx"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    dialogs.clear();
    // The chosen name ends in .txt, yet the overwrite question is asked, because trip.gpx, written
    // just above, already exists.
    dialogs.queueFile(inRoutes(QStringLiteral("trip.txt")));
    dialogs.queueAnswer(MsgResult::No);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(bytes(existing), QByteArray("old"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File exist - Overwrite?")});
    EXPECT_FALSE(dialogs.fileDialogs()[0].confirmOverwrite) << "the toolkit's own question is off";
    // OK accepts the dialog even when the overwrite is declined. The generated name is then
    // written into the route, both as leg 1's start and as leg 0's end.
    EXPECT_EQ(d.result(), QDialog::Accepted) << "a declined overwrite still closes, naming the points";
    EXPECT_EQ(route_.Route[1].StartName, QStringLiteral("WAYPT002"));
    EXPECT_EQ(route_.Route[0].EndName, QStringLiteral("WAYPT002"));
    EXPECT_EQ(route_.Route[2].StartName, QStringLiteral("Cowes")) << "the route keeps its own names";

    // A folder that does not exist: the reason shown, the dialog stays open.
    frmRouteSave again(route_, settings_);
    again.show();
    dialogs.clear();
    // No folder named missing is created under the test root, so the write fails.
    dialogs.queueFile(QDir(root_).filePath(QStringLiteral("missing/x.gpx")));
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // Only the fixed first line of the message is compared. The reason for the failure follows it.
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("An error occurred nothing was saved\n")));
    EXPECT_TRUE(again.isVisible()) << "a failed write leaves the dialog open";

    dialogs.clear();
    // The existing trip.gpx is chosen again and the answer is Yes. This time the write succeeds
    // and the dialog closes.
    dialogs.queueFile(existing);
    dialogs.queueAnswer(MsgResult::Yes);
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    const QByteArray written = bytes(existing);
    // Written lines end in CR LF, and the unnamed point is saved under its generated name.
    EXPECT_TRUE(written.contains("<rte>\r\n<rtept"));
    EXPECT_TRUE(written.contains("<name>WAYPT002</name>"));
}

// Save Route of 100 points over a route on a full disk: the old route
// stays byte for byte, the window says why, and stays open.
TEST_F(RouteDialogTest, SaveRouteOnAFullDiskKeepsTheOldRouteAndSaysWhy)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    QVector<GPXWaypoint> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(point(QStringLiteral("P%1").arg(i), 50.0f + 0.01f * float(i), -1.5f));
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_, hundred));
    const QString existing = disk.path(QStringLiteral("passage.gpx"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old route is written before the disk is filled. Its bytes are kept so they can be
    // compared after the failed save.
    old.write(GPXBits::GPXRouteText(kThree));
    old.close();
    const QByteArray before = bytes(existing);
    ASSERT_TRUE(disk.Fill());

    TestSupport::DialogRecorder dialogs;
    frmRouteSave d(route_, settings_);
    d.show();
    dialogs.queueFile(existing);
    dialogs.queueAnswer(MsgResult::Yes);  // overwrite
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // The failed save leaves the previous file exactly as it was.
    EXPECT_EQ(bytes(existing), before);
    // Two messages appear: first the overwrite question, then the error, which names the full path
    // and the cause.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("File exist - Overwrite?"),
                                            QStringLiteral("An error occurred nothing was saved\n") + existing +
                                                QStringLiteral(" not saved: no space left on device")}));
    EXPECT_TRUE(d.isVisible()) << "a failed write leaves the dialog open";
}

TEST_F(RouteDialogTest, SaveRouteNeedsTwoPoints)
{
    // A single point makes a route with no leg.
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_, {kThree[0]}));
    TestSupport::DialogRecorder dialogs;
    frmRouteSave d(route_, settings_);
    d.show();
    // Save refuses a one-point route before any file dialog opens.
    QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nothing to save!")});
    EXPECT_TRUE(dialogs.fileDialogs().empty());
    EXPECT_TRUE(d.isVisible());
    // Copy All of the save dialog has no description.
    QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
    // Unlike the copy in Load Route, each line here has three fields: name, latitude and
    // longitude.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Needles,50.39.75N,001.35.25W\r\n"));
}

TEST_F(RouteDialogTest, DeleteRouteDeletesTheChosenFileItself)
{
    writeRoute(QStringLiteral("Solent.gpx"), kThree);
    const QString day1 = writeRoute(QStringLiteral("Solent.Day1.gpx"), kThree);
    writeRoute(QStringLiteral("COAST.GPX"), kThree);
    writeRoute(QStringLiteral("notes.txt"), kThree);
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_, kThree));
    TestSupport::DialogRecorder dialogs;
    frmDeleteRoute d(settings_);
    d.show();
    QStringList listed;
    for (int i = 0; i < d.File1->count(); ++i)
        listed << d.File1->item(i)->text();
    // notes.txt is left out even though it holds GPX text, while COAST.GPX is listed. The list
    // goes by the .gpx extension in either case, not by content.
    EXPECT_EQ(listed, (QStringList{"COAST.GPX", "Solent.Day1.gpx", "Solent.gpx"}));

    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // OK before a file is picked only asks for a choice.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Select file by clicking a name in the list, followed by the OK button")});

    d.File1->setCurrentRow(1);
    // setCurrentRow does not emit itemClicked, so the signal is raised by hand. That runs the
    // dialog's handler, which shows the file name and reads the file's three points into List1.
    emit d.File1->itemClicked(d.File1->item(1));
    EXPECT_EQ(d.lblFileToUse->text(), QStringLiteral("Solent.Day1.gpx"));
    EXPECT_EQ(d.List1->model()->rowCount(), 3);
    dialogs.clear();
    dialogs.queueAnswer(MsgResult::No);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // The question names the file without its last extension.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Are you sure that you want to delete Route File ** Solent.Day1 **")});
    EXPECT_TRUE(QFile::exists(day1));
    EXPECT_TRUE(d.isVisible());

    QTest::mouseClick(d.cmdOK, Qt::LeftButton);  // Yes
    EXPECT_FALSE(QFile::exists(day1));
    EXPECT_TRUE(QFile::exists(inRoutes(QStringLiteral("Solent.gpx")))) << "never the file of the cut name";
    EXPECT_FALSE(d.isVisible());
    // Deleting a route file leaves the route in memory untouched.
    EXPECT_EQ(route_.Route.size(), 3) << "the chart's route stays";
}

TEST_F(RouteDialogTest, ConvertsAnOlderRouteFileAndSavesIt)
{
    // These are three records in the older route format. The third has a latitude of 95, which no
    // real position can have.
    QByteArray file = LegacyRouteFile::EncodeRecord({QStringLiteral("Needles"), 50.65f, -1.6f, 5}) +
                      LegacyRouteFile::EncodeRecord({QString(), 50.7f, -1.5f, 5}) +
                      LegacyRouteFile::EncodeRecord({QStringLiteral("Adrift"), 95.0f, -1.5f, 5});  // not on the Earth
    file += QByteArray(26, 'x');  // three records and part of a fourth
    QFile f(inRoutes(QStringLiteral("coast.rte")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    TestSupport::DialogRecorder dialogs;
    frmConvertRouteToGPX d(settings_);
    d.show();
    // coast.rte is the only file listed because the routes folder is new for each test.
    ASSERT_EQ(d.fillist->count(), 1);
    EXPECT_FALSE(d.cmdSave->isEnabled());
    d.fillist->setCurrentRow(0);
    // The signal is raised by hand, as setCurrentRow does not emit it. The click converts the file
    // to GPX text and turns on Save.
    emit d.fillist->itemClicked(d.fillist->item(0));
    // One closing message: the bytes past the last whole record, and the
    // point left out of the GPX text.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("ends with 26 bytes"))) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("1 waypoint was left out"))) << dialogs.texts()[0].toStdString();
    const QString text = d.txtgpx->toPlainText();
    // Coordinates are written with nine decimal places.
    EXPECT_TRUE(text.contains(QStringLiteral("<rtept lat=\"50.650000000\" lon=\"-1.600000000\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<name>WAYPT002</name>")));
    // Only two route points are written: the out-of-range record is dropped, and the unnamed one
    // is kept as WAYPT002.
    EXPECT_EQ(text.count(QStringLiteral("<rtept")), 2);
    EXPECT_TRUE(d.cmdSave->isEnabled());

    dialogs.clear();
    QTest::mouseClick(d.cmdSave, Qt::LeftButton);  // cancelled: nothing written
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    // The file dialog is offered the source file's base name, taken from coast.rte.
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, QStringLiteral("coast"));
    EXPECT_FALSE(QFile::exists(inRoutes(QStringLiteral("coast.gpx"))));

    // The answer has no extension, and the file is saved with .gpx added.
    dialogs.queueFile(inRoutes(QStringLiteral("coast")));
    QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    const QByteArray saved = bytes(inRoutes(QStringLiteral("coast.gpx")));
    // WRITTEN_GPX_START_TAG is a string macro joined to the literals on either side.
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n<rte>\r\n"));
    EXPECT_FALSE(saved.contains("\n\n")) << "line ends stay CR LF";
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("File saved to \n") + inRoutes(QStringLiteral("coast.gpx")));
}
