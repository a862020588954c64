// The chart window's menu bar, pop-up menu, zoom commands and toolbar,
// driven as a user drives them: menu items triggered, toolbar buttons
// clicked, the chart clicked and dragged.
#include "chartwindow/menu_table.h"
#include "chartwindow/menu_commands.h"
#include "chartwindow/chart_input.h"
#include "chartwindow/toolbar.h"
#include "chartwindow/view_commands.h"
#include "chartwindow/sample_area_window.h"
#include "core/settings_state.h"
#include "shown_caption.h"
#include "support/recorder.h"

#include "charts/chart_database.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "core/navigation.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_quick_instructions.h"
#include "routes/chart_keys.h"
#include "tidewindow/ui/frm_quorvel_tides.h"
#include "tidewindow/ui/tide_window_opener.h"
#include "wrecks/ui/frm_wreck_info.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QPrintDialog>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include "support/modal.h"

using TestSupport::WhenShown;

namespace {

using Group = frmChart::ToolGroup;
using ChartMenus::Owner;

class MenusToolbarTest : public SampleAreaWindowTest {
protected:
    void click(frmChart& w, Group g, int index)
    {
        QToolButton* b = w.toolbar().toolButton(g, index);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The visible command buttons of every group: name -> cell.
    static QMap<QString, QPoint> shownCommands(frmChart& w)
    {
        QMap<QString, QPoint> shown;
        for (int g = 0; g < ChartToolbar::kToolGroups; ++g)
            for (int i = 1; i <= 16; ++i)
                if (QToolButton* b = w.toolbar().toolButton(static_cast<Group>(g), i); b && b->isVisible())
                    shown.insert(b->objectName(), b->pos());
        return shown;
    }
    void setInput(frmChart& w, bool mouse)
    {
        if (Config.MouseAttached != mouse)
            MenuCommands::mnuConfigMouseAttached_Click(w.menuWindow());
        ASSERT_EQ(Config.MouseAttached, mouse);
    }
};

}  // namespace

TEST_F(MenusToolbarTest, TheMenuTableIsTheMenuBar)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    EXPECT_TRUE(w.menus().UnknownMenuNames().isEmpty()) << w.menus().UnknownMenuNames().join(QLatin1Char(' ')).toStdString();
    for (const ChartMenus::Entry& e : ChartMenus::Table()) {
        SCOPED_TRACE(e.name);
        QAction* a = w.menuItem(QString::fromLatin1(e.name));
        ASSERT_TRUE(a);
        if (e.owner == Owner::Menu || e.owner == Owner::Separator)
            continue;
        const bool hasCommand = a->property(ChartMenuBar::kHasCommand).toBool();
        if (a->isEnabled())
            EXPECT_TRUE(hasCommand) << "enabled without a command";
        if (e.owner == Owner::NoCommand || !ChartMenus::OwnerBuilt(e.owner)) {
            EXPECT_FALSE(a->isEnabled()) << "its command comes later";
            EXPECT_FALSE(hasCommand);
        } else {
            EXPECT_TRUE(hasCommand) << "a built command is not bound";
        }
        EXPECT_EQ(a->text(), QString::fromLatin1(e.caption) == QLatin1String("-") ? QString() : a->text());
        // As shown after the load's set-up: a shortcut only on a letter or digit.
        const QChar underlined = ChartMenus::ShownCaption(a->text()).mnemonic;
        EXPECT_TRUE(underlined.isNull() || underlined.isLetterOrNumber()) << a->text().toStdString();
    }
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuGap"))->isEnabled());
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuGap"))->text(), QString(23, QLatin1Char(' ')));
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuShowHistorical"))->text().endsWith(QLatin1String("details) ")));
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuAISDisplayPredicted"))->text().endsWith(QLatin1String("details)   ")));
    // What the menu shows: a doubled ampersand is one, a single one marks
    // the shortcut letter (once shown as "GPS _AIS").
    EXPECT_EQ(ChartMenus::ShownCaption(w.menuItem(QStringLiteral("mnuGPSAISConfig"))->text()).text,
              QStringLiteral("Instruments (GPS & AIS)"));

    // A fresh start: Tools, Position and Animate hidden; no interim Zoom
    // menu in the bar (its commands are in the pop-up's Zoom submenu).
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuTools"))->isVisible());
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuPosition"))->isVisible());
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuAnimate"))->isVisible());
    QStringList bar;
    for (QAction* a : w.menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, (QStringList{"mnuFile", "mnuSelect", "mnuRoute", "mnuAnimate", "mnuGPS", "mnuAIS", "mnuPosition",
                                "mnuTideHt", "mnuWind", "mnuWaypoints", "mnuWrecksRoot", "mnuView", "mnuConfig",
                                "mnuHelpRoot", "mnuGap", "mnuTideRollPlus", "mnuTideRollMinus", "mnuTools"}));
    EXPECT_TRUE(w.menus().menuNamed(QStringLiteral("mnuPopUp"))->actions().contains(w.menuItem(QStringLiteral("mnuZoom"))));
    EXPECT_TRUE(w.menus().menuNamed(QStringLiteral("mnuZoom"))->actions().contains(w.menuItem(QStringLiteral("mnuPUZoomRect"))));
    // Tools items are reached by name while the menu is hidden.
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuLoadOutline"))->isEnabled());
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuSaveTidalDiamonds"))->isEnabled());
}

