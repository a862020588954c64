// The wreck details window and the wreck filter over a small chart
// database, driven as a user would; the waypoint goes out on a pty pair.
#include "ais/instrument_readings.h"
#include "wrecks/ui/frm_wreck_filter.h"
#include "support/reference_tools.h"
#include "wrecks/ui/frm_wreck_info.h"

#include "../../charts/chart_fixtures.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/dates.h"
#include "core/settings_state.h"
#include "platform/serial_ports.h"
#include "support/gui_app.h"
#include "support/recorder.h"
#include "instruments/waypoint_sentence.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include "support/modal.h"

using TestSupport::WhenShown;


namespace {

// Fixture that builds a fresh chart database named Area with four wreck rows for each test. It
// clears the configuration and instrument readings both before and after, so settings made in one
// test cannot reach the next.
class WreckWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        // The config is cleared first, and then only the fields these tests depend on are set;
        // every other field keeps its default.
        settings_.Config = ConfigRecord{};
        running_ = InstrumentReadings{};
        settings_.Config.ChartName = "Area";
        ConfigRecord& config = settings_.Config;
        // All four display switches are on, so the filter can reach both the wrecks and the
        // obstruction row.
        config.ShowWrecks = config.ShowObstructions = config.DisplayLive = config.DisplayDead = true;
        settings_.Config.GpsType = "1";
        const QString path = folder_.chartsPath("Area.l35");
        // CreateChartDatabase gives back an empty optional on success, so any value here is an
        // error and stops the test.
        ASSERT_FALSE(ReadDataBases::CreateChartDatabase(path).has_value());
        ChartFixtures::Db db(path);
        // One statement with fourteen placeholders, reused for every row. The value lists below
        // must keep this column order.
        const QString ins = "INSERT INTO wrecks (iD, wreck_id, Name, latitude, longitude, wreck_category, "
                            "obstruction_category, status, classification, depth, date_sunk, cargo, "
                            "circumstances_of_loss, surveying_details) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        // Only the first wreck gets a sinking date, stored as a Julian day. The other rows store
        // 0.0, which is why the 1917 date filter later finds only wreck 1.
        const double sunk = DecodeGrib::JulianDay(2, 3, 1917, 0, 0, 0);
        // Each row covers one case: a name with an apostrophe at a north-west position, a
        // south-east wreck named UNKNOWN, a row with NULL latitude and longitude, and an
        // obstruction (wreck_category 0, obstruction_category 6).
        db.exec(ins, {1, "R1", "O'BRIEN", 50.5, -1.25, 2, 0, 1, 1, 12.0, sunk, "COAL", "Sank.", "Found."});
        db.exec(ins, {2, "R2", "UNKNOWN", -33.9, 18.4, 1, 0, 1, 1, 30.0, 0.0, "-", "", ""});
        db.exec(ins, {3, "R3", "NO POSITION", QVariant(), QVariant(), 1, 0, 1, 1, 5.0, 0.0, "", "", ""});
        db.exec(ins, {4, "R4", "ROCK", 50.6, -1.3, 0, 6, 1, 1, 3.0, 0.0, "", "", ""});
    }
    void TearDown() override
    {
        settings_.Config = ConfigRecord{};
        running_ = InstrumentReadings{};
    }
    // isHidden reflects only an explicit hide or show on the widget itself. Child controls can
    // therefore be checked even in a window that was never shown, where isVisible would always be
    // false.
    static bool shown(QWidget* w) { return !w->isHidden(); }

    // Provides the charts path that the Area database is created under.
    ChartFixtures::ProgramFolder folder_;
    // Collects the messages the windows raise, so tests can assert on their count, titles and
    // texts.
    TestSupport::DialogRecorder dialogs_;
    // Shared area state. Tests fill FilterWreckIds before opening the details window, and the
    // filter writes FilterWreckIds, FilterWreckList and WreckList back into it.
    SeaAreaState area_;
    SettingsState settings_;
    // The instruments' GPS switch the windows read.
    InstrumentReadings running_;
    // The chart view whose highlight the windows set.
    ChartViewState chartView_;
};

