// The general settings dialog on the sample area, driven as a user drives
// it from the chart window: what it shows, what OK refuses and writes, what
// the chart, menus, route and streams do after it, the colour choosers,
// the maintenance tools and the diamond keys F8 and F12.
#include "chartwindow/sample_area_window.h"

#include "charts/sea_area_state.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/frm_select_l25.h"
#include "chartwindow/toolbar.h"
#include "core/config.h"
#include "core/diamond.h"
#include "core/records.h"
#include "settings/ui/frm_configure_galmer.h"
#include "settings/ui/general_settings_commands.h"
#include "streams/diamond_streams.h"
#include "streams/ui/frm_dia_info.h"
#include "support/modal.h"
#include "support/full_disk.h"
#include "tides/ref_ports.h"
#include "support/recorder.h"
#include "support/reference_tools.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

using TestSupport::WhenShown;

namespace {

// Fixture helpers shared by the dialog tests below: each opens the real dialog through the chart
// window, drives its widgets with QTest, then checks the configuration file, the in-memory
// settings or the grabbed chart image.
class GeneralSettingsWindowTest : public SampleAreaWindowTest {
protected:
    // Opens the dialog from Configuration > "General Settings" and runs
    // `steps` in it; true when it showed.
    bool withDialog(frmChart& w, std::function<void(frmConfigureGalmer&)> steps)
    {
        // The handler is registered before the menu item fires, so it is in place when the dialog
        // appears; `seen` stays false if no frmConfigureGalmer is ever shown.
        bool seen = false;
        WhenShown<frmConfigureGalmer>(std::move(steps), &seen);
        w.menuItem(QStringLiteral("mnuConfigProgram"))->trigger();
        return seen;
    }
    // Reads the configuration file fresh on every call from the current AppDataFolder, so a test
    // that moves that folder reads the new copy; a file that cannot be opened yields an empty
    // array.
    QByteArray configBytes() const
    {
        QFile f(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Clicks go through QTest on the real buttons, so OK and Cancel run the same signal path a
    // user's mouse would.
    static void ok(frmConfigureGalmer& d) { QTest::mouseClick(d.cmdconfigok, Qt::LeftButton); }
    static void cancel(frmConfigureGalmer& d) { QTest::mouseClick(d.cmdconfigcancel, Qt::LeftButton); }
    // Pixels of exactly this colour in a grab of the viewer, within `box`
    // (the whole view when empty).
    int pixelsOf(frmChart& w, const QColor& colour, QRect box = {})
    {
        const QImage img = w.viewer()->grab().toImage();
        // An empty box means the whole grab; the intersection clamps a box that runs past the
        // image edge, e.g. a 60x60 box near a border.
        if (box.isEmpty())
            box = img.rect();
        box &= img.rect();
        int n = 0;
        // QRect's bottom() and right() are inclusive, hence `<=`; only exact colour matches count,
        // so blended edge pixels of another shade are not counted.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += QColor(img.pixel(x, y)) == colour;
        return n;
    }
    // Reports the action's own visibility flag, not whether its menu is open on screen.
    bool visible(frmChart& w, const char* item) { return w.menuItem(QString::fromLatin1(item))->isVisible(); }
};

// Names are trimmed so that contains() can match a plain string whatever whitespace surrounds a
// stored name.
QStringList wreckNames(const SeaAreaState& area)
{
    QStringList names;
    for (const auto& e : area.WreckList)
        names << e.Name.trimmed();
    return names;
}

}  // namespace

TEST_F(GeneralSettingsWindowTest, OpensOnGeneralFromTheMenuAndTheSettingsButton)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuConfigProgram"))->isEnabled());
    const auto check = [](frmConfigureGalmer& d) {
        // Six tabs in a fixed order, opening on the first.
        ASSERT_EQ(d.SSTab1->count(), 6);
        const QStringList tabs = {"General", "Wind", "Time", "Tidal Streams", "Waypoints", "Wrecks"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(d.SSTab1->tabText(i), tabs[i]);
        EXPECT_EQ(d.SSTab1->currentIndex(), 0);
        // One row: every tab on the bar's first line.
        EXPECT_FALSE(d.SSTab1->usesScrollButtons());
        // Every tab's top edge equals the first tab's, so the bar holds them all on one line.
        for (int i = 1; i < 6; ++i)
            EXPECT_EQ(d.SSTab1->tabBar()->tabRect(i).top(), d.SSTab1->tabBar()->tabRect(0).top());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("  Configuration - General Settings    "));
        // Leaving the dialog on another tab before cancelling lets the second opening prove that
        // the dialog resets to General rather than remembering the last tab.
        d.SSTab1->setCurrentIndex(3);
        QTest::mouseClick(d.cmdconfigcancel, Qt::LeftButton);
    };
    EXPECT_TRUE(withDialog(w, check));
    // Opened again, it is on General again.
    bool seen = false;
    // Second opening goes through the toolbar: the Settings group's button at index 1 must open
    // the same dialog.
    WhenShown<frmConfigureGalmer>(check, &seen);
    QToolButton* general = w.toolbar().toolButton(ChartShell::ToolGroup::Settings, 1);
    ASSERT_TRUE(general);
    EXPECT_TRUE(general->isEnabled());
    general->click();
    EXPECT_TRUE(seen);
    // DialogRecorder collects every message box text; none may appear while opening or cancelling.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(GeneralSettingsWindowTest, LoadsTheFileNotTheSettingsInMemory)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // The file says one thing, memory another: the file's is shown, but the
    // five in-memory fields come from memory.
    ConfigRecord inFile = Config;
    // The file gets values that differ from memory, so each box shows which source it was filled
    // from.
    inFile.Variation = -12.5f;
    inFile.BoatSpeed = 12.25f;
    inFile.UserEnteredWind = false;  // the GRIB wind: its box is ticked
    inFile.SearchCircle = 4;
    // WriteRecordFile returns an optional error; no value means the write succeeded.
    ASSERT_TRUE(Records::WriteRecordFile(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder), {EncodeConfigRecord(inFile)})
                    .has_value() == false);
    // Memory differs from the file here, and the box shows 0.25 rather than the file's 4: the
    // search circle is one of the fields taken from memory.
    Config.SearchCircle = 0.25f;
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        // A negative variation is shown as its size with a W letter: -12.5 appears as "12.5W".
        EXPECT_EQ(d.Txtvariation->text(), QStringLiteral("12.5W"));
        EXPECT_EQ(d.Txtboatspeed->text(), QStringLiteral("12.25"));
        EXPECT_TRUE(d.chkUseSmartMet->isChecked());
        EXPECT_EQ(d.txtSearchCircle->text(), QStringLiteral("0.25"));
        cancel(d);
    }));
    EXPECT_NE(Config.Variation, -12.5f) << "the load changes nothing in memory";
}