TEST(ZoomSteps, MenuStepsAsATable)
{
    struct Case {
        float from;
        std::vector<float> steps;
        bool in;
    };
    const Case cases[] = {
        {1.0f, {1.2f, 1.7f, 2.2f, 2.5f, 2.5f}, true},
        {2.5f, {2.0f, 1.5f, 1.0f, 0.8f}, false},
        {0.27f, {0.1f, 0.1f}, false},
        {0.75f, {0.5f, 0.2f, 0.1f}, false},  // 0.25 rounds to the even tenth
    };
    for (const Case& c : cases) {
        float z = c.from;
        for (float want : c.steps) {
            z = c.in ? ChartKeys::ZoomInStep(z) : ChartKeys::MenuZoomOutStep(z);
            EXPECT_FLOAT_EQ(z, want) << "from " << c.from;
        }
    }
}

TEST_F(MenusToolbarTest, ZoomFromTheMenuToolbarAndRectangle)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Charts::ChartViewer* v = w.viewer();
    ASSERT_TRUE(v->hasImage());

    // Zoom in starts from the stored factor, zoom out from the viewer's.
    View.Zoom = 1.0f;
    w.menuItem(QStringLiteral("mnuPUZoomIn"))->trigger();
    EXPECT_FLOAT_EQ(View.Zoom, 1.2f);
    EXPECT_NEAR(v->zoomPercent(), 120.0, 0.01);
    v->setZoomPercent(100.0);  // as a rectangle would, leaving View.Zoom
    w.menuItem(QStringLiteral("mnuPUZoomOut"))->trigger();
    EXPECT_FLOAT_EQ(View.Zoom, 0.8f);
    EXPECT_NEAR(v->zoomPercent(), 80.0, 0.01);
    w.menuItem(QStringLiteral("mnuZoom10"))->trigger();
    EXPECT_NEAR(v->zoomPercent(), 100.0, 0.01);
    EXPECT_FLOAT_EQ(View.Zoom, 1.0f);

    // The same from the Zoom group.
    click(w, Group::Zoom, 0);
    click(w, Group::Zoom, 2);
    EXPECT_FLOAT_EQ(View.Zoom, 1.2f);
    click(w, Group::Zoom, 3);
    EXPECT_FLOAT_EQ(View.Zoom, 0.7f);

    // Fits.
    w.menuItem(QStringLiteral("mnuPUZoomtoWidth"))->trigger();
    EXPECT_NEAR(v->visibleArea().width(), v->imageWidth(), 2);
    EXPECT_NEAR(View.Zoom * 100.0, v->zoomPercent(), 0.01);
    w.menuItem(QStringLiteral("mnuPUZoomToHeight"))->trigger();
    EXPECT_NEAR(v->visibleArea().height(), v->imageHeight(), 2);

    // Toggled twice without a drag: off, unchecked, the normal mouse mode.
    QAction* rect = w.menuItem(QStringLiteral("mnuPUZoomRect"));
    rect->trigger();
    EXPECT_TRUE(View.ZoomRectMode);
    EXPECT_TRUE(rect->isChecked());
    EXPECT_TRUE(v->rectangleMode());
    rect->trigger();
    EXPECT_FALSE(View.ZoomRectMode);
    EXPECT_FALSE(rect->isChecked());
    EXPECT_FALSE(v->rectangleMode());

    // A drawn rectangle then shows that area and ends the mode.
    v->setZoomPercent(50.0);
    QCoreApplication::processEvents();
    const float before = View.Zoom;
    rect->trigger();
    const QPoint a(40, 30), b(200, 150);
    const QPoint ia = v->screenToImage(a), ib = v->screenToImage(b);
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(v->viewport(), QPoint(120, 90));
    QTest::mouseMove(v->viewport(), b);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, b);
    EXPECT_FALSE(View.ZoomRectMode);
    EXPECT_FALSE(rect->isChecked());
    EXPECT_FALSE(v->rectangleMode());
    const QRect shown = v->visibleArea();
    EXPECT_TRUE(shown.contains(QRect(ia, ib).adjusted(2, 2, -2, -2))) << "the drawn area is in view";
    // ... and fills the view in one direction at least.
    const QRect drawn(ia, ib);
    EXPECT_TRUE(shown.width() <= drawn.width() + 4 || shown.height() <= drawn.height() + 4);
    EXPECT_GT(v->zoomPercent(), 50.0);
    EXPECT_FLOAT_EQ(View.Zoom, before) << "a rectangle leaves the stored factor";
}

