// Routes built from a waypoint file and the route editor, driven as a user
// would; the printed list read back with pdftotext.
#include "route_dialog_fixture.h"

#include "platform/ui/printing.h"
#include "support/pdf_text.h"
#include "routes/ui/frm_route_edit.h"
#include "routes/ui/frm_route_waypoints.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using Platform::MsgResult;

namespace {

// This adds a current waypoint file of four points to the route dialog fixture, on top of the
// sample file that the configuration setup writes.
class RouteBuildingTest : public RouteDialogTest {
protected:
    void SetUp() override
    {
        RouteDialogTest::SetUp();
        // The current waypoint file: names that hold "wes" in any case, at
        // the start and inside.
        const QVector<GPXWaypoint> solent = {point(QStringLiteral("Eastney"), 50.78f, -1.03f, QStringLiteral("b")),
                                             point(QStringLiteral("Western Light"), 50.70f, -1.50f, QStringLiteral("c")),
                                             point(QStringLiteral("Calshot"), 50.81f, -1.30f, QStringLiteral("a")),
                                             point(QStringLiteral("Dwestow"), 50.75f, -1.20f, QStringLiteral("d"))};
        // The assertion expects the write to report no error.
        ASSERT_FALSE(GPXBits::WriteGPXWaypoints(QDir(waypoints()).filePath(QStringLiteral("Solent.gpx")), solent));
        // Naming the file in the configuration makes it the waypoint file the dialogs open.
        settings_.Config.WaypointFile = QStringLiteral("Solent.gpx");
    }
};

}  // namespace

TEST_F(RouteBuildingTest, RoutesFromWaypointsFindsAddsRemovesAndCommits)
{
    TestSupport::DialogRecorder dialogs;
    frmRouteWayPoints d(route_, settings_, chartView_);
    d.show();
    EXPECT_EQ(d.lblFileName->text(), QStringLiteral("Solent.gpx"));
    EXPECT_EQ(d.lblNumPoints->text(), QStringLiteral("4 Waypoints"));
    // A row shows the name padded to a fixed width, then the description and the position. 50.78
    // gives 0.78 × 60 = 46.80 minutes, and -1.03 gives 001.01.80W.
    EXPECT_EQ(d.List1->rowTexts()[0], QStringLiteral("Eastney             : b (50.46.80N,001.01.80W)"));
    QStringList files;
    for (int i = 0; i < d.File1->count(); ++i)
        files << d.File1->item(i)->text();
    // The list holds the sample file and the file written in SetUp, in name order.
    EXPECT_EQ(files, (QStringList{"Sample.gpx", "Solent.gpx"}));

    // Typing searches the waypoint names without regard to case. The first name holding wes is
    // Western Light, in row 1, and its name and position fill the boxes.
    QTest::keyClicks(d.txtSearch, QStringLiteral("wes"));
    EXPECT_EQ(d.List1->selectedRow(), 1);
    EXPECT_EQ(d.txtWayName->text(), QStringLiteral("Western Light"));
    // 50.70 gives 0.70 × 60 = 42.00 minutes.
    EXPECT_EQ(d.txtLat->text(), QStringLiteral("50.42.00N"));
    // Add appends the selected Western Light to the new route list.
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(d.List1->selectedRow(), 3) << "Dwestow holds WES inside";
    // Return in the waypoint list adds the selected row, Dwestow, just as a double-click does.
    QTest::keyClick(d.List1, Qt::Key_Return);
    QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(d.SearchPosition(), -1) << "past the last match";
    QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(d.List1->selectedRow(), 1) << "and then from the first again";
    // The double-click adds row 2, which is Calshot.
    doubleClickRow(d.List1, 2);
    EXPECT_EQ(names(d.lstNewPoints->points()), (QStringList{"Western Light", "Dwestow", "Calshot"}));

    // This selects row 1, Dwestow, for removal.
    clickRow(d.lstNewPoints, 1);
    QTest::mouseClick(d.cmdRemoveRoutePoint, Qt::LeftButton);
    EXPECT_EQ(names(d.lstNewPoints->points()), (QStringList{"Western Light", "Calshot"}));
    EXPECT_EQ(d.lstNewPoints->selectedRow(), 1) << "the point that moved up is selected";

    // Ctrl+C in the waypoint list copies every line, the selection kept.
    d.List1->selectRow(2);
    QTest::keySequence(d.List1, QKeySequence::Copy);
    // One CR LF-ended line for each of the four waypoints.
    EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 4);
    EXPECT_EQ(d.List1->selectedRow(), 2);

    // The sort key is the name or the description.
    d.optByWayName->setChecked(true);
    QTest::mouseClick(d.cmdArrange, Qt::LeftButton);
    EXPECT_EQ(names(d.List1->points()), (QStringList{"Calshot", "Dwestow", "Eastney", "Western Light"}));
    d.optByWayDescription->setChecked(true);
    QTest::mouseClick(d.cmdArrange, Qt::LeftButton);
    // The descriptions a, b, c and d give Calshot, Eastney, Western Light, Dwestow.
    EXPECT_EQ(names(d.List1->points()), (QStringList{"Calshot", "Eastney", "Western Light", "Dwestow"}));

    // Five planted calculation points let the check after OK show that committing clears the
    // previous calculation.
    route_.CogPoints = QVector<CogPoint>(5);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(routeNames(), (QStringList{"Western Light", "Calshot"}));
    // With two points, the current leg has its start set.
    EXPECT_TRUE(route_.CurrentLeg.StartSet) << "one leg";
    EXPECT_TRUE(route_.CogPoints.isEmpty());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(RouteBuildingTest, ARouteOfMoreThanAHundredPointsIsRefusedAtOk)
{
    TestSupport::DialogRecorder dialogs;
    frmRouteWayPoints d(route_, settings_, chartView_);
    d.show();
    // Each click adds all four waypoints, so 26 clicks give 104 points, over the limit of 100 that
    // the message names.
    for (int i = 0; i < 26; ++i)  // 104 points
        QTest::mouseClick(d.cmdAddAll, Qt::LeftButton);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("100")));
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open with its list";
    EXPECT_EQ(d.lstNewPoints->points().size(), 104);
    // The refused list is not committed, so the route stays as it was.
    EXPECT_TRUE(route_.Route.isEmpty());

    // Clear, then OK: the route is emptied, no point at 0, 0.
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_, {point(QStringLiteral("A"), 50, -1)}));
    QTest::mouseClick(d.cmdClearList, Qt::LeftButton);
    dialogs.clear();
    // Saving an empty list gives the same refusal as saving a one-point route.
    QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nothing to save!")});
    // OK with an empty list empties the route rather than committing a default point.
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(route_.Route.isEmpty());
}