// Runs socat to create two linked pseudo-terminals, reached through symlinks in a temporary
// folder. Bytes written to one device can then be read from the other.
struct PtyPair {
    QProcess socat;
    QString device, far;
    bool Start(const QTemporaryDir& dir)
    {
        const QString exe = QStandardPaths::findExecutable("socat");
        // With socat not installed this returns false, and the caller reports the tool as missing
        // instead of failing.
        if (exe.isEmpty())
            return false;
        device = dir.filePath("gps");
        far = dir.filePath("far");
        socat.start(exe, {"pty,raw,echo=0,link=" + device, "pty,raw,echo=0,link=" + far});
        // socat creates the links asynchronously, so this polls every 20 ms for up to 10 s until
        // both exist.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && !(QFileInfo::exists(device) && QFileInfo::exists(far)))
            QThread::msleep(20);
        // Checked again after the loop because the deadline may have expired first.
        return QFileInfo::exists(device) && QFileInfo::exists(far);
    }
    ~PtyPair()
    {
        // socat is killed and waited for, so the process does not outlive the test.
        socat.kill();
        socat.waitForFinished(5000);
    }
};

}  // namespace

// Three ids, in order. The window steps through this list, so WreckIndex 0, 1 and 2 show wrecks 1,
// 2 and 3, and the last of these has no position.
TEST_F(WreckWindowsTest, StepsThroughTheWrecksNearby)
{
    area_.FilterWreckIds = {1, 2, 3};
    frmWreckInfo w(area_, settings_, running_, chartView_);
    w.show();
    EXPECT_EQ(w.windowTitle(), "UK Wreck Information");
    // With more than one id, the navigation frame and both buttons are shown.
    EXPECT_TRUE(shown(w.frmNextPrev) && shown(w.cmdPrev) && shown(w.cmdNext));
    EXPECT_EQ(w.txtName->text(), "O'BRIEN");
    EXPECT_EQ(w.lstRecords->currentRow(), 0);
    // Each list entry is the label, a tab, " :  ", a tab, then the value.
    EXPECT_EQ(w.lstRecords->item(0)->text(), "Vessel Name\t :  \tO'BRIEN");
    EXPECT_EQ(w.txtCircumstances->toPlainText(), "Sank.");
    // Loading a wreck that has a position turns the chart highlight on at that position.
    EXPECT_TRUE(chartView_.HighlightOn);
    EXPECT_FLOAT_EQ(chartView_.Highlight.lat, 50.5f);
    EXPECT_FALSE(w.chkUseUKHORef->isChecked());
    // The wreck shown can go to the user's dive sites; the GPS is off.
    EXPECT_TRUE(shown(w.cmdUserSites));
    EXPECT_TRUE(w.cmdUserSites->isEnabled());
    // The send button stays disabled because the fixture leaves the GPS switch off.
    EXPECT_FALSE(w.cmdGPS->isEnabled());

    // Next: a wreck south of the equator, shown with its position; Next
    // does not look at the name.
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    EXPECT_EQ(w.WreckIndex, 1);
    EXPECT_EQ(w.WreckName(), "UNKNOWN");
    EXPECT_FALSE(w.chkUseUKHORef->isChecked());
    const auto position = w.lstRecords->findItems("Position\t", Qt::MatchStartsWith);
    ASSERT_EQ(position.size(), 1);
    // 0.9 degree is 54 minutes, giving 33.54.00 with S, and 0.4 degree is 24 minutes, giving
    // 018.24.00 with E. The longitude degrees are padded to three digits.
    EXPECT_TRUE(position[0]->text().endsWith("33.54.00S, 018.24.00E"));
    EXPECT_FLOAT_EQ(chartView_.Highlight.lat, -33.9f);

    // The last: no position, so no highlight and nothing to send.
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    EXPECT_EQ(w.WreckIndex, 2);
    // At the last index the Next button is hidden. Prev stays shown even at the first index.
    EXPECT_FALSE(shown(w.cmdNext));
    EXPECT_FALSE(w.shown().hasPosition);
    EXPECT_FALSE(chartView_.HighlightOn);
    EXPECT_TRUE(area_.WreckDetailValues[1].isEmpty());

    QTest::mouseClick(w.cmdPrev, Qt::LeftButton);
    EXPECT_EQ(w.WreckIndex, 1);
    EXPECT_TRUE(shown(w.cmdNext));
    // Stepping back onto UNKNOWN checks the box, while stepping forward onto it left the box
    // clear.
    EXPECT_TRUE(w.chkUseUKHORef->isChecked()) << "Previous checks the box for UNKNOWN";
    QTest::mouseClick(w.cmdPrev, Qt::LeftButton);
    // Two clicks from index 1: the first reaches index 0, and the second must not move below it.
    QTest::mouseClick(w.cmdPrev, Qt::LeftButton);
    EXPECT_EQ(w.WreckIndex, 0);
    EXPECT_EQ(w.txtName->text(), "O'BRIEN");
    EXPECT_TRUE(shown(w.cmdPrev) && shown(w.cmdNext));

    // The clipboard: the report lines and the acknowledgement.
    QTest::mouseClick(w.cmdClipboard, Qt::LeftButton);
    const QString clip = QGuiApplication::clipboard()->text();
    // "Vessel Name" plus nine spaces pads the label to 20 characters. It is followed by tab, ":
    // ", tab and the value, and every line ends in CR LF.
    EXPECT_TRUE(clip.startsWith("Vessel Name" + QString(9, ' ') + "\t:  \tO'BRIEN\r\n")) << clip.toStdString();
    EXPECT_TRUE(clip.contains("\r\n Sank.\r\n"));
    EXPECT_TRUE(clip.contains("SURVEY DETAILS \r\nFound.\r\n"));
    EXPECT_TRUE(clip.endsWith("NOT FOR NAVIGATION.\r\n"));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(WreckWindowsTest, OneWreckOrNone)
{
    // The GPS is on here, so the send button's state depends only on whether a wreck with a
    // position is loaded.
    running_.GpsEnabled = true;
    area_.FilterWreckIds = {2};
    {
        frmWreckInfo w(area_, settings_, running_, chartView_);
        // This window is never shown, so these checks rely on isHidden; a single id hides all
        // navigation.
        EXPECT_FALSE(shown(w.frmNextPrev) || shown(w.cmdPrev) || shown(w.cmdNext));
        // Loading UNKNOWN as the first wreck checks the box, unlike reaching it with Next.
        EXPECT_TRUE(w.chkUseUKHORef->isChecked()) << "loading checks the box for UNKNOWN";
        EXPECT_TRUE(w.cmdGPS->isEnabled());
    }
    // A search that found nothing leaves no ids: no wreck.
    {
        area_.FilterWreckIds.clear();
        frmWreckInfo w(area_, settings_, running_, chartView_);
        EXPECT_EQ(w.lstRecords->count(), 0);
        EXPECT_FALSE(w.cmdGPS->isEnabled());
        EXPECT_FALSE(w.cmdUserSites->isEnabled());
        // The slot is called directly with no wreck loaded; the empty message check after the
        // block proves it raised nothing.
        w.cmdGPS_Click();  // nothing to send, nothing said
    }
    EXPECT_TRUE(dialogs_.messages().empty());

    // A chart database that is not there: one message with its title.
    settings_.Config.ChartName = "Missing";
    area_.FilterWreckIds = {1};
    frmWreckInfo w(area_, settings_, running_, chartView_);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].title, WreckDetails::kReadTitle);
    EXPECT_TRUE(dialogs_.messages()[0].text.startsWith("53 = "));
}

