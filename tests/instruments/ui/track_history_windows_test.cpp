// Comments in the log, past logs plotted, listed, printed and deleted, the
// windows driven as a user drives them. Comment groups are read back by
// pynmea2, the printout by pdftotext.
#include "instruments/ui/frm_track_history.h"
#include "instruments/fake_serial.h"
#include "instruments/own_settings.h"
#include "support/gui_app.h"
#include "support/pdf_text.h"
#include "support/pynmea2_reference.h"
#include "support/recorder.h"
#include "support/reference_tools.h"

#include "core/config.h"
#include "core/nmea.h"
#include "instruments/instrument_loop.h"
#include "instruments/nmea_log.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <optional>

using namespace Instruments;

namespace {

// Builds an RMC sentence with the checksum taken over the text between "$" and "*", ending in
// CRLF. An empty date leaves that field blank. For example, rmc("100000", "5046.200", "00117.917")
// appears in the table as 50.46.20N, 001.17.92W at 10:00:00 on 13/05/26.
QByteArray rmc(const char* time, const char* lat, const char* lon, const char* date = "130526")
{
    const QByteArray body = QByteArray("GPRMC,") + time + ",A," + lat + ",N," + lon + ",W,5.0,90.0," + date + ",,";
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

// Member order matters: own must come before the references into it and before loop, which reads
// settings.Config, and comments must come before link, which takes them.
class TrackHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        settings.DocumentsFolder = docs.path();
        // The tracks folder is made under the temporary documents folder, so every log written
        // here is listed by the windows.
        QDir().mkpath(TracksFolder(settings.DocumentsFolder));
    }
    QString writeLog(const QString& fileName, const QByteArray& bytes)
    {
        const QString path = QDir(TracksFolder(settings.DocumentsFolder)).filePath(fileName);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Exactly one list entry has to match, and the click is made by emitting itemClicked, as the
    // list does for a user's click.
    void choose(frmTrackSelect& d, const QString& entry)
    {
        const auto items = d.trackFileBox->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        d.trackFileBox->itemClicked(items[0]);
    }
    // The lines of the table of `entry` chosen "Display as a Table" through
    // `through`; nothing when no table came.
    std::optional<QStringList> tableOf(const TrackHistoryLink& through, const QString& entry)
    {
        frmTrackSelect d(through);
        choose(d, entry);
        d.optTable->setChecked(true);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        if (!d.table)
            return std::nullopt;
        QStringList got;
        for (int i = 0; i < d.table->List1->count(); ++i)
            got << d.table->List1->item(i)->text();
        // The table window is deleted here once its lines have been read.
        delete d.table;
        return got;
    }

    QTemporaryDir docs;
    std::map<int, FakeSerial::Port> ports;
    OwnSettings own;
    SettingsState& settings = own.settings;
    InstrumentReadings& state = own.instruments.Running;
    double now = 0;
    InstrumentLoop loop{settings.Config, [this] { return TracksFolder(settings.DocumentsFolder); }, own.time, own.instruments,
                        std::make_unique<FakeSerial>(&ports), [this] { return now; }};
    std::vector<TrackComment> comments;
    TrackHistoryLink link{settings, state, loop, comments};
};

}  // namespace

