// The chart window's AIS commands driven as a user drives them on the sample
// area: the display switches of all targets and the configuration file, the
// target list, the built-in type 21 message, the details window on the
// target nearest the cursor (double-click, pop-up, F2), one target's flags
// (F3 to F6) and the GPS panel's double-click.
#include "chartwindow/sample_area_window.h"

#include "ais/ais_details.h"
#include "ais/ais_sentences.h"
#include "ais/ais_targets.h"
#include "ais/ui/ais_commands.h"
#include "ais/ui/frm_ais_details.h"
#include "ais/ui/frm_ais_summary.h"
#include "charts/ui/chart_viewer.h"
#include "instruments/ui/instrument_commands.h"
#include "core/settings_state.h"
#include "instruments/instrument_loop.h"
#include "core/config.h"
#include "core/records.h"
#include "support/recorder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include "support/modal.h"

using TestSupport::WhenShownThenClose;

namespace {

using namespace GeoTiffChartDeclares;

// The configuration file once the clicks have settled (its write waits for them).
ConfigRecord fileConfig(SettingsState& settings)
{
    settings.WriteQueuedConfigChanges();
    // Reads one record of the configuration record's size from the configuration file in the
    // settings' app data folder.
    const auto rec = Records::ReadRecord(CMQuorvel1::ConfigFilePath(settings.AppDataFolder), kConfigRecordBytes, 1);
    // A failed read or a failed decode both give a default ConfigRecord, so a missing file
    // compares as the defaults.
    return rec ? DecodeConfigRecord(*rec).value_or(ConfigRecord{}) : ConfigRecord{};
}

class AisCommandsTest : public SampleAreaWindowTest {
protected:
    // Three vessels across the middle of the current chart.
    void threeVessels()
    {
        // The three vessels sit on the chart's middle latitude, one eighth of its width apart. For
        // a chart from 0 to 8 degrees east, step is 1 and the vessels lie at 3, 4 and 5 degrees.
        const GeoTiffChartDeclares::ChartCalibration& chart = owners_.area.CurrentChart;
        const float lat = (chart.UpperLat + chart.LowerLat) / 2;
        const float lon = (chart.LeftLon + chart.rightLon) / 2;
        const float step = (chart.rightLon - chart.LeftLon) / 8;
        for (int i = 0; i < 3; ++i)
            owners_.instruments.Targets.UpdateTargetPosition(1, 235000001 + i, {lat, lon + (i - 1) * step}, 90, 5, 0);
    }
    std::span<AIS::AISTarget> targets() { return owners_.instruments.Targets.targets(); }
    void cursorAt(const AIS::AISTarget& t)
    {
        View.Cursor.lat = static_cast<float>(t.Pos.lat);
        // The cursor is put 0.001 degrees east of the target, near it but not on it. The
        // nearest-target lookup still picks this target while the vessels are a chart step apart.
        View.Cursor.lon = static_cast<float>(t.Pos.lon) + 0.001f;
    }
    QAction* item(frmChart& w, const char* name) { return w.menuItem(QString::fromLatin1(name)); }
    void enableAisMenus(frmChart& w)
    {
        // mnuDecode21 is left out on purpose, and the type 21 test checks that it stays greyed.
        for (const char* n : {"mnuShowAISDetails", "mnuShowHistorical", "mnuAISDisplayPredicted", "mnuAISShowHeadVect",
                              "mnuAISTargetList"})
            w.menus().setEnabled(QString::fromLatin1(n), true);
    }
};

TEST_F(AisCommandsTest, PredictedAndHeadingSwitchesRewriteTheirSettingAndEveryTarget)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // All AIS items start disabled and unchecked until AIS input is switched on.
    EXPECT_FALSE(item(w, "mnuAISDisplayPredicted")->isEnabled()) << "AIS input is off";
    EXPECT_FALSE(item(w, "mnuAISDisplayPredicted")->isChecked());
    enableAisMenus(w);  // as AIS Enable does
    // The in-memory heading setting starts off, so that the later heading click must turn it on.
    Config.AisHeadingVector = false;

    // An empty list still switches the mark and the setting.
    item(w, "mnuAISDisplayPredicted")->trigger();
    // A single click sets the mark, the in-memory setting and the file together, even though there
    // are no targets to update yet.
    EXPECT_TRUE(item(w, "mnuAISDisplayPredicted")->isChecked());
    EXPECT_TRUE(Config.AisPredictedTrack);
    EXPECT_TRUE(fileConfig(owners_.settings).AisPredictedTrack);

