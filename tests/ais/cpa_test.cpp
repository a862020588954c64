// Closest point of approach against the closed form, and the own-ship
// prediction.
#include "ais/ais_cpa.h"
#include "ais/ais_targets.h"
#include "ais/instruments_state.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/own_ship_prediction.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace AIS;

constexpr float kLat = 50.7f, kLon = -1.3f;

// A target `eastNm`, `northNm` from the own vessel, laid out by
// OffsetPosition with the departure taken at the mean latitude, as the
// range and bearing read it back (mid-latitude sailing).
LatLonPoint At(float eastNm, float northNm)
{
    const LatLonPoint north = CMQuorvel1::OffsetPosition({kLat, kLon}, {0.0, northNm}).ToLatLonPoint();
    const double mid = (kLat + north.Lat) / 2.0 * M_PI / 180.0;
    const double startCos = std::cos(kLat * M_PI / 180.0);
    return CMQuorvel1::OffsetPosition({kLat, north.Lon},
                                      {static_cast<float>(eastNm * startCos / std::cos(mid)), northNm})
        .ToLatLonPoint();
}

TEST(AisCpa, WorkedExamples)
{
    const struct {
        const char* name;
        float east, north, sog, cog;
        double cpa, tcpa;
    } cases[] = {
        {"crossing ahead from the north", 0.5f, 2.0f, 6.0f, 180.0f, 0.5, 1.0 / 3.0},
        {"crossing from the east", 2.0f, 1.0f, 4.0f, 270.0f, 1.0, 0.5},
        {"opening to the north", 0.0f, 1.0f, 6.0f, 0.0f, -12.0, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LatLonPoint t = At(c.east, c.north);
        const CpaResult r = CalculateCPA({kLat, kLon}, 0, 0, {t.Lat, t.Lon}, c.sog, c.cog);
        EXPECT_NEAR(r.cpaNm, c.cpa, 0.01);
        EXPECT_NEAR(r.tcpaH, c.tcpa, 0.01);
    }
}

TEST(AisCpa, SameCourseAndSpeedIsNoClosure)
{
    const LatLonPoint t = At(1.0f, 1.0f);
    const CpaResult r = CalculateCPA({kLat, kLon}, 7, 45, {t.Lat, t.Lon}, 7, 45);
    EXPECT_EQ(r.cpaNm, -12.0);
    EXPECT_EQ(r.tcpaH, -1.0);
}

TEST(AisCpa, HeadOnIsACollisionNeverNoCpa)
{
    // Straight at us from many bearings: rounding may take the square below
    // zero; the CPA is then 0, with the time of the meeting.
    for (int bearing = 0; bearing < 360; bearing += 7) {
        SCOPED_TRACE(bearing);
        const CMQuorvel1::EastNorth o = CMQuorvel1::CourseToComponents(bearing, 3.0);
        const LatLonPoint t = At(static_cast<float>(o.east), static_cast<float>(o.north));
        const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing({kLat, kLon}, {t.Lat, t.Lon});
        const CpaResult r =
            CalculateCPA({kLat, kLon}, 5, rb.bearingTrueDeg, {t.Lat, t.Lon}, 7, rb.bearingTrueDeg + 180.0f);
        EXPECT_GE(r.cpaNm, 0.0);
        EXPECT_LT(r.cpaNm, 0.01);
        EXPECT_NEAR(r.tcpaH, rb.rangeNm / 12.0, 0.005);
    }
}

TEST(AisCpa, RandomEncountersAgreeWithTheClosedForm)
{
    QRandomGenerator rng(19);
    for (int i = 0; i < 2000; ++i) {
        const double e = rng.bounded(24.0) - 12.0, n = rng.bounded(24.0) - 12.0;
        const double ownSog = rng.bounded(30.0), ownCog = rng.bounded(360.0);
        const double sog = rng.bounded(30.0), cog = rng.bounded(360.0);
        const LatLonPoint t = At(static_cast<float>(e), static_cast<float>(n));
        const CpaResult r = CalculateCPA({kLat, kLon}, static_cast<float>(ownSog), static_cast<float>(ownCog),
                                         {t.Lat, t.Lon}, static_cast<float>(sog), static_cast<float>(cog));
        const double k = M_PI / 180.0;
        const double ve = sog * std::sin(cog * k) - ownSog * std::sin(ownCog * k);
        const double vn = sog * std::cos(cog * k) - ownSog * std::cos(ownCog * k);
        const double v2 = ve * ve + vn * vn;
        const double d = e * ve + n * vn;
        SCOPED_TRACE(testing::Message() << "encounter " << i << " r=(" << e << "," << n << ")");
        const double slack = 1e-3 * std::sqrt(v2) * std::hypot(e, n);
        if (d > slack) {
            EXPECT_EQ(r.cpaNm, -12.0) << "opening";
            EXPECT_EQ(r.tcpaH, -1.0);
            continue;
        }
        if (d > -slack || v2 < 1e-6)
            continue;  // nearly abeam: opening or closing are both sound
        const double tcpa = -d / v2;
        const double cpa = std::hypot(e + ve * tcpa, n + vn * tcpa);
        EXPECT_NEAR(r.cpaNm, cpa, 0.01 + 0.005 * cpa);
        EXPECT_NEAR(r.tcpaH * 60.0, tcpa * 60.0, 0.5 + 0.005 * tcpa * 60.0);
    }
}

TEST(AisCpa, OwnShipPredictionRunsAlongTheCourse)
{
    const OwnPrediction p = PredictOwnShipPositions({50.0f, -1.0f}, 6.0f, 0.0f, 10.0f, std::nullopt);
    EXPECT_FLOAT_EQ(p[0].Pos.lat, 50.0f);
    EXPECT_NEAR(p[3].Pos.lat, 50.05, 1e-5) << "3 nm north after 30 minutes";
    EXPECT_NEAR(p[3].Pos.lon, -1.0, 1e-6);
    EXPECT_NEAR(p[6].Pos.lat, 50.1, 1e-5);
}

// The chart's own-vessel layer draws the instruments owner's prediction:
// the GPS fix fills the one list it reads, and the owner tells of it.
TEST(AisCpa, TheProgramsPredictionIsTheOneTheChartDraws)
{
    SettingsState settings;
    const ConfigRecord savedConfig = settings.Config;
    settings.Config.BoatAheadInterval = 10.0f;
    settings.Config.UseTides = false;
    QElapsedTimer running;
    running.start();
    SelectedTimeState time;
    TidalModelState model;
    InstrumentsState instruments(settings.Config, time, model,
                                 [&running] { return AIS::ProgramClock(running, AreaClock{}, false); });
    instruments.Running.GpsFix = {50.0f, -1.0f};
    instruments.Running.GpsSog = 6.0f;
    instruments.Running.GpsCog = 0.0f;
    int announced = 0;
    QObject::connect(&instruments, &InstrumentsState::fixChanged, [&] { ++announced; });
    PredictOwnShipPositions(instruments, model, settings.Config, time.Selected());
    EXPECT_FLOAT_EQ(instruments.OwnShipPrediction[0].Pos.lat, 50.0f);
    EXPECT_NEAR(instruments.OwnShipPrediction[3].Pos.lat, 50.05, 1e-5);
    EXPECT_NEAR(instruments.OwnShipPrediction[6].Pos.lon, -1.0, 1e-6);
    EXPECT_EQ(announced, 1);
    settings.Config = savedConfig;
}

}  // namespace
