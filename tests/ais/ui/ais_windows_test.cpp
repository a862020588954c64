// The AIS target details and summary windows, driven as a user drives them
// on a target list whose clock the test steps; the details printed to PDF
// and read back with pdftotext.
#include "support/gui_app.h"
#include "support/reference_tools.h"
#include "support/recorder.h"
#include "ais/fake_clock.h"

#include "ais/ais_cpa.h"
#include "ais/ais_details.h"
#include "ais/ais_sentences.h"
#include "ais/ais_texts.h"
#include "ais/ui/frm_ais_details.h"
#include "ais/ui/frm_ais_summary.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/position_text.h"
#include "core/settings_state.h"
#include "platform/ui/printing.h"
#include "platform/ui/window_fit.h"
#include "platform/wrappers.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using AIS::AISTarget;

// The own position every vessel is placed around and every fix reports; kWolf, kGull and kHeron
// are three MMSIs the tests reuse as targets.
constexpr float kOwnLat = 50.0f, kOwnLon = -1.0f;
constexpr uint32_t kWolf = 235000001, kGull = 235000002, kHeron = 235000003;

// Reads the clipboard as the copy buttons leave it: every line ends in CRLF, so the final pair is
// chopped before splitting, or the split would yield a trailing empty entry. An empty clipboard
// passes the check and splits into one empty entry.
QStringList ClipboardLines()
{
    QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// The rows of a list widget in order, so a test can compare whole contents or index a single line.
QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each test starts from a default configuration, no instruments running and a clock at 10:00. The
// teardown resets the shared configuration and readings so that one test's fix or mark does not
// carry into the next.
class AisWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        settings.Config = ConfigRecord{};
        running = InstrumentReadings{};
        clock.timeOfDayH = 10.0;
    }
    void TearDown() override
    {
        running = InstrumentReadings{};
        settings.Config = ConfigRecord{};
    }

    // A vessel `northNm` and `eastNm` from the own position, on a course
    // and speed.
    void vessel(uint32_t mmsi, float eastNm, float northNm, float cog, float sog, int type = 1)
    {
        // Offsets are taken east first, then north, in nautical miles. The default type 1 is the
        // message type that the summary's second column shows.
        const LatLonPoint p = CMQuorvel1::OffsetPosition({kOwnLat, kOwnLon}, {eastNm, northNm}).ToLatLonPoint();
        list.UpdateTargetPosition(type, mmsi, {p.Lat, p.Lon}, cog, sog, 0);
    }
    // The own vessel stopped at its position, GPS on with a valid fix.
    void ownFix()
    {
        // The readings give the summary window its own fix for range and bearing. UpdateCpa
        // recomputes each target's CPA for a stopped own vessel at that position, so tests call
        // this after placing the vessels whose CPA they check.
        running.GpsEnabled = true;
        running.GpsFixValid = true;
        running.GpsFix = {kOwnLat, kOwnLon};
        list.UpdateCpa(true, {kOwnLat, kOwnLon}, 0.0f, 0.0f);
    }
    // Dereferences without a check, so it is only called with MMSIs the test has already added.
    const AISTarget& target(uint32_t mmsi) { return *list.Find(mmsi); }

    SettingsState settings;
    // The own fix, the GPS switch and the mark the windows read and set.
    InstrumentReadings running;
    AisTest::FakeClock clock;
    // Declared after settings and clock because it is built from their members. The last argument
    // gives no drift at any position.
    AIS::AisTargetList list{settings.Config, clock.clock(),
                            [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }};
};