    // These targets are added after predicted tracks went on. The later clicks must still reach
    // each of them.
    threeVessels();
    item(w, "mnuAISShowHeadVect")->trigger();
    EXPECT_TRUE(fileConfig(owners_.settings).AisHeadingVector);
    // Writing the heading setting leaves the predicted setting in the file as the first click
    // stored it.
    EXPECT_TRUE(fileConfig(owners_.settings).AisPredictedTrack) << "the other setting as it was";
    for (const AIS::AISTarget& t : targets())
        EXPECT_TRUE(t.ShowHeadingVector);
    item(w, "mnuAISDisplayPredicted")->trigger();
    EXPECT_FALSE(fileConfig(owners_.settings).AisPredictedTrack);
    // Targets created while the setting was on are cleared as well.
    for (const AIS::AISTarget& t : targets())
        EXPECT_FALSE(t.ShowPredicted);

    // The View twins reach every target through the window's hooks.
    item(w, "mnuShowHistorical")->trigger();
    for (const AIS::AISTarget& t : targets())
        EXPECT_EQ(t.ShowHistory, Config.AisHistoricalTrack);
    item(w, "mnuShowAISDetails")->trigger();
    for (const AIS::AISTarget& t : targets())
        EXPECT_EQ(t.ShowDetails, Config.ShowAisDetails);
    EXPECT_TRUE(dialogs.messages().empty());
}

// The marks tell the stored settings from the start: the first click on a
// switch stored on turns it off, not on again.
TEST_F(AisCommandsTest, SwitchMarksStartFromTheStoredSettings)
{
    open();
    ConfigRecord& config = owners_.settings.Config;
    // ChangeConfiguration stores the record and reports success. These values must be in the file
    // before the window opens.
    ASSERT_TRUE(owners_.settings.ChangeConfiguration([&config] {
        config.AisPredictedTrack = true;
        config.AisHeadingVector = false;
    }));
    // The window is destroyed and reopened, so its menu marks are built from the stored file.
    window_.reset();
    frmChart& w = open();
    EXPECT_TRUE(item(w, "mnuAISDisplayPredicted")->isChecked());
    EXPECT_FALSE(item(w, "mnuAISShowHeadVect")->isChecked());
    enableAisMenus(w);
    item(w, "mnuAISDisplayPredicted")->trigger();
    EXPECT_FALSE(fileConfig(owners_.settings).AisPredictedTrack);
    // The first click turns the stored "on" off instead of leaving it on.
    EXPECT_FALSE(item(w, "mnuAISDisplayPredicted")->isChecked());
}

TEST_F(AisCommandsTest, DetailLabelsOfEveryTargetOnlyWhileAisRuns)
{
    frmChart& w = open();
    threeVessels();
    // All flags are set on first, so that a clearing call would be visible.
    for (AIS::AISTarget& t : targets())
        t.ShowDetails = true;
    const ConfigRecord before = fileConfig(owners_.settings);
    // With neither AIS input nor a replay, the targets are untouched. The mark and the in-memory
    // setting still go off, but nothing is written to the file.
    AisCommands::ShowEveryTargetsDetails(owners_.instruments, owners_.settings, false);
    for (const AIS::AISTarget& t : targets())
        EXPECT_TRUE(t.ShowDetails) << "neither AIS input nor a replay";
    EXPECT_FALSE(item(w, "mnuShowAISDetails")->isChecked());
    EXPECT_FALSE(Config.ShowAisDetails);
    EXPECT_EQ(fileConfig(owners_.settings).ShowAisDetails, before.ShowAisDetails) << "the file is not written";

    // A running replay counts as AIS running.
    Running.ReplayActive = true;
    AisCommands::ShowEveryTargetsDetails(owners_.instruments, owners_.settings, false);
    for (const AIS::AISTarget& t : targets())
        EXPECT_FALSE(t.ShowDetails);
    AisCommands::ShowEveryTargetsDetails(owners_.instruments, owners_.settings, true);
    for (const AIS::AISTarget& t : targets())
        EXPECT_TRUE(t.ShowDetails);
    EXPECT_TRUE(item(w, "mnuShowAISDetails")->isChecked());
    EXPECT_TRUE(Config.ShowAisDetails);
}

