// "My Sites" driven as a user drives it over a database of its own: the
// moves and the counter, adding, saving and deleting (read back with the
// sqlite3 program), refused positions, the position boxes' filter, Copy and
// Print, and a wreck copied in from the details window.
#include "ais/instrument_readings.h"
#include "wrecks/ui/frm_user_sites.h"
#include "exchange/kml_document.h"
#include <QFileInfo>

#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/dive_sites.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "support/gui_app.h"
#include "support/pdf_text.h"
#include "support/recorder.h"
#include "support/reference_tools.h"
#include "support/pty_pair.h"
#include "platform/serial_ports.h"
#include <QThread>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets fresh Documents and Pictures folders in its own temporary directory, with the
// dive-site folders and an empty Sites database created before any window opens.
class UserSitesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        ASSERT_TRUE(tmp_.isValid());
        settings_.DocumentsFolder = tmp_.filePath(QStringLiteral("Documents"));
        settings_.PicturesFolder = tmp_.filePath(QStringLiteral("Pictures"));
        QDir(tmp_.path()).mkpath(QStringLiteral("Documents"));
        QDir(tmp_.path()).mkpath(QStringLiteral("Pictures"));
        WrecksModule::MakeMyDiveSitesFolder(settings_.DocumentsFolder);
        WrecksModule::MakeDiveSitesFolder(settings_.PicturesFolder);
        db_ = CORE::UserSitesDatabasePath(settings_.DocumentsFolder);
        ASSERT_TRUE(WrecksModule::CreateUserDatabase(db_, QStringLiteral("D")));
    }
    // Runs one SQL statement through the sqlite3 program against this test's database and waits up
    // to 30 seconds. Rows are written outside the window, so the window has to read them on open.
    void sql(const QString& statement)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "sqlite3 (sqlite3) is needed to make these rows";
        QProcess run;
        run.start(QStringLiteral("sqlite3"), {db_, statement});
        run.waitForFinished(30000);
    }
    // The table as the sqlite3 program reads it (CSV: a text with line
    // breaks in quotes).
    std::string rows()
    {
        QProcess run;
        run.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), db_, QStringLiteral("SELECT * FROM Sites ORDER BY ID")});
        run.waitForFinished(30000);
        return run.readAllStandardOutput().toStdString();
    }
    // A new editor replaces any earlier one. The fixture owns it, so it lives until the test ends.
    frmUserSites& open()
    {
        editor_ = std::make_unique<frmUserSites>(area_, settings_, running_, chartView_);
        return *editor_;
    }
    // Triggers the editor's action of that name directly, as a menu item or button would.
    void press(const char* name) { editor_->action(QString::fromLatin1(name))->trigger(); }

    QTemporaryDir tmp_;
    SettingsState settings_;
    // The instruments' GPS switch the windows read.
    InstrumentReadings running_;
    // The chart view whose highlight the windows set.
    ChartViewState chartView_;
    SeaAreaState area_;
    QString db_;
    std::unique_ptr<frmUserSites> editor_;
};

}  // namespace

TEST_F(UserSitesWindowTest, AnEmptyTableShowsEmptyBoxesAndRefusesSaveAndDelete)
{
    TestSupport::DialogRecorder dialogs;
    frmUserSites& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("My Sites"));
    EXPECT_EQ(w.txtRecords->text(), QStringLiteral("No records added yet"));
    EXPECT_TRUE(w.txtName->text().isEmpty());
    EXPECT_EQ(w.txtName->placeholderText(), QStringLiteral("Name"));
    // With no rows, every move leaves the counter unchanged. Save and Delete each report that
    // there is no current record, in that order.
    for (const char* move : {"First", "Previous", "Next", "Last"})
        press(move);
    EXPECT_EQ(w.txtRecords->text(), QStringLiteral("No records added yet"));
    press("mnuSaveChanges");
    press("mnuRecordDelete");
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Error updating database No current record"),
                                            QStringLiteral("Error deleting record No current record")}));
}

