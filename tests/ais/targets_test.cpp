// The target list on a clock stepped by hand.
#include "ais/ais_cpa.h"
#include "ais/ais_targets.h"
#include "ais/ais_texts.h"
#include "core/config.h"
#include "fake_clock.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using namespace AIS;

// Each test starts with an empty list and no drift set.
class AisTargetListTest : public ::testing::Test {
protected:
    AisTest::FakeClock clock;
    std::optional<Drift> drift;
    ConfigRecord config;
    // The callback reads the member drift when called, not when the list is built, so a test can
    // set drift afterwards; drift and config are declared first, so both exist when the list is
    // constructed.
    AisTargetList list{config, clock.clock(), [this](const CMQuorvel1::Position&) { return drift; }};

    // EXPECT rather than ASSERT: a wrong count is reported and the front target is still returned
    // for the checks that follow.
    const AISTarget& only()
    {
        EXPECT_EQ(list.size(), 1);
        return list.targets().front();
    }
};

TEST_F(AisTargetListTest, FirstReportFillsHistoryAndPrediction)
{
    // Arguments are message type, MMSI, position, course, speed and navigational status; the fake
    // clock starts at 10.00 hours of day, as the history times show.
    list.UpdateTargetPosition(1, 235000001, {50.0f, -1.0f}, 90.0f, 10.0f, 0);
    const AISTarget& t = only();
    EXPECT_EQ(t.Mmsi, 235000001u);
    EXPECT_EQ(t.Name, QStringLiteral(" "));
    EXPECT_EQ(t.Destination, QStringLiteral("Not Received"));
    EXPECT_EQ(t.ShipTypeText, QStringLiteral("0"));
    EXPECT_FALSE(t.CpaKnown) << "a new target has no CPA until one is computed";
    // On a first report all six history slots take the report's position and time, and the
    // predictions are 5 minutes apart; a degree of longitude at 50° is 60 × cos 50° ≈ 38.57 nm, so
    // each 5/6 nm step is about 0.0216°.
    for (int j = 1; j <= 6; ++j) {
        EXPECT_FLOAT_EQ(t.History[j].Pos.lat, 50.0f);
        EXPECT_FLOAT_EQ(t.History[j].Time, 10.0f);
        // 10 kn east: j x 5 minutes is j x 5/6 nm.
        EXPECT_NEAR(t.Predicted[j].Pos.lon, -1.0 + j * (5.0 / 6.0) / (60.0 * std::cos(50.0 * M_PI / 180.0)), 1e-5);
        // Times are hours of the day: j = 1 is 10.083, j = 6 is 10.5.
        EXPECT_NEAR(t.Predicted[j].Time, 10.0 + j * 5.0 / 60.0, 1e-5);
    }
    // 5 / 38.57 ≈ 0.1296°, so Predicted[6] lies near 0.870° W.
    EXPECT_NEAR(t.Predicted[6].Pos.lon, -1.0 + 5.0 / (60.0 * std::cos(50.0 * M_PI / 180.0)), 1e-5)
        << "30 minutes at 10 kn on 090 is 5 nm east";
}

