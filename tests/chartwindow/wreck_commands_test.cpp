// The wreck commands of the chart window on the sample area: the details
// near the cursor from the pop-up menu, the wreck filter from the Wrecks
// menu, and the wreck layers on the chart.
#include "sample_area_window.h"
#include "chartwindow/menu_commands.h"
#include "chartwindow/toolbar.h"

#include "charts/chart_database.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/change_area.h"
#include "chartwindow/menu_table.h"
#include "charts/ui/frm_load_chart.h"
#include "support/recorder.h"
#include "wrecks/ui/frm_wreck_filter.h"
#include "wrecks/ui/frm_wreck_info.h"
#include "wrecks/ui/frm_user_sites.h"
#include "wrecks/user_sites.h"
#include <QPlainTextEdit>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "support/modal.h"

using TestSupport::WhenShown;

namespace {

// Collects the trimmed name of each entry in the area's wreck list, in list order, so tests can
// match exact names whatever spaces surround them.
QStringList wreckNames(const SeaAreaState& area)
{
    QStringList names;
    for (const auto& e : std::as_const(area.WreckList))
        names << e.Name.trimmed();
    return names;
}

using WreckCommandsTest = SampleAreaWindowTest;

}  // namespace

// With the cursor between two nearby wrecks, the details dialog offers Next and Prev; the test
// steps through both, copies one to the clipboard and checks the filter ids and the highlight it
// leaves behind.
TEST_F(WreckCommandsTest, DetailsBetweenTheTwoCloseSampleWrecks)
{
    // Records any message box shown during the test; the last check expects none, so an unexpected
    // warning fails the test.
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // A new configuration reads every wreck and obstruction of the area.
    EXPECT_TRUE(wreckNames(owners_.area).contains("SAMPLE wreck, Vineyard Sound north"))
        << wreckNames(owners_.area).join('|').toStdString();
    EXPECT_TRUE(wreckNames(owners_.area).contains("SAMPLE obstruction, Nantucket Sound"));
    Config.ShowWrecksLayer = true;
    // The click toggles the setting, so it runs only when mouse input is off, leaving it on for
    // the details command.
    if (!Config.MouseAttached)
        MenuCommands::mnuConfigMouseAttached_Click(w.menuWindow());
    // Half a mile from each of the two Vineyard Sound wrecks.
    View.Cursor.lat = 41.415f + 0.5f / 60.0f;
    // The latitude works out to about 41.4233, which the existing comment places half a mile from
    // each Vineyard Sound wreck.
    View.Cursor.lon = -70.79f;
    bool seen = false;
    // The handler runs when the dialog appears, sets seen, and ends by pressing OK so the dialog
    // closes and the trigger call below can return.
    WhenShown<frmWreckInfo>([](frmWreckInfo& d) {
        // The next/previous frame is visible because more than one wreck lies near the cursor.
        EXPECT_FALSE(d.frmNextPrev->isHidden());
        EXPECT_EQ(d.WreckName(), "SAMPLE wreck, Vineyard Sound");
        const auto date = d.lstRecords->findItems("Date Sunk\t", Qt::MatchStartsWith);
        ASSERT_EQ(date.size(), 1);
        EXPECT_TRUE(date[0]->text().endsWith("2/3/1917"));
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
        EXPECT_EQ(d.WreckName(), "SAMPLE wreck, Vineyard Sound north");
        // The north wreck is the last of the two, so Next hides itself there.
        EXPECT_TRUE(d.cmdNext->isHidden());
        QTest::mouseClick(d.cmdPrev, Qt::LeftButton);
        EXPECT_EQ(d.WreckName(), "SAMPLE wreck, Vineyard Sound");
        // This copies the wreck shown after Prev, which is the one the clipboard check below
        // expects.
        QTest::mouseClick(d.cmdClipboard, Qt::LeftButton);
        EXPECT_TRUE(d.cmdUserSites->isEnabled());
        EXPECT_FALSE(d.cmdGPS->isEnabled()) << "GPS input is off";
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }, &seen);
    w.menuItem("mnuWreckDetails")->trigger();
    ASSERT_TRUE(seen);
    // The two wrecks found near the cursor stay in the filter after the dialog closes.
    EXPECT_EQ(owners_.area.FilterWreckIds.size(), 2);
    const QString clip = QGuiApplication::clipboard()->text();
    // The label is padded to 20 characters ("Vessel Name" is 11 plus 9 spaces), then comes a tab,
    // a colon, two spaces, another tab, the value and a CRLF line end.
    EXPECT_TRUE(clip.startsWith("Vessel Name" + QString(9, ' ') + "\t:  \tSAMPLE wreck, Vineyard Sound\r\n"));
    EXPECT_TRUE(clip.contains("NOT FOR NAVIGATION"));
    // The highlight stands at the wreck shown last.
    EXPECT_TRUE(View.HighlightOn);
    // 41.415 is the southern wreck's latitude, the one shown when OK was pressed.
    EXPECT_FLOAT_EQ(View.Highlight.lat, 41.415f);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
}