TEST_F(GeneralSettingsWindowTest, ARefusedEntryChangesNothingAndTheDialogStaysOpen)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // Route values are preset so the loop can show that a refused OK leaves the route untouched.
    owners_.route.CurrentLeg.Speed = 4.5f;
    owners_.route.LeewayActive = 0;
    const struct {
        const char* what;
        std::function<void(frmConfigureGalmer&)> enter;
        const char* message;
    } cases[] = {
        {"variation without its letter", [](auto& d) { d.Txtvariation->setText("12"); }, "Enter a valid for Variation"},
        {"speed 0 typed", [](auto& d) {
             // Typed through keyClicks rather than setText so the box's keystroke filter is also
             // in play.
             d.Txtboatspeed->clear();
             QTest::keyClicks(d.Txtboatspeed, "0");
         }, "Enter a value for Vessel Speed"},
        {"barb width 0 after stored rows", [](auto& d) {
             // The variation is made valid first, so the barb width is what the dialog refuses.
             d.Txtvariation->setText("3W");
             d.cmbBarbWeight->setEditText("0");
         }, "Barb line width =0 !!"},
        {"stream length the configuration refuses", [](auto& d) { d.cmbStreamLength->setEditText("14"); },
         "Length (Pixels) must be from 2 to 12"},
        {"variation the configuration refuses", [](auto& d) { d.Txtvariation->setText("200E"); },
         "Variation must be from -180 to 180"},
        {"pasted text that is no number", [](auto& d) { d.cmbWindFontSize->setEditText("big"); },
         "Enter a number for Wind Text Font Size"},
        {"wreck width 0", [](auto& d) { d.cmbWreckLineWidth->setEditText("0"); },
         "Enter a value greater than 0 for Wreck Outline Width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Snapshots of the file and the in-memory record; after each refusal both must match byte
        // for byte and field for field.
        const QByteArray fileBefore = configBytes();
        const ConfigRecord configBefore = Config;
        dialogs.clear();
        EXPECT_TRUE(withDialog(w, [&](frmConfigureGalmer& d) {
            // Changes that would alter the legs and the leeway if OK were accepted; the checks
            // after the dialog prove that none of them took effect.
            d.Txtboatspeed->setText("9");  // a speed that would change the legs
            d.chkLeeway->setChecked(!d.chkLeeway->isChecked());
            c.enter(d);
            ok(d);
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            // Exactly one message, with the case's text; any further message makes the list
            // differ.
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
            // After a refusal the dialog is still up, so Cancel is what closes it.
            cancel(d);
        }));
        EXPECT_EQ(configBytes(), fileBefore);
        EXPECT_TRUE(Config == configBefore);
        EXPECT_EQ(owners_.route.CurrentLeg.Speed, 4.5f);
        EXPECT_EQ(owners_.route.LeewayActive, 0);
    }
}