TEST_F(MenusToolbarTest, ToolbarGroupsOpenOneAtATime)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    setInput(w, true);
    // At start only the group buttons show (Details hidden with a mouse).
    EXPECT_TRUE(shownCommands(w).isEmpty());
    for (int g = 0; g < ChartToolbar::kToolGroups; ++g)
        EXPECT_EQ(w.toolbar().toolButton(static_cast<Group>(g), 0)->isVisible(), static_cast<Group>(g) != Group::Wrecks) << g;
    EXPECT_EQ(w.toolbar().toolButton(Group::File, 0)->toolTip(), QStringLiteral("File Operations"));
    EXPECT_EQ(w.toolbar().toolButton(Group::File, 0)->pos(), QPoint(8, 80));
    EXPECT_EQ(w.toolbar().toolButton(Group::Wrecks, 0)->pos(), QPoint(8, 464));
    EXPECT_GE(w.toolbarPanel()->width(), 192 + 80);

    click(w, Group::File, 0);
    const QMap<QString, QPoint> file{{"cmdFile_1", {104, 80}},  {"cmdFile_2", {104, 144}}, {"cmdFile_3", {104, 208}},
                                     {"cmdFile_4", {104, 272}}, {"cmdFile_6", {104, 336}}, {"cmdFile_5", {104, 400}},
                                     {"cmdFile_7", {192, 80}},  {"cmdFile_8", {192, 144}}};
    EXPECT_EQ(shownCommands(w), file);
    // Commands still to come are greyed; the built ones are not.
    EXPECT_TRUE(w.toolbar().toolButton(Group::File, 1)->isEnabled());
    EXPECT_TRUE(w.toolbar().toolButton(Group::File, 7)->isEnabled());
    EXPECT_TRUE(w.toolbar().toolButton(Group::File, 2)->isEnabled()) << "Load Route";
    EXPECT_TRUE(w.toolbar().toolButton(Group::File, 8)->isEnabled()) << "User Wrecks";
    EXPECT_EQ(w.toolbar().toolButton(Group::File, 8)->toolTip(), QStringLiteral("Load User Wreck Database"));

    // A command click leaves its group open.
    click(w, Group::File, 7);
    EXPECT_EQ(shownCommands(w), file);

    // Route: the File buttons go; with a mouse (192, 80) stays empty.
    click(w, Group::Route, 0);
    QMap<QString, QPoint> shown = shownCommands(w);
    EXPECT_FALSE(shown.contains(QStringLiteral("cmdFile_1")));
    EXPECT_EQ(shown.size(), 11);
    EXPECT_FALSE(shown.values().contains(QPoint(192, 80)));
    EXPECT_EQ(w.toolbar().toolButton(Group::Route, 8)->toolTip(),
              QStringLiteral("Add Route Point by Snaping to Near-By Waypoint"));
    click(w, Group::File, 0);
    EXPECT_EQ(shownCommands(w), file);

    // Touch input from the Configuration group, then Route again.
    click(w, Group::Settings, 0);
    EXPECT_EQ(w.toolbar().toolPicture(Group::Settings, 3), QStringLiteral("configinputmouse"));
    click(w, Group::Settings, 3);
    EXPECT_FALSE(Config.MouseAttached);
    EXPECT_EQ(w.toolbar().toolPicture(Group::Settings, 3), QStringLiteral("configinputtouch"));
    EXPECT_TRUE(w.toolbar().toolButton(Group::Wrecks, 0)->isVisible()) << "touch input shows the Details group";
    click(w, Group::Route, 0);
    EXPECT_EQ(w.toolbar().toolButton(Group::Route, 6)->pos(), QPoint(192, 80));
    EXPECT_TRUE(w.toolbar().toolButton(Group::Route, 6)->isVisible());
    EXPECT_EQ(w.toolbar().toolButton(Group::Route, 6)->toolTip(), QStringLiteral("Add Route point under cursor"));

    // Zoom with touch input: 2 to 6; with a mouse 1 to 3.
    click(w, Group::Zoom, 0);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(w.toolbar().toolButton(Group::Zoom, i)->isVisible(), i != 1) << i;
    setInput(w, true);
    click(w, Group::Zoom, 0);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(w.toolbar().toolButton(Group::Zoom, i)->isVisible(), i <= 3) << i;
}