TEST_F(AisTargetListTest, ReportsTwentySecondsTwoAndSixMinutesLater)
{
    list.UpdateTargetPosition(1, 7, {50.0f, -1.0f}, 0.0f, 6.0f, 0);
    const AISTarget first = only();

    // 20 seconds after the first report position, course, speed and status change at once; history
    // and prediction do not.
    clock.advanceMinutes(20.0 / 60.0);
    list.UpdateTargetPosition(1, 7, {50.001f, -1.0f}, 10.0f, 7.0f, 5);
    {
        const AISTarget& t = only();
        EXPECT_FLOAT_EQ(t.Pos.lat, 50.001f);
        EXPECT_FLOAT_EQ(t.Cog, 10.0f);
        EXPECT_FLOAT_EQ(t.Sog, 7.0f);
        EXPECT_EQ(t.NavStatus, 5);
        EXPECT_FLOAT_EQ(t.History[1].Pos.lat, first.History[1].Pos.lat) << "history stays";
        EXPECT_FLOAT_EQ(t.Predicted[1].Pos.lat, first.Predicted[1].Pos.lat) << "prediction stays";
    }

    clock.advanceMinutes(100.0 / 60.0);  // 2 minutes after the first
    // At 2 minutes the predictions are rebuilt from the new position but with course and speed
    // from the report before; the test computes Predicted[1] with the library's own dead reckoning
    // over 5 minutes.
    list.UpdateTargetPosition(1, 7, {50.01f, -1.0f}, 180.0f, 20.0f, 0);
    {
        const AISTarget& t = only();
        // Refreshed from the new position on the previous report's 7 kn on 010.
        const PositionFix p = DeadReckonPosition({50.01f, -1.0f}, 5.0f, 7.0f, 10.0f, std::nullopt);
        EXPECT_FLOAT_EQ(t.Predicted[1].Pos.lat, p.Pos.lat);
        EXPECT_FLOAT_EQ(t.Predicted[1].Pos.lon, p.Pos.lon);
        EXPECT_FLOAT_EQ(t.History[1].Pos.lat, 50.0f);
    }
    const AISTarget before = only();

    clock.advanceMinutes(4.0);  // 6 minutes after the first
    // At 6 minutes a history entry is added: its time is 10.0 + 6/60 = 10.1, and older entries
    // move down one slot.
    list.UpdateTargetPosition(1, 7, {50.02f, -1.0f}, 180.0f, 20.0f, 0);
    const AISTarget& t = only();
    EXPECT_FLOAT_EQ(t.History[1].Pos.lat, 50.02f) << "a new history entry";
    EXPECT_NEAR(t.History[1].Time, 10.1f, 1e-4);
    EXPECT_FLOAT_EQ(t.History[2].Pos.lat, 50.0f);
    EXPECT_FLOAT_EQ(t.History[6].Pos.lat, 50.0f);
    // The predictions keep what the 2-minute report set.
    EXPECT_FLOAT_EQ(t.Predicted[1].Pos.lat, before.Predicted[1].Pos.lat) << "prediction left as it was";
}

TEST_F(AisTargetListTest, SilentTargetsArePurgedByReportsAndByTheLoop)
{
    // Three targets at once; 2 is class B with kClassBNavStatus.
    list.UpdateTargetPosition(1, 1, {50.0f, -1.0f}, 0, 0, 0);
    list.UpdateTargetPosition(18, 2, {50.1f, -1.0f}, 0, 0, kClassBNavStatus);
    list.UpdateTargetPosition(1, 3, {50.2f, -1.0f}, 0, 0, 0);
    clock.advanceMinutes(10);
    // Only MMSI 3 reports at 10 minutes.
    list.UpdateTargetPosition(1, 3, {50.2f, -1.0f}, 0, 0, 0);
    clock.advanceMinutes(11);  // 1 and 2 silent for 21 minutes
    // This report of 3 at 21 minutes purges 1 and 2 within UpdateTargetPosition itself.
    list.UpdateTargetPosition(1, 3, {50.2f, -1.0f}, 0, 0, 0);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.targets()[0].Mmsi, 3u) << "the kept target closes up to the front";

    // A silent receiver: the loop's purge alone drops the last one.
    clock.advanceMinutes(19.9);
    list.Purge();
    EXPECT_EQ(list.size(), 1) << "19.9 minutes is not yet silent";
    // Silence counts from the report at 21 minutes; 19.9 and then 20.1 minutes bracket the
    // 20-minute limit.
    clock.advanceMinutes(0.2);
    list.Purge();
    EXPECT_EQ(list.size(), 0);
}

TEST_F(AisTargetListTest, AgesRunOnAcrossMidnight)
{
    clock.timeOfDayH = 23.0 + 45.0 / 60.0;
    list.UpdateTargetPosition(1, 1, {50.0f, -1.0f}, 0, 5, 0);
    // Purging goes by elapsed time, so 21 minutes count though the time of day went from 23.75
    // back to 0.1.
    clock.advanceMinutes(21);  // 00:06
    list.Purge();
    EXPECT_EQ(list.size(), 0) << "a target last heard at 23:45 is purged after midnight";

    clock.timeOfDayH = 23.0 + 57.0 / 60.0;
    list.UpdateTargetPosition(1, 2, {50.0f, -1.0f}, 0, 5, 0);
    // 6 minutes past 23:57 is 00:03, 3/60 = 0.05 hours, enough for a new history entry as at 6
    // minutes in the test above.
    clock.advanceMinutes(6);  // 00:03
    list.UpdateTargetPosition(1, 2, {50.01f, -1.0f}, 0, 5, 0);
    const AISTarget& t = only();
    EXPECT_FLOAT_EQ(t.History[1].Pos.lat, 50.01f) << "history goes on after 23:55";
    EXPECT_NEAR(t.History[1].Time, 0.05f, 1e-4) << "shown as the time of day";
    EXPECT_NEAR(t.History[2].Time, 23.95f, 1e-4);
    // 23.95 + 0.5 = 24.45 wraps to 0.45.
    EXPECT_NEAR(t.Predicted[6].Time, 0.45f, 1e-3) << "23:57 + 30 minutes, shown after midnight";
}