TEST_F(AisWindowsTest, VesselWithCallSignAndCpaCopiesItsTwentySixLines)
{
    // Records any message box, so the test can end by asserting that none was shown.
    TestSupport::DialogRecorder dialogs;
    // 2 nm north and 0.5 east, heading 180 at 6 kn: CPA 0.5 nm in 20 minutes.
    vessel(kWolf, 0.5f, 2.0f, 180.0f, 6.0f);
    list.UpdateTargetStatic(kWolf, QStringLiteral("MABC"), QStringLiteral("  SEA WOLF "), QStringLiteral("Sailing"),
                            QStringLiteral("COWES"), QStringLiteral("12 x 4 x 1.5"));
    ownFix();
    clock.advanceMinutes(0.75);  // 10:00:45 reads 10:00
    frmAisDetails w(target(kWolf), true, clock.timeOfDayH);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("AIS Target Details"));
    EXPECT_EQ(w.txtMMSI->toPlainText(),
              QStringLiteral("MMSI\t : 235000001\nName\t : SEA WOLF\nCPA\t : 0.50nm @ 10:20"));
    // 26 lines: ten of target data including the call sign and CPA, a blank line, the historical
    // header with six rows (12–17), a blank line, then the predicted header with six rows (20–25)
    // at five-minute steps from 10:05 to 10:30.
    const QStringList lines = Items(w.List1);
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], QStringLiteral("Name\t\t : SEA WOLF"));
    EXPECT_EQ(lines[1], QStringLiteral("Callsign\t\t : MABC"));
    EXPECT_EQ(lines[2], QStringLiteral("MMSI\t\t : 235000001"));
    EXPECT_EQ(lines[3], QStringLiteral("Status\t\t : ") + AIS::NavStatusText(0));
    EXPECT_EQ(lines[4], QStringLiteral("Destination\t : COWES"));
    EXPECT_EQ(lines[5], QStringLiteral("Dimensions\t : 12 x 4 x 1.5"));
    EXPECT_EQ(lines[6], QStringLiteral("Vessel Type \t : Sailing"));
    EXPECT_EQ(lines[7], QStringLiteral("Position   \t : ") + CMQuorvel1::LatitudeToText(target(kWolf).Pos.lat) +
                            QStringLiteral(", ") + CMQuorvel1::LongitudeToText(target(kWolf).Pos.lon));
    // Speed is printed without decimals and the heading is the course over ground.
    EXPECT_EQ(lines[8], QStringLiteral("Heading   \t : 6kn @ 180\u00B0T"));
    EXPECT_EQ(lines[9], QStringLiteral("CPA\t\t : 0.50nm @ 10:20"));
    EXPECT_EQ(lines[10], QString());
    EXPECT_EQ(lines[11], QStringLiteral("Time\t : \tHistorical Data"));
    EXPECT_TRUE(lines[12].startsWith(QStringLiteral("10:00\t : \t")));
    EXPECT_EQ(lines[18], QString());
    EXPECT_EQ(lines[19], QStringLiteral("Time\t : \tPredicted Position"));
    EXPECT_TRUE(lines[20].startsWith(QStringLiteral("10:05\t : \t")));
    EXPECT_TRUE(lines[25].startsWith(QStringLiteral("10:30\t : \t")));

    // Copy places only List1's rows on the clipboard; txtMMSI is not copied.
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(ClipboardLines(), lines) << "each line with CRLF, the header not among them";
    EXPECT_EQ(w.List1->currentRow(), 25) << "the last line stays selected";

    // Not closing: "No Closure" and no CPA line in the header.
    vessel(kGull, 0.0f, 1.0f, 0.0f, 6.0f);
    // Called again so the new target gets a CPA. Gull has no static data and so no call-sign line,
    // which moves its CPA line from index 9 to 8.
    ownFix();
    frmAisDetails opening(target(kGull), true, clock.timeOfDayH);
    EXPECT_EQ(Items(opening.List1)[8], QStringLiteral("CPA\t\t : No Closure"));
    EXPECT_FALSE(opening.txtMMSI->toPlainText().contains(QStringLiteral("CPA")));

    // Heading straight at us: CPA 0, in the header as in the list.
    vessel(kHeron, 0.0f, 2.0f, 180.0f, 6.0f);
    ownFix();
    // The vessel closes 2 nm at 6 kn, which is 20 minutes, so the CPA is 10:20. Below 0.005 nm the
    // CPA prints as 0.00.
    ASSERT_TRUE(target(kHeron).CpaKnown);
    ASSERT_LT(target(kHeron).Cpa, 0.005f);
    frmAisDetails collision(target(kHeron), true, clock.timeOfDayH);
    EXPECT_EQ(Items(collision.List1)[8], QStringLiteral("CPA\t\t : 0.00nm @ 10:20"));
    // Section 2 is the header's third line, the one after MMSI and Name.
    EXPECT_EQ(collision.txtMMSI->toPlainText().section(QLatin1Char('\n'), 2),
              QStringLiteral("CPA\t : 0.00nm @ 10:20"));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(AisWindowsTest, AnUnknownCpaHasNoLineAsWithoutGps)
{
    vessel(kWolf, 0.5f, 2.0f, 180.0f, 6.0f);
    ownFix();
    // The fix lapses: every CPA is unknown again.
    list.UpdateCpa(false, {0, 0}, 0, 0);
    for (bool gps : {true, false}) {
        frmAisDetails w(target(kWolf), gps, clock.timeOfDayH);
        // 26 lines less the CPA line and the call-sign line, because no static data was sent for
        // this target.
        EXPECT_EQ(w.List1->count(), 24) << "no CPA line; a blank call sign has no line either";
        EXPECT_EQ(w.txtMMSI->toPlainText(), QStringLiteral("MMSI\t : 235000001\nName\t :  "));
    }
    // Known, but the GPS is off: no CPA line.
    ownFix();
    frmAisDetails off(target(kWolf), false, clock.timeOfDayH);
    EXPECT_EQ(off.List1->count(), 24);
    EXPECT_TRUE(off.txtMMSI->toPlainText().endsWith(QStringLiteral("CPA\t : 0.50nm @ ")));
}

