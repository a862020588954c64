// The stream of a diamond over its hour slot, the spring/neap factor and the
// nearest-diamond lookup.
#include "stream_fixtures.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

using namespace Streams;
using StreamFixtures::ConstantDiamond;
using StreamFixtures::FixedPort;

namespace {

// Rates that differ every hour so that every interpolation shows: at HW+n
// the spring rate is 2 + n/10 and the neap rate half of it; the direction
// is 10 x (n + 7) degrees.
Diamond StepDiamond()
{
    // The diamond is placed at 50 N, 1 W. Slots 1 to 13 hold HW-6 to HW+6, and SetHour takes slot,
    // set, spring rate and neap rate. For example, n = 2 gives slot 9 with set 90 degrees, spring
    // 2.2 kn and neap 1.1 kn.
    Diamond d = ConstantDiamond(50, -1, 0, 0);
    for (int n = -6; n <= 6; ++n)
        StreamFixtures::SetHour(d, n + 7, 10.0f * (n + 7), 2.0f + n / 10.0f, 1.0f + n / 20.0f);
    return d;
}

// Mirrors StepDiamond's spring rate at HW+n, so the expectations can be written from it.
float Spring(int n) { return 2.0f + n / 10.0f; }

}  // namespace

TEST(SlotFromMinutes, FollowsTheSlotTable)
{
    struct Case {
        const char* name;
        int minutes;
        int hour;
        int left;
    };
    // Slot h covers minutes (60h - 30, 60h + 30], and minutesLeft is 60h + 30 minus the minute.
    // For example, 0 is slot 0 with 30 left, -30 is slot -1 with 0 left, and -390 falls in slot
    // -7. Beyond 390 minutes either way, the slot stays at 6 or -6 with 59 left.
    const Case cases[] = {
        {"exactly 390 before", -390, -7, 0},  {"389 before", -389, -6, 59}, {"330 before", -330, -6, 0},
        {"329 before", -329, -5, 59},         {"31 before", -31, -1, 1},    {"30 before", -30, -1, 0},
        {"29 before", -29, 0, 59},            {"at high water", 0, 0, 30},  {"30 after", 30, 0, 0},
        {"31 after", 31, 1, 59},              {"390 after", 390, 6, 0},     {"beyond after", 400, 6, 59},
        {"beyond before", -391, -6, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PortTideState s = SlotFromMinutes(c.minutes, 3.0f);
        EXPECT_EQ(s.hourFromHW, c.hour);
        EXPECT_EQ(s.minutesLeft, c.left);
        // minutesFromHW() must give back the input only within the table's 390 minutes.
        if (std::abs(c.minutes) <= 390)
            EXPECT_EQ(s.minutesFromHW(), c.minutes);
    }
}

TEST(InterpolateDiamond, TheHoursStreamAppliesAtTheHourItself)
{
    const Diamond d = StepDiamond();
    struct Case {
        const char* name;
        int minutesFromHW;
        float rate;
        float set;
        int hour;
    };
    // Springs throughout (range 4 m).
    const Case cases[] = {
        {"at HW", 0, Spring(0), 70, 0},
        {"at HW+2", 120, Spring(2), 90, 2},
        {"29 min before HW+2", 91, Spring(2) + (Spring(1) - Spring(2)) * 29 / 60.0f, 90, 2},
        {"30 min after HW+2: midway to HW+3", 150, (Spring(2) + Spring(3)) / 2, 90, 2},
        {"15 min after HW-3", -165, Spring(-3) + (Spring(-2) - Spring(-3)) / 4, 40, -3},
        {"at HW+6", 360, Spring(6), 130, 6},
        {"after HW+6 comes HW-6", 390, (Spring(6) + Spring(-6)) / 2, 130, 6},
        {"at HW-6", -360, Spring(-6), 10, -6},
        {"390 before: midway to HW+6", -390, (Spring(-6) + Spring(6)) / 2, 10, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiamondStream s = InterpolateDiamond(d, SlotFromMinutes(c.minutesFromHW, 4.0f),
                                                   RangeRule::HoldBetweenNeapsAndSprings);
        EXPECT_NEAR(s.rateKn, c.rate, 1e-5);
        EXPECT_FLOAT_EQ(s.setTrueDeg, c.set);
        EXPECT_EQ(s.hourFromHW, c.hour);
    }
}

TEST(InterpolateDiamond, RateIsContinuousAcrossSlotEdges)
{
    const Diamond d = StepDiamond();
    // Range 3 lies between neaps and springs; every pair of adjacent minutes is compared,
    // including the wrap from HW+6 to HW-6.
    for (int t = -389; t < 390; ++t) {
        const float a = InterpolateDiamond(d, SlotFromMinutes(t, 3), RangeRule::HoldBetweenNeapsAndSprings).rateKn;
        const float b = InterpolateDiamond(d, SlotFromMinutes(t + 1, 3), RangeRule::HoldBetweenNeapsAndSprings).rateKn;
        // The largest hour-to-hour change of the table is 1.2 kn (HW+6 to
        // HW-6): no minute may jump more than a minute's share of it.
        ASSERT_LT(std::fabs(a - b), 1.21f / 60.0f) << "minute " << t;
    }
}

TEST(InterpolateDiamond, SpringNeapFactorAndRanges)
{
    const Diamond d = StepDiamond();  // Nprange 2, Sprange 4
    struct Case {
        const char* name;
        float range;
        RangeRule rule;
        float rate;  // at high water: neaps 1, springs 2
    };
    // The factor is (range - Nprange) / (Sprange - Nprange), and the rate is neap + factor x
    // (spring - neap). Range 3 gives 0.5, so 1.5 kn. Extrapolating, range 1 gives -0.5, so 0.5 kn,
    // and range 6 gives 2, so 3 kn. Holding clamps the factor to [0, 1].
    const Case cases[] = {
        {"below neaps held at neaps", 1.0f, RangeRule::HoldBetweenNeapsAndSprings, 1.0f},
        {"above springs held at springs", 6.0f, RangeRule::HoldBetweenNeapsAndSprings, 2.0f},
        {"midway", 3.0f, RangeRule::HoldBetweenNeapsAndSprings, 1.5f},
        {"below neaps extrapolated", 1.0f, RangeRule::Extrapolate, 0.5f},
        {"above springs extrapolated", 6.0f, RangeRule::Extrapolate, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(InterpolateDiamond(d, SlotFromMinutes(0, c.range), c.rule).rateKn, c.rate, 1e-6);
    }
}

TEST(InterpolateDiamond, EqualRangesRunOnNeapRates)
{
    Diamond d = StepDiamond();
    d.Sprange = d.Nprange = 3.0f;
    // With equal ranges the factor's divisor is zero. The neap rate of 1 kn is used even when
    // extrapolating at range 5.
    EXPECT_FLOAT_EQ(InterpolateDiamond(d, SlotFromMinutes(0, 5.0f), RangeRule::Extrapolate).rateKn, 1.0f);
}

TEST(InterpolateDiamond, EmptyHourTakesItsNeighboursDirection)
{
    Diamond d = StepDiamond();
    StreamFixtures::SetHour(d, 9, 0, 0, 0);  // HW+2 empty
    // At HW+2 itself the rate is 0; after it the rate climbs towards HW+3 and
    // the direction is HW+3's; before it, HW+1's.
    const auto at = [&](int t) { return InterpolateDiamond(d, SlotFromMinutes(t, 4), RangeRule::Extrapolate); };
    // Minute 150 is 30 min after the empty HW+2, so it is midway from 0 to Spring(3) = 2.3 kn,
    // i.e. 1.15 kn, with HW+3's set of 100. Minute 100 is 20 min before HW+2, so it takes 20/60 of
    // Spring(1) = 2.1 kn, i.e. 0.7 kn, with HW+1's set of 80.
    EXPECT_FLOAT_EQ(at(120).rateKn, 0.0f);
    EXPECT_FLOAT_EQ(at(150).rateKn, Spring(3) / 2);
    EXPECT_FLOAT_EQ(at(150).setTrueDeg, 100.0f);
    EXPECT_FLOAT_EQ(at(100).setTrueDeg, 80.0f);
    EXPECT_NEAR(at(100).rateKn, Spring(1) * 20 / 60.0f, 1e-6);
}

TEST(StreamField, EveryDiamondTakesPartTheFirstIncluded)
{
    FixedPort port;
    StreamField one({ConstantDiamond(50, -1, 45, 1.5f)}, port);
    // The query point is 0.1 degree from the only diamond. The label is built from the diamond's
    // two number fields.
    const StreamAtPosition s = one.At({50.1f, -1.1f}, Moment::FromDayOfYear(2026, 100, 12));
    EXPECT_EQ(s.diamondIndex, 0);
    EXPECT_FLOAT_EQ(s.rateKn, 1.5f);
    EXPECT_FLOAT_EQ(s.setTrueDeg, 45.0f);
    EXPECT_EQ(s.diamondLabel, QStringLiteral("2045, 1"));
}

TEST(StreamField, NearestWithinThirtyMiles)
{
    FixedPort port;
    // Two diamonds 10 nm north and south of the query point; a third far off.
    StreamField field({ConstantDiamond(50.0f + 10 / 60.0f, 0, 10, 1, 1, 1),
                       ConstantDiamond(50.0f - 10 / 60.0f, 0, 20, 2, 1, 2),
                       ConstantDiamond(51.0f, 0, 30, 3, 1, 3)},
                      port);
    // 10/60 degree of latitude is 10 nm. At 50 N both diamonds are 10 nm away, and the earlier one
    // in the list wins. At 11/60 below 50 N the second diamond is 1 nm away. Beyond 30 nm from
    // every diamond, the result is -1.
    EXPECT_EQ(field.NearestDiamond({50.0f, 0}), 0) << "equal ranges: the first in list order";
    EXPECT_EQ(field.NearestDiamond({50.0f - 11 / 60.0f, 0}), 1);
    EXPECT_EQ(field.NearestDiamond({50.0f - 10 / 60.0f - 29.9f / 60.0f, 0}), 1) << "29.9 nm away is in reach";
    EXPECT_EQ(field.NearestDiamond({50.0f - 10 / 60.0f - 30.1f / 60.0f, 0}), -1);
    // With no diamond in reach, the label is NONE and the rate, set and hour are zero.
    const StreamAtPosition none = field.At({40, 0}, Moment::FromDayOfYear(2026, 1, 12));
    EXPECT_EQ(none.diamondLabel, QStringLiteral("NONE"));
    EXPECT_EQ(none.rateKn, 0.0f);
    EXPECT_EQ(none.setTrueDeg, 0.0f);
    EXPECT_EQ(none.hourFromHW, 0);
}

TEST(StreamField, DiamondWithoutPortTideIsReportedOnceAndGivesNoStream)
{
    TestSupport::DialogRecorder rec;
    // The report-once memory is cleared before and after, so an earlier report cannot hide this
    // one and this one does not leak into other tests.
    Platform::ResetReportOnce();
    FixedPort port;
    // An empty port state means the port gives no tide, so no diamond stream can be found.
    port.state.reset();
    StreamField field({ConstantDiamond(50, 0, 10, 1)}, port);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(field.At({50, 0}, Moment::FromDayOfYear(2026, 1, 1.0f * i)).diamondLabel, QStringLiteral("NONE"));
    EXPECT_EQ(rec.messages().size(), 1u);
    Platform::ResetReportOnce();
}

TEST(StreamField, EachMomentGetsItsOwnStreams)
{
    // The field keeps the streams of the last few moments for the next
    // positions asked at them: a moment that differs from a kept one only in
    // its day, its year or its time must still get its own streams.
    StreamFixtures::RegularPort port(3.0f, 3.0f);
    const Diamond d = StreamFixtures::TidalDiamond(50, -1, 70, 2.5f, 1.2f, 2045, 1);
    const struct {
        const char* name;
        Moment t;
    } cases[] = {
        {"noon", Moment::FromDayOfYear(2026, 100, 12.0f)},
        {"noon the next day", Moment::FromDayOfYear(2026, 101, 12.0f)},
        {"noon a year on", Moment::FromDayOfYear(2027, 100, 12.0f)},
        {"noon a year before", Moment::FromDayOfYear(2025, 100, 12.0f)},
        {"three hours on", Moment::FromDayOfYear(2026, 100, 15.0f)},
        {"just before midnight", Moment::FromDayOfYear(2026, 100, 23.9f)},
        {"the next midnight", Moment::FromDayOfYear(2026, 101, 0.0f)},
        {"the last day of the year", Moment::FromDayOfYear(2026, 365, 12.0f)},
        {"the first day of the next", Moment::FromDayOfYear(2027, 1, 12.0f)},
        {"a leap day", Moment::FromDayOfYear(2028, 60, 12.0f)},
    };
    // A new field for each moment gives a reference with no kept streams.
    const auto fresh = [&](const Moment& t) { return StreamField({d}, port).DiamondAt(0, t); };
    const std::optional<DiamondStream> noon = fresh(cases[0].t);
    ASSERT_TRUE(noon);
    StreamField field({d}, port);
    // Twice round, more moments than the field keeps.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::optional<DiamondStream> expected = fresh(c.t);
            ASSERT_TRUE(expected);
            // Every case's rate must differ from noon's, so a stream reused from another kept
            // moment would show as a mismatch.
            if (&c != &cases[0])
                EXPECT_NE(expected->rateKn, noon->rateKn) << "the case must tell the moment from noon";
            const StreamAtPosition s = field.At({50.05f, -1.0f}, c.t);
            EXPECT_EQ(s.diamondIndex, 0);
            // Exact equality: the shared field must give the same floats as a new one.
            EXPECT_EQ(s.rateKn, expected->rateKn);
            EXPECT_EQ(s.setTrueDeg, expected->setTrueDeg);
            EXPECT_EQ(s.hourFromHW, expected->hourFromHW);
        }
}

TEST(CheckDiamonds, EqualRangesAreNamedOnceAtLoad)
{
    TestSupport::DialogRecorder rec;
    Diamond a = ConstantDiamond(50, 0, 10, 1, 2045, 7);
    a.Sprange = a.Nprange = 3.0f;
    Diamond b = ConstantDiamond(50, 0, 10, 1, 2045, 8);
    // Only diamond a has equal ranges, so the count is 1. The default-built Diamond{} is not
    // counted, and exactly one message names a by its two numbers joined with a hyphen.
    EXPECT_EQ(CheckDiamonds({b, a, Diamond{}}), 1) << "the blank spare entry is not a diamond";
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(rec.texts().front().contains(QStringLiteral("2045-7")));
}