TEST_F(AisTargetListTest, PredictedTimesWrapAtMidnight)
{
    clock.timeOfDayH = 23.9;
    list.UpdateTargetPosition(1, 1, {50.0f, -1.0f}, 0, 5, 0);
    const AISTarget& t = only();
    EXPECT_NEAR(t.Predicted[1].Time, 23.9 + 5.0 / 60.0, 1e-4);
    // Predicted[1] at 23.983 stays before midnight; Predicted[2] at 24.067 wraps to 0.067.
    EXPECT_NEAR(t.Predicted[2].Time, 23.9 + 10.0 / 60.0 - 24.0, 1e-4);
}

TEST_F(AisTargetListTest, StaticDataBeforeAPositionAreLost)
{
    // Static data for an unheard MMSI are dropped rather than creating a target.
    list.UpdateTargetStatic(9, QStringLiteral("MABC"), QStringLiteral("EARLY"), QStringLiteral("Sailing"),
                            QStringLiteral("COWES"), QStringLiteral("12 x 4 x 1.5"));
    EXPECT_EQ(list.size(), 0);
    list.UpdateTargetPosition(1, 9, {50.0f, -1.0f}, 0, 5, 0);
    // The name is stored with spaces trimmed at both ends.
    list.UpdateTargetStatic(9, QStringLiteral("MABC"), QStringLiteral("  LATE  "), QStringLiteral("Sailing"),
                            QStringLiteral("COWES"), QStringLiteral("12 x 4 x 1.5"));
    EXPECT_EQ(only().Name, QStringLiteral("LATE"));
    EXPECT_EQ(only().Destination, QStringLiteral("COWES"));
}

TEST_F(AisTargetListTest, ClassBStaticPartsKeepWhatTheyDoNotCarry)
{
    list.UpdateTargetPosition(18, 5, {50.0f, -1.0f}, 0, 5, kClassBNavStatus);
    // After MMSI and part come call sign, name, ship type and dimensions; part 0 gives the name
    // only, part 1 the rest.
    list.StoreClassBStatic(5, 0, {}, QStringLiteral("LADY B "), {}, {});
    list.StoreClassBStatic(5, 1, QStringLiteral("M123"), {}, QStringLiteral("Sailing"), QStringLiteral("10 x 3"));
    // An all-empty part 0, then a part 1 with only a ship type: empty fields leave what earlier
    // parts stored.
    list.StoreClassBStatic(5, 0, {}, {}, {}, {});
    list.StoreClassBStatic(5, 1, {}, {}, QStringLiteral("Pleasure Craft"), {});
    const AISTarget& t = only();
    EXPECT_EQ(t.Name, QStringLiteral("LADY B")) << "part A with an empty name keeps the name";
    EXPECT_EQ(t.CallSign, QStringLiteral("M123")) << "part B with an empty call sign keeps it";
    EXPECT_EQ(t.ShipTypeText, QStringLiteral("Pleasure Craft"));
    EXPECT_EQ(t.Dimensions, QStringLiteral("10 x 3"));
    // The class B status from the position report stays, shown as not defined.
    EXPECT_EQ(NavStatusText(t.NavStatus), QStringLiteral("Not defined"));
}

TEST_F(AisTargetListTest, AnAidDriftsWithTheTidalStream)
{
    // 2 kn toward 090; the aid reports no speed, so its predicted motion is all drift.
    drift = Drift{2.0f, 90.0f};
    list.UpdateTargetPosition(21, 992351000, {50.0f, -1.0f}, 0, 0, kAidNavStatus);
    const AISTarget& t = only();
    // 1 nm / 38.57 nm per degree ≈ 0.0259° east.
    EXPECT_NEAR(t.Predicted[6].Pos.lon, -1.0 + 1.0 / (60.0 * std::cos(50.0 * M_PI / 180.0)), 1e-5)
        << "2 kn east for 30 minutes";
    EXPECT_NEAR(t.Predicted[6].Pos.lat, 50.0, 1e-5);
}