TEST_F(TrackHistoryTest, CommentsAreShownQueuedInOrderAndRefusedWithoutAPosition)
{
    TestSupport::DialogRecorder recorder;
    {
        // With no GPS position yet, OK shows a message and queues no comment.
        frmGPSComment d(link);
        QTest::mouseClick(d.cmdconfigok, Qt::LeftButton);
        EXPECT_EQ(recorder.texts(), QStringList{"No GPS position yet"});
        EXPECT_TRUE(comments.empty());
        EXPECT_TRUE(loop.pendingComment().isEmpty());
    }
    // A lapsed fix: the last position.
    state.GpsFix = {50.76f, -1.30f};
    state.GpsFixValid = false;
    state.GpsTimeText = "100012.50";
    state.GpsDateText = "130526";
    settings.Config.GpsRecordInterval = 60;
    // The first comment's leading spaces are dropped; the second comment has an empty first line.
    for (const char* first : {"  Egypt Point, abeam", ""}) {
        frmGPSComment d(link);
        EXPECT_TRUE(d.lblInstr1->text().endsWith("next update 60s"));
        QTest::keyClicks(d.Text1[0], first);
        QTest::keyClicks(d.Text1[1], "fuel $5*2!~^\\ ok");
        // insert puts the text in as a paste would, without key presses, and it is filtered in the
        // same way.
        d.Text1[2]->insert("pasted $GPRMC*");
        QTest::mouseClick(d.cmdconfigok, Qt::LeftButton);
    }
    ASSERT_EQ(comments.size(), 2u) << "each comment is kept";
    EXPECT_EQ(comments[0].Lines[0], "Egypt Point, abeam");
    EXPECT_EQ(comments[0].Lines[1], "fuel 52 ok");
    EXPECT_EQ(comments[0].TimeText, "100012.5");
    EXPECT_NEAR(comments[0].Pos.lat, 50.76f, 1e-6);
    EXPECT_TRUE(state.CommentPending);
    const QList<QByteArray> pending = loop.pendingComment();
    // Each comment becomes six sentences, queued in the order the comments were made: sentence 1
    // carries the first comment's first line, and sentence 7 carries the second comment's empty
    // first line.
    ASSERT_EQ(pending.size(), 12) << "two groups of six, in order";
    EXPECT_TRUE(pending[1].startsWith("$PQVLOG,6,2,Egypt Point, abeam*"));
    EXPECT_TRUE(pending[7].startsWith("$PQVLOG,6,2,*"));
    QList<QByteArray> lines;
    for (const QByteArray& s : pending) {
        // 82 characters including CRLF is the NMEA 0183 limit for one sentence.
        EXPECT_LE(s.size() + 2, 82);
        lines << s + "\r\n";
    }
    const auto parsed = TestSupport::Pynmea2Parse(lines);
    if (!parsed)
        QUORVEL_REFERENCE_MISSING("pynmea2", "python3-nmea2");
    ASSERT_EQ(parsed->size(), 12);
    // Any parse result that begins with "checksum|" counts as a failure here.
    for (const QString& p : *parsed)
        EXPECT_FALSE(p.startsWith("checksum|")) << p.toStdString();
}

TEST_F(TrackHistoryTest, TableListsTheLogAsListedAndTouchesNoTrack)
{
    TestSupport::DialogRecorder recorder;
    // The garbage line between the two positions is skipped. The second sentence has no date, and
    // its time 100130.6 is shown as 10:01:31.
    writeLog("passage.2017.nmea", rmc("100000", "5046.200", "00117.917") + "garbage\r\n" +
                                      rmc("100130.6", "5046.300", "00117.900", ""));
    writeLog("passage.nmea", rmc("000000", "0000.000", "00000.000"));
    writeLog("one.nmea", rmc("235959", "5000.000", "00100.000"));
    // A single point on the chart's track shows that building a table leaves that track alone.
    loop.gpsHandler().trackPoints().push_back({});
    struct Case {
        const char* name;
        QString entry;
        QStringList lines;
    };
    const Case cases[] = {
        {"two fixes, the second without a date", "passage.2017.nmea",
         {"50.46.20N,001.17.92W,10:00:00,13/05/26", "50.46.30N,001.17.90W,10:01:31"}},
        {"one fix, one line", "one.nmea", {"50.00.00N,001.00.00W,23:59:59,13/05/26"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QStringList> got = tableOf(link, c.entry);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.lines);
    }
    EXPECT_EQ(loop.gpsHandler().trackPoints().size(), 1u) << "no track touched";
    EXPECT_TRUE(recorder.texts().isEmpty());

    // Cancel changes nothing; OK without a file and an unreadable log are told.
    frmTrackSelect d(link);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    d.lblTrack->setText("gone.nmea");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    d.lblTrack->setText(".nmea");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    ASSERT_EQ(recorder.texts().size(), 3);
    EXPECT_EQ(recorder.texts()[0], "Enter a file name an then click the OK button");
    EXPECT_TRUE(recorder.texts()[1].startsWith("The log gone.nmea cannot be read"));
    EXPECT_EQ(recorder.texts()[2], "Illegal file name");
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(loop.gpsHandler().trackPoints().size(), 1u);
}

TEST_F(TrackHistoryTest, PlotReplacesTheChartsTrackAsksAboutTheLayerAndIsRefusedWithTheGps)
{
    const QByteArray comment = [] {
        QByteArray b;
        for (const QByteArray& s : CommentSentences({50.77f, -1.3f}, "130526", "100100", {"Anchored", "", "", "", ""}))
            b += s + "\r\n";
        return b;
    }();
    writeLog("trip.nmea", rmc("100000", "5046.200", "00117.917") + comment + rmc("100100", "5046.300", "00117.900"));
    // The chart's five points are replaced by the log's two positions.
    loop.gpsHandler().trackPoints().assign(5, TrackPoint{});
    {
        TestSupport::DialogRecorder recorder;
        // Answering No to the question about the track layer keeps ShowTrackPlot at 0, yet the
        // plot still goes ahead.
        recorder.queueAnswer(Platform::MsgResult::No);
        settings.Config.ShowTrackPlot = 0.0f;
        frmTrackSelect d(link);
        choose(d, "trip.nmea");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d.plotted);
        ASSERT_EQ(recorder.texts().size(), 1);
        EXPECT_TRUE(recorder.texts()[0].startsWith("Track layer is currently set OFF"));
        EXPECT_EQ(settings.Config.ShowTrackPlot, 0.0f) << "No leaves the layer off; the plot goes on";
    }
    ASSERT_EQ(loop.gpsHandler().trackPoints().size(), 2u) << "the log's track replaces the chart's";
    // The comment sentences between the two positions come back as one TrackComment.
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].Lines[0], "Anchored");
    EXPECT_EQ(state.TrackName, "trip");
    EXPECT_TRUE(state.TrackPlotOn);
    EXPECT_TRUE(state.OwnVesselShown);
    // The last RMC in the log, 5046.300, gives 50 + 46.3/60 ≈ 50.7717.
    EXPECT_NEAR(state.GpsFix.lat, 50.7717f, 1e-4);

    TestSupport::DialogRecorder recorder;
    // With GPS enabled, plotting is refused with a message and nothing is plotted.
    state.GpsEnabled = true;
    frmTrackSelect d(link);
    choose(d, "trip.nmea");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].startsWith("GPS is currently writing data to file"));
    EXPECT_FALSE(d.plotted);
}