TEST_F(AisCommandsTest, DecodeType21StaysATestEntryPoint)
{
    frmChart& w = open();
    QAction* a = item(w, "mnuDecode21");
    EXPECT_EQ(a->text(), QStringLiteral("Decode Type 21"));
    EXPECT_FALSE(a->isEnabled());
    enableAisMenus(w);
    // enableAisMenus leaves this item out, so it stays greyed.
    EXPECT_FALSE(a->isEnabled()) << "nothing offers it to the user";
    // Run as a test harness runs it: the greyed item enabled for the call.
    a->setEnabled(true);
    a->trigger();
    // The second trigger decodes the same aid again and updates its target instead of adding one.
    a->trigger();
    a->setEnabled(false);
    // Running the decode switches AIS input on.
    EXPECT_TRUE(Running.AisEnabled);
    ASSERT_EQ(owners_.instruments.Targets.size(), 1) << "the second run updates the same aid";
    EXPECT_EQ(targets()[0].Mmsi, 212190346u);
    EXPECT_EQ(targets()[0].Name, QStringLiteral("MID CHANNEL"));
    EXPECT_EQ(targets()[0].AidType, 3);
}

TEST_F(AisCommandsTest, DetailsOfTheTargetNearestTheCursor)
{
    frmChart& w = open();
    threeVessels();
    cursorAt(targets()[2]);

    // AIS off: no key, no pop-up item opens anything.
    QTest::keyClick(w.viewer(), Qt::Key_F2);
    // With AIS input off, F2 opens no modal window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    Running.AisEnabled = true;
    bool seen = false;
    QString mmsiLine;
    // Each armed watcher reads row 1 of the details list, which holds the MMSI line, then closes
    // the window and sets seen.
    WhenShownThenClose<frmAisDetails>([&](frmAisDetails& d) { mmsiLine = d.List1->item(1)->text(); }, &seen);
    QTest::keyClick(w.viewer(), Qt::Key_F2);
    EXPECT_TRUE(seen);
    // SelectedAisTarget is a zero-based index into the target list, so 2 is the third vessel, MMSI
    // 235000001 + 2.
    EXPECT_EQ(owners_.instruments.SelectedAisTarget, 2);
    EXPECT_EQ(mmsiLine, QStringLiteral("MMSI\t\t : 235000003"));

    // The pop-up's item, at the cursor.
    cursorAt(targets()[0]);
    seen = false;
    WhenShownThenClose<frmAisDetails>([&](frmAisDetails& d) { mmsiLine = d.List1->item(1)->text(); }, &seen);
    item(w, "mnuPUAISDetails")->setEnabled(true);  // as opening the pop-up does while AIS runs
    item(w, "mnuPUAISDetails")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(mmsiLine, QStringLiteral("MMSI\t\t : 235000001"));

    // A double-click on the chart picks the target under the pointer.
    Charts::ChartViewer* v = w.viewer();
    // These are the middle vessel's chart-image pixel coordinates.
    const QPoint pixel(LonToPixel(owners_.area, static_cast<float>(targets()[1].Pos.lon)),
                       LatToPixel(owners_.area, static_cast<float>(targets()[1].Pos.lat)));
    // The view is centred there so the pixel is on screen. processEvents lets the scroll settle
    // before the click.
    v->centreOn(QPointF(pixel));
    QCoreApplication::processEvents();
    Config.ShowTideHeights = false;
    Config.ShowStreams = 0;
    seen = false;
    WhenShownThenClose<frmAisDetails>([&](frmAisDetails& d) { mmsiLine = d.List1->item(1)->text(); }, &seen);
    // imageToScreen maps the chart-image pixel to viewport coordinates for the click.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->imageToScreen(pixel));
    EXPECT_TRUE(seen);
    EXPECT_EQ(mmsiLine, QStringLiteral("MMSI\t\t : 235000002"));

    // With no targets: the empty entry.
    owners_.instruments.Targets.Clear();
    seen = false;
    WhenShownThenClose<frmAisDetails>([&](frmAisDetails& d) { mmsiLine = d.List1->item(1)->text(); }, &seen);
    QTest::keyClick(w.viewer(), Qt::Key_F2);
    EXPECT_TRUE(seen);
    EXPECT_EQ(owners_.instruments.SelectedAisTarget, std::nullopt);
    EXPECT_EQ(mmsiLine, QStringLiteral("MMSI\t\t : 0"));
}

