// The texts of the AIS windows, the pick of the nearest target and the
// instrument loop's CPA and purge step, on a clock stepped by hand.
#include "ais/ais_details.h"
#include "ais/instruments_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

namespace {

using namespace AIS;

// Builds a target that carries only a position and its approach: Cpa is 0.3 when known and 0
// otherwise, so the cases below differ only in position, the known flag and the time to CPA.
AISTarget At(float lat, float lon, bool known = false, float tcpa = 0)
{
    AISTarget t;
    t.Pos = {lat, lon};
    t.CpaKnown = known;
    t.Cpa = known ? 0.3f : 0.0f;
    t.Tcpa = tcpa;
    return t;
}

TEST(AisDetails, CpaTimeIsBroughtIntoTheDay)
{
    AISTarget t;
    t.Tcpa = 1.5f;
    // 23:40 is 23.667 h, and adding 1.5 h gives 25.167 h, which wraps past midnight to 01:10.
    EXPECT_EQ(CpaTimeText(t, 23.0f + 40.0f / 60.0f), QStringLiteral("01:10"));
    t.Tcpa = 0.25f;
    // 10:59.9 plus 15 minutes would be 11:14.9; expecting 11:14 and not 11:15 shows the part of a
    // minute is cut off, not rounded up.
    EXPECT_EQ(CpaTimeText(t, HoursAndMinutes(10.0f + 59.9f / 60.0f)), QStringLiteral("11:14")) << "seconds dropped";
}

// Empty and all-blank names become the placeholder. Others lose their outer spaces and, under
// twenty characters, gain trailing spaces: the 19-character name gains four, while the 20- and
// 22-character names come back unchanged and uncut.
TEST(AisDetails, SummaryNamesArePaddedBelowTwentyCharacters)
{
    struct Case {
        const char* name;
        const char* want;
    };
    const Case cases[] = {
        {"", "* name not received  "},
        {"   ", "* name not received  "},
        {"  GULL ", "GULL                   "},
        {"NINETEEN CHARACTERS", "NINETEEN CHARACTERS    "},
        {"TWENTY   CHARACTERS.", "TWENTY   CHARACTERS."},
        {"A NAME OF TWENTY-TWO C", "A NAME OF TWENTY-TWO C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SummaryName(QString::fromLatin1(c.name)), QString::fromLatin1(c.want));
    }
}

// Only targets with a known CPA and, in these cases, a positive time to CPA compete; the smallest
// time wins, a tie goes to the earlier row, and with no candidate the answer is row 0. An empty
// list or an own position of 0, 0 gives -1, but a latitude of 0 alone still counts as a position.
TEST(AisDetails, OpeningRowIsTheSoonestClosingTarget)
{
    struct Case {
        const char* why;
        std::vector<AISTarget> targets;
        float ownLat, ownLon;
        int want;
    };
    const Case cases[] = {
        {"empty list", {}, 50, -1, -1},
        {"no own position", {At(50, -1, true, 0.5f)}, 0, 0, -1},
        {"opening targets come after a closing one",
         {At(50, -1, true, -1), At(50, -1, true, 0.5f), At(50, -1, true, 0.2f), At(50, -1, true, 0.3f)}, 50, -1, 2},
        {"first of equal times", {At(50, -1, true, 0.2f), At(50, -1, true, 0.2f)}, 50, -1, 0},
        {"unknown CPAs never chosen", {At(50, -1, false, 0.1f), At(50, -1, true, 0.4f)}, 50, -1, 1},
        {"none closing: the first row", {At(50, -1, true, -1), At(50, -1, false, 0)}, 50, -1, 0},
        {"an own position on the equator", {At(0, 1, true, 0.5f)}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(OpeningRow(c.targets, {c.ownLat, c.ownLon}), c.want);
    }
}

TEST(AisDetails, NearestTargetTheFirstOfEqualsWinning)
{
    EXPECT_EQ(NearestTarget({}, {50, -1}), std::nullopt);
    const std::vector<AISTarget> targets = {At(50.2f, -1), At(50.1f, -1), At(49.9f, -1), At(-40, 100)};
    // 50.1 and 49.9 both lie 0.1 degrees from latitude 50 on the same meridian, so the tie goes to
    // index 1, ahead of index 2.
    EXPECT_EQ(NearestTarget(targets, {50, -1}), 1) << "two equally near: the first";
    // At 50.19 the target at 50.2 is only 0.01 degrees away, so index 0 wins; the first row is not
    // set aside.
    EXPECT_EQ(NearestTarget(targets, {50.19f, -1}), 0) << "the first entry is a target like any other";
    EXPECT_EQ(NearestTarget(targets, {-40, 100.1f}), 3) << "however far the others";
}

TEST(AisDetails, CpaAndPurgeStepOfTheInstrumentLoop)
{
    SettingsState settings;
    AisTest::FakeClock clock;
    AisTargetList list(settings.Config, clock.clock(),
                       [](const CMQuorvel1::Position&) { return std::optional<Drift>(); });
    // 0.03 degrees of latitude is 1.8 nm, so this target steering 180 at 6 kn runs straight down
    // onto the own position at 50, -1.
    list.UpdateTargetPosition(1, 1, {50.03f, -1.0f}, 180.0f, 6.0f, 0);
    list.UpdateTargetPosition(1, 2, {50.0f, -0.9f}, 360.0f, 6.0f, 0);  // course not available
    InstrumentReadings state;
    state.GpsFix = {50.0f, -1.0f};
    state.GpsFixValid = true;

    CpaAndPurgeStep(list, state, settings.Config);
    EXPECT_FALSE(list.Find(1)->CpaKnown) << "neither AIS input nor a replay: the step does nothing";

    state.AisEnabled = true;
    CpaAndPurgeStep(list, state, settings.Config);
    EXPECT_TRUE(list.Find(1)->CpaKnown);
    EXPECT_NEAR(list.Find(1)->Cpa, 0.0f, 1e-3f) << "straight at us";
    // 1.8 nm closed at 6 kn gives a time to CPA of 0.3 h.
    EXPECT_NEAR(list.Find(1)->Tcpa, 1.8f / 6.0f, 1e-3f);
    EXPECT_FALSE(list.Find(2)->CpaKnown) << "no course, no CPA";

    state.GpsFixValid = false;
    // With GpsFixValid cleared, the step drops the CPA that the previous step had set.
    CpaAndPurgeStep(list, state, settings.Config);
    EXPECT_FALSE(list.Find(1)->CpaKnown) << "a lapsed fix leaves no CPA known";

    // A silent receiver: the targets go after 20 minutes without a report.
    state.GpsFixValid = true;
    // 19.5 minutes without a report is still under the 20-minute limit, so both targets stay.
    clock.advanceMinutes(19.5);
    CpaAndPurgeStep(list, state, settings.Config);
    EXPECT_EQ(list.size(), 2);
    // The total now reaches 20.5 minutes, past the limit, so this step removes both targets.
    clock.advanceMinutes(1);
    CpaAndPurgeStep(list, state, settings.Config);
    EXPECT_EQ(list.size(), 0);
}

// The step switches the details of a vessel on while its CPA raises the
// alarm, and they stay on after it; the owner's step tells of it only then.
TEST(AisDetails, CpaStepSwitchesTheDetailsOfAnAlarmedVesselOn)
{
    SettingsState settings;
    const ConfigRecord savedConfig = settings.Config;
    // With a 1 nm range, a CPA of 0 raises the alarm and one of about 1.9 nm does not.
    settings.Config.CpaAlarmRange = 1.0f;
    settings.Config.ShowAisDetails = false;  // new targets start without details
    AisTest::FakeClock clock;
    InstrumentsState instruments(settings.Config, clock.clock(),
                                 [](const CMQuorvel1::Position&) { return std::optional<Drift>(); });
    AisTargetList& list = instruments.Targets;
    // Each heads south at 6 kn from 1.8 nm north of the own vessel: CPA 0,
    // or about 1.9 nm when 0.05 degrees east of it.
    const struct {
        uint32_t mmsi;
        int type;
        float lon;
        bool alarmed;
    } cases[] = {
        {1, 1, -1.0f, true},    // class A
        {2, 18, -1.0f, true},   // class B
        {3, 1, -0.95f, false},  // CPA outside the range
        {4, 9, -1.0f, false},   // an aircraft has no detail box
    };
    for (const auto& c : cases)
        list.UpdateTargetPosition(c.type, c.mmsi, {50.03f, c.lon}, 180.0f, 6.0f, 0);
    InstrumentReadings& state = instruments.Running;
    state.GpsFix = {50.0f, -1.0f};
    state.GpsFixValid = true;
    state.AisEnabled = true;
    int announced = 0;
    // announced counts targetsChanged signals, one for each step that switches some details on.
    QObject::connect(&instruments, &InstrumentsState::targetsChanged, [&] { ++announced; });

    // GpsEnabled is still false, so no target is alarmed, even though GpsFixValid is set.
    CpaAndPurgeStep(instruments, settings.Config);
    for (const auto& c : cases)
        EXPECT_FALSE(list.Find(c.mmsi)->ShowDetails) << c.mmsi << ": without the GPS on, no alarm";
    EXPECT_EQ(announced, 0);

    state.GpsEnabled = true;
    // The class A and class B vessels closing to CPA 0 have their details switched on; the vessel
    // passing 1.9 nm off and the aircraft stay off.
    CpaAndPurgeStep(instruments, settings.Config);
    for (const auto& c : cases)
        EXPECT_EQ(list.Find(c.mmsi)->ShowDetails, c.alarmed) << c.mmsi;
    EXPECT_EQ(announced, 1);
    CpaAndPurgeStep(instruments, settings.Config);
    EXPECT_EQ(announced, 1) << "nothing new switched on";

    state.GpsFixValid = false;  // the alarm ends with the fix
    CpaAndPurgeStep(instruments, settings.Config);
    EXPECT_TRUE(list.Find(1)->ShowDetails) << "the details stay on";
    settings.Config = savedConfig;
}

}  // namespace