// A name filter from the Wrecks menu shrinks the area's wreck list, and a wider filter started
// from the Wrecks toolbar group restores it.
TEST_F(WreckCommandsTest, SearchWrecksNarrowsTheLayer)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    QAction* search = w.menuItem("mnuSearchWrecks");
    ASSERT_TRUE(search && search->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuUserWrecks")->isEnabled());
    // The toolbar's buttons follow their menu items when their group opens.
    QTest::mouseClick(w.toolbar().toolButton(frmChart::ToolGroup::File, 0), Qt::LeftButton);
    EXPECT_TRUE(w.toolbar().toolButton(frmChart::ToolGroup::File, 8)->isEnabled());

    bool seen = false;
    // Only one sample name contains "north", so applying this filter leaves a single entry.
    WhenShown<frmWreckFilter>([](frmWreckFilter& f) {
        f.txtName->setText("north");
        QTest::mouseClick(f.cmdApply, Qt::LeftButton);
    }, &seen);
    search->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(wreckNames(owners_.area), QStringList{"SAMPLE wreck, Vineyard Sound north"});

    // "SAMPLE" finds every sample entry again; Display on Chart shows them.
    seen = false;
    WhenShown<frmWreckFilter>([](frmWreckFilter& f) {
        f.txtName->setText("SAMPLE");
        QTest::mouseClick(f.cmdApply, Qt::LeftButton);
    }, &seen);
    // The Details group's Search Wrecks (touch input shows the group).
    Config.ShowWrecksLayer = true;
    // Turning mouse input off is what makes the Wrecks group show its Search Wrecks button; the
    // toggle runs only while mouse input is on.
    if (Config.MouseAttached)
        MenuCommands::mnuConfigMouseAttached_Click(w.menuWindow());
    // Button 0 opens the Wrecks group; button 2 in that group runs the search.
    QTest::mouseClick(w.toolbar().toolButton(frmChart::ToolGroup::Wrecks, 0), Qt::LeftButton);
    QToolButton* searchButton = w.toolbar().toolButton(frmChart::ToolGroup::Wrecks, 2);
    ASSERT_TRUE(searchButton->isVisible() && searchButton->isEnabled());
    QTest::mouseClick(searchButton, Qt::LeftButton);
    ASSERT_TRUE(seen);
    // Five is the count of sample wrecks and obstructions in this area, so the "SAMPLE" filter
    // brings every one of them back.
    EXPECT_EQ(wreckNames(owners_.area).size(), 5);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(WreckCommandsTest, TheLayersDrawOnTheChart)
{
    frmChart& w = open();
    // Grabbing the viewer forces a paint; the chart map then keeps the labels from that paint, and
    // only those starting with "SAMPLE" are returned.
    auto sampleLabels = [&w] {
        w.viewer()->grab();
        QStringList labels;
        for (const auto& l : w.owners().chartMap.LastLabels())
            if (l.text.startsWith("SAMPLE"))
                labels << l.text;
        return labels;
    };
    EXPECT_TRUE(sampleLabels().isEmpty()) << "the View switches start off";
    Config.ShowWrecksLayer = true;
    Config.ShowObstructionsLayer = true;
    const QStringList labels = sampleLabels();
    EXPECT_TRUE(labels.contains("SAMPLE wreck, Buzzards Bay")) << labels.join('|').toStdString();
    // Every sample wreck and obstruction well inside the view is named.
    const ChartOverlays::ViewGeometry& v = owners_.chartMap.LastView();
    int inView = 0;
    for (const auto& e : std::as_const(owners_.area.WreckList)) {
        // The 60-pixel margin skips entries near the edges, where a label could fall outside the
        // view.
        const QPoint p = v.PositionToScreen(e.Pos);
        if (!QRect(0, 0, v.W, v.H).adjusted(60, 60, -60, -60).contains(p))
            continue;
        ++inView;
        EXPECT_TRUE(labels.contains(e.Name.trimmed())) << e.Name.toStdString();
    }
    // At least one entry must pass the margin test, otherwise the loop above checks nothing.
    EXPECT_GE(inView, 1);

    // The tide-height stations: grey diamonds outlined in black.
    auto grey = [&w] {
        const QImage img = w.viewer()->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == QColor(192, 192, 192);
        return n;
    };
    Config.ShowTideHeights = false;
    const int without = grey();
    Config.ShowTideHeights = true;
    // Tide stations must add more than 50 grey pixels, so a few stray grey pixels cannot pass the
    // test.
    EXPECT_GT(grey(), without + 50);
}

TEST_F(WreckCommandsTest, TheChannelAreaHasItsOwnWrecks)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // Switching to the English Channel in the catalogue reloads the area's wreck list, which the
    // checks below read.
    ChangeAreaInCatalogue(w, QStringLiteral("English Channel"));
    ASSERT_EQ(Config.ChartName, QStringLiteral("English Channel"));
    EXPECT_TRUE(wreckNames(owners_.area).contains("SAMPLE obstruction, Dover Strait"))
        << wreckNames(owners_.area).join('|').toStdString();
    Config.ShowWrecksLayer = true;
    if (!Config.MouseAttached)
        MenuCommands::mnuConfigMouseAttached_Click(w.menuWindow());
    // The cursor sits at about 50.2083, between the two mid-Channel wrecks, so the dialog offers
    // Next.
    View.Cursor.lat = 50.20f + 0.5f / 60.0f;
    View.Cursor.lon = -1.0f;
    bool seen = false;
    WhenShown<frmWreckInfo>([](frmWreckInfo& d) {
        EXPECT_EQ(d.WreckName(), "SAMPLE wreck, mid-Channel");
        const auto flag = d.lstRecords->findItems("Vessel Flag\t", Qt::MatchStartsWith);
        ASSERT_EQ(flag.size(), 1);
        EXPECT_TRUE(flag[0]->text().endsWith("Norway"));
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
        EXPECT_EQ(d.WreckName(), "SAMPLE wreck, mid-Channel north");
        // 990 m is no depth.
        const auto depth = d.lstRecords->findItems("Depth\t", Qt::MatchStartsWith);
        ASSERT_EQ(depth.size(), 1);
        EXPECT_TRUE(depth[0]->text().endsWith("Not Recorded"));
        // Accepting closes the dialog directly, without the OK button.
        d.accept();
    }, &seen);
    w.menuItem("mnuWreckDetails")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(WreckCommandsTest, ASiteAddedInMySitesShowsOnTheChartWhenTheEditorCloses)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    EXPECT_TRUE(owners_.area.UserSites.isEmpty()) << "a new database holds no site";
    // The midpoint of the current chart's bounds puts the new site inside the chart.
    const float lat = (owners_.area.CurrentChart.UpperLat + owners_.area.CurrentChart.LowerLat) / 2;
    const float lon = (owners_.area.CurrentChart.LeftLon + owners_.area.CurrentChart.rightLon) / 2;
    bool seen = false;
    WhenShown<frmUserSites>([&](frmUserSites& e) {
        EXPECT_EQ(e.txtRecords->text(), QStringLiteral("No records added yet"));
        // Starts a new record, fills in the name and position as site text, saves, then exits so
        // the editor closes and the area's site list is refreshed.
        e.action(QStringLiteral("mnuNewRecord"))->trigger();
        e.txtName->setText(QStringLiteral("Home reef"));
        e.txtLatitude->setText(UserDiveSites::LatitudeToSiteText(lat));
        e.txtLongitude->setText(UserDiveSites::LongitudeToSiteText(lon));
        e.action(QStringLiteral("mnuSaveChanges"))->trigger();
        e.action(QStringLiteral("mnuExit"))->trigger();
    }, &seen);
    // The File group's button runs the Wrecks menu's "User Wrecks".
    QTest::mouseClick(w.toolbar().toolButton(frmChart::ToolGroup::File, 0), Qt::LeftButton);
    QTest::mouseClick(w.toolbar().toolButton(frmChart::ToolGroup::File, 8), Qt::LeftButton);
    ASSERT_TRUE(seen);
    ASSERT_EQ(owners_.area.UserSites.size(), 1);
    EXPECT_EQ(owners_.area.UserSites[0].Name.trimmed(), QStringLiteral("Home reef"));
    // The position passes through site text and back, so a tolerance of 1e-4 degrees allows for
    // rounding.
    EXPECT_NEAR(owners_.area.UserSites[0].position.lat, lat, 1e-4);
    // The View group's "User Wrecks" button draws it with its name.
    Config.ShowUserWrecksLayer = true;
    Config.WreckNames = true;
    // Centring on the site and grabbing the viewer forces a paint that includes its label.
    w.centreOnPosition({lat, lon});
    w.viewer()->grab();
    bool labelled = false;
    // A label matches only after trimming; labelled stays true once any label matches.
    for (const auto& l : owners_.chartMap.LastLabels())
        labelled = labelled || l.text.trimmed() == QStringLiteral("Home reef");
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
}