TEST_F(WreckWindowsTest, SendPutsTheSentenceOnTheGpsPort)
{
    QTemporaryDir dir;
    PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    // Each pty path is registered as a user port number at or above kFirstUserPort; the GPS port
    // setting is narrowed to int16_t.
    const int port = Platform::AssignUserPortPath(pty.device);
    const int far = Platform::AssignUserPortPath(pty.far);
    ASSERT_GE(port, Platform::kFirstUserPort);
    settings_.Config.GpsPort = static_cast<int16_t>(port);

    // GPS on but the port not open: said, nothing sent.
    running_.GpsEnabled = true;
    area_.FilterWreckIds = {1, 2};
    frmWreckInfo w(area_, settings_, running_, chartView_);
    w.show();
    ASSERT_TRUE(w.cmdGPS->isEnabled());
    QTest::mouseClick(w.cmdGPS, Qt::LeftButton);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text, WaypointSentence::kPortNotOpen);

    // Both ends are opened with 4096-byte buffers; SioReset returns 0 on success.
    ASSERT_EQ(Platform::SioReset(port, 4096, 4096), 0);
    ASSERT_EQ(Platform::SioReset(far, 4096, 4096), 0);
    QTest::mouseClick(w.cmdGPS, Qt::LeftButton);
    // The count is still one, because a successful send raises no message.
    EXPECT_EQ(dialogs_.messages().size(), 1u);
    // 50.5 N gives 5030.00,N and 1.25 W gives 00115.00,W, as degrees followed by minutes to two
    // decimals. The apostrophe is dropped from the name.
    const QByteArray want = WaypointSentence::BuildWaypointSentence(1, "O'BRIEN", 50.5, -1.25).sentence;
    EXPECT_EQ(want.left(28), "$GPWPL,5030.00,N,00115.00,W,");
    // The two characters taken from four before the end are the checksum ahead of CR LF. This
    // check confirms the layout without fixing the checksum's value.
    EXPECT_TRUE(want.endsWith("OBRIEN*" + want.mid(want.size() - 4, 2) + "\r\n"));
    // Reads the far end until the expected byte count arrives, a read returns a negative value, or
    // 5 s pass. Whatever arrived is returned, so a short read shows up as a mismatch.
    auto farEnd = [far](qsizetype expected) {
        QByteArray got;
        char buf[256];
        QDeadlineTimer deadline(5000);
        while (got.size() < expected && !deadline.hasExpired()) {
            const int n = Platform::SioGets(far, buf, sizeof buf);
            if (n < 0)
                break;
            got.append(buf, n);
            // A pause between reads keeps the loop from spinning while bytes are still in transit.
            QThread::msleep(10);
        }
        return got;
    };
    EXPECT_EQ(farEnd(want.size()), want);

    // The next wreck lies south of the equator and east of Greenwich.
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    ASSERT_EQ(w.WreckName(), "UNKNOWN");
    ASSERT_TRUE(w.cmdGPS->isEnabled());
    QTest::mouseClick(w.cmdGPS, Qt::LeftButton);
    const QByteArray south = WaypointSentence::BuildWaypointSentence(1, "UNKNOWN", -33.9, 18.4).sentence;
    EXPECT_TRUE(south.startsWith("$GPWPL,3354.00,S,01824.00,E,UNKNOWN*"));
    EXPECT_EQ(farEnd(south.size()), south);
    EXPECT_EQ(dialogs_.messages().size(), 1u);
    // Both ports are closed and their path assignments cleared, so later tests find these user
    // ports unassigned.
    Platform::SioDone(port);
    Platform::SioDone(far);
    Platform::SetUserPortPath(port, {});
    Platform::SetUserPortPath(far, {});
}