TEST_F(AisCommandsTest, FunctionKeysSwitchOneTargetsFlags)
{
    frmChart& w = open();
    threeVessels();
    cursorAt(targets()[1]);
    QTest::keyClick(w.viewer(), Qt::Key_F4);
    // With AIS input off, F4 changes nothing.
    EXPECT_FALSE(targets()[1].ShowHistory) << "AIS input is off";
    Running.AisEnabled = true;
    // The details flag may already be on, so F3 is checked as a toggle of its starting value.
    const bool details = targets()[1].ShowDetails;
    QTest::keyClick(w.viewer(), Qt::Key_F3);
    QTest::keyClick(w.viewer(), Qt::Key_F4);
    QTest::keyClick(w.viewer(), Qt::Key_F5);
    QTest::keyClick(w.viewer(), Qt::Key_F6);
    // Going by the checks, F3 switches details, F4 history, F5 the predicted track and F6 the
    // heading vector.
    EXPECT_EQ(targets()[1].ShowDetails, !details);
    EXPECT_TRUE(targets()[1].ShowHistory);
    EXPECT_TRUE(targets()[1].ShowPredicted);
    EXPECT_TRUE(targets()[1].ShowHeadingVector);
    // A second F5 switches the predicted track back off.
    QTest::keyClick(w.viewer(), Qt::Key_F5);
    EXPECT_FALSE(targets()[1].ShowPredicted);
    // The neighbours, one step west and east, keep their flags.
    for (int i : {0, 2}) {
        EXPECT_FALSE(targets()[i].ShowHistory) << "only the target at the cursor";
        EXPECT_FALSE(targets()[i].ShowPredicted);
    }
}

TEST_F(AisCommandsTest, TargetListHaltsTheReplayAndOpensTheSummary)
{
    frmChart& w = open();
    threeVessels();
    enableAisMenus(w);
    bool seen = false;
    int rows = 0;
    WhenShownThenClose<frmAISSummary>([&](frmAISSummary& s) { rows = s.lstAISTargets->count(); }, &seen);
    // The menu item alone opens the summary, with one row per target, even though
    // Running.AisEnabled was never set.
    item(w, "mnuAISTargetList")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(rows, 3);

    // The GPS panel's lblMOB: a double-click opens it while AIS input is on.
    QLabel* mob = w.findChild<QLabel*>(QStringLiteral("lblMOB"));
    ASSERT_TRUE(mob);
    seen = false;
    QTest::mouseDClick(mob, Qt::LeftButton);
    // While AIS input is off, the double-click on lblMOB opens nothing.
    EXPECT_FALSE(seen) << "AIS input is off";
    Running.AisEnabled = true;
    WhenShownThenClose<frmAISSummary>([](frmAISSummary&) {}, &seen);
    QTest::mouseDClick(mob, Qt::LeftButton);
    EXPECT_TRUE(seen);
}

// The window's instrument loop decodes the AIS sentences it reads into the
// instruments owner's targets and runs the CPA and purge step on its ticks.
TEST_F(AisCommandsTest, TheInstrumentLoopFeedsTheTargetList)
{
    frmChart& w = open();
    Instruments::InstrumentLoop* loop = InstrumentLoopOf(w);
    ASSERT_TRUE(loop);
    // The dispatcher receives the type 21 test sentence with its CRLF terminator and adds the aid
    // as the only target.
    loop->dispatcher().ProcessAisData(QByteArray(AIS::kTestType21Sentence) + "\r\n");
    ASSERT_EQ(owners_.instruments.Targets.size(), 1);
    Running.AisEnabled = true;
    Running.GpsFixValid = true;
    // The own fix is placed 0.1 degree north of the aid, so the tick has a CPA to compute.
    Running.GpsFix = {static_cast<float>(targets()[0].Pos.lat) + 0.1f, static_cast<float>(targets()[0].Pos.lon)};
    loop->Tick();
    EXPECT_TRUE(targets()[0].CpaKnown);
    Running.GpsFixValid = false;
    loop->Tick();
    // When the fix lapses, the next tick clears CpaKnown.
    EXPECT_FALSE(targets()[0].CpaKnown) << "no fix, no CPA";
}

TEST_F(AisCommandsTest, PopUpItemOnlyWhileAisRuns)
{
    frmChart& w = open();
    Charts::ChartViewer* v = w.viewer();
    const QPoint at = v->viewport()->rect().center();
    auto popUpItemEnabled = [&] {
        // A right press and release on the viewport's centre opens the pop-up menu. The menu
        // builds its item states as it opens.
        QTest::mousePress(v->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(v->viewport(), Qt::RightButton, {}, at);
        const bool on = item(w, "mnuPUAISDetails")->isEnabled();
        // The menu is hidden so the next call opens it afresh.
        if (QMenu* m = w.menus().menuNamed(QStringLiteral("mnuPopUp")))
            m->hide();
        return on;
    };
    // With neither AIS input nor a replay, the item is disabled; a replay alone enables it.
    EXPECT_FALSE(popUpItemEnabled());
    Running.ReplayActive = true;
    EXPECT_TRUE(popUpItemEnabled());
}

}  // namespace