TEST_F(MenusToolbarTest, InstrumentAndDetailsButtonsFollowTheSettings)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    setInput(w, false);
    Config.GpsThroughAis = false;
    click(w, Group::Settings, 0);
    EXPECT_EQ(w.toolbar().toolButton(Group::Settings, 4)->pos(), QPoint(104, 400));
    EXPECT_EQ(w.toolbar().toolButton(Group::Settings, 5)->pos(), QPoint(104, 464));
    EXPECT_TRUE(w.toolbar().toolButton(Group::Settings, 4)->isVisible());
    EXPECT_TRUE(w.toolbar().toolButton(Group::Settings, 5)->isVisible());
    EXPECT_FALSE(w.toolbar().toolButton(Group::Settings, 6)->isVisible());
    EXPECT_EQ(w.toolbar().toolPicture(Group::Settings, 4), QStringLiteral("configengps"));
    Config.GpsThroughAis = true;
    click(w, Group::Settings, 0);
    EXPECT_FALSE(w.toolbar().toolButton(Group::Settings, 4)->isVisible());
    EXPECT_FALSE(w.toolbar().toolButton(Group::Settings, 5)->isVisible());
    EXPECT_TRUE(w.toolbar().toolButton(Group::Settings, 6)->isVisible());
    EXPECT_EQ(w.toolbar().toolButton(Group::Settings, 6)->pos(), QPoint(104, 400));

    // Details: wrecks hidden shows only the tide and stream buttons.
    Config.ShowWrecksLayer = false;
    click(w, Group::Wrecks, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(w.toolbar().toolButton(Group::Wrecks, i)->isVisible(), i >= 3) << i;
    EXPECT_EQ(w.toolbar().toolButton(Group::Wrecks, 1)->pos(), QPoint(104, 208));
    Config.ShowWrecksLayer = true;
    click(w, Group::Wrecks, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(w.toolbar().toolButton(Group::Wrecks, i)->isVisible()) << i;
    // With a mouse the Details button is hidden and Wreck Detail would not show.
    setInput(w, true);
    EXPECT_FALSE(w.toolbar().toolButton(Group::Wrecks, 0)->isVisible());
}

TEST_F(MenusToolbarTest, ViewPicturesFollowTheLayers)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    if (Config.ShowTideHeights)
        ViewCommands::mnushowTideHeights_Click(w.viewWindow());
    ASSERT_FALSE(Config.ShowTideHeights);
    Config.ShowStreams = 0.5f;  // anything but exactly 1.0 is off
    click(w, Group::View, 0);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 1), QStringLiteral("tidalstreamshidden"));
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 2), QStringLiteral("portshidden"));
    Config.ShowStreams = 1.0f;
    click(w, Group::View, 0);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 1), QStringLiteral("tidalstreamsvis"));
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 12), QStringLiteral("dividers"));
    for (int i : {16, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15})
        EXPECT_TRUE(w.toolbar().toolButton(Group::View, i)->isVisible()) << i;
    EXPECT_EQ(w.toolbar().toolButton(Group::View, 6)->toolTip(), QStringLiteral("Show/Hide Course Construction Vectors"));

    // A layer click switches the layer, its menu check and its picture.
    click(w, Group::View, 2);
    EXPECT_TRUE(Config.ShowTideHeights);
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnushowTideHeights"))->isChecked());
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 2), QStringLiteral("portsvis"));
    owners_.settings.WriteQueuedConfigChanges();  // the clicks settled
    ASSERT_TRUE(owners_.settings.ReloadConfiguration());
    EXPECT_TRUE(Config.ShowTideHeights) << "kept in the configuration file";

    // Obstructions: decided from memory, the file's other fields come back.
    const bool obstructions = Config.ShowObstructionsLayer;
    click(w, Group::View, 14);
    EXPECT_EQ(Config.ShowObstructionsLayer, !obstructions);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 14),
              Config.ShowObstructionsLayer ? QStringLiteral("obstructionsvis") : QStringLiteral("obstructionshidden"));

    // Dividers: the button shows "on" at once; the menu switching them off
    // shows "off" at once; the menu switching them on waits for the next
    // View click.
    click(w, Group::View, 12);
    EXPECT_TRUE(View.DividersMode);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 12), QStringLiteral("dividerson"));
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    EXPECT_FALSE(View.DividersMode);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 12), QStringLiteral("dividers"));
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    EXPECT_TRUE(View.DividersMode);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 12), QStringLiteral("dividers"));
    click(w, Group::View, 0);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 12), QStringLiteral("dividerson"));

    // Snap from the menu waits for the next Route click; from the button
    // it shows at once.
    w.menuItem(QStringLiteral("mnuMouseWayPoint"))->trigger();
    click(w, Group::Route, 0);
    EXPECT_EQ(w.toolbar().toolPicture(Group::Route, 8), QStringLiteral("ptsnapon"));
    click(w, Group::Route, 8);
    EXPECT_EQ(w.toolbar().toolPicture(Group::Route, 8), QStringLiteral("ptsnap"));
    EXPECT_FALSE(View.MouseWaypointMode);

    // Full Screen hides the panel; the show-toolbar button brings it back.
    click(w, Group::View, 0);
    click(w, Group::View, 16);
    EXPECT_FALSE(w.toolbarPanel()->isVisible());
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdShowToolBar")), Qt::LeftButton);
    EXPECT_TRUE(w.toolbarPanel()->isVisible());
    EXPECT_TRUE(w.toolbar().toolButton(Group::View, 1)->isVisible()) << "the open group stays open";
}