TEST_F(TrackHistoryTest, PrintoutReadByPdftotext)
{
    if (PdfText::Pdftotext().isEmpty())
        QUORVEL_REFERENCE_MISSING("pdftotext", "poppler-utils");
    const QStringList lines = {"50.46.20N,001.17.92W,10:00:00,13/05/26", "50.46.30N,001.17.90W,10:01:31,13/05/26",
                               "50.46.40N,001.17.88W,10:03:01,13/05/26"};
    frmhisttrack w("passage.nmea", lines);
    // Option1, print all, is checked when the window opens.
    EXPECT_TRUE(w.Option1->isChecked());
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool selected;
        QList<int> rows;
        QStringList printed;
    };
    const Case cases[] = {
        {"all", false, {}, lines},
        {"the selected", true, {0, 2}, {lines[0], lines[2]}},
        {"none selected: the header alone", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.List1->clearSelection();
        for (int r : c.rows)
            w.List1->item(r)->setSelected(true);
        (c.selected ? w.Option2 : w.Option1)->setChecked(true);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + ".pdf");
        // The output goes to this PDF before the print button is clicked.
        PdfText::PrintToPdf(pdf);
        QTest::mouseClick(w.cmdhistprint, Qt::LeftButton);
        EXPECT_TRUE(w.Option1->isChecked()) << "Print all is chosen again";
        const auto text = PdfText::LayoutText(pdf);
        ASSERT_TRUE(text);
        // Lines are trimmed and the "fi" ligature is turned back into two letters. Empty lines and
        // form feeds are removed, leaving the header followed by the printed rows.
        QStringList got = text->split('\n', Qt::SkipEmptyParts);
        // The printer's font joins "fi" into its ligature.
        for (QString& l : got)
            l = l.trimmed().replace(QChar(0xFB01), QStringLiteral("fi"));
        got.removeAll(QString());
        got.removeAll(QStringLiteral("\f"));
        EXPECT_EQ(got, QStringList{"Historical track file passage.nmea"} + c.printed);
    }
}