TEST_F(GeneralSettingsWindowTest, TheWrittenFileAsAnOutsideReaderSeesIt)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The reference macro handles a machine without python3, since the file is checked by an
    // independent Python reader.
    if (python.isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    const QByteArray before = configBytes();
    // The baseline file must have the record's full size before the dialog writes.
    ASSERT_EQ(before.size(), kConfigRecordBytes);
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        d.Txtvariation->clear();
        // The lowercase letter is raised as it is typed; the file then holds -12.0, west being
        // stored as negative.
        QTest::keyClicks(d.Txtvariation, "12w");  // typed: the letter becomes W
        EXPECT_EQ(d.Txtvariation->text(), QStringLiteral("12W"));
        // Zero is typed in both boxes; the script expects 0.01 for the search circle and 0.1 for
        // the wreck range, not zero.
        d.txtSearchCircle->setText("0");
        d.cmbWreckRange->setEditText("0");
        d.cmbStreamLength->setEditText("12");
        d.cmbUserWreckLineCol->setEditText("Dark Green");
        d.chkUseTides->setChecked(false);
        d.chkShowWrecks->setChecked(false);
        d.optSummerTime->setChecked(true);
        ok(d);
    }));
    // The pre-dialog bytes are written to a temporary file so the script can compare them with the
    // file the dialog wrote.
    const QString beforePath = tmp_.filePath(QStringLiteral("before.cfg"));
    {
        QFile f(beforePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    // Offset, struct format and the value expected; every byte outside these
    // fields stays as it was.
    const char* script = R"(
import struct, sys
before = open(sys.argv[1], 'rb').read()
after = open(sys.argv[2], 'rb').read()
out = []
if len(after) != 3572:
    out.append('length %d' % len(after))
def f32(v): return struct.unpack('<f', struct.pack('<f', v))[0]
fields = [
    ('Variation', 3070, '<f', f32(-12.0)), ('SearchCircle', 2966, '<f', f32(0.01)),
    ('WreckSearchRange', 3536, '<f', f32(0.1)), ('StreamLength', 3456, '<h', 12),
    ('UserWreckLineColour', 3526, '<i', 8421376), ('UseTides', 3406, '<h', 0),
    ('ShowWrecks', 3554, '<h', 0), ('SummerTime', 3096, '<h', -1),
    ('VariationSetByUser', 3106, '<h', -1), ('Reserved5', 3088, '<f', 1.0),
    ('Reserved8', 3114, '<h', 0), ('TrackColour', 3408, '<i', struct.unpack_from('<i', after, 3424)[0]),
]
changed = set()
for name, off, fmt, want in fields:
    got = struct.unpack_from(fmt, after, off)[0]
    if got != want:
        out.append('%s %r != %r' % (name, got, want))
    changed.update(range(off, off + struct.calcsize(fmt)))
for i in range(min(len(before), len(after))):
    if i not in changed and before[i] != after[i]:
        out.append('byte %d changed' % i)
        break
print('\n'.join(out) if out else 'ok')
)";
    QProcess p;
    // The script runs with `-c`; sys.argv[1] is the old copy and sys.argv[2] the configuration
    // file the dialog wrote.
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), beforePath,
                     CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder)});
    // Allows the interpreter up to 30 seconds; the script prints "ok" or one line per mismatch.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("ok"))
        << p.readAllStandardError().toStdString();
    // Accepting also updates the in-memory record, not only the file.
    EXPECT_EQ(Config.Variation, -12.0f) << "memory follows the file";
}