TEST_F(MenusToolbarTest, PopUpStatesAndInputMethod)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    setInput(w, true);
    Charts::ChartViewer* v = w.viewer();
    QMenu* popUp = w.menus().menuNamed(QStringLiteral("mnuPopUp"));
    auto rightClick = [&] {
        QTest::mousePress(v->viewport(), Qt::RightButton, {}, QPoint(100, 100));
        QTest::mouseRelease(v->viewport(), Qt::RightButton, {}, QPoint(100, 100));
        EXPECT_TRUE(popUp->isVisible());
        popUp->hide();
    };
    auto enabled = [&](const char* n) { return w.menuItem(QString::fromLatin1(n))->isEnabled(); };
    for (int points = 0; points <= 2; ++points) {
        SCOPED_TRACE(points);
        rightClick();
        EXPECT_EQ(enabled("mnuPUDeleteRoutePoint"), points >= 1);
        EXPECT_EQ(enabled("mnuPUInsert"), points >= 2);
        EXPECT_TRUE(enabled("mnuPUZoomIn"));
        EXPECT_TRUE(enabled("mnuPUTidalStreamDetails"));
        EXPECT_FALSE(enabled("mnuPUAISDetails")) << "the AIS windows come later";
        View.Cursor.lat = static_cast<float>(View.Cursor.lat) + 0.01f;
        w.menuItem(QStringLiteral("mnuPURouteAdd"))->trigger();
    }

    // Mouse Attached: caption, pop-up items, the Details button, the file.
    auto visible = [&](const char* n) { return w.menuItem(QString::fromLatin1(n))->isVisible(); };
    EXPECT_FALSE(visible("mnuPUSetCursorPos"));
    EXPECT_TRUE(visible("mnuPUTidalHeightDetails"));
    w.menuItem(QStringLiteral("mnuConfigMouseAttached"))->trigger();
    EXPECT_FALSE(Config.MouseAttached);
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuConfigMouseAttached"))->text(),
              QStringLiteral("Touch Input (Click for Mouse Input)"));
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuConfigMouseAttached"))->isChecked());
    EXPECT_TRUE(visible("mnuPUSetCursorPos"));
    EXPECT_TRUE(visible("mnuPUSep10"));
    EXPECT_FALSE(visible("mnuPUTidalHeightDetails"));
    EXPECT_FALSE(visible("mnuPUTidalStreamDetails"));
    EXPECT_FALSE(visible("mnuPUSep3"));
    EXPECT_TRUE(w.toolbar().toolButton(Group::Wrecks, 0)->isVisible());
    owners_.settings.WriteQueuedConfigChanges();  // the clicks settled
    ASSERT_TRUE(owners_.settings.ReloadConfiguration());
    EXPECT_FALSE(Config.MouseAttached) << "written to the configuration";
    w.menuItem(QStringLiteral("mnuConfigMouseAttached"))->trigger();
    EXPECT_TRUE(Config.MouseAttached);
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuConfigMouseAttached"))->text(),
              QStringLiteral("Mouse in Use (Click for Touch Input)"));
    EXPECT_TRUE(visible("mnuPUSep3"));
    EXPECT_TRUE(visible("mnuPUTidalHeightDetails"));
    EXPECT_FALSE(w.toolbar().toolButton(Group::Wrecks, 0)->isVisible());

    // Dividers Home: there only while the dividers are on; it moves the
    // zero point to the cursor.
    EXPECT_FALSE(visible("mnuPUDivHome"));
    EXPECT_FALSE(visible("mnuPuSepDiv"));
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    EXPECT_TRUE(visible("mnuPUDivHome"));
    EXPECT_TRUE(visible("mnuPuSepDiv"));
    View.Cursor.lat = 41.4f;
    View.Cursor.lon = -71.2f;
    View.DividersEnd.lat = 41.0f;
    w.menuItem(QStringLiteral("mnuPUDivHome"))->trigger();
    EXPECT_FLOAT_EQ(View.DividersZero.lat, 41.4f);
    EXPECT_FLOAT_EQ(View.DividersZero.lon, -71.2f);
    EXPECT_FLOAT_EQ(View.DividersEnd.lat, 0.0f);
    w.menuItem(QStringLiteral("mnuDividersOn"))->trigger();
    EXPECT_FALSE(visible("mnuPUDivHome"));
}

