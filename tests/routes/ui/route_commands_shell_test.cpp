// The route's commands on a bare shell, without the chart window: what they
// bind, the item states they apply as the route changes, and the chart keys
// they take.
#include "ais/instrument_readings.h"
#include "charts/sea_area_state.h"
#include "charts/ui/chart_viewer.h"
#include "core/chart_view_state.h"
#include "core/navigation.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "weather/wind_state.h"
#include "exchange/waypoints_state.h"
#include "routes/ui/route_commands.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "support/gui_app.h"
#include "support/recorder.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A shell that makes each item it is asked for and keeps what it was told.
class BareShell : public ChartShell {
public:
    // Dialogs opened by the commands get the test's hidden window as their parent.
    QWidget* dialogParent() override { return &window; }
    // Creates or reuses the named action, runs the command each time the action is triggered, and
    // records the name so that a test can check what was bound.
    QAction* bindCommand(const QString& name, std::function<void()> command) override
    {
        QAction* a = item(name);
        // The action is the connection's context, so the connection ends when the action is
        // deleted.
        QObject::connect(a, &QAction::triggered, a, [command = std::move(command)] { command(); });
        bound << name;
        return a;
    }
    QAction* menuItem(const QString& name) const override { return items.value(name); }
    // Only the fields a state sets are applied. Checking first makes the action checkable, because
    // QAction ignores setChecked on an action that is not checkable.
    void applyMenuStates(const MenuStates& states) override
    {
        for (const MenuItemState& s : states) {
            QAction* a = item(s.name);
            if (s.enabled)
                a->setEnabled(*s.enabled);
            if (s.checked) {
                a->setCheckable(true);
                a->setChecked(*s.checked);
            }
            if (s.visible)
                a->setVisible(*s.visible);
        }
    }
    void refresh() override { ++refreshes; }
    void updateStatus() override {}
    void updateCaption() override {}
    void setStatusPanelText(int panel, const QString& text) override { panels[panel] = text; }
    void addChartKeyHandler(ChartKeyHandler handler) override { keys.push_back(std::move(handler)); }
    CMQuorvel1::Position cursorPosition() const override { return {}; }
    void cursorFromTouch() override {}
    void centreOnPosition(const CMQuorvel1::Position&) override {}
    void handOver(PointerAction, std::function<void()>) override {}
    void setWaypointEntryByMouse(bool) override {}
    // The states are applied once, when they are handed over; the function itself is not kept.
    void addMenuStates(std::function<MenuStates()> states) override { applyMenuStates(states()); }
    bool clockRunning() const override { return false; }
    void startClock() override {}
    void stopClock() override {}
    void runClockRoutine() override {}
    void setGpsFrameVisible(bool) override {}
    void showGpsReadout(const QStringList&) override {}
    void onMobTextDoubleClicked(std::function<void()>) override {}
    void setToolPicture(ToolGroup, int, const QString&) override {}
    void ShowCursorPosition() override {}
    void LocateGPS(const CMQuorvel1::Position&) override {}
    void offerAnimation() override {}
    void withdrawAnimation() override {}
    void showRouteLegs() override {}
    void dividersOff() override {}
    void offerResults() override {}
    void showLegResults(const QString&, const QStringList&) override {}

    // Offers the key to each handler in the order they were added, with no modifier, and stops at
    // the first that takes it.
    bool key(int k)
    {
        for (const ChartKeyHandler& h : keys)
            if (h(k, Qt::NoModifier))
                return true;
        return false;
    }
    // Creates the action on first use, owned by the window, so a test can read an item that
    // nothing has bound.
    QAction* item(const QString& name)
    {
        if (!items.contains(name))
            items.insert(name, new QAction(name, &window));
        return items.value(name);
    }

    QWidget window;
    QHash<QString, QAction*> items;
    QStringList bound;
    QHash<int, QString> panels;
    std::vector<ChartKeyHandler> keys;
    int refreshes = 0;
};

class RouteCommandsShellTest : public ::testing::Test {
protected:
    // Resets the settings for each test and sets a boat speed of 5.
    void SetUp() override
    {
        TestSupport::GuiApp();
        settings_.Config = {};
        // No forecast to look the points' wind up in.
        settings_.Config.UserEnteredWind = true;
        settings_.Config.BoatSpeed = 5;
    }
    void TearDown() override
    {
        settings_.Config = {};
    }
    // The viewer, legs list and dividers button are children of the shell's window, so they are
    // deleted with it. The returned interaction lets a test offer animation as the chart window
    // would.
    RouteCommands::RouteInteraction& install()
    {
        viewer_ = new Charts::ChartViewer(&shell_.window);
        legs_ = new QComboBox(&shell_.window);
        dividers_ = new QPushButton(&shell_.window);
        return RouteCommands::Install(shell_,
                                      {route_, time_, model_, waypoints_, settings_, chartView_, area_, wind_, running_},
                                      {viewer_, legs_, dividers_, nullptr});
    }
    // The add command reads the chart cursor, so the cursor is set before the item is triggered.
    void addPointAt(float lat, float lon)
    {
        chartView_.Cursor.lat = lat;
        chartView_.Cursor.lon = lon;
        shell_.item(QStringLiteral("mnuPURouteAdd"))->trigger();
    }
    bool enabled(const char* name) { return shell_.item(QString::fromLatin1(name))->isEnabled(); }