TEST_F(AisTargetListTest, CpaIsKnownOnlyFromAValidFixAndAvailableMotion)
{
    list.UpdateTargetPosition(1, 1, {50.0f, -1.0f}, 180.0f, 6.0f, 0);
    // Own ship at 49.9° N, 6 nm south and stopped; the target steers 180 at 6 kn and reaches it in
    // an hour, so the CPA is 0.
    list.UpdateCpa(true, {49.9f, -1.0f}, 0.0f, 0.0f);
    EXPECT_TRUE(only().CpaKnown);
    EXPECT_NEAR(only().Cpa, 0.0f, 0.01f);
    // With the own fix invalid, CpaKnown is cleared although the target is unchanged.
    list.UpdateCpa(false, {49.9f, -1.0f}, 0.0f, 0.0f);
    EXPECT_FALSE(only().CpaKnown) << "the fix is lost";

    const struct {
        const char* name;
        int type;
        float lat, lon, cog, sog;
    } unavailable[] = {
        {"latitude 91", 1, 91.0f, -1.0f, 180.0f, 6.0f},   {"longitude 181", 1, 50.0f, 181.0f, 180.0f, 6.0f},
        {"speed 102.3", 1, 50.0f, -1.0f, 180.0f, 102.3f}, {"course 360", 18, 50.0f, -1.0f, 360.0f, 6.0f},
        {"aircraft speed 1023", 9, 50.0f, -1.0f, 180.0f, 1023.0f},
    };
    // Each case replaces the same target's report with one having a single unavailable field; any
    // of them stops a CPA.
    for (const auto& c : unavailable) {
        SCOPED_TRACE(c.name);
        list.UpdateTargetPosition(c.type, 1, {c.lat, c.lon}, c.cog, c.sog, 0);
        list.UpdateCpa(true, {49.9f, -1.0f}, 0.0f, 0.0f);
        EXPECT_FALSE(only().CpaKnown);
    }
    // The speed limit depends on type: 102.3 kn is unavailable for a vessel, but for an aircraft
    // the unavailable value is 1023.
    list.UpdateTargetPosition(9, 1, {50.0f, -1.0f}, 180.0f, 102.3f, 0);
    list.UpdateCpa(true, {49.9f, -1.0f}, 0.0f, 0.0f);
    EXPECT_TRUE(only().CpaKnown) << "102.3 kn is a real speed for an aircraft";
}

TEST_F(AisTargetListTest, AFloodOfNewStationsKeepsTheListBounded)
{
    // 9,000 new MMSIs in 3 minutes (50 a second), while one station keeps
    // reporting: the list never holds more than its bound, the stations
    // silent longest make room, and the one heard all along stays.
    const uint32_t steady = 235000999;
    // steady is heard first, with motion unlike the flood's.
    list.UpdateTargetPosition(1, steady, {50.0f, -1.0f}, 90.0f, 10.0f, 0);
    for (int i = 0; i < 9000; ++i) {
        // 0.02 s per report, 50 a second; 9000 reports span 180 s.
        clock.elapsedS += 0.02;
        ASSERT_TRUE(list.UpdateTargetPosition(1, 200000000u + static_cast<uint32_t>(i), {50.0f, -1.0f}, 0.0f, 0.0f, 0));
        // steady is heard again every 50 reports, once a second, so it is never the longest
        // silent.
        if (i % 50 == 0)
            list.UpdateTargetPosition(1, steady, {50.0f, -1.0f}, 90.0f, 10.0f, 0);
        // The bound holds after every insertion, not only at the end.
        ASSERT_LE(list.size(), AisTargetList::kMaxTargets);
    }
    EXPECT_EQ(list.size(), AisTargetList::kMaxTargets);
    EXPECT_TRUE(list.TargetExists(steady));
    EXPECT_TRUE(list.TargetExists(200000000u + 8999)) << "the newest is in";
    // The flood stations leave in the order they were heard, so a lower flood MMSI goes before a
    // higher one.
    EXPECT_FALSE(list.TargetExists(200000000u + 6999)) << "the silent longest made room";
    // The order check skips steady: it was heard before every flood MMSI, yet its MMSI is larger
    // than theirs.
    EXPECT_TRUE(list.TargetExists(200000000u + 7001));
    // Order of first hearing is kept.
    for (int i = 1; i < list.size(); ++i)
        if (list.targets()[i - 1].Mmsi != steady && list.targets()[i].Mmsi != steady)
            ASSERT_LT(list.targets()[i - 1].Mmsi, list.targets()[i].Mmsi);
}