TEST_F(MenusToolbarTest, TidalHeightDetailsTakesTheLaterStationWithinTwoMiles)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    setInput(w, true);
    ASSERT_GE(owners_.area.PortList.size(), 2);
    // Two stations 1.0 nm either side of the cursor (the later one
    // slightly farther), a third 2.5 nm away.
    const float lat = owners_.area.PortList[0].Lat, lon = owners_.area.PortList[0].Lon;
    owners_.area.PortList[0].Lat = lat - 1.0f / 60.0f;
    owners_.area.PortList[1].Lat = lat + 1.2f / 60.0f;
    owners_.area.PortList[1].Lon = lon;
    owners_.area.PortList[1].usable = true;
    for (int i = 2; i < owners_.area.PortList.size(); ++i)
        owners_.area.PortList[i].Lat = lat + 2.5f / 60.0f + i;
    View.Cursor.lat = lat;
    View.Cursor.lon = lon;
    Config.ShowTideHeights = true;

    int during = 0;
    bool seen = false;
    WhenShown<frmQuorvelTides>(
        [&](frmQuorvelTides& t) {
            during = owners_.area.TidePortFromChart().value_or(-1);
            t.close();
        },
        &seen);
    w.menuItem(QStringLiteral("mnuPUTidalHeightDetails"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(during, 2);
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);

    // Nothing within 2.0 nm (not the search circle): no window. A port file
    // that does not exist is not made.
    Config.SearchCircle = 10.0f;
    View.Cursor.lat = lat + 2.2f / 60.0f + 1.2f / 60.0f;
    const QString missing = QStringLiteral("No Such Ports");
    Config.PortFile = missing;
    w.menuItem(QStringLiteral("mnuPUTidalHeightDetails"))->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
    EXPECT_FALSE(QFile::exists(Platform::ProgramFolder() + QStringLiteral("/TS/") + missing));

    // The stations layer hidden: nothing.
    Config.ShowTideHeights = false;
    View.Cursor.lat = lat;
    w.menuItem(QStringLiteral("mnuPUTidalHeightDetails"))->trigger();
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
}