TEST_F(RouteBuildingTest, EditorInsertsAndChangesPoints)
{
    // The middle point is unnamed. The first point has six decimal places so the test can show
    // that Change keeps an unedited coordinate exactly.
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_,
                                          {point(QStringLiteral("A"), 50.123456f, -1.234567f),
                                           point(QString(), 50.6f, -1.4f), point(QStringLiteral("C"), 50.7f, -1.3f)}));
    TestSupport::DialogRecorder dialogs;
    frmRouteEdit d(route_, settings_, chartView_);
    d.show();
    // 0.123456 × 60 = 7.407 shows as 07.41, and 0.234567 × 60 = 14.07. The editor names the
    // unnamed point Waypt2.
    EXPECT_EQ(d.lstRoutePoints->rowTexts(),
              (QStringList{"A:  (50.07.41N,001.14.07W)", "Waypt2:  (50.36.00N,001.24.00W)", "C:  (50.42.00N,001.18.00W)"}));
    // Opening the editor writes the generated name into the route as well, whereas Save Route does
    // so only at OK.
    EXPECT_EQ(route_.Route[1].StartName, QStringLiteral("Waypt2"))
        << "the unnamed point is named in the chart's route too";
    EXPECT_EQ(route_.Route[0].EndName, QStringLiteral("Waypt2"));

    // Change keeps a coordinate whose text was not edited.
    clickRow(d.lstRoutePoints, 0);
    EXPECT_EQ(d.Frame2->txtLat->text(), QStringLiteral("50.07.41N"));
    d.Frame2->txtWayName->setText(QStringLiteral("Alpha"));
    // Only the name was edited. Re-reading 50.07.41N would give a rounded value, but the original
    // float is kept, as checked after the insert.
    QTest::mouseClick(d.cmdChange, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().empty());

    // Insert a typed point after the first; typed and pasted text filtered.
    clickRow(d.lstRoutePoints, 0);
    // The option buttons' ids are TypedAction values cast to int.
    d.optAdd->button(static_cast<int>(frmRouteEdit::TypedAction::InsertAfter))->setChecked(true);
    d.Frame2->txtWayName->setText(QStringLiteral("Hurst"));
    d.Frame2->txtLat->clear();
    // Characters other than digits, dots and the hemisphere letter are dropped, and n becomes N.
    // 50.42.5N is 50 + 42.5/60 = 50.708333.
    QTest::keyClicks(d.Frame2->txtLat, QStringLiteral("50.4x2.5n"));
    EXPECT_EQ(d.Frame2->txtLat->text(), QStringLiteral("50.42.5N"));
    d.Frame2->txtLong->clear();
    QApplication::clipboard()->setText(QStringLiteral("-001.33.0w;"));
    QTest::keySequence(d.Frame2->txtLong, QKeySequence::Paste);
    // The minus sign and the semicolon are dropped. 001.33.0W is 1 + 33/60 = 1.55 degrees west,
    // stored as -1.55.
    EXPECT_EQ(d.Frame2->txtLong->text(), QStringLiteral("001.33.0W")) << "pasted text is filtered as typed text is";
    QTest::mouseClick(d.cmdChange, Qt::LeftButton);
    ASSERT_EQ(names(d.lstRoutePoints->points()), (QStringList{"Alpha", "Hurst", "Waypt2", "C"}));
    // The exact comparison shows Alpha's coordinates are still the original floats.
    EXPECT_EQ(d.lstRoutePoints->points()[0].Pos.lat, 50.123456f);
    EXPECT_EQ(d.lstRoutePoints->points()[0].Pos.lon, -1.234567f);
    EXPECT_NEAR(d.lstRoutePoints->points()[1].Pos.lat, 50.708333, 1e-5);
    EXPECT_NEAR(d.lstRoutePoints->points()[1].Pos.lon, -1.55, 1e-5);

    // A position the parser refuses is an error, nothing changes.
    clickRow(d.lstRoutePoints, 3);
    d.optAdd->button(static_cast<int>(frmRouteEdit::TypedAction::Change))->setChecked(true);
    // Minutes must stay below 60, so 75 is refused.
    d.Frame2->txtLat->setText(QStringLiteral("50.75.00N"));  // 75 minutes
    QTest::mouseClick(d.cmdChange, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error in Waypoint name, latitude or longitude")});
    EXPECT_EQ(d.lstRoutePoints->points()[3].Pos.lat, 50.7f);

    // Up and Down in the waypoint list and Search Again only select.
    d.List1->selectRow(0);
    // Down moves the selection to row 1. Typing wes finds Western Light, and Search Again moves on
    // to Dwestow in row 3. None of these steps adds a point.
    QTest::keyClick(d.List1, Qt::Key_Down);
    QTest::keyClicks(d.txtSearch, QStringLiteral("wes"));
    QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(d.List1->selectedRow(), 3);
    EXPECT_EQ(d.lstRoutePoints->points().size(), 4) << "nothing added";
    // ">" adds the selected waypoint before the selected route point.
    clickRow(d.lstRoutePoints, 0);
    // With this option, Add inserts before the selected route point, here before Alpha in row 0.
    d.optAddBefore->setChecked(true);
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(names(d.lstRoutePoints->points()), (QStringList{"Dwestow", "Alpha", "Hurst", "Waypt2", "C"}));

    // Edit > Sort by Name sorts by name.
    d.mnuSortName->trigger();
    // Before sorting, the list is in file order: Eastney, Western Light, Calshot, Dwestow.
    EXPECT_EQ(names(d.List1->points()), (QStringList{"Calshot", "Dwestow", "Eastney", "Western Light"}));

    // Removing every point leaves an empty list; a typed point can still be
    // added at the end, and OK commits exactly the list.
    for (int i = 0; i < 5; ++i) {
        clickRow(d.lstRoutePoints, 0);
        QTest::mouseClick(d.cmdRemoveRoutePoint, Qt::LeftButton);
    }
    EXPECT_EQ(d.lstRoutePoints->model()->rowCount(), 0);
    d.optAdd->button(static_cast<int>(frmRouteEdit::TypedAction::AddAtEnd))->setChecked(true);
    d.Frame2->txtWayName->setText(QStringLiteral("Solo"));
    d.Frame2->txtLat->setText(QStringLiteral("50.30.00N"));
    d.Frame2->txtLong->setText(QStringLiteral("001.15.00W"));
    dialogs.clear();
    QTest::mouseClick(d.cmdChange, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().empty());
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(routeNames(), QStringList{QStringLiteral("Solo")});
    // 50.30.00N is 50 + 30/60, exactly 50.5.
    EXPECT_EQ(route_.Route[0].Start.lat, 50.5f);
}