TEST_F(GeneralSettingsWindowTest, AnUnchangedDialogWritesWhatItRead)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // An odd configuration: values off the lists, a speed and variation of
    // more characters than the old boxes held.
    ConfigRecord odd = Config;
    // Values chosen off the dialog's lists and longer than short boxes would show, so a lossy
    // round trip through the widgets would change bytes.
    odd.Variation = -12.5f;
    odd.BoatSpeed = 12.25f;
    odd.WreckLineWidth = 7;
    odd.SlackThreshold = 0.25f;
    odd.Reserved5 = 1.0f;
    odd.Reserved8 = 0;
    odd.TrackColour = odd.BoatColour;
    // Both the file and memory hold the odd record, so the fields the dialog fills from memory
    // agree with the file.
    ASSERT_FALSE(Records::WriteRecordFile(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder), {EncodeConfigRecord(odd)}));
    Config = odd;
    const QByteArray before = configBytes();
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) { ok(d); }));
    // OK without any edit must write back exactly the bytes it read.
    EXPECT_EQ(configBytes(), before);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(GeneralSettingsWindowTest, TidesOffHidesTheTideItemsAndVectorsAndBack)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(Config.UseTides);
    // Vectors on before tides are turned off, to see what happens to them both ways.
    View.ShowVectors = true;
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        d.chkUseTides->setChecked(false);
        ok(d);
    }));
    for (const char* item : {"mnuTideRollPlus", "mnuTideRollMinus", "mnuRouteOptimise", "mnuShowTidalStreams"})
        EXPECT_FALSE(visible(w, item)) << item;
    // The COG calculation stays visible without tides, as TideMenuStates also expects below.
    EXPECT_TRUE(visible(w, "mnuCalcCOG")) << "as at start without tides";
    EXPECT_FALSE(View.ShowVectors);
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        d.chkUseTides->setChecked(true);
        ok(d);
    }));
    for (const char* item : {"mnuTideRollPlus", "mnuTideRollMinus", "mnuRouteOptimise", "mnuShowTidalStreams",
                             "mnuCalcCOG"})
        EXPECT_TRUE(visible(w, item)) << item;
    // Turning tides back on restores the menu items but does not switch the vectors back on.
    EXPECT_FALSE(View.ShowVectors) << "the vectors stay as they were";
}

TEST_F(GeneralSettingsWindowTest, SummerTimeMovesTheStreamsOnceAndColoursDoNot)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_FALSE(Config.SummerTime);
    Time.UserTime = true;
    // The area's generation counts stream recalculations, so it shows whether and how often OK
    // recalculated.
    const quint64 generation = owners_.model.Area.Generation();
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        // Toggling a display-only option must not recalculate the streams.
        d.chkWreckNames->setChecked(!d.chkWreckNames->isChecked());
        ok(d);
    }));
    EXPECT_EQ(owners_.model.Area.Generation(), generation) << "no new streams for a display option";
    // A copy of the standard-time results, kept to compare with the summer-time ones.
    const QVector<Streams::StreamResult> standard = owners_.model.Area.Results();
    const QString caption = w.windowTitle();
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        d.SSTab1->setCurrentIndex(2);
        // The click lands 5 pixels in, on the radio button's indicator, as a user would click it
        // on the Time tab.
        QTest::mouseClick(d.optSummerTime, Qt::LeftButton, {}, QPoint(5, d.optSummerTime->height() / 2));
        EXPECT_TRUE(d.optSummerTime->isChecked());
        ok(d);
    }));
    EXPECT_TRUE(Config.SummerTime);
    // Exactly one more generation: the clock change recalculates the streams once, not twice.
    EXPECT_EQ(owners_.model.Area.Generation(), generation + 1) << "worked out once";
    const QVector<Streams::StreamResult>& summer = owners_.model.Area.Results();
    ASSERT_EQ(summer.size(), standard.size());
    bool moved = false;
    // It is enough that any one stream differs in rate or direction.
    for (qsizetype i = 0; i < summer.size(); ++i)
        moved = moved || summer[i].Rate != standard[i].Rate || summer[i].Direction != standard[i].Direction;
    EXPECT_TRUE(moved) << "the tides are an hour apart";
    EXPECT_NE(w.windowTitle(), caption) << "the caption names the clock";
    // The clock's routine has made today's tides for the new clock already.
    EXPECT_FALSE(owners_.todaysTides.Refresh(
        Time.TodayDayOfYear, Time.TodayYear, Platform::ProgramFolder() + "/TS/" + Config.PortFile.trimmed(),
        Config.PortNumber, true));
}

TEST_F(GeneralSettingsWindowTest, ASpeedChangeSetsTheLegsAColourChangeDoesNot)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    RouteState& route = owners_.route;
    // Three legs with a speed set elsewhere and five drawn COG points; the first OK must keep
    // both.
    route.Route = QVector<RouteLeg>(3);
    for (RouteLeg& leg : route.Route)
        leg.Speed = 3.25f;  // set in the route calculator
    route.CogPoints = QVector<CogPoint>(5);
    const float speed = Config.BoatSpeed;
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        // Only a colour and the variation change, so the legs keep their own 3.25.
        d.cmbWreckCol->setEditText("Red");
        d.Txtvariation->setText("1.5E");
        ok(d);
    }));
    for (const RouteLeg& leg : route.Route)
        EXPECT_EQ(leg.Speed, 3.25f);
    EXPECT_EQ(route.CogPoints.size(), 5) << "the passage drawn stays";
    // The colour name "Red" is stored as RgbColour(255, 0, 0).
    EXPECT_EQ(Config.WreckOutlineColour, RgbColour(255, 0, 0));
    EXPECT_EQ(Config.BoatSpeed, speed);

    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        // A new vessel speed is written into every leg and the current leg, and the drawn passage
        // is dropped.
        d.Txtboatspeed->setText("7.5");
        ok(d);
    }));
    for (const RouteLeg& leg : route.Route)
        EXPECT_EQ(leg.Speed, 7.5f);
    EXPECT_EQ(route.CurrentLeg.Speed, 7.5f);
    EXPECT_TRUE(route.CogPoints.isEmpty()) << "the passage was for the old speed";
}