TEST_F(AisWindowsTest, AircraftShowsItsAltitudeTwice)
{
    // Type 9 at 120 kn, heading 225 from 1 nm north-east, so it comes straight at us. It covers
    // 1.41 nm at 2 nm a minute, about 42 seconds, which is shown as 10:01.
    vessel(111222333, 1.0f, 1.0f, 225.0f, 120.0f, 9);
    const QString altitude = QStringLiteral("Altitude = 300");
    list.UpdateTargetStatic(111222333, altitude, QStringLiteral("SEARCH & RESCUE"), QStringLiteral("S & R"), altitude,
                            QString());
    ownFix();
    frmAisDetails w(target(111222333), true, clock.timeOfDayH);
    const QStringList lines = Items(w.List1);
    // One more line than a vessel with a call sign: the altitude follows Name as an untitled line,
    // so Callsign moves to 2 and CPA to 10.
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[0], QStringLiteral("Name\t\t : SEARCH & RESCUE"));
    EXPECT_EQ(lines[1], QStringLiteral("      \t\t : ") + altitude);
    EXPECT_EQ(lines[2], QStringLiteral("Callsign\t\t : ") + altitude);
    EXPECT_EQ(lines[4], QStringLiteral("Status\t\t : ") + AIS::NavStatusText(0));
    EXPECT_EQ(lines[5], QStringLiteral("Destination\t : ") + altitude);
    EXPECT_EQ(lines[7], QStringLiteral("Vessel Type \t : S & R"));
    EXPECT_EQ(lines[10], QStringLiteral("CPA\t\t : 0.00nm @ 10:01")) << "straight at us: CPA 0, never no CPA";
}