TEST_F(RouteBuildingTest, EditorTextFilesAndTheTextEditor)
{
    // The second name holds a comma, to check quoting on export.
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_,
                                          {point(QStringLiteral("Start"), 50.5f, -1.258333f),
                                           point(QStringLiteral("Hurst, Castle"), 50.75f, -1.0f)}));
    TestSupport::DialogRecorder dialogs;
    frmRouteEdit d(route_, settings_, chartView_);
    d.show();
    // The chosen name ends in .csv, but the file is written as .txt. Only the last extension is
    // replaced, and the earlier dot is kept.
    const QString chosen = inRoutes(QStringLiteral("trip.old.csv"));
    const QString written = inRoutes(QStringLiteral("trip.old.txt"));
    dialogs.queueFile(chosen);
    d.mnuExportDecimal->trigger();
    EXPECT_TRUE(d.ExportDecimal());
    // The file holds decimal degrees with six places and quotes the name that holds a comma. Lines
    // end in CR LF, and there is one closing empty line.
    EXPECT_EQ(bytes(written),
              QByteArray("Name,Latitude,Longitude\r\nStart,50.500000,-1.258333\r\n\"Hurst, Castle\",50.750000,-1.000000\r\n\r\n"));
    ASSERT_EQ(dialogs.textEditorRequests().size(), 1u) << "the file is shown; no program is started";
    EXPECT_EQ(dialogs.textEditorRequests()[0].path, written);

    // Import: the points before a line that cannot be read are kept.
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name,Latitude,Longitude\r\nNeedles,50.39.500N,001.35.000W\r\nA,50.30.000N,\r\nB,50.0N,1.0W\r\n");
    f.close();
    dialogs.clear();
    dialogs.queueFile(written);
    // Yes answers the question about viewing the file, which then shows up as an editor request.
    dialogs.queueAnswer(MsgResult::Yes);
    d.mnuFileImport->trigger();
    EXPECT_EQ(names(d.lstRoutePoints->points()), QStringList{QStringLiteral("Needles")}) << "no spare point at 0, 0";
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("The file did not import correctly\n")));
    ASSERT_EQ(dialogs.textEditorRequests().size(), 1u);
    EXPECT_EQ(dialogs.textEditorRequests()[0].path, written);

    // Lines that cannot be points are skipped, and one closing message
    // names each.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Name,Latitude,Longitude\r\n\"Hurst, Castle,50.5,-1.5\r\nNeedles,50.39.500N\r\n,50.1,-1.1\r\n"
            "B,50.0N,1.0W\r\n\r\n");
    f.close();
    dialogs.clear();
    dialogs.queueFile(written);
    d.mnuFileImport->trigger();
    // Import replaces the route list with the points read, so only B remains.
    EXPECT_EQ(names(d.lstRoutePoints->points()), QStringList{QStringLiteral("B")});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("The route was imported without these lines.\n"
                                                          "3 lines were skipped:\n"
                                                          "Line 2: a quote that is never closed\n"
                                                          "Line 3: two fields, not name, latitude and longitude\n"
                                                          "Line 4: no name before the first comma")});
    EXPECT_TRUE(dialogs.textEditorRequests().empty()) << "no question, no request to view the file";

    // A file that does not exist.
    dialogs.clear();
    dialogs.queueFile(inRoutes(QStringLiteral("none")));
    d.mnuFileImport->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File does not exist")});

    // View a File: the editor is asked with the chosen path.
    dialogs.clear();
    dialogs.queueFile(inRoutes(QStringLiteral("Solent.Day1.gpx")));
    // The editor answers false, as if it could not open the file, and that produces the error
    // message.
    dialogs.queueEditorAnswer(false);
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.textEditorRequests().size(), 1u);
    EXPECT_EQ(dialogs.textEditorRequests()[0].path, inRoutes(QStringLiteral("Solent.Day1.gpx")));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Nothing opened, there was an error: \n")));

    // Delete a Route deletes the chosen file, not a cut name.
    const QString day1 = writeRoute(QStringLiteral("Solent.Day1.gpx"), {point(QStringLiteral("X"), 1, 2)});
    // This file's name is the part of Solent.Day1.gpx before the first dot, so it would be the
    // wrong target if the name were cut there.
    const QString solent = writeRoute(QStringLiteral("Solent.gpx"), {point(QStringLiteral("X"), 1, 2)});
    dialogs.clear();
    dialogs.queueFile(day1);
    d.mnuRouteDelete->trigger();
    // The question holds the full chosen path. With no answer queued, the file is still deleted,
    // as the checks below show.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Delete Route ") + day1 + QStringLiteral("\nAre you sure?")});
    EXPECT_FALSE(QFile::exists(day1));
    EXPECT_TRUE(QFile::exists(solent));
}