TEST_F(GeneralSettingsWindowTest, DisplayWrecksOffDropsTheWrecks)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(wreckNames(owners_.area).contains("SAMPLE wreck, Vineyard Sound"));
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        d.chkShowWrecks->setChecked(false);
        ok(d);
    }));
    // Turning wrecks off removes the wreck entries but keeps the obstruction entries in the same
    // list.
    EXPECT_FALSE(wreckNames(owners_.area).contains("SAMPLE wreck, Vineyard Sound"));
    EXPECT_TRUE(wreckNames(owners_.area).contains("SAMPLE obstruction, Nantucket Sound"))
        << wreckNames(owners_.area).join('|').toStdString();
}

TEST_F(GeneralSettingsWindowTest, ANewStreamColourShowsOnTheChart)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(w.viewer()->hasImage());
    // A colour the chart does not already use, asserted absent, so any pixel of it afterwards
    // comes from the stream arrows.
    const QColor colour(3, 201, 77);
    ASSERT_EQ(pixelsOf(w, colour), 0);
    EXPECT_TRUE(withDialog(w, [colour](frmConfigureGalmer& d) {
        d.SSTab1->setCurrentIndex(3);
        // The colour dialog handler is registered before the button is clicked, and accepts the
        // chosen colour.
        WhenShown<QColorDialog>([colour](QColorDialog& c) {
            c.setCurrentColor(colour);
            c.accept();
        });
        QTest::mouseClick(d.cmdSetTidalStreamCol, Qt::LeftButton);
        // The swatch shows the new colour at once, before OK.
        EXPECT_EQ(d.pctTidalStreamCol->palette().color(QPalette::Window), colour);
        ok(d);
    }));
    EXPECT_EQ(Config.StreamColour, RgbColour(3, 201, 77));
    // More than 20 pixels of the exact colour show that the arrows are filled with it, not just
    // outlined.
    EXPECT_GT(pixelsOf(w, colour), 20) << "the arrows are filled with it";
}

TEST_F(GeneralSettingsWindowTest, TheColourChoosersOpenOnTheRowsColourAndACancelKeepsIt)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // Saved to the file because the dialog loads from the file; the obstruction swatch then starts
    // at this colour.
    Config.ObstructionColour = RgbColour(10, 20, 30);
    ASSERT_TRUE(CMQuorvel1::SaveConfiguration(owners_.settings.AppDataFolder, owners_.settings.Config));
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        const struct {
            QPushButton* button;
            QFrame* swatch;
        } rows[] = {{d.cmdSetCOGCol, d.pctCOGCol},           {d.cmdSetWindFontCol, d.pctWindFontColour},
                    {d.cmdSetWindCol, d.pctWindCol},         {d.cmdSetStreamFontColour, d.pctStreamFontColour},
                    {d.cmdSetTidalStreamCol, d.pctTidalStreamCol}, {d.cmdWayTextCol, d.pctWayTextCol},
                    {d.cmdWayCol, d.pctWayCol},              {d.cmdSetWreckCol, d.pctWreckCol},
                    {d.cmdSetDiveSiteCol, d.pctDiveSiteCol}, {d.cmdSetObstCol, d.pctObstructionCol}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.button->objectName().toStdString());
            // Each chooser must open on the swatch's current colour; the handler then picks
            // another colour and cancels, so the swatch must not change.
            const QColor shown = r.swatch->palette().color(QPalette::Window);
            bool opened = false;
            WhenShown<QColorDialog>([shown](QColorDialog& c) {
                EXPECT_EQ(c.currentColor(), shown) << "opens on the row's colour";
                c.setCurrentColor(QColor(1, 2, 3));
                c.reject();
            }, &opened);
            r.button->click();
            EXPECT_TRUE(opened);
            EXPECT_EQ(r.swatch->palette().color(QPalette::Window), shown) << "a cancel keeps it";
        }
        // The obstruction's button works like the others.
        WhenShown<QColorDialog>([](QColorDialog& c) {
            c.setCurrentColor(QColor(200, 100, 50));
            c.accept();
        });
        d.cmdSetObstCol->click();
        ok(d);
    }));
    EXPECT_EQ(Config.ObstructionColour, RgbColour(200, 100, 50));
}