    // The application comes before the shell's widgets.
    struct App {
        // Members are built in declaration order, so app_ exists before shell_'s QWidget; SetUp
        // runs only after the members are built, which is too late for that.
        App() { TestSupport::GuiApp(); }
    } app_;
    RouteState route_;
    SelectedTimeState time_;
    TidalModelState model_;
    WaypointsState waypoints_;
    SettingsState settings_;
    // The instruments' fix and read-out the cursor read-outs show.
    InstrumentReadings running_;
    ChartViewState chartView_;
    SeaAreaState area_;
    WindState wind_;
    BareShell shell_;
    Charts::ChartViewer* viewer_ = nullptr;
    QComboBox* legs_ = nullptr;
    QPushButton* dividers_ = nullptr;
};

}  // namespace

TEST_F(RouteCommandsShellTest, BindsTheRouteItemsThroughTheShell)
{
    install();
    for (const char* name : {"mnurouteclear", "mnuRouteReverse", "mnuRouteDrag", "mnuDividersOn", "mnuMouseWayPoint",
                             "mnuPURouteAdd", "mnuPUInsert", "mnuPUDeleteRoutePoint", "mnuAnimateStart",
                             "mnuAnimatePause", "mnuAnimateReverse", "mnuAnimateStop"})
        EXPECT_TRUE(shell_.bound.contains(QString::fromLatin1(name))) << name;
    // With no route, the calculation item is disabled.
    EXPECT_FALSE(enabled("mnucalcrte")) << "no route yet";
    EXPECT_FALSE(shell_.item(QStringLiteral("mnuAnimate"))->isVisible());
}

TEST_F(RouteCommandsShellTest, EditsFollowTheRouteIntoTheItemsAndTheLegsList)
{
    TestSupport::DialogRecorder dialogs;
    RouteCommands::RouteInteraction& routeChart = install();
    addPointAt(50.0f, -1.0f);
    ASSERT_EQ(route_.Route.size(), 1);
    EXPECT_TRUE(enabled("mnuPUDeleteRoutePoint"));
    EXPECT_FALSE(enabled("mnuPUInsert"));
    addPointAt(50.1f, -1.1f);
    ASSERT_EQ(route_.Route.size(), 2);
    EXPECT_TRUE(enabled("mnucalcrte"));
    EXPECT_TRUE(enabled("mnuPUInsert"));
    EXPECT_TRUE(enabled("mnuRouteResults")) << "a route of a leg offers its results";
    EXPECT_FALSE(legs_->isHidden());
    // The legs list fills in as soon as there is a leg: four lines for this one leg.
    EXPECT_EQ(legs_->count(), 4) << "four lines to a leg";

    // A calculated passage offered for animation goes with the next edit.
    routeChart.OfferAnimation();
    EXPECT_TRUE(shell_.item(QStringLiteral("mnuAnimate"))->isVisible());
    // Backspace removes the last point and, like any edit, hides the animation item that
    // OfferAnimation showed.
    EXPECT_TRUE(shell_.key(Qt::Key_Backspace));
    EXPECT_EQ(route_.Route.size(), 1);
    EXPECT_FALSE(shell_.item(QStringLiteral("mnuAnimate"))->isVisible());
    EXPECT_FALSE(enabled("mnucalcrte"));
    EXPECT_FALSE(enabled("mnuPUInsert"));

    // An edit made elsewhere (a dialog, a loaded file) reaches the items too.
    route_.Route.clear();
    // Announce lets the items follow a route changed directly, outside any command.
    route_.Announce();
    EXPECT_FALSE(enabled("mnuPUDeleteRoutePoint"));
    // None of these edits may open a dialog; any dialog text recorded is printed on failure.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(RouteCommandsShellTest, TakesOnlyTheRouteKeys)
{
    install();
    EXPECT_FALSE(shell_.key(Qt::Key_Z));
    EXPECT_FALSE(shell_.key(Qt::Key_I)) << "zoom is the chart's";
    EXPECT_FALSE(shell_.key(Qt::Key_Left)) << "scrolling is the chart's";
    // ShowCog is set off before T and M are pressed.
    chartView_.ShowCog = false;
    EXPECT_TRUE(shell_.key(Qt::Key_T));
    EXPECT_TRUE(shell_.key(Qt::Key_M));
}

TEST_F(RouteCommandsShellTest, DividersAndRouteDragExcludeEachOther)
{
    install();
    QAction* drag = shell_.item(QStringLiteral("mnuRouteDrag"));
    QAction* dividers = shell_.item(QStringLiteral("mnuDividersOn"));
    // Switching drag mode on sets the flag in the chart view state, and the mode text follows it.
    drag->trigger();
    EXPECT_TRUE(chartView_.RouteDragMode);
    EXPECT_EQ(RouteCommands::ModeText(3, chartView_), QStringLiteral("Mode = Route Drag; RIGHT Mouse hold & drag"));
    dividers->trigger();
    EXPECT_TRUE(chartView_.DividersMode);
    // Switching the dividers on turns drag mode off and unchecks its item.
    EXPECT_FALSE(chartView_.RouteDragMode) << "the dividers end the drag mode";
    EXPECT_FALSE(drag->isChecked());
    EXPECT_TRUE(shell_.item(QStringLiteral("mnuPUDivHome"))->isVisible());
    dividers->trigger();
    EXPECT_FALSE(chartView_.DividersMode);
    // Switching the dividers off hides the dividers button and the dividers' home item.
    EXPECT_TRUE(dividers_->isHidden());
    EXPECT_FALSE(shell_.item(QStringLiteral("mnuPUDivHome"))->isVisible());
}