// Alpha's position shows as degrees.minutes.thousandths: 50.5 is 50 degrees plus 0.5 x 60 = 30
// minutes, giving "50.30.000N", and -4.25 gives "004.15.000W", with west for the negative sign and
// three-digit degrees for longitude.
TEST_F(UserSitesWindowTest, MovesStepThroughTheSitesInOrderAndStopAtTheEnds)
{
    sql(QStringLiteral("INSERT INTO Sites (Name, Latitude, Longitude, Depth) VALUES ('Alpha', 50.5, -4.25, '10m'),"
                       " ('Bravo', NULL, NULL, NULL), ('Charlie', 'fifty', -1.5, 'x')"));
    frmUserSites& w = open();
    struct Step { const char* button; const char* counter; const char* name; const char* lat; const char* lon; };
    const Step steps[] = {
        {nullptr, "Record No  1 of 3", "Alpha", "50.30.000N", "004.15.000W"},
        {"Previous", "Record No  1 of 3", "Alpha", "50.30.000N", "004.15.000W"},
        {"Next", "Record No  2 of 3", "Bravo", "", ""},
        // Text where the latitude belongs: the box is empty, never 0.
        {"Next", "Record No  3 of 3", "Charlie", "", "001.30.000W"},
        {"Next", "Record No  3 of 3", "Charlie", "", "001.30.000W"},
        {"First", "Record No  1 of 3", "Alpha", "50.30.000N", "004.15.000W"},
        {"Last", "Record No  3 of 3", "Charlie", "", "001.30.000W"},
    };
    // A null button is the state right after open. The counter text has two spaces after "No", and
    // the moves stop at the first and last rows without wrapping.
    for (const Step& s : steps) {
        if (s.button)
            press(s.button);
        const char* at = s.button ? s.button : "open";
        EXPECT_EQ(w.txtRecords->text(), QString::fromLatin1(s.counter)) << at;
        EXPECT_EQ(w.txtName->text(), QString::fromLatin1(s.name)) << at;
        EXPECT_EQ(w.txtLatitude->text(), QString::fromLatin1(s.lat)) << at;
        EXPECT_EQ(w.txtLongitude->text(), QString::fromLatin1(s.lon)) << at;
    }
    // A site without a full position takes the highlight away.
    press("First");
    // Showing a site with a full position sets the chart highlight to it, and every move records
    // the shown site's name on the sea area state.
    EXPECT_TRUE(chartView_.HighlightOn);
    EXPECT_FLOAT_EQ(chartView_.Highlight.lat, 50.5f);
    EXPECT_EQ(area_.PictureSiteName(), QStringLiteral("Alpha"));
    press("Next");
    EXPECT_FALSE(chartView_.HighlightOn);
    EXPECT_TRUE(w.txtDepth->text().isEmpty()) << "every box from the row shown";
}