TEST_F(GeneralSettingsWindowTest, MaintenanceToolsFromTheCheckBoxOrADoubleClick)
{
    const struct {
        const char* how;
        std::function<void(frmConfigureGalmer&)> ask;
    } ways[] = {
        {"check box", [](frmConfigureGalmer& d) { QTest::mouseClick(d.chkShowTools, Qt::LeftButton, {},
                                                                    QPoint(5, d.chkShowTools->height() / 2)); }},
        {"double-click on the background", [](frmConfigureGalmer& d) {
             // Below the buttons, left of them: no control there.
             QTest::mouseDClick(&d, Qt::LeftButton, {}, QPoint(3, d.height() - 3));
         }},
        {"double-click on a page's empty space", [](frmConfigureGalmer& d) {
             QWidget* page = d.SSTab1->currentWidget();
             // Near the bottom-right corner of the current tab page, on the page's empty space.
             QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(page->width() - 4, page->height() - 4));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        TestSupport::DialogRecorder dialogs;
        // Each way gets a fresh window, with the tools hidden at the start.
        frmChart& w = open();
        EXPECT_FALSE(visible(w, "mnuTools"));
        EXPECT_TRUE(withDialog(w, [&](frmConfigureGalmer& d) {
            EXPECT_FALSE(d.chkShowTools->isChecked());
            way.ask(d);
            // Once shown, the tools cannot be turned off from the dialog: the box is ticked and
            // disabled.
            EXPECT_TRUE(d.chkShowTools->isChecked());
            EXPECT_FALSE(d.chkShowTools->isEnabled());
            // Cancelled, yet the tools stay shown: the request takes effect at once, not on OK.
            cancel(d);
        }));
        EXPECT_TRUE(visible(w, "mnuTools")) << "stays after the dialog closed";
        EXPECT_TRUE(owners_.settings.MaintenanceToolsShown());
        EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
            EXPECT_TRUE(d.chkShowTools->isChecked());
            EXPECT_FALSE(d.chkShowTools->isEnabled());
            cancel(d);
        }));
        // The window is dropped and the flag cleared, so the next way starts as a fresh run with
        // the tools hidden.
        window_.reset();
        owners_.settings.ShowMaintenanceTools(false);  // a new start
    }
}