TEST_F(AisWindowsTest, AnAidShowsItsShortTextAlone)
{
    AIS::AisFragments fragments;
    // The aid target is created by decoding the stored test sentence, just as received input would
    // create it.
    AIS::DecodeSentence(QByteArrayView(AIS::kTestType21Sentence), fragments, list);
    ownFix();
    frmAisDetails w(target(212190346), true, clock.timeOfDayH);
    EXPECT_EQ(w.List1->count(), 0);
    const QString header = w.txtMMSI->toPlainText();
    const AISTarget& aid = target(212190346);
    EXPECT_EQ(header, QStringLiteral("Target Name : MID CHANNEL\n (") + AIS::AidTypeText(3) +
                          QStringLiteral(")\nPosition : ") + CMQuorvel1::LatitudeToText(aid.Pos.lat) +
                          QStringLiteral(", ") + CMQuorvel1::LongitudeToText(aid.Pos.lon) +
                          QStringLiteral("\n(AIS Aid to Navigation - MMSI : 212190346)"))
        << "a still aid has no closing CPA";
    // The window's height is 2805 twips converted to pixels, enough for the header alone because
    // the list is empty.
    EXPECT_EQ(w.height(), Twips::TwipsToPixels(2805, 1)) << "only the header stays in view";
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    // With no rows, the copy leaves empty text on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(AisWindowsTest, ReceivedTextsStayPlainText)
{
    vessel(kWolf, 0.5f, 2.0f, 180.0f, 6.0f);
    // Markup in the received call sign, name and destination must appear literally in both the
    // header and the list.
    list.UpdateTargetStatic(kWolf, QStringLiteral("<i>C</i>"), QStringLiteral("<b>BOLD</b>"), QStringLiteral("x"),
                            QStringLiteral("<a href=\"x\">HERE</a>"), QStringLiteral("1 x 1"));
    frmAisDetails w(target(kWolf), false, clock.timeOfDayH);
    EXPECT_TRUE(w.txtMMSI->toPlainText().endsWith(QStringLiteral("Name\t : <b>BOLD</b>")));
    EXPECT_EQ(Items(w.List1)[0], QStringLiteral("Name\t\t : <b>BOLD</b>"));
    EXPECT_EQ(Items(w.List1)[4], QStringLiteral("Destination\t : <a href=\"x\">HERE</a>"));
}

TEST_F(AisWindowsTest, PrintsTheListAfterSixEmptyLinesAndReportsAFailedJob)
{
    // The test is reported as missing a reference tool and does not run when pdftotext cannot be
    // found.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QUORVEL_REFERENCE_MISSING("pdftotext", "poppler-utils");
    TestSupport::DialogRecorder dialogs;
    vessel(kWolf, 0.5f, 2.0f, 180.0f, 6.0f);
    list.UpdateTargetStatic(kWolf, QStringLiteral("MABC"), QStringLiteral("SEA WOLF"), QStringLiteral("Sailing"),
                            QStringLiteral("COWES"), QStringLiteral("12 x 4 x 1.5"));
    ownFix();
    frmAisDetails w(target(kWolf), true, clock.timeOfDayH);
    QTemporaryDir dir;
    // The shared platform printer is pointed at an A4 PDF in a temporary folder. Its file name is
    // cleared after each print so later prints do not write there.
    QPrinter& printer = Platform::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath(QStringLiteral("details.pdf")));
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    printer.setOutputFileName({});
    EXPECT_TRUE(dialogs.messages().empty());
    // Printing, like copying, leaves the last row selected.
    EXPECT_EQ(w.List1->currentRow(), 25);

    // Waits up to a minute for the tool. The "-" argument sends its output to standard output,
    // which is read as UTF-8.
    auto runTool = [&](const QStringList& args) {
        QProcess run;
        run.start(pdftotext, args);
        EXPECT_TRUE(run.waitForFinished(60000));
        return QString::fromUtf8(run.readAllStandardOutput());
    };
    const QString pdf = dir.filePath(QStringLiteral("details.pdf"));
    // The words of each line in order (the columns stand at tab stops).
    QStringList got, want;
    // -layout keeps each printed line on one text line. simplified() collapses tabs and runs of
    // spaces on both sides, so only words and their order are compared, and blank lines are
    // dropped.
    for (const QString& l : runTool({QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty())
            got << l.simplified();
    for (const QString& l : Items(w.List1))
        if (!l.simplified().isEmpty())
            want << QString(l).replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified();
    EXPECT_EQ(got, want);
    // Six empty lines first: the first word stands well down the page.
    const QRegularExpression wordRe(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)")re"));
    // -bbox lists each word with its box in points from the top of the page. The first match is
    // the first printed word.
    const QRegularExpressionMatch first = wordRe.match(runTool({QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    ASSERT_TRUE(first.hasMatch());
    EXPECT_GT(first.captured(2).toDouble(), 60.0);

    // A job the printer refuses is reported; the window stays.
    w.show();
    // A folder that does not exist makes the print job fail.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/quorvel/details.pdf"));
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    printer.setOutputFileName({});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.texts().front().startsWith(QStringLiteral("The details could not be printed")));
    EXPECT_TRUE(w.isVisible());
}

// The same fixture: one target list, clock and running readings.
class AisSummaryTest : public AisWindowsTest {};

TEST_F(AisSummaryTest, RowsPadNamesAndGiveRangeAndBearingOrPosition)
{
    // With an own fix, Wolf at 0.5 E, 2 N lies sqrt(4.25) = 2.06 nm away, bearing atan(0.5/2) =
    // 14°, shown as "2.1 nm @014". Gull 1 nm north gives "1.0 nm @000" and Heron 3 nm west "3.0 nm
    // @270".
    vessel(kWolf, 0.5f, 2.0f, 180.0f, 6.0f);
    vessel(kGull, 0.0f, 1.0f, 0.0f, 6.0f, 18);
    vessel(kHeron, -3.0f, 0.0f, 90.0f, 6.0f);
    list.UpdateTargetStatic(kGull, QStringLiteral("C"), QStringLiteral("NINETEEN CHARACTERS"), QStringLiteral("x"),
                            QStringLiteral("x"), QStringLiteral("x"));
    list.UpdateTargetStatic(kHeron, QStringLiteral("C"), QStringLiteral(" TWENTY   CHARACTERS. "), QStringLiteral("x"),
                            QStringLiteral("x"), QStringLiteral("x"));
    {
        frmAISSummary w(list, running);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("AIS Target Summary"));
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Index       Message Type     MMSI                Vessel Name"
                                                   "               Range & Bearing"));
        const QStringList rows = Items(w.lstAISTargets);
        ASSERT_EQ(rows.size(), 3);
        const AISTarget& wolf = target(kWolf);
        // Without static data the name column reads "* name not received". Without an own fix the
        // row ends with the position instead of range and bearing.
        EXPECT_EQ(rows[0], QStringLiteral("1\t1\t235000001\t* name not received  \t") +
                               CMQuorvel1::LatitudeToText(wolf.Pos.lat) + QStringLiteral("  ") +
                               CMQuorvel1::LongitudeToText(wolf.Pos.lon));
        EXPECT_TRUE(rows[1].startsWith(QStringLiteral("2\t18\t235000002\tNINETEEN CHARACTERS    \t")));
        // Leading and trailing spaces are trimmed; the inner run of spaces is kept.
        EXPECT_TRUE(rows[2].startsWith(QStringLiteral("3\t1\t235000003\tTWENTY   CHARACTERS.\t")));
        EXPECT_EQ(w.lstAISTargets->currentRow(), -1) << "no own position: no row chosen";
        EXPECT_EQ(w.List1->count(), 0);
    }
    ownFix();
    frmAISSummary w(list, running);
    const QStringList rows = Items(w.lstAISTargets);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("\t2.1 nm @014\u00B0T"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("\t1.0 nm @000\u00B0T"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral("\t3.0 nm @270\u00B0T"))) << rows[2].toStdString();
}