TEST_F(UserSitesWindowTest, AddSaveAndDeleteReachTheTable)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QUORVEL_REFERENCE_MISSING("sqlite3", "sqlite3");
    TestSupport::DialogRecorder dialogs;
    frmUserSites& w = open();
    // Entry mode 1 is a new unsaved site and mode 0 is an existing row. Save turns mode 1 into
    // mode 0 and moves the counter onto the new row.
    press("mnuNewRecord");
    EXPECT_EQ(w.entryMode(), 1);
    w.txtName->setText(QStringLiteral("Wreck of the Day"));
    // The keys go through the box's filter, so the lower-case n and w are stored as N and W.
    // 50.12.345N is 50 + 12.345/60 = 50.20575, and 001.30.000W is -(1 + 30/60) = -1.5.
    QTest::keyClicks(w.txtLatitude, QStringLiteral("50.12.345n"));
    QTest::keyClicks(w.txtLongitude, QStringLiteral("001.30.000w"));
    w.txtNotes->setPlainText(QStringLiteral("Two lines\nof notes"));
    press("mnuSaveChanges");
    EXPECT_EQ(w.entryMode(), 0);
    EXPECT_EQ(w.txtRecords->text(), QStringLiteral("Record No  1 of 1"));
    // Columns in table order: ID, name, latitude, longitude, depth, seabed, notes, then more empty
    // columns. The newline typed in the notes is stored as CR LF.
    const std::string first = "1,\"Wreck of the Day\",50.20575,-1.5,,,\"Two lines\r\nof notes\",,,,\n";
    EXPECT_EQ(rows(), first);

    // A second site with a blank position; then Save with blanks on it.
    press("NewRecord");
    w.txtName->setText(QStringLiteral("Blank"));
    w.txtDepth->setText(QStringLiteral("30"));
    press("Save");
    EXPECT_EQ(w.txtRecords->text(), QStringLiteral("Record No  2 of 2"));
    // Saving with the name box blank keeps the stored name, while a blank depth empties that
    // column. The blank position leaves both coordinate columns empty.
    w.txtName->clear();
    w.txtDepth->clear();
    w.txtSeabed->setText(QStringLiteral("Rock"));
    press("Save");
    EXPECT_EQ(rows(), first + "2,Blank,,,,Rock,,,,,\n") << "blank name kept, blank depth emptied";

    // Deleting the shown row moves the counter back to the one row left, and the table loses row
    // 2.
    press("mnuRecordDelete");
    EXPECT_EQ(w.txtRecords->text(), QStringLiteral("Record No  1 of 1"));
    EXPECT_EQ(rows(), first);
    // In new-record mode there is nothing of the boxes to delete.
    press("mnuNewRecord");
    press("mnuRecordDelete");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("This site has not been saved")});
    EXPECT_EQ(rows(), first);
}

TEST_F(UserSitesWindowTest, APositionThatDoesNotReadIsRefusedAndNothingIsStored)
{
    TestSupport::DialogRecorder dialogs;
    frmUserSites& w = open();
    // Each case fails the reading in a different way: a latitude without its separating dots,
    // degrees over 90, minutes of 60, and longitude degrees over 180.
    const struct { const char* lat; const char* lon; const char* message; } cases[] = {
        {"5012.345N", "001.00.000W", "Error in Latitude"},
        {"95.00.000N", "001.00.000W", "Error in Latitude"},
        {"50.60.0N", "001.00.000W", "Error in Latitude"},
        {"50.10.000N", "181.00.000E", "Error in Longitude"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        press("mnuNewRecord");
        w.txtName->setText(QStringLiteral("Bad"));
        w.txtLatitude->setText(QString::fromLatin1(c.lat));
        w.txtLongitude->setText(QString::fromLatin1(c.lon));
        press("mnuSaveChanges");
        // Only the first bad field is reported. The window stays in new-site mode with the typed
        // text kept, so the user can correct it.
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)}) << c.lat << " " << c.lon;
        EXPECT_EQ(w.entryMode(), 1) << "still a new site";
        EXPECT_EQ(w.txtLatitude->text(), QString::fromLatin1(c.lat)) << "the boxes keep their text";
    }
    // Because no case was stored, the table is still empty and the counter still shows no records.
    press("mnuNewRecord");
    EXPECT_EQ(w.txtRecords->text(), QStringLiteral("No records added yet"));
}

TEST_F(UserSitesWindowTest, ThePositionBoxesTakeOnlyTheirCharacters)
{
    frmUserSites& w = open();
    // The latitude box keeps digits, the dot and N or S, upper-casing the letter; '-', the space
    // and 'x' are dropped. The longitude box keeps W and E and drops N.
    QTest::keyClicks(w.txtLatitude, QStringLiteral("50.1s- x"));
    EXPECT_EQ(w.txtLatitude->text(), QStringLiteral("50.1S"));
    QTest::keyClicks(w.txtLongitude, QStringLiteral("1.2wEn"));
    EXPECT_EQ(w.txtLongitude->text(), QStringLiteral("1.2WE"));
    // Pasted text meets the same filter.
    QApplication::clipboard()->setText(QStringLiteral("50.30.0 N"));
    w.txtLatitude->clear();
    // Pasted text that holds any character the box refuses, here a space, is not pasted at all, so
    // the box stays empty.
    w.txtLatitude->paste();
    EXPECT_EQ(w.txtLatitude->text(), QString());
}