// Every file the editor saves reads back through Load Route's reader.
TEST_F(RouteBuildingTest, EditorSavesRoutesAndWaypointListsAsGpx)
{
    ASSERT_TRUE(RouteCommit::CommitPoints(
        route_, settings_.Config, settings_.WindSettings, chartView_, {point(QStringLiteral("A"), 50.5f, -1.5f), point(QStringLiteral("B"), 50.6f, -1.4f)}));
    TestSupport::DialogRecorder dialogs;
    frmRouteEdit d(route_, settings_, chartView_);
    d.show();
    // A name without an extension is saved as route.gpx.
    dialogs.queueFile(inRoutes(QStringLiteral("route")));
    d.mnuSave->trigger();
    // The .txt is replaced, giving names.gpx.
    dialogs.queueFile(inRoutes(QStringLiteral("names.txt")));
    // Save here writes the waypoint list, all four names, and not the route.
    QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    for (const auto& [file, expected] :
         {std::pair{QStringLiteral("route.gpx"), QStringList{"A", "B"}},
          {QStringLiteral("names.gpx"), QStringList{"Eastney", "Western Light", "Calshot", "Dwestow"}}}) {
        SCOPED_TRACE(file.toStdString());
        QVector<GPXWaypoint> read;
        // The file is read back with the route reader and the route destination tags. An empty
        // failure text means the read worked.
        EXPECT_TRUE(GPXBits::ReadGPXPoints(inRoutes(file), GPXBits::RouteDestinationTags(), read).failure.isEmpty());
        EXPECT_EQ(names(read), expected);
    }
    // The waypoints had descriptions a to d, yet only their names are written.
    EXPECT_FALSE(bytes(inRoutes(QStringLiteral("names.gpx"))).contains("<desc>")) << "a route of names only";
    EXPECT_TRUE(dialogs.messages().empty());

    // Open Different Waypoint File picks another file for the waypoint list.
    dialogs.queueFile(QDir(waypoints()).filePath(QStringLiteral("Sample")));
    d.mnuOpenWayPoint->trigger();
    EXPECT_EQ(d.lblFileName->text(), QStringLiteral("Sample.gpx"));
    EXPECT_EQ(d.List1->points().size(), 62);  // the sample area's own waypoints
    EXPECT_EQ(dialogs.fileDialogs().back().folder, waypoints());
}