TEST_F(GeneralSettingsWindowTest, DiamondKeysCopyAChosenDiamondIntoTheStreams)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(w.viewer()->hasImage());
    Time.UserTime = true;
    const QColor colour(3, 201, 77);
    // The stream colour is set to one the chart does not otherwise use, so new arrow ink can be
    // counted.
    Config.StreamColour = RgbColour(3, 201, 77);
    // A diamond file: a usable diamond at the middle of the view with an
    // area diamond's streams, one refused for a rate no stream has.
    SeaAreaState& area = owners_.area;
    ASSERT_GE(area.Diamonds.size(), 2);
    const QPoint middle(w.viewer()->viewport()->width() / 2, w.viewer()->viewport()->height() / 2);
    float lat = 0, lon = 0;
    // Note the output order: longitude, then latitude.
    w.coordsFromPixels(middle.x(), middle.y(), lon, lat);
    // The copy keeps an area diamond's streams but moves to the view's middle with reference 99,
    // which the chooser lists as "/99".
    Diamond away = area.Diamonds[1];
    away.lat = lat;
    away.Lon = lon;
    away.DiaRef = 99;
    Diamond refused = away;
    // An absurd spring rate at index 3 makes this record refused; it is written first, so it is
    // row 0 and the usable one row 1.
    refused.SpringRate(3) = 1e30f;
    const QString file = tmp_.filePath(QStringLiteral("maintenance.l25"));
    // WriteFile returns nothing on success.
    ASSERT_FALSE(DiamondCodec::WriteFile(file, {refused, away}));
    // A 60x60 box centred on the middle of the view, where the copied diamond's arrow should be
    // drawn.
    const QRect box(middle - QPoint(30, 30), QSize(60, 60));
    const int inkBefore = pixelsOf(w, colour, box);

    // Hidden tools: F8 opens nothing.
    QTest::keyClick(w.viewer(), Qt::Key_F8);
    QTest::keyClick(w.viewer(), Qt::Key_F12);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        // Shows the tools directly; as in the test above, cancelling keeps them shown.
        d.ShowMaintenanceTools();
        cancel(d);
    }));

    // F12 with nothing chosen says so.
    QTest::keyClick(w.viewer(), Qt::Key_F12);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith("No tidal diamond is chosen")) << dialogs.texts()[0].toStdString();
    dialogs.clear();

    const qsizetype diamonds = area.Diamonds.size();
    // `choose` answers the file dialog with the temporary file, opens the chooser with F8, loads
    // the file, clicks the given row and confirms; the chart's clock timer must stop while the
    // chooser is open and run again after.
    const auto choose = [&](int row) {
        dialogs.queueFile(file);
        bool seen = false;
        WhenShown<frmSelectL25>([row, &w](frmSelectL25& c) {
            EXPECT_FALSE(w.clockTimer()->isActive()) << "the clock holds while the chooser is open";
            QTest::mouseClick(c.findChild<QPushButton*>("cmdLoadStream"), Qt::LeftButton);
            ASSERT_EQ(c.lstDiamonds->count(), 2);
            // The refused record is still listed, marked "not usable".
            EXPECT_TRUE(c.lstDiamonds->item(0)->text().contains("not usable"));
            EXPECT_TRUE(c.lstDiamonds->item(1)->text().contains("/99"));
            QListWidgetItem* item = c.lstDiamonds->item(row);
            QTest::mouseClick(c.lstDiamonds->viewport(), Qt::LeftButton, {},
                              c.lstDiamonds->visualItemRect(item).center());
            c.Command1_Click();
        }, &seen);
        QTest::keyClick(w.viewer(), Qt::Key_F8);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(w.clockTimer()->isActive()) << "the clock runs again";
    };
    // The refused one is named and not copied.
    choose(0);
    // The refused row can still be chosen; F12 then names the spring rate and copies nothing.
    EXPECT_EQ(area.SelectedSlDiamond(), 0);
    dialogs.clear();
    QTest::keyClick(w.viewer(), Qt::Key_F12);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains("spring rate")) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(area.Diamonds.size(), diamonds);
    dialogs.clear();

    choose(1);
    // Choosing the usable row, then F12, appends an exact copy of it with no message.
    EXPECT_EQ(area.SelectedSlDiamond(), 1);
    dialogs.clear();  // the load names the refused record
    QTest::keyClick(w.viewer(), Qt::Key_F12);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    ASSERT_EQ(area.Diamonds.size(), diamonds + 1);
    EXPECT_EQ(area.Diamonds.back(), away);
    // The streams are recalculated to one result per diamond, the copy included.
    EXPECT_EQ(owners_.model.Area.Results().size(), owners_.model.Area.Diamonds().size());
    // More than 10 new pixels of the stream colour inside the box show an arrow drawn at the copy.
    EXPECT_GT(pixelsOf(w, colour, box), inkBefore + 10) << "an arrow is drawn at the copy";
}

TEST_F(GeneralSettingsWindowTest, TypedKeysAreFilteredAsTheyAreTyped)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        const struct {
            QLineEdit* box;
            const char* typed;
            const char* kept;
        } cases[] = {
            {d.Txtvariation, "12.5.w", "12.5W"},   // one point, the letter raised
            {d.Txtvariation, "-3e", "3E"},         // no minus: the letter gives the sign
            {d.Txtboatspeed, "6.5kn", "6.5"},
            {d.txtCalcInterval, "1a0.", "10"},
            {d.txtErrorCircle, "0,25", "025"},
            {d.txtCPAWind, "4x5", "45"},
            {d.txtLeeway, "5.", "5"},
        };
        for (const auto& c : cases) {
            c.box->clear();
            QTest::keyClicks(c.box, c.typed);
            EXPECT_EQ(c.box->text(), QLatin1String(c.kept)) << c.box->objectName().toStdString() << " " << c.typed;
        }
        // The two lists that take no typing.
        const QString size = d.cmbTextSize->currentText();
        QTest::keyClicks(d.cmbTextSize->lineEdit(), "9");
        EXPECT_EQ(d.cmbTextSize->currentText(), size);
        cancel(d);
    }));
}

TEST_F(GeneralSettingsWindowTest, AFailedWriteKeepsTheSettingsForThisRunAndSaysWhy)
{
    TestSupport::FullDisk disk;
    // FULL_DISK_OR_SKIP handles a machine where a full disk cannot be set up.
    FULL_DISK_OR_SKIP(disk);
    frmChart& w = open();
    QDir(disk.dir()).mkpath(QStringLiteral("QuorvelFiles"));
    // The configuration is copied into the full-disk folder and AppDataFolder points there, so the
    // dialog writes there and configBytes reads that copy.
    const QString moved = disk.dir() + ConfigFileName;
    ASSERT_TRUE(QFile::copy(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder), moved));
    owners_.settings.AppDataFolder = disk.dir();
    // Read before the disk is filled; the file must still hold exactly these bytes after the
    // failed write.
    const QByteArray old = configBytes();
    ASSERT_TRUE(disk.Fill());
    TestSupport::DialogRecorder dialogs;
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        d.Txtvariation->setText("3W");
        ok(d);
        // The dialog still closes on OK when the write fails.
        EXPECT_FALSE(d.isVisible());
    }));
    // The new value is in force in memory for this run even though the file could not be written.
    EXPECT_EQ(Config.Variation, -3.0f) << "in force for this run";
    EXPECT_EQ(configBytes(), old);
    // One message box explains the failure.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains("could not be written")) << dialogs.texts()[0].toStdString();
}

