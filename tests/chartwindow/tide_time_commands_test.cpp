// The chart window's time commands: "Tides >>", "<< Tides" and real time
// move the selected time and show it in the caption.
#include "support/gui_app.h"
#include "chartwindow/area_data.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/tide_time_commands.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "support/computer_zone.h"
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
    ProgramStateOwners owners;
    ConfigRecord& Config = owners.settings.Config;
    SelectedTimeState& Time = owners.time;
    ensureApp();
    Config = ConfigRecord{};
    Config.UseTides = true;
    frmChart w(owners);
    TideTimeCommands::AddCommands(w, w.owners());
    QAction* plus = w.findChild<QAction*>(QStringLiteral("mnuTideRollPlus"));
    QAction* minus = w.findChild<QAction*>(QStringLiteral("mnuTideRollMinus"));
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(plus->text(), QStringLiteral("   Tides >> "));
    EXPECT_EQ(minus->text(), QStringLiteral("   << Tides   "));
    EXPECT_TRUE(plus->isVisible());

    Time.UserTime = true;
    Time.SelTime = 23.5f;
    Time.SelDayOfYear = 365;
    Time.SelYear = 2026;
    plus->trigger();
    EXPECT_EQ(Time.SelDayOfYear, 1);
    EXPECT_EQ(Time.SelYear, 2027);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = 00:00  1/1/2027 UT  "));
    minus->trigger();
    minus->trigger();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = 23:00  31/12/2026 UT  "));

    w.findChild<QAction*>(QStringLiteral("mnuselrealtime"))->trigger();
    EXPECT_FALSE(Time.UserTime);
    EXPECT_EQ(Time.SelYear, QDateTime::currentDateTimeUtc().date().year());  // an area on UT
}

TEST(TideTimeCommands, HiddenWithoutTidalStreams)
{
    ProgramStateOwners owners;
    ConfigRecord& Config = owners.settings.Config;
    ensureApp();
    Config = ConfigRecord{};
    Config.UseTides = false;
    frmChart w(owners);
    TideTimeCommands::AddCommands(w, w.owners());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mnuTideRollPlus"))->isVisible());
}

TEST(TideTimeCommands, ClockRoutineKeepsTodaysTidesOfTheConfiguredPort)
{
    ProgramStateOwners owners;
    ConfigRecord& Config = owners.settings.Config;
    SelectedTimeState& Time = owners.time;
    ensureApp();
    Config = ConfigRecord{};
    Config.PortFile = QStringLiteral("Sample Outline.hc");  // shipped sample area
    Config.PortNumber = 39;                                 // Woods Hole
    frmChart w(owners);
    TideTimeCommands::Timer1Routine(owners);
    EXPECT_EQ(Time.TodayDayOfYear,
              CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock, owners.settings.Config.SummerTime)
                  .date()
                  .dayOfYear());
    const auto& tides = owners.todaysTides.tides();
    ASSERT_TRUE(tides.has_value());
    // A semidiurnal port turns at least twice a day.
    EXPECT_GE(tides->turningPoints.count(), 2);

    // No port configured: no today's tides, and no message.
    Config.PortFile.clear();
    Config.PortNumber = 0;
    TideTimeCommands::Timer1Routine(owners);
    EXPECT_FALSE(owners.todaysTides.tides().has_value());
    Config = ConfigRecord{};
}

namespace {

// The selected moment and today, read from the selected time.
struct Selected {
    QDate date;
    float timeH;
    QDate today;
};
Selected selected(const SelectedTimeState& Time)
{
    return {QDate(Time.SelYear, Time.SelMonth, Time.SelDay), Time.SelTime,
            QDate(Time.TodayYear, 1, 1).addDays(Time.TodayDayOfYear - 1)};
}

// The selected time (and today, when `withToday`) are the area's clock
// shown between `before` and `after` (UT instants), and the caption names
// that clock.
void ExpectOnAreaClock(const frmChart& w, const QDateTime& before, const QDateTime& after, int hoursFromUT,
                       const QString& clockText, bool withToday = true)
{
    const Selected s = selected(w.owners().time);
    bool matched = false;
    for (const QDateTime& utc : {before, after}) {
        const QDateTime shown = utc.addSecs(hoursFromUT * 3600);
        const float h = static_cast<float>(shown.time().hour() + shown.time().minute() / 60.0);
        if (s.date == shown.date() && s.timeH == h && (!withToday || s.today == shown.date())) {
            matched = true;
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = %1  %2/%3/%4 %5  ")
                                           .arg(shown.time().toString(QStringLiteral("HH:mm")))
                                           .arg(shown.date().day())
                                           .arg(shown.date().month())
                                           .arg(shown.date().year())
                                           .arg(clockText));
        }
    }
    EXPECT_TRUE(matched) << "selected " << s.date.toString(Qt::ISODate).toStdString() << " " << s.timeH
                         << ", today " << s.today.toString(Qt::ISODate).toStdString() << ", UT "
                         << before.toString(Qt::ISODate).toStdString();
}

}  // namespace