// The list against the plainest model of what it keeps: one entry per
// MMSI in the order first heard, the silent longest (the first heard of
// equals) making room past the bound, every target silent for 20 minutes
// purged. Reports from three times as many stations as the list holds, at
// uneven intervals with runs of equal clock readings, with loop purges,
// lookups, reads and static data in between, so that targets leave from
// anywhere in the list and the list is read while they do.
TEST_F(AisTargetListTest, KeepsWhatAPlainListWouldUnderABusyFeed)
{
    // A model entry: MMSI and the elapsed seconds of its latest report.
    struct Kept {
        uint32_t mmsi;
        double heardS;
    };
    std::vector<Kept> model;
    // 0.3333 hours is 1199.88 s; entries silent for strictly longer are dropped.
    const auto purgeModel = [&] {
        std::erase_if(model, [&](const Kept& k) { return clock.elapsedS > k.heardS + 0.3333 * 3600.0; });
    };
    // Compares count, order and the exact report clock of each entry.
    const auto agrees = [&](int step) {
        ASSERT_EQ(list.size(), static_cast<int>(model.size())) << "step " << step;
        // std::as_const selects the const targets() overload, the one a reader of the list calls.
        const std::vector<AISTarget>& all = std::as_const(list).targets();
        ASSERT_EQ(all.size(), model.size()) << "step " << step;
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(all[i].Mmsi, model[i].mmsi) << "step " << step << " entry " << i;
            ASSERT_EQ(all[i].ReportClockS, model[i].heardS) << "step " << step << " entry " << i;
        }
    };
    // Fixed seed, so every run draws the same sequence of steps.
    QRandomGenerator rng(46);
    const int stations = 3 * AisTargetList::kMaxTargets;
    for (int step = 0; step < 40000; ++step) {
        // Mostly a few ms apart (a busy feed), now and then the same reading
        // or minutes of quiet, so that whole runs fall silent together.
        const int gap = static_cast<int>(rng.bounded(1000));
        if (gap >= 998)
            clock.advanceMinutes(rng.bounded(25.0));
        else if (gap >= 200)
            clock.elapsedS += rng.bounded(0.05);
        // Stations heard often (the first hundred) and the crowd.
        const uint32_t mmsi = 200000000u + static_cast<uint32_t>(rng.bounded(2) ? rng.bounded(100) : rng.bounded(stations));
        const float lat = 50.0f + static_cast<float>(rng.bounded(1.0));
        ASSERT_TRUE(list.UpdateTargetPosition(1, mmsi, {lat, -1.0f}, 90.0f, 5.0f, 0));
        // A known station keeps its place and updates its time; a new one purges, evicts the least
        // recent (min_element returns the first of equals, the first heard), then appends.
        const auto known = std::find_if(model.begin(), model.end(), [&](const Kept& k) { return k.mmsi == mmsi; });
        if (known != model.end()) {
            known->heardS = clock.elapsedS;
        } else {
            purgeModel();
            if (model.size() >= static_cast<size_t>(AisTargetList::kMaxTargets))
                model.erase(std::min_element(model.begin(), model.end(), [](const Kept& a, const Kept& b) {
                    return a.heardS < b.heardS;
                }));
            model.push_back({mmsi, clock.elapsedS});
        }
        // The list purges on every report, so the model purges after each too.
        purgeModel();

        const AISTarget* found = list.Find(mmsi);
        ASSERT_NE(found, nullptr) << "step " << step;
        ASSERT_EQ(found->Mmsi, mmsi);
        ASSERT_FLOAT_EQ(found->Pos.lat, lat) << "the report went to its own station";
        // Another call changes the station's call sign after Find gave the pointer.
        list.UpdateTargetStatic(mmsi, QStringLiteral("M%1").arg(mmsi), QString(), QString(), QString(), QString());
        ASSERT_EQ(found->CallSign, QStringLiteral("M%1").arg(mmsi)) << "what Find gave stays good until a change";
        // About one step in 50 also runs the loop's purge.
        if (rng.bounded(50) == 0) {
            list.Purge();
            purgeModel();
        }
        // Full comparison every 997 steps and after each long quiet, when many entries fall silent
        // together.
        if (step % 997 == 0 || gap >= 998)
            agrees(step);
    }
    agrees(-1);
    for (const Kept& k : model)
        EXPECT_TRUE(list.TargetExists(k.mmsi));
    // MMSI 1 lies below the 200000000 range used here.
    EXPECT_FALSE(list.TargetExists(1)) << "never heard";
}