// Copying a wreck from the details dialog opens the sites editor with that wreck already saved as
// the only record.
TEST_F(WreckCommandsTest, CopyToUserSitesAddsTheSampleWreckAsTheLastSite)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.ShowWrecksLayer = true;
    if (!Config.MouseAttached)
        MenuCommands::mnuConfigMouseAttached_Click(w.menuWindow());
    // The cursor lies exactly on the Vineyard Sound wreck, so that wreck is shown first.
    View.Cursor.lat = 41.415f;
    View.Cursor.lon = -70.79f;
    bool seen = false, added = false;
    WhenShown<frmWreckInfo>([&](frmWreckInfo& d) {
        ASSERT_TRUE(d.cmdUserSites->isEnabled());
        // The editor handler is registered before the click that opens the editor, so it is
        // already waiting when the editor appears.
        WhenShown<frmUserSites>([&](frmUserSites& e) {
            // Entry mode 0 together with "1 of 1" shows the copied wreck was saved as a record,
            // not left as an unsaved entry.
            EXPECT_EQ(e.entryMode(), 0);
            EXPECT_EQ(e.txtRecords->text(), QStringLiteral("Record No  1 of 1"));
            EXPECT_EQ(e.txtName->text(), QStringLiteral("SAMPLE wreck, Vineyard Sound"));
            EXPECT_TRUE(e.txtAdditionalNotes->toPlainText().startsWith(QStringLiteral("Additional Notes\n")));
            added = true;
            e.close();
        });
        QTest::mouseClick(d.cmdUserSites, Qt::LeftButton);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }, &seen);
    w.menuItem("mnuWreckDetails")->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(added);
    // The count is checked only after both dialogs have closed.
    EXPECT_EQ(owners_.area.UserSites.size(), 1) << "the wreck lies in the chart on screen";
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
}