TEST_F(MenusToolbarTest, WreckSearchListsExactlyTheWrecksInRange)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    setInput(w, true);
    auto wreck = [](int id, float lat, float lon) {
        ReadDataBases::WreckListEntry e;
        e.iD = id;
        e.Pos = {lat, lon};
        return e;
    };
    const float lat = 50.0f, lon = -1.0f;
    owners_.area.WreckList = {wreck(7, lat + 0.5f / 60.0f, lon),    // the first row is a wreck
                              wreck(0, lat + 0.8f / 60.0f, lon),    // a row numbered 0 is a wreck too
                              wreck(9, lat - 0.2f / 60.0f, lon),    // the nearest
                              wreck(12, lat + 3.0f / 60.0f, lon)};  // out of range
    Config.ShowWrecksLayer = true;
    Config.WreckSearchRange = 1.0f;
    View.Cursor.lat = lat;
    View.Cursor.lon = lon;
    View.HighlightOn = false;
    // The details window opens over the list it was given.
    QVector<int32_t> listed;
    auto listedWhenShown = [&] {
        TestSupport::WhenShownThenClose<frmWreckInfo>([&](frmWreckInfo&) { listed = owners_.area.FilterWreckIds; });
    };
    listedWhenShown();
    w.menuItem(QStringLiteral("mnuWreckDetails"))->trigger();
    EXPECT_EQ(listed, (QVector<int32_t>{7, 0, 9}));
    EXPECT_TRUE(View.HighlightOn);
    EXPECT_FLOAT_EQ(View.Highlight.lat, lat - 0.2f / 60.0f);

    // The layer hidden: an empty list, the highlight at 0, 0 and not switched on.
    Config.ShowWrecksLayer = false;
    View.HighlightOn = false;
    listedWhenShown();
    w.menuItem(QStringLiteral("mnuWreckDetails"))->trigger();
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(View.HighlightOn);
    EXPECT_FLOAT_EQ(View.Highlight.lat, 0.0f);
}

TEST_F(MenusToolbarTest, HelpTidesWindAndExitCommands)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    bool seen = false;
    WhenShown<frmQuickInstructions>([](frmQuickInstructions& d) { d.close(); }, &seen);
    w.menuItem(QStringLiteral("mnuQuickHelp"))->trigger();
    EXPECT_TRUE(seen);
    seen = false;
    WhenShown<frmAbout>([](frmAbout& d) { d.close(); }, &seen);
    w.menuItem(QStringLiteral("mnuAbout"))->trigger();
    EXPECT_TRUE(seen);
    seen = false;
    WhenShown<frmQuorvelTides>([](frmQuorvelTides& d) { d.close(); }, &seen);
    w.menuItem(QStringLiteral("mnuTidesCalculate"))->trigger();
    EXPECT_TRUE(seen);

    seen = false;
    WhenShown<QPrintDialog>([](QPrintDialog& d) { d.reject(); }, &seen);
    w.menuItem(QStringLiteral("mnuSelectPrinter"))->trigger();
    EXPECT_TRUE(seen);

    // Tools > Load Coastline Outline asks for the outline file.
    w.menuItem(QStringLiteral("mnuLoadOutline"))->trigger();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_TRUE(dialogs.fileDialogs()[0].folder.endsWith(QLatin1String("OutlineData")));

    // Wind over route follows its check mark and is kept in the file.
    QAction* wind = w.menuItem(QStringLiteral("mnuDisplayWindOverRoute"));
    const bool was = wind->isChecked();
    wind->trigger();
    EXPECT_EQ(wind->isChecked(), !was);
    EXPECT_EQ(Config.ShowWindOverRoute, !was);
    owners_.settings.WriteQueuedConfigChanges();  // the clicks settled
    ASSERT_TRUE(owners_.settings.ReloadConfiguration());
    EXPECT_EQ(Config.ShowWindOverRoute, !was);
    // The N key runs the same command.
    w.input().ChartKeyDown(Qt::Key_N, Qt::NoModifier);
    EXPECT_EQ(Config.ShowWindOverRoute, was);

    // Exit releases the program's own ports through the instruments.
    int releases = 0;
    QObject::connect(&owners_.instruments, &InstrumentsState::portsReleaseWanted, &w, [&] { ++releases; });
    w.menuItem(QStringLiteral("mnuexit"))->trigger();
    EXPECT_GE(releases, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MenusToolbarTest, DoubleClickOnATideStationOpensItsTideWindow)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    using namespace GeoTiffChartDeclares;
    Charts::ChartViewer* v = w.viewer();
    const QVector<TidePorts::PortHeader>& PortList = owners_.area.PortList;
    // The first usable station inside the chart.
    int port = -1;
    for (int i = 0; i < PortList.size() && port < 0; ++i) {
        const QPoint px(LonToPixel(owners_.area, PortList[i].Lon), LatToPixel(owners_.area, PortList[i].Lat));
        if (PortList[i].usable && px.x() > 0 && px.y() > 0 && px.x() < v->imageWidth() && px.y() < v->imageHeight())
            port = i;
    }
    ASSERT_GE(port, 0);
    const QPoint pixel(LonToPixel(owners_.area, PortList[port].Lon), LatToPixel(owners_.area, PortList[port].Lat));
    v->centreOn(QPointF(pixel));
    QCoreApplication::processEvents();
    const QPoint at = v->imageToScreen(pixel);
    Config.SearchCircle = 0.5f;

    Config.ShowTideHeights = false;  // the stations layer hidden: nothing
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    Config.ShowTideHeights = true;
    int during = 0;
    bool seen = false;
    WhenShown<frmQuorvelTides>(
        [&](frmQuorvelTides& t) {
            during = owners_.area.TidePortFromChart().value_or(-1);
            t.close();
        },
        &seen);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(seen);
    EXPECT_EQ(PortList[during - 1].PortName, PortList[port].PortName);
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
}

