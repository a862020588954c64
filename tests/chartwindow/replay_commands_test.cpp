// The log replay from the chart window's GPS and AIS menus on the sample
// area: chosen in its dialog, ticked by the test, paused, resumed, halted;
// the vessel, its track and the targets move; receivers and replays keep
// apart.
#include "instruments/ui/frm_nmea_replay.h"
#include "chartwindow/sample_area_window.h"
#include "support/modal.h"
#include "support/recorder.h"

#include "ais/instruments_state.h"
#include "core/nmea.h"
#include "instruments/instrument_loop.h"
#include "instruments/log_replay.h"
#include "instruments/nmea_log.h"
#include "instruments/ui/instrument_commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

using TestSupport::WhenShown;

namespace {

const QString kFixtures = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/instruments/");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReplayCommandsTest : public SampleAreaWindowTest {
protected:
    void writeLog(const QString& fileName, const QByteArray& bytes)
    {
        const QString folder = Instruments::TracksFolder(owners_.settings.DocumentsFolder);
        QDir().mkpath(folder);
        QFile f(QDir(folder).filePath(fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Chooses `entry` in the replay dialog's list (or types `typed`) at
    // `speed` ms a line and presses OK.
    void chooseInDialog(const QString& entry, int speed, const QString& typed = {})
    {
        WhenShown<frmNMEAReplay>([=](frmNMEAReplay& d) {
            EXPECT_EQ(d.HScroll1->value(), 40);
            if (!typed.isEmpty()) {
                QTest::keyClicks(d.txtFileName, typed);
            } else {
                const auto items = d.trackFileBox->findItems(entry, Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1) << entry.toStdString();
                d.trackFileBox->itemClicked(items[0]);
            }
            d.HScroll1->setValue(speed);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            if (d.isVisible())
                d.reject();  // refused: the test's message says why
        });
    }
    bool enabled(frmChart& w, const char* name) { return w.menuItem(QString::fromLatin1(name))->isEnabled(); }
};

}  // namespace

TEST_F(ReplayCommandsTest, GpsReplayMovesThePausesResumesAndHalts)
{
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    // a.b.nmea is read as listed; a.nmea must not be.
    writeLog("a.b.nmea", readAll(kFixtures + "passage.nmea"));
    writeLog("a.nmea", "$GPRMC,000000,A,0000.000,N,00000.000,E,0,0,010100,,*00\r\n");
    EXPECT_TRUE(enabled(w, "mnuGPSReplay"));
    EXPECT_FALSE(enabled(w, "mnuGPSReplayPause"));

    chooseInDialog("a.b.nmea", 150);
    w.menuItem("mnuGPSReplay")->trigger();
    ASSERT_TRUE(Running.ReplayActive) << recorder.texts().join('|').toStdString();
    QTimer* timer = ReplayTimerOf(w);
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 150);
    timer->stop();  // the test drives the ticks
    EXPECT_FALSE(w.clockTimer()->isActive()) << "the clock waits for the GPS replay";
    EXPECT_FALSE(enabled(w, "mnuGPSReplay"));
    EXPECT_FALSE(enabled(w, "mnuAISReplay"));
    EXPECT_TRUE(enabled(w, "mnuGPSReplayPause"));
    EXPECT_TRUE(enabled(w, "mnuGPSReplayHalt"));
    EXPECT_FALSE(enabled(w, "mnuAISReplayHalt"));

    Instruments::InstrumentLoop* loop = InstrumentLoopOf(w);
    ASSERT_TRUE(loop);
    for (int i = 0; i < 20; ++i)
        ReplayTick(w);
    EXPECT_FALSE(loop->gpsHandler().trackPoints().empty());
    EXPECT_NEAR(Running.GpsFix.lat, 50.76, 0.01) << "the passage, not a.nmea";
    EXPECT_TRUE(Running.OwnVesselShown);

    // Pause and resume: the caption says which.
    timer->start();
    w.menuItem("mnuGPSReplayPause")->trigger();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(w.menuItem("mnuGPSReplayPause")->text(), "Resume Log Replay");
    const qint64 at = LogReplayOf(w)->position();
    w.menuItem("mnuGPSReplayPause")->trigger();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(w.menuItem("mnuGPSReplayPause")->text(), "Pause Log Replay");
    timer->stop();
    EXPECT_EQ(LogReplayOf(w)->position(), at) << "resuming goes on from the next line";

    // A receiver is refused while the replay runs.
    w.menuItem("mnuGPSattach")->trigger();
    w.menuItem("mnuAISEnable")->trigger();
    EXPECT_EQ(recorder.texts(), (QStringList{"Halt the log replay first", "Halt the log replay first"}));
    EXPECT_FALSE(Running.GpsEnabled);

    // To the end: the timer stops before the message.
    timer->start();
    bool stoppedFirst = false;
    const Platform::MessageHandler recorded = Platform::SetMessageHandler([&](const Platform::MessageRequest& r) {
        stoppedFirst = r.text == Instruments::kReplayEnded && !timer->isActive();
        return Platform::MsgResult::Ok;
    });
    for (int i = 0; i < 200 && timer->isActive(); ++i)
        ReplayTick(w);
    Platform::SetMessageHandler(recorded);
    EXPECT_TRUE(stoppedFirst);
    EXPECT_TRUE(Running.ReplayActive) << "ended, waiting for Halt";

    const size_t points = loop->gpsHandler().trackPoints().size();
    w.menuItem("mnuGPSReplayHalt")->trigger();
    EXPECT_FALSE(Running.ReplayActive);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(w.clockTimer()->isActive());
    EXPECT_EQ(w.clockTimer()->interval(), 1000);
    EXPECT_TRUE(enabled(w, "mnuGPSReplay"));
    EXPECT_FALSE(enabled(w, "mnuGPSReplayHalt"));
    EXPECT_FALSE(enabled(w, "mnuGPSReplayPause"));
    EXPECT_EQ(loop->gpsHandler().trackPoints().size(), points) << "the track stays";
}

// The replayed fix ends with the replay: the read-out under the side
// panel said "Heading ... @ ... Kn" of the last replayed line with no mark
// on the chart.
TEST_F(ReplayCommandsTest, HaltingTheReplayLeavesNoFixInTheReadout)
{
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    writeLog("p.nmea", readAll(kFixtures + "passage.nmea"));
    chooseInDialog("p.nmea", 40);
    w.menuItem("mnuGPSReplay")->trigger();
    ASSERT_TRUE(Running.ReplayActive) << recorder.texts().join('|').toStdString();
    ReplayTimerOf(w)->stop();
    for (int i = 0; i < 20; ++i)
        ReplayTick(w);
    auto* label = w.findChild<QLabel*>(QStringLiteral("lblGPS"));
    ASSERT_TRUE(label);
    ASSERT_TRUE(Running.GpsFixValid);
    EXPECT_TRUE(label->text().contains("Heading")) << label->text().toStdString();

    w.menuItem("mnuGPSReplayHalt")->trigger();
    EXPECT_FALSE(Running.GpsFixValid);
    EXPECT_FALSE(Running.OwnVesselShown);
    EXPECT_TRUE(label->text().contains("No GPS fix")) << label->text().toStdString();
    EXPECT_FALSE(label->text().contains("Heading")) << label->text().toStdString();
    EXPECT_FALSE(label->text().contains(" Kn")) << label->text().toStdString();
}

TEST_F(ReplayCommandsTest, AisReplayFillsTargetsAndTheTargetListPausesIt)
{
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    writeLog("targets.nmea", readAll(kFixtures + "ais_receivers.nmea"));
    chooseInDialog({}, 5, "targets");
    w.menuItem("mnuAISReplay")->trigger();
    ASSERT_TRUE(Running.ReplayActive) << recorder.texts().join('|').toStdString();
    QTimer* timer = ReplayTimerOf(w);
    EXPECT_EQ(timer->interval(), 5);
    EXPECT_TRUE(w.clockTimer()->isActive());
    EXPECT_TRUE(enabled(w, "mnuAISReplayHalt"));
    EXPECT_TRUE(enabled(w, "mnuAISTargetList"));
    EXPECT_FALSE(enabled(w, "mnuGPSReplayHalt"));
    timer->stop();
    for (int i = 0; i < 40; ++i)
        ReplayTick(w);
    EXPECT_GT(owners_.instruments.Targets.size(), 3);

    timer->start();
    owners_.instruments.AskToPauseReplay();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(w.menuItem("mnuAISReplayPause")->text(), "Resume Log Replay");

    w.menuItem("mnuAISReplayHalt")->trigger();
    EXPECT_EQ(owners_.instruments.Targets.size(), 0);
    EXPECT_FALSE(enabled(w, "mnuAISReplayHalt"));
}

TEST_F(ReplayCommandsTest, RefusedNamesChangeNothing)
{
    frmChart& w = open();
    struct Case {
        const char* name;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {"a log that does not exist", "nothere", Instruments::kReplayOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::DialogRecorder recorder;
        chooseInDialog({}, 40, c.typed);
        w.menuItem("mnuGPSReplay")->trigger();
        EXPECT_EQ(recorder.texts(), QStringList{c.message});
        EXPECT_FALSE(Running.ReplayActive);
        EXPECT_TRUE(enabled(w, "mnuGPSReplay"));
        EXPECT_FALSE(enabled(w, "mnuGPSReplayHalt"));
        EXPECT_TRUE(w.clockTimer()->isActive());
    }
    // Typed separators never reach the name.
    frmNMEAReplay d(owners_.settings);
    QTest::keyClicks(d.txtFileName, "../x.y");
    EXPECT_EQ(d.txtFileName->text(), "xy");
}