// Targets set whole (a test's or a restored list) are found, refiled and
// purged by their report clocks as if heard so.
TEST_F(AisTargetListTest, AssignedTargetsAreFoundByMmsiAndPurgedByTheirClocks)
{
    std::vector<AISTarget> given(3);
    const uint32_t mmsis[] = {30, 10, 20};
    // Heard 21 minutes ago, 1 minute ago and now; the MMSIs are not in ascending order.
    const double heardS[] = {clock.elapsedS - 21 * 60.0, clock.elapsedS - 60.0, clock.elapsedS};
    for (size_t i = 0; i < given.size(); ++i) {
        given[i].Mmsi = mmsis[i];
        given[i].ReportClockS = heardS[i];
    }
    list.Assign(given);
    ASSERT_EQ(list.size(), 3);
    // Find returns a pointer into targets(), here the second element, so the given order is kept,
    // not sorted by MMSI.
    EXPECT_EQ(list.Find(10), &list.targets()[1]);
    list.Purge();
    ASSERT_EQ(list.size(), 2) << "silent for 21 minutes";
    // 10 and 20 close up to the front in their given order.
    EXPECT_EQ(list.targets()[0].Mmsi, 10u);
    EXPECT_EQ(list.targets()[1].Mmsi, 20u);
    // Refreshing 10 at the current reading leaves it and 20 both heard at the same clock.
    ASSERT_TRUE(list.UpdateTargetPosition(1, 10, {50.0f, -1.0f}, 0, 0, 0));
    clock.advanceMinutes(19.5);
    list.Purge();
    ASSERT_EQ(list.size(), 2) << "10 and 20 last heard 19.5 minutes ago are kept";
    // Both are now 20.5 minutes silent, so the report from new station 40 purges them.
    clock.advanceMinutes(1);
    ASSERT_TRUE(list.UpdateTargetPosition(1, 40, {50.0f, -1.0f}, 0, 0, 0));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.targets()[0].Mmsi, 40u);
    list.Clear();
    EXPECT_EQ(list.size(), 0);
    // Clear empties the lookup too, so the old MMSI is not found.
    EXPECT_EQ(list.Find(40), nullptr);
    ASSERT_TRUE(list.UpdateTargetPosition(1, 40, {50.0f, -1.0f}, 0, 0, 0));
    EXPECT_EQ(list.targets()[0].Mmsi, 40u);
}

TEST_F(AisTargetListTest, ReportsThatCannotBeAStationChangeNothing)
{
    list.UpdateTargetPosition(1, 235000001, {50.0f, -1.0f}, 90.0f, 10.0f, 0);
    // MMSI 0, latitude 90.5, longitude -180.5 and a NaN latitude are each refused with false and
    // leave the stored report.
    EXPECT_FALSE(list.UpdateTargetPosition(1, 0, {50.0f, -1.0f}, 90.0f, 10.0f, 0)) << "MMSI 0";
    EXPECT_FALSE(list.UpdateTargetPosition(1, 235000001, {90.5f, -1.0f}, 90.0f, 10.0f, 0));
    EXPECT_FALSE(list.UpdateTargetPosition(1, 235000001, {50.0f, -180.5f}, 90.0f, 10.0f, 0));
    EXPECT_FALSE(list.UpdateTargetPosition(1, 235000001, {std::nanf(""), -1.0f}, 90.0f, 10.0f, 0));
    EXPECT_FLOAT_EQ(only().Pos.lat, 50.0f) << "the station keeps its last good position";
    // 91 and 181 are the not-available values, accepted and stored as given.
    EXPECT_TRUE(list.UpdateTargetPosition(1, 235000001, {91.0f, 181.0f}, 90.0f, 10.0f, 0)) << "not available";
    EXPECT_FLOAT_EQ(only().Pos.lat, 91.0f);
}

}  // namespace