TEST_F(TrackHistoryTest, DeletionAsksAndRefusesFilesInUse)
{
    const QString old = writeLog("old.nmea", "x\r\n");
    const QString recording = writeLog("live.nmea", "x\r\n");
    const QString track = writeLog("hand.trk", "x");
    const QString aisRecording = writeLog("ais.nmea", "x\r\n");
    // The open NMEA log "live", the open AIS log "ais" and the current track's full path each make
    // their files count as in use.
    state.NmeaLogOpen = true;
    state.NmeaLogFile = "live";
    state.AisLogOpen = true;
    state.AisLogFile = "ais";
    state.TrackName = track;
    struct Case {
        const char* name;
        QString file;
        std::optional<Platform::MsgResult> answer;
        QString message;
        bool deleted;
    };
    // "Yes deletes" comes last so that every earlier case still finds old.nmea, and the list still
    // holds four files each time.
    const Case cases[] = {
        {"no file chosen", "", {}, "Select file by clicking a name in the list, followed by the OK button", false},
        {"No keeps it", "old.nmea", Platform::MsgResult::No, "Are you sure that you want to delete Track File ** old.nmea **",
         false},
        {"the recording log", "live.nmea", {}, "The file selected has a problem  - it may be in use", false},
        {"the AIS receiver's recording log", "ais.nmea", {}, "The file selected has a problem  - it may be in use",
         false},
        {"the current track", "hand.trk", {}, "The file selected has a problem  - it may be in use", false},
        {"Yes deletes", "old.nmea", Platform::MsgResult::Yes, "Are you sure that you want to delete Track File ** old.nmea **",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::DialogRecorder recorder;
        if (c.answer)
            recorder.queueAnswer(*c.answer);
        frmTrackDelete d(settings, state);
        EXPECT_EQ(d.chtFileBox->count(), 4) << "every file of the folder";
        if (!c.file.isEmpty()) {
            const auto items = d.chtFileBox->findItems(c.file, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            d.chtFileBox->itemClicked(items[0]);
        }
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        ASSERT_EQ(recorder.texts().size(), 1);
        EXPECT_EQ(recorder.texts()[0], c.message);
        // When no file is chosen, the check is that old.nmea still exists.
        EXPECT_EQ(!QFile::exists(QDir(TracksFolder(settings.DocumentsFolder)).filePath(c.file.isEmpty() ? "old.nmea" : c.file)),
                  c.deleted);
    }
    EXPECT_TRUE(QFile::exists(recording));
    EXPECT_TRUE(QFile::exists(aisRecording));
    EXPECT_TRUE(QFile::exists(track));
    EXPECT_FALSE(QFile::exists(old));
}

// The receivers send their fixes' times in UTC; the table showed them so,
// beside every other time of the program on the area's clock.
TEST_F(TrackHistoryTest, TableShowsTheFixesOnTheAreasClock)
{
    TestSupport::DialogRecorder recorder;
    // A December position at 01:30 UTC on 14/12/26, so a shift backwards crosses into the day
    // before.
    const QByteArray rmcDec = [] {
        const QByteArray body = "GPRMC,013000,A,4131.000,N,07040.000,W,5.0,90.0,141226,,";
        return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
    }();
    writeLog("woods.nmea", rmcDec + rmc("100000", "5046.200", "00117.917") + rmc("003000", "5046.300", "00117.900", ""));
    struct Case {
        std::string_view name;
        AreaClock clock;
        bool summerTime;
        QStringList lines;
    };
    // Five hours behind: 01:30 on 14/12/26 becomes 20:30 on 13/12/26, and the undated 00:30
    // becomes 19:30 with still no date. Summer time adds one hour to each time.
    const Case cases[] = {
        {"UT", {}, false,
         {"41.31.00N,070.40.00W,01:30:00,14/12/26", "50.46.20N,001.17.92W,10:00:00,13/05/26",
          "50.46.30N,001.17.90W,00:30:00"}},
        // Five hours behind: the early fix goes back to the day before, and
        // a fix without a date moves round the clock alone.
        {"EST", {-5.0, "EST"}, false,
         {"41.31.00N,070.40.00W,20:30:00,13/12/26", "50.46.20N,001.17.92W,05:00:00,13/05/26",
          "50.46.30N,001.17.90W,19:30:00"}},
        {"UT with summer time", {}, true,
         {"41.31.00N,070.40.00W,02:30:00,14/12/26", "50.46.20N,001.17.92W,11:00:00,13/05/26",
          "50.46.30N,001.17.90W,01:30:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Config.SummerTime = c.summerTime;
        // Only the copy's area clock is replaced; settings, state, loop and comments are shared
        // with link.
        TrackHistoryLink onClock = link;
        onClock.areaClock = [&c] { return c.clock; };
        const std::optional<QStringList> got = tableOf(onClock, "woods.nmea");
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.lines);
    }
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST(TrackTable, ALineOfAFixWithAndWithoutItsDate)
{
    TrackPoint p;
    p.Pos = {-33.9f, 18.4f};
    p.Hour = 9;
    p.Minute = 5;
    p.Second = 7;
    // -33.9 becomes 33° and 0.9 × 60 = 54 minutes, south; 18.4 becomes 018° and 24 minutes, east;
    // the time is zero-padded to 09:05:07.
    EXPECT_EQ(TrackTableLine(p), "33.54.00S,018.24.00E,09:05:07") << "no date when unknown";
    // The comma operator sets all three fields, and the line then ends with the date as
    // day/month/year, here 01/02/03.
    p.Day = 1, p.Month = 2, p.Year = 3;
    EXPECT_EQ(TrackTableLine(p), "33.54.00S,018.24.00E,09:05:07,01/02/03");
}