// On a computer nine hours ahead of UT, an area on UT-5 shows its own
// clock: "Realtime Mode", the steps and the clock tick take "now" from it,
// one hour ahead with summer time on. The computer's zone once gave the
// selected time 14 hours out.
TEST(TideTimeCommands, NowIsTheAreaClockWhateverTheComputersZone)
{
    ProgramStateOwners owners;
    ConfigRecord& Config = owners.settings.Config;
    InstrumentReadings& Running = owners.instruments.Running;
    SelectedTimeState& Time = owners.time;
    ensureApp();
    TestSupport::ComputerZone tokyo("JST-9");
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
    Config = ConfigRecord{};
    Config.UseTides = true;
    owners.area.LoadedAreaClock = {-5, QStringLiteral("EST")};
    frmChart w(owners);
    TideTimeCommands::AddCommands(w, w.owners());
    QAction* real = w.findChild<QAction*>(QStringLiteral("mnuselrealtime"));
    ASSERT_NE(real, nullptr);

    for (bool summer : {false, true}) {
        SCOPED_TRACE(summer ? "summer time" : "standard time");
        Config.SummerTime = summer;
        const int hours = summer ? -4 : -5;
        const QString clock = summer ? QStringLiteral("UT-4") : QStringLiteral("UT-5");

        Time.UserTime = true;
        Time.SelTime = 3.0f;
        QDateTime before = QDateTime::currentDateTimeUtc();
        real->trigger();
        ExpectOnAreaClock(w, before, QDateTime::currentDateTimeUtc(), hours, clock, false);

        // The clock tick's refresh (every 601st tick in real time).
        Time.SelTime = 3.0f;
        Time.SelDay = 1;
        Running.ClockCounter = 600;
        before = QDateTime::currentDateTimeUtc();
        TideTimeCommands::Timer1Tick(w, w.owners());
        ExpectOnAreaClock(w, before, QDateTime::currentDateTimeUtc(), hours, clock);

        // The first step in real time starts from the area's time of day.
        const QDateTime shown =
            CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock, owners.settings.Config.SummerTime);
        owners.time.SelectionSaved = false;
        Time.UserTime = false;
        w.findChild<QAction*>(QStringLiteral("mnuTideRollPlus"))->trigger();
        if (CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock, owners.settings.Config.SummerTime).time().minute() ==
            shown.time().minute())
            EXPECT_FLOAT_EQ(owners.time.SavedSelTime, SelectedTime::ClockHours(shown.time()));
        EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char(' ') + clock + QStringLiteral("  ")))
            << w.windowTitle().toStdString();
    }

    // The area's data read again in real time (Change Chart, another area):
    // the selected time is taken again on the clock of the area now loaded.
    Config.SummerTime = false;
    real->trigger();
    owners.area.LoadedAreaClock = {};
    QDateTime before = QDateTime::currentDateTimeUtc();
    AreaData::CalculateRefPortTides(owners, w);
    ExpectOnAreaClock(w, before, QDateTime::currentDateTimeUtc(), 0, QStringLiteral("UT"));
    // In user time the user's time stays.
    Time.UserTime = true;
    Time.SelTime = 3.0f;
    owners.area.LoadedAreaClock = {-5, QStringLiteral("EST")};
    AreaData::CalculateRefPortTides(owners, w);
    EXPECT_EQ(Time.SelTime, 3.0f);

    Config = ConfigRecord{};
}