TEST_F(UserSitesWindowTest, CopyAndPrintGiveTheSiteAsText)
{
    REQUIRE_PDFTOTEXT();
    TestSupport::DialogRecorder dialogs;
    frmUserSites& w = open();
    w.txtName->setText(QStringLiteral("Reef"));
    w.txtObservations->setPlainText(QStringLiteral("Seals"));
    press("mnuCopy");
    // Copy writes a tab after the "Site Name" label, then one CR LF-separated line per field in a
    // fixed order. Empty fields still take their line, which is why Seals sits after five blank
    // lines.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Site Name\tReef\r\n\r\n\r\n\r\n\r\n\r\nSeals\r\n\r\n"));
    const QString pdf = tmp_.filePath(QStringLiteral("site.pdf"));
    // Printing is sent to a PDF file so that pdftotext can read back the lines. Clearing the
    // output name afterwards keeps later printing out of this test's temporary folder.
    PdfText::PrintToPdf(pdf);
    press("mnuPrint");
    Platform::Printer().setOutputFileName({});
    EXPECT_TRUE(dialogs.messages().empty());
    const std::optional<QString> text = PdfText::LayoutText(pdf);
    ASSERT_TRUE(text);
    const QStringList lines = PdfText::PrintedLines(*text);
    // The empty fields print no lines, leaving only the name line and the observations.
    ASSERT_EQ(lines.size(), 2) << text->toStdString();
    EXPECT_EQ(lines[0].simplified(), QStringLiteral("Site Name Reef"));
    EXPECT_EQ(lines[1], QStringLiteral("Seals"));
}

TEST_F(UserSitesWindowTest, TheFolderCommandMakesTheSitesPictureFolder)
{
    TestSupport::DialogRecorder dialogs;
    frmUserSites& w = open();
    // With a blank name the command shows no message and makes no folder.
    press("mnuFolderCreate");
    EXPECT_TRUE(dialogs.messages().empty()) << "a blank name does nothing";
    w.txtName->setText(QStringLiteral(" Reef "));
    press("NewFolder");
    const QString folder = QDir(settings_.PicturesFolder).filePath(QStringLiteral("Dive Sites/Reef"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The message gives the folder path with the platform's native separators after a CR LF.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Folder is in : \r\n") + QDir::toNativeSeparators(folder)});
    dialogs.clear();
    // A name with a path step is refused with a reason, and nothing is made outside the Dive Sites
    // folder.
    w.txtName->setText(QStringLiteral("../Out"));
    press("mnuFolderCreate");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().front().startsWith(QStringLiteral("The folder was not made: ")));
    EXPECT_FALSE(QFileInfo::exists(QDir(settings_.PicturesFolder).filePath(QStringLiteral("Out"))));
}

TEST_F(UserSitesWindowTest, AWreckCopiedInIsAddedAsTheLastSite)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QUORVEL_REFERENCE_MISSING("sqlite3", "sqlite3");
    sql(QStringLiteral("INSERT INTO Sites (Name) VALUES ('Earlier')"));
    // Detail values 0, 1, 2, 3 and 5 are copied into name, latitude, longitude, depth and seabed;
    // value 4 is left unset and stays empty. Entry mode 4 on the area state makes the editor add
    // these details as a new site when it opens.
    area_.WreckDetailValues[0] = QStringLiteral("SAMPLE wreck");
    area_.WreckDetailValues[1] = QStringLiteral("41.24.90N");
    area_.WreckDetailValues[2] = QStringLiteral("070.47.40W");
    area_.WreckDetailValues[3] = QStringLiteral("Not Recorded");
    area_.WreckDetailValues[5] = QStringLiteral("Sand");
    area_.WreckSurveyLines = {QStringLiteral("Surveyed 1990"), QStringLiteral("Swept clear")};
    area_.SetDiveSiteEntryMode(4);
    frmUserSites& w = open();
    EXPECT_EQ(w.entryMode(), 0);
    // The copied wreck is saved as the last row, after "Earlier", and the editor opens in mode 0
    // showing it.
    EXPECT_EQ(w.txtRecords->text(), QStringLiteral("Record No  2 of 2"));
    EXPECT_EQ(w.txtName->text(), QStringLiteral("SAMPLE wreck"));
    EXPECT_EQ(w.txtLatitude->text(), QStringLiteral("41.24.900N"));
    // 41.24.90N is 41 + 24.90/60 = 41.415, shown again as 41.24.900N, and 070.47.40W is -(70 +
    // 47.40/60) = -70.79. The notes start with "Additional Notes" and then the survey lines,
    // joined with CR LF.
    EXPECT_EQ(rows(), "1,Earlier,,,,,,,,,\n"
                      "2,\"SAMPLE wreck\",41.415,-70.79,\"Not Recorded\",Sand,,\"Additional Notes\r\n"
                      "Surveyed 1990\r\nSwept clear\",,,\n");
}