// The printed list: six empty lines, an empty line, then each point's line
// followed by an empty line, read back from the PDF.
TEST_F(RouteBuildingTest, PrintedListReadsBackFromThePdf)
{
    REQUIRE_PDFTOTEXT();
    QTemporaryDir dir;
    // Platform::Printer returns a shared printer, and its output is sent to a PDF in the temporary
    // folder.
    QPrinter& printer = Platform::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("route.pdf")));
    const QVector<GPXWaypoint> points = {point(QStringLiteral("Needles"), 50.6625f, -1.5875f, QStringLiteral("Light")),
                                         point(QStringLiteral("Cowes"), 50.7667f, -1.3f)};
    // With true, an empty line comes before each point line and after the last one, and the
    // description is included.
    EXPECT_EQ(RouteDialogs::PrintedLines(points, true),
              (QStringList{"", "Needles,Light,50.39.75N,001.35.25W", "", "Cowes,,50.46.00N,001.18.00W", ""}));
    TestSupport::DialogRecorder dialogs;
    ASSERT_TRUE(RouteCommit::CommitPoints(route_, settings_.Config, settings_.WindSettings, chartView_, points));
    frmRouteEdit d(route_, settings_, chartView_);
    d.show();
    QTest::mouseClick(d.cmdPrint, Qt::LeftButton);  // the route, as File > Print prints a list
    // Clearing the output name keeps later prints from going to a folder that is removed when this
    // test ends.
    printer.setOutputFileName({});
    EXPECT_TRUE(dialogs.messages().empty());
    const std::optional<QString> text = PdfText::LayoutText(dir.filePath(QStringLiteral("route.pdf")));
    ASSERT_TRUE(text.has_value());
    // Empty lines are not part of this comparison. The route printed from the editor has an empty
    // description field for Needles, unlike the list passed straight to PrintedLines.
    EXPECT_EQ(PdfText::PrintedLines(*text), (QStringList{"Needles,,50.39.75N,001.35.25W", "Cowes,,50.46.00N,001.18.00W"}));
}