// The range and bearing, or the position without an own fix, end each row
// past the list's designed width: the list widens to its longest row, the
// details and buttons move over, and the window stays on the screen.
TEST_F(AisSummaryTest, EveryRowShowsWholeAtTheOpeningSize)
{
    // 120 nm east and 310 nm south gives long position and range texts. Gull's twenty W's make the
    // widest name.
    vessel(kWolf, 120.0f, -310.0f, 180.0f, 6.0f);
    vessel(kGull, 0.0f, 1.0f, 0.0f, 6.0f, 18);
    list.UpdateTargetStatic(kGull, QStringLiteral("C"), QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), QStringLiteral("x"),
                            QStringLiteral("x"), QStringLiteral("x"));
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "range and bearing" : "positions");
        if (fix)
            ownFix();
        frmAISSummary w(list, running);
        w.show();
        QCoreApplication::processEvents();
        const QListWidget* rows = w.lstAISTargets;
        ASSERT_EQ(rows->count(), 2);
        for (int i = 0; i < rows->count(); ++i)
            EXPECT_LE(rows->visualItemRect(rows->item(i)).left() + rows->sizeHintForIndex(rows->model()->index(i, 0)).width(),
                      rows->viewport()->width())
                << rows->item(i)->text().toStdString();
        EXPECT_FALSE(rows->geometry().intersects(w.List1->geometry()));
        EXPECT_FALSE(rows->geometry().intersects(w.Label2->geometry()));
        EXPECT_FALSE(w.Label1->geometry().intersects(w.Label2->geometry()));
        for (const QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();
        EXPECT_LE(w.width(), Platform::WindowRoom(w).width());
    }
}

TEST_F(AisSummaryTest, OpeningChoosesTheSoonestClosingTarget)
{
    vessel(kGull, 0.0f, 1.0f, 0.0f, 6.0f);     // opening
    vessel(kWolf, 0.5f, 3.0f, 180.0f, 6.0f);   // closes in 30 minutes
    // Heron closes sqrt(2) = 1.41 nm at 6 kn, about 14 minutes. Wolf closes 3 nm at 6 kn, 30
    // minutes. Gull is opening. The soonest is Heron, at row 2.
    vessel(kHeron, 1.0f, 1.0f, 225.0f, 6.0f);  // closes in about 14 minutes
    ownFix();
    {
        frmAISSummary w(list, running);
        EXPECT_EQ(w.lstAISTargets->currentRow(), 2) << "not the opening target first in the list";
        // The details list shows MMSI at index 1 because a target without static data has no
        // call-sign line.
        EXPECT_EQ(Items(w.List1)[1], QStringLiteral("MMSI\t\t : 235000003"));
        // A row chosen when the window opens does not enable mark or clear; only a click does.
        EXPECT_FALSE(w.cmdMarkAISPt->isEnabled()) << "a mark waits for a row chosen";
        EXPECT_FALSE(w.cmdClear->isEnabled());
    }
    // Nothing closing (or no CPA known yet): the first row.
    list.UpdateCpa(false, {0, 0}, 0, 0);
    frmAISSummary w(list, running);
    EXPECT_EQ(w.lstAISTargets->currentRow(), 0);
    EXPECT_EQ(Items(w.List1)[1], QStringLiteral("MMSI\t\t : 235000002"));
}