TEST(GeneralSettingsMenuStates, TideItemsAndTheToolsMenu)
{
    const struct {
        bool useTides;
        bool toolsShown;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
        // A default record with only UseTides set, so the expected states depend on that flag
        // alone.
        ConfigRecord config;
        config.UseTides = c.useTides;
        // Each tide item's last value follows useTides, except the COG calculation, which is true
        // in every case.
        const MenuStates expected = {
            {"mnuTideRollPlus", {}, {}, c.useTides},  {"mnuTideRollMinus", {}, {}, c.useTides},
            {"mnuCalcCOG", {}, {}, true},             {"mnuRouteOptimise", {}, {}, c.useTides},
            {"mnuShowTidalStreams", {}, {}, c.useTides},
        };
        EXPECT_EQ(GeneralSettingsCommands::TideMenuStates(config), expected) << c.useTides;
        // The tools menu state depends only on the flag passed in.
        EXPECT_EQ(GeneralSettingsCommands::ToolsMenuStates(c.toolsShown), (MenuStates{{"mnuTools", {}, {}, c.toolsShown}}));
    }
}

TEST_F(GeneralSettingsWindowTest, ANewWindSourceGivesTheRouteItsWindAndTheMenuItsTick)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.UserEnteredWind = false;  // the forecast
    // The forecast source is saved to the file, so the dialog opens with its box ticked.
    ASSERT_TRUE(CMQuorvel1::SaveConfiguration(owners_.settings.AppDataFolder, owners_.settings.Config));
    // User-entered wind of 12 at 270 and two legs, to see that a change of source copies the wind
    // into every leg.
    WindSettings.TrueWindSpeed = QStringLiteral("12");
    WindSettings.TrueWindDir = QStringLiteral("270");
    owners_.route.Route = QVector<RouteLeg>(2);
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        EXPECT_TRUE(d.chkUseSmartMet->isChecked());
        d.chkUseSmartMet->setChecked(false);
        ok(d);
    }));
    EXPECT_TRUE(Config.UserEnteredWind);
    // The menu's ticks move to the user-entered source.
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuUserEntered"))->isChecked());
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuSmartMet"))->isChecked());
    for (const RouteLeg& leg : owners_.route.Route) {
        // The text settings "12" and "270" reach each leg as numbers.
        EXPECT_EQ(leg.WindSpeed, 12.0f);
        EXPECT_EQ(leg.WindDirection, 270.0f);
    }
    // The same source again leaves the route's winds alone.
    owners_.route.Route[0].WindSpeed = 5;
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) { ok(d); }));
    EXPECT_EQ(owners_.route.Route[0].WindSpeed, 5.0f);
}

TEST_F(GeneralSettingsWindowTest, TheDiamondWindowsAddEntryFollowsTheMaintenanceTools)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_GE(owners_.area.Diamonds.size(), 1);
    // Puts the cursor on the first diamond, opens its details from the popup menu and reports
    // whether the details window's File menu is visible.
    const auto addEntryShown = [&] {
        View.Cursor.lat = owners_.area.Diamonds[0].lat;
        View.Cursor.lon = owners_.area.Diamonds[0].Lon;
        Config.MouseAttached = true;
        bool shown = false;
        bool seen = false;
        WhenShown<frmDiaInfo>([&shown](frmDiaInfo& d) {
            auto* file = d.findChild<QMenu*>(QStringLiteral("mnuFile"));
            shown = file && file->menuAction()->isVisible();
            d.close();
        }, &seen);
        w.menuItem(QStringLiteral("mnuPUTidalStreamDetails"))->trigger();
        EXPECT_TRUE(seen);
        return shown;
    };
    // Hidden while the maintenance tools are hidden.
    EXPECT_FALSE(addEntryShown());
    EXPECT_TRUE(withDialog(w, [](frmConfigureGalmer& d) {
        // Ticking the tools box and pressing OK shows the File menu in the details window.
        d.chkShowTools->setChecked(true);
        ok(d);
    }));
    EXPECT_TRUE(addEntryShown());
}
