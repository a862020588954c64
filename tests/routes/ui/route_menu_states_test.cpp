// Which route and animation items are enabled, checked and shown, from the
// route, the modes and the offered flags; and the status bar's mode text.
#include "core/chart_view_state.h"
#include "core/route_records.h"
#include "core/route_state.h"
#include "routes/ui/route_commands.h"

#include <QSet>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace {

using RouteCommands::RouteMenuFlags;
using RouteCommands::RouteMenuStates;

// These are the chart modes for one case. mouseMode defaults to 3, which ModeText reports as route
// creation.
struct Modes {
    bool dividers = false;
    bool drag = false;
    bool snap = false;
    int mouseMode = 3;
};

// One item's expected state; an empty field is not looked at.
struct Expect {
    // The menu item's object name, which must match an entry in the returned states.
    const char* name;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<bool> visible;
};

// One table row: a description for the trace, the number of route points, the modes, the offered
// flags, and the items to check.
struct Case {
    std::string_view name;
    int points;
    Modes modes;
    RouteMenuFlags flags;
    std::vector<Expect> expect;
};

// This is a linear search by name. It returns nullopt when no item has the name, and the test
// turns that into a failed assertion.
std::optional<MenuItemState> find(const MenuStates& states, const char* name)
{
    for (const MenuItemState& s : states)
        if (s.name == QLatin1String(name))
            return s;
    return std::nullopt;
}

// Builds a route of c.points legs, each starting 0.1 degree of latitude north of the one before.
// It then sets the three chart modes and asks RouteMenuStates for the states, with the case's
// mouse mode and flags.
MenuStates statesFor(const Case& c)
{
    RouteState route;
    for (int i = 0; i < c.points; ++i) {
        RouteLeg p;
        p.Start.lat = 50.0f + 0.1f * i;
        p.Start.lon = -1.0f;
        route.Route.append(p);
    }
    ChartViewState state;
    state.DividersMode = c.modes.dividers;
    state.RouteDragMode = c.modes.drag;
    state.MouseWaypointMode = c.modes.snap;
    return RouteMenuStates(route, state, c.modes.mouseMode, c.flags);
}

// T, F and _ keep the expectation rows short. _ leaves a field unchecked.
constexpr bool T = true;
constexpr bool F = false;
constexpr std::nullopt_t _ = std::nullopt;

}  // namespace