TEST_F(UserSitesWindowTest, ExportToGoogleEarthRefusesAnUnreadablePositionAndSavesTheSite)
{
    TestSupport::DialogRecorder dialogs;
    frmUserSites& w = open();
    w.txtName->setText(QStringLiteral(" Reef "));
    w.txtDepth->setText(QStringLiteral("18m"));
    // The button names the format it writes, not one viewer.
    EXPECT_EQ(w.cmdGoogleEarth->text(), QStringLiteral("Export to KML File"));
    // No position: refused, nothing written at 0, 0.
    QTest::mouseClick(w.cmdGoogleEarth, Qt::LeftButton);
    // With no position the export stops at the latitude check and writes no file, so no placemark
    // appears at 0, 0.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error in Latitude")});
    const QString folder = Kml::GoogleEarthFolder(settings_.DocumentsFolder);
    QDir().mkpath(folder);  // made at start-up
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Reef.kml"))));
    // A name that is no file name is refused with its reason.
    dialogs.clear();
    w.txtLatitude->setText(QStringLiteral("50.30.000N"));
    w.txtLongitude->setText(QStringLiteral("004.15.000W"));
    w.txtName->setText(QStringLiteral("../Reef"));
    QTest::mouseClick(w.cmdGoogleEarth, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // A name with a path step is refused with a single message that is not the saved message.
    EXPECT_FALSE(dialogs.texts().front().startsWith(QStringLiteral("File saved")));
    // Saved: where it went, and the offer to open it (No).
    dialogs.clear();
    // The queued No answers the offer to open the file, so nothing is launched.
    dialogs.queueAnswer(Platform::MsgResult::No);
    w.txtName->setText(QStringLiteral("Reef"));
    QTest::mouseClick(w.cmdGoogleEarth, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts().front(), QStringLiteral("File saved to Reef.kml\r\n") + QDir::toNativeSeparators(folder) +
                                           QStringLiteral("\r\n\r\nOpen it now?"));
    QFile kml(QDir(folder).filePath(QStringLiteral("Reef.kml")));
    ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
    const QByteArray text = kml.readAll();
    // KML coordinates are longitude first, then latitude, each with seven decimals: 004.15.000W
    // becomes -4.2500000.
    EXPECT_TRUE(text.contains("<coordinates>-4.2500000,50.5000000</coordinates>"));
    EXPECT_TRUE(text.contains("<p>Depth : 18m</p>"));
}

TEST_F(UserSitesWindowTest, SendCoordsPutsTheSiteOnTheGpsPortAsGpsbabelReadsIt)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    QTemporaryDir dir;
    // A pty pair joins two device paths: the window writes to one, and the test reads what was
    // sent from the other.
    TestSupport::PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    // Both device paths are registered as user port numbers, so the serial calls can open them by
    // number. The first is set as the GPS port.
    const int port = Platform::AssignUserPortPath(pty.device);
    const int far = Platform::AssignUserPortPath(pty.feed);
    ASSERT_GE(port, Platform::kFirstUserPort);
    settings_.Config.GpsPort = static_cast<int16_t>(port);
    // Sending needs the GPS switch on and the port reset with its buffers. Without this the click
    // would report an error instead of writing.
    running_.GpsEnabled = true;
    ASSERT_EQ(Platform::SioReset(port, 4096, 4096), 0);
    ASSERT_EQ(Platform::SioReset(far, 4096, 4096), 0);
    TestSupport::DialogRecorder dialogs;
    frmUserSites& w = open();
    w.txtName->setText(QStringLiteral("Reef"));
    w.txtLatitude->setText(QStringLiteral("50.12.345N"));
    w.txtLongitude->setText(QStringLiteral("004.15.000W"));
    // GPS type "1" is read back with gpsbabel's nmea format and type "3" with its magellan format.
    const struct { const char* type; const char* format; } receivers[] = {{"1", "nmea"}, {"3", "magellan"}};
    for (const auto& r : receivers) {
        settings_.Config.GpsType = QString::fromLatin1(r.type);
        QTest::mouseClick(w.cmdGPS, Qt::LeftButton);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
        QByteArray got;
        char buf[256];
        // Polls the far end up to 500 times, sleeping 10 ms whenever nothing arrived, until the
        // data ends with CR LF. That gives about five seconds at most.
        for (int i = 0; i < 500 && !got.endsWith("\r\n"); ++i) {
            const int n = Platform::SioGets(far, buf, sizeof buf);
            if (n < 0)
                break;
            got.append(buf, n);
            if (n == 0)
                QThread::msleep(10);
        }
        ASSERT_TRUE(got.endsWith("\r\n")) << got.toStdString();
        const QString file = dir.filePath(QStringLiteral("sent-%1.txt").arg(QString::fromLatin1(r.format)));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(got);
        out.close();
        QProcess babel;
        // gpsbabel turns the captured bytes into unicsv on standard output: a header line and one
        // line per waypoint, so exactly one waypoint gives two lines.
        babel.start(gpsbabel, {"-i", QString::fromLatin1(r.format), "-f", file, "-o", "unicsv", "-F", "-"});
        ASSERT_TRUE(babel.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(babel.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << r.format << ": " << got.toStdString();
        const QStringList header = lines[0].trimmed().split(',');
        const QStringList fields = lines[1].trimmed().split(',');
        // Column positions are looked up by header name, because the two formats give different
        // columns. Quotes and letter case are ignored in the name.
        EXPECT_EQ(fields.value(header.indexOf(QStringLiteral("Name"))).remove('"').toUpper(), QStringLiteral("REEF"))
            << r.format << ": " << got.toStdString();
        // Within 0.01 of a minute, as the sentence carries the minutes.
        EXPECT_NEAR(fields.value(header.indexOf(QStringLiteral("Latitude"))).toDouble(), 50.20575, 0.01 / 60) << r.format;
        EXPECT_NEAR(fields.value(header.indexOf(QStringLiteral("Longitude"))).toDouble(), -4.25, 0.01 / 60) << r.format;
    }
    // Closes both ports and unregisters their paths, so later tests start with no user ports
    // assigned.
    Platform::SioDone(port);
    Platform::SioDone(far);
    Platform::SetUserPortPath(port, {});
    Platform::SetUserPortPath(far, {});
}