TEST_F(WreckWindowsTest, FilterFieldsAndFindRecord)
{
    int refreshed = 0;
    // The callback counts chart refreshes; Find Record must trigger exactly one.
    frmWreckFilter f(area_, settings_, running_, chartView_, [&] { ++refreshed; });
    f.show();
    EXPECT_EQ(f.windowTitle(), "Filter");
    // The first of the 87 entries is a tips heading, not a vessel type.
    EXPECT_EQ(f.cmbTypes->count(), 87);
    EXPECT_EQ(f.cmbTypes->currentText(), "Vessel Type Search Tips");
    // Emitting activated for row 1 acts like a user pick and copies that entry into the type box.
    f.cmbTypes->activated(1);
    EXPECT_EQ(f.txtWreckType->text(), "2ND RATE, 90 GUN");

    // The years take digits only, typed or pasted.
    QTest::keyClicks(f.txtDate1, "19a45");
    EXPECT_EQ(f.txtDate1->text(), "1945");
    QGuiApplication::clipboard()->setText("12ab");
    // A pasted text containing any non-digit is refused whole rather than filtered, so the box
    // stays empty.
    f.txtDate2->paste();
    EXPECT_EQ(f.txtDate2->text(), "");

    f.txtCircumstances->setText("mined");
    // Clear empties the name, cargo, dates and type boxes but leaves the circumstances box
    // untouched.
    QTest::mouseClick(f.cmdClear, Qt::LeftButton);
    for (QLineEdit* e : {f.txtName, f.txtCargo, f.txtDate1, f.txtDate2, f.txtWreckType})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(f.txtCircumstances->text(), "mined");
    f.txtCircumstances->clear();

    // Find Record on a name with an apostrophe opens the details.
    f.txtName->setText("'BRI");
    bool seen = false;
    // Runs the lambda when the details window appears. Its accept ends the modal run, so the click
    // below returns, and seen records that the window opened.
    WhenShown<frmWreckInfo>([](frmWreckInfo& w) {
        EXPECT_EQ(w.WreckName(), "O'BRIEN");
        w.accept();
    }, &seen);
    QTest::mouseClick(f.cmdShow, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(area_.FilterWreckIds, QVector<int32_t>{1});
    // After the details window closes, the filter hides itself.
    EXPECT_FALSE(f.isVisible()) << "the filter closes after the details";
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(WreckWindowsTest, FindRecordWithNoMatchOpensNothing)
{
    frmWreckFilter f(area_, settings_, running_, chartView_, nullptr);
    f.show();
    f.txtName->setText("NOTHING LIKE IT");
    // With no match, no details window opens. Had one opened, no handler is registered to accept
    // it and the click would block.
    QTest::mouseClick(f.cmdShow, Qt::LeftButton);  // would hang on a modal window
    // The filter closes even when the search found nothing.
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(area_.FilterWreckIds.isEmpty());

    // Options that select nothing read nothing.
    settings_.Config.ShowWrecks = settings_.Config.ShowObstructions = false;
    frmWreckFilter g(area_, settings_, running_, chartView_, nullptr);
    g.show();
    QTest::mouseClick(g.cmdShow, Qt::LeftButton);
    EXPECT_TRUE(area_.FilterWreckIds.isEmpty());
    EXPECT_TRUE(dialogs_.messages().empty());
}

// The finds hold exactly the rows found, the first at 0: a row numbered 0
// is a wreck like any other, found and shown.
TEST_F(WreckWindowsTest, FindRecordShowsAWreckNumberedZero)
{
    {
        // The inner scope closes this connection before the filter opens the same file.
        ChartFixtures::Db db(folder_.chartsPath("Area.l35"));
        db.exec("INSERT INTO wrecks (iD, wreck_id, Name, latitude, longitude, wreck_category, obstruction_category, "
                "status, classification) VALUES (?,?,?,?,?,?,?,?,?)",
                {0, "R0", "ZERO LEDGE", 50.45, -1.2, 1, 0, 1, 1});
    }
    frmWreckFilter f(area_, settings_, running_, chartView_, nullptr);
    f.show();
    f.txtName->setText("ZERO");
    bool seen = false;
    WhenShown<frmWreckInfo>([](frmWreckInfo& w) {
        EXPECT_EQ(w.WreckName(), "ZERO LEDGE");
        w.accept();
    }, &seen);
    QTest::mouseClick(f.cmdShow, Qt::LeftButton);
    EXPECT_TRUE(seen);
    // Id 0 is kept as a real find rather than read as "none".
    EXPECT_EQ(area_.FilterWreckIds, QVector<int32_t>{0});
    ASSERT_EQ(area_.FilterWreckList.size(), 1);
    EXPECT_EQ(area_.FilterWreckList[0].Name.trimmed(), "ZERO LEDGE");
    EXPECT_TRUE(dialogs_.messages().empty()) << dialogs_.texts().join('|').toStdString();
}

TEST_F(WreckWindowsTest, DisplayOnChartNarrowsTheWreckList)
{
    int refreshed = 0;
    frmWreckFilter f(area_, settings_, running_, chartView_, [&] { ++refreshed; });
    f.show();
    // Every name contains an O, and the match ignores case. NO POSITION is dropped for lack of a
    // position, which raises the one message, and the other three remain.
    f.txtName->setText("o");
    // Apply fills WreckList rather than opening details, and calls the refresh callback once.
    QTest::mouseClick(f.cmdApply, Qt::LeftButton);
    QStringList names;
    for (const auto& e : std::as_const(area_.WreckList))
        names << e.Name.trimmed();
    // The wreck without a position cannot be drawn: the reader names it.
    EXPECT_EQ(names, (QStringList{"O'BRIEN", "UNKNOWN", "ROCK"}));
    EXPECT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(refreshed, 1);

    frmWreckFilter g(area_, settings_, running_, chartView_, [&] { ++refreshed; });
    g.show();
    // A range of 1917 to 1917 matches only wreck 1; the rows that store 0.0 fall outside it.
    g.txtDate1->setText("1917");
    g.txtDate2->setText("1917");
    QTest::mouseClick(g.cmdApply, Qt::LeftButton);
    ASSERT_EQ(area_.WreckList.size(), 1);
    EXPECT_EQ(area_.WreckList[0].iD, 1);
}