TEST(RouteMenuStates, FromTheRouteTheModesAndTheFlags)
{
    // Each case checks only the items it lists; all other items are not examined. Two points make
    // one leg, which is what Save, Calculate and Insert need, while a single point is still enough
    // to be deleted.
    const Case cases[] = {
        {"no route: nothing to save, calculate, insert or delete",
         0,
         {},
         {},
         {{"mnuRouteSave", F, _, _},
          {"mnucalcrte", F, _, _},
          {"mnuRouteOptimise", F, _, _},
          {"mnuRouteResults", F, _, _},
          {"mnuPUInsert", F, _, _},
          {"mnuPUDeleteRoutePoint", F, _, _},
          {"mnuAnimate", _, _, F},
          {"mnuAnimateStart", F, _, _}}},
        {"one point: it can be deleted, not yet calculated",
         1,
         {},
         {},
         {{"mnuRouteSave", F, _, _},
          {"mnucalcrte", F, _, _},
          {"mnuPUDeleteRoutePoint", T, _, _},
          {"mnuPUInsert", F, _, _}}},
        {"a leg: saved, calculated, optimised; a point inserted",
         2,
         {},
         {},
         {{"mnuRouteSave", T, _, _},
          {"mnucalcrte", T, _, _},
          {"mnuRouteOptimise", T, _, _},
          {"mnuPUInsert", T, _, _},
          {"mnuPUDeleteRoutePoint", T, _, _},
          {"mnuRouteResults", F, _, _}}},
        {"results offered stay offered whatever the route",
         0,
         {},
         {.resultsOffered = true},
         {{"mnuRouteResults", T, _, _}, {"mnucalcrte", F, _, _}}},
        {"a passage offered for animation shows the Animate menu",
         3,
         {},
         {.animationOffered = true},
         {{"mnuAnimate", _, _, T},
          {"mnuAnimateStart", T, _, _},
          {"mnuAnimatePause", T, F, _},
          {"mnuAnimateReverse", T, _, _},
          {"mnuAnimateStop", T, _, _}}},
        {"a paused animation ticks Pause",
         3,
         {},
         {.animationOffered = true, .animationPaused = true},
         {{"mnuAnimatePause", T, T, _}}},
        {"a withdrawn animation shows no pause mark",
         3,
         {},
         {.animationOffered = false, .animationPaused = true},
         {{"mnuAnimate", _, _, F}, {"mnuAnimatePause", F, F, _}}},
        {"dividers on: ticked, and Dividers Home in the pop-up",
         2,
         {.dividers = true},
         {},
         {{"mnuDividersOn", _, T, _},
          {"mnuPUDivHome", _, _, T},
          {"mnuPuSepDiv", _, _, T},
          {"mnuRouteDrag", _, F, _}}},
        {"dividers off: no Dividers Home",
         2,
         {},
         {},
         {{"mnuDividersOn", _, F, _}, {"mnuPUDivHome", _, _, F}, {"mnuPuSepDiv", _, _, F}}},
        {"route drag and snapping to waypoints ticked",
         2,
         {.drag = true, .snap = true},
         {},
         {{"mnuRouteDrag", _, T, _}, {"mnuMouseWayPoint", _, T, _}, {"mnuDividersOn", _, F, _}}},
        {"waypoint entry by mouse ticks its item",
         0,
         {.mouseMode = 2},
         {},
         {{"mnuWayMouse", _, T, _}}},
        {"a marked route point is no waypoint entry",
         2,
         {.mouseMode = 7},
         {},
         {{"mnuWayMouse", _, F, _}}},
    };
    // SCOPED_TRACE adds the case description to every failure inside the loop, so a failing row
    // can be found.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const MenuStates states = statesFor(c);
        QSet<QString> names;
        for (const MenuItemState& s : states) {
            // Each item name may appear only once in the states, so a lookup by name has exactly
            // one answer.
            EXPECT_FALSE(names.contains(s.name)) << "twice: " << s.name.toStdString();
            names.insert(s.name);
        }
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.name);
            const std::optional<MenuItemState> s = find(states, e.name);
            // A missing item stops the checks for this case, because the dereferences below would
            // then be invalid.
            ASSERT_TRUE(s.has_value());
            // Only fields set in the expectation are compared. Both sides are optionals holding a
            // value.
            if (e.enabled)
                EXPECT_EQ(s->enabled, e.enabled);
            if (e.checked)
                EXPECT_EQ(s->checked, e.checked);
            if (e.visible)
                EXPECT_EQ(s->visible, e.visible);
        }
    }
}

// The cases move up a ladder: the mouse mode gives the text, dividers override the mouse mode, and
// route drag overrides dividers. Mouse mode 1 gives no text at all.
TEST(RouteMenuStates, ModeTextLaterModesWin)
{
    struct ModeCase {
        std::string_view name;
        Modes modes;
        const char* text;
    } const cases[] = {
        {"no editing", {.mouseMode = 1}, ""},
        {"route creation", {.mouseMode = 3}, "Mode = Route Creation (Use Route Menu or Shift + Click using mouse)"},
        {"waypoint entry", {.mouseMode = 2}, "Mode = Waypoint Entry (Shift + Click using mouse)"},
        {"a marked point", {.mouseMode = 7}, "Mode = RoutePoint Marked (Delete (Del Key); Insert (Insert key))"},
        {"dividers over the mouse mode", {.dividers = true, .mouseMode = 2},
         "Mode = Dividers (Shift + Click sets zero point)"},
        {"route drag over the dividers", {.dividers = true, .drag = true, .mouseMode = 3},
         "Mode = Route Drag; RIGHT Mouse hold & drag"},
    };
    // Only the dividers and drag flags are set on the state. The snapping mode plays no part in
    // the mode text here.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ChartViewState state;
        state.DividersMode = c.modes.dividers;
        state.RouteDragMode = c.modes.drag;
        EXPECT_EQ(RouteCommands::ModeText(c.modes.mouseMode, state), QString::fromUtf8(c.text));
    }
}