TEST_F(AisSummaryTest, MarkAndClearThePointOfARow)
{
    TestSupport::DialogRecorder dialogs;
    vessel(kWolf, 0.5f, 2.0f, 180.0f, 6.0f);
    vessel(kGull, 0.0f, 1.0f, 0.0f, 6.0f);
    {
        frmAISSummary w(list, running);
        w.show();
        // Without an own fix no row is chosen at opening, so the click on row 1 is what selects
        // Gull.
        QTest::mouseClick(w.lstAISTargets->viewport(), Qt::LeftButton, {},
                          w.lstAISTargets->visualItemRect(w.lstAISTargets->item(1)).center());
        EXPECT_EQ(w.lstAISTargets->currentRow(), 1);
        EXPECT_TRUE(w.cmdMarkAISPt->isEnabled());
        EXPECT_TRUE(w.cmdClear->isEnabled());
        QTest::mouseClick(w.cmdMarkAISPt, Qt::LeftButton);
        EXPECT_TRUE(running.AisMarkOn);
        EXPECT_EQ(running.AisMark.lat, target(kGull).Pos.lat);
        EXPECT_EQ(running.AisMark.lon, target(kGull).Pos.lon);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    }
    {
        // The mark outlives the window and can be cleared at once.
        frmAISSummary w(list, running);
        // Clear is enabled by the mark in the running readings. Mark stays disabled because no row
        // is chosen yet.
        EXPECT_TRUE(w.cmdClear->isEnabled());
        EXPECT_FALSE(w.cmdMarkAISPt->isEnabled());
        QTest::mouseClick(w.cmdClear, Qt::LeftButton);
        EXPECT_FALSE(running.AisMarkOn);
        EXPECT_FALSE(w.cmdClear->isEnabled());
        EXPECT_FALSE(w.cmdMarkAISPt->isEnabled());

        // Copy List: every row with CRLF; the last row ends chosen.
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(ClipboardLines(), Items(w.lstAISTargets));
        EXPECT_EQ(w.lstAISTargets->currentRow(), 1);
        EXPECT_EQ(Items(w.List1)[1], QStringLiteral("MMSI\t\t : 235000002"));
        EXPECT_TRUE(w.cmdMarkAISPt->isEnabled());
        // Command2 copies the details list.
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        EXPECT_EQ(ClipboardLines(), Items(w.List1));
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(AisSummaryTest, ARowWhoseTargetIsPurgedShowsNoDetails)
{
    vessel(kWolf, 0.5f, 2.0f, 180.0f, 6.0f);
    vessel(kGull, 0.0f, 1.0f, 0.0f, 6.0f);
    frmAISSummary w(list, running);
    w.show();
    // While the window is open the first target falls silent and is
    // purged; the second moves up to index 1.
    clock.advanceMinutes(15);
    vessel(kGull, 0.0f, 1.5f, 0.0f, 6.0f);
    clock.advanceMinutes(6);
    list.Purge();
    ASSERT_EQ(list.size(), 1);
    auto click = [&](int row) {
        QTest::mouseClick(w.lstAISTargets->viewport(), Qt::LeftButton, {},
                          w.lstAISTargets->visualItemRect(w.lstAISTargets->item(row)).center());
    };
    // Row 1 still shows Gull's details even though the list has moved, because the row is resolved
    // by its target's MMSI.
    click(1);
    EXPECT_EQ(Items(w.List1)[1], QStringLiteral("MMSI\t\t : 235000002")) << "the row's own target, wherever it is now";
    // Wolf's row stays in the window, but its target has been purged, so no details are shown and
    // there is nothing to mark.
    click(0);
    EXPECT_EQ(w.List1->count(), 0) << "its target has gone";
    EXPECT_FALSE(w.cmdMarkAISPt->isEnabled()) << "no position to mark";
}

}  // namespace
