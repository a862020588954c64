// The chart window's time commands: "Tides >>", "<< Tides" and real time
// move the selected time and show it in the caption.
#include "support/gui_app.h"
#include "chartwindow/chart_window_hooks.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/tide_time_commands.h"
#include "core/config.h"
#include "core/program_state.h"
#include "streams/selected_time.h"
#include "tides/ref_ports.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

void ensureApp()
{
    TestSupport::GuiApp();
}

}  // namespace

TEST(TideTimeCommands, StepsMoveTheSelectedTimeAndTheCaption)
{
    ensureApp();
    State = ProgramState{};
    SelectionSaved = false;
    Config = ConfigRecord{};
    Config.UseTides = true;
    frmChart w;
    TideTimeCommands::AddCommands(w);
    QAction* plus = w.findChild<QAction*>(QStringLiteral("mnuTideRollPlus"));
    QAction* minus = w.findChild<QAction*>(QStringLiteral("mnuTideRollMinus"));
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(plus->text(), QStringLiteral("   Tides >> "));
    EXPECT_EQ(minus->text(), QStringLiteral("   << Tides   "));
    EXPECT_TRUE(plus->isVisible());

    State.UserTime = true;
    State.SelTime = 23.5f;
    State.SelDayOfYear = 365;
    State.SelYear = 2026;
    plus->trigger();
    EXPECT_EQ(State.SelDayOfYear, 1);
    EXPECT_EQ(State.SelYear, 2027);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = 00:00  1/1/2027  "));
    minus->trigger();
    minus->trigger();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = 23:00  31/12/2026  "));

    w.findChild<QAction*>(QStringLiteral("mnuselrealtime"))->trigger();
    EXPECT_FALSE(State.UserTime);
    EXPECT_EQ(State.SelYear, QDate::currentDate().year());
    State = ProgramState{};
    SelectionSaved = false;
}

TEST(TideTimeCommands, HiddenWithoutTidalStreams)
{
    ensureApp();
    Config = ConfigRecord{};
    Config.UseTides = false;
    frmChart w;
    TideTimeCommands::AddCommands(w);
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mnuTideRollPlus"))->isVisible());
}

TEST(TideTimeCommands, ClockRoutineKeepsTodaysTidesOfTheConfiguredPort)
{
    ensureApp();
    ChartWindowHooks::ClearAll();
    State = ProgramState{};
    Config = ConfigRecord{};
    Config.PortFile = QStringLiteral("Sample Outline.hc");  // shipped sample area
    Config.PortNumber = 39;                                 // Woods Hole
    frmChart w;
    TideTimeCommands::InstallHooks(w);
    ASSERT_TRUE(ChartWindowHooks::Timer1Routine);
    ChartWindowHooks::Timer1Routine();
    EXPECT_EQ(State.TodayDayOfYear, QDate::currentDate().dayOfYear());
    const auto& tides = CMQuorvel1::ProgramTodaysTides().tides();
    ASSERT_TRUE(tides.has_value());
    // A semidiurnal port turns at least twice a day.
    EXPECT_GE(tides->turningPoints.count, 2);

    // No port configured: no today's tides, and no message.
    Config.PortFile.clear();
    Config.PortNumber = 0;
    ChartWindowHooks::Timer1Routine();
    EXPECT_FALSE(CMQuorvel1::ProgramTodaysTides().tides().has_value());
    ChartWindowHooks::ClearAll();
    State = ProgramState{};
    Config = ConfigRecord{};
}