// With touch input the Details group's Wreck Detail and Tidal Height
// buttons search where the touch cursor stands, as the pop-up's items do
// with a mouse.
TEST_F(MenusToolbarTest, DetailsButtonsSearchAtTheTouchCursor)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    setInput(w, false);
    using namespace GeoTiffChartDeclares;
    Charts::ChartViewer* v = w.viewer();
    auto touchCursorAt = [&](float lat, float lon) {
        const QPoint pixel(LonToPixel(owners_.area, lon), LatToPixel(owners_.area, lat));
        v->centreOn(QPointF(pixel));
        QCoreApplication::processEvents();
        const QPoint at = v->imageToScreen(pixel);
        Config.CursorX = at.x();
        Config.CursorY = at.y();
        // The chart cursor elsewhere: the buttons take the touch cursor.
        View.Cursor.lat = lat + 1.0f;
        View.Cursor.lon = lon + 1.0f;
    };

    // The sample wreck in Vineyard Sound.
    Config.ShowWrecksLayer = true;
    Config.WreckSearchRange = 1.0f;
    touchCursorAt(41.415f, -70.79f);
    click(w, Group::Wrecks, 0);
    bool seen = false;
    TestSupport::WhenShownThenClose<frmWreckInfo>([&](frmWreckInfo&) { seen = true; });
    click(w, Group::Wrecks, 1);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(owners_.area.FilterWreckIds.isEmpty());
    EXPECT_NEAR(View.Highlight.lat, 41.415f, 1e-4);
    EXPECT_NEAR(View.Cursor.lat, 41.415f, 0.01f);

    // The first usable tide station inside the chart with no other within
    // the 2.0 nm of the search.
    const QVector<TidePorts::PortHeader>& PortList = owners_.area.PortList;
    int port = -1;
    for (int i = 0; i < PortList.size() && port < 0; ++i) {
        const QPoint px(LonToPixel(owners_.area, PortList[i].Lon), LatToPixel(owners_.area, PortList[i].Lat));
        if (PortList[i].usable && px.x() > 0 && px.y() > 0 && px.x() < v->imageWidth() && px.y() < v->imageHeight() &&
            TideWindowOpener::FindStationNear(PortList, {PortList[i].Lat, PortList[i].Lon},
                                              TideWindowOpener::kDetailsSearchNm) == i + 1)
            port = i;
    }
    ASSERT_GE(port, 0);
    Config.ShowTideHeights = true;
    touchCursorAt(PortList[port].Lat, PortList[port].Lon);
    int during = 0;
    seen = false;
    WhenShown<frmQuorvelTides>(
        [&](frmQuorvelTides& t) {
            during = owners_.area.TidePortFromChart().value_or(-1);
            t.close();
        },
        &seen);
    click(w, Group::Wrecks, 3);
    EXPECT_TRUE(seen);
    ASSERT_GT(during, 0);
    EXPECT_EQ(PortList[during - 1].PortName, PortList[port].PortName);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}
