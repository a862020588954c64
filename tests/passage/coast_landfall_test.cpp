// A drift's predicted track stops where it meets the coastline: the first
// crossing, its place and moment, the cut track and the text that says so.
#include "passage/coast_landfall.h"

#include "charts/coastline_outline.h"
#include "core/cog_export.h"
#include "core/route_state.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/kml_exports.h"
#include "passage/cog_waypoints.h"
#include "platform/program_folder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <functional>
#include <string_view>

using namespace Passage;

namespace {

// A track due north along 0.5°E from 0°N, one point a degree, an hour a step.
QVector<CogPoint> northward(int points, float startH = 22.0f)
{
    QVector<CogPoint> t;
    for (int k = 0; k < points; ++k) {
        const float h = startH + k;
        t.append(CogPoint{{float(k), 0.5f}, h >= 24 ? h - 24 : h, int16_t(h >= 24 ? 366 : 365), 2026});
    }
    return t;
}

}  // namespace

TEST(CoastLandfall, TheFirstCrossingOfAnyRunStopsTheTrack)
{
    const LatLonPoint m = CoastlineOutline::kMarker;
    struct Case {
        std::string_view name;
        QVector<LatLonPoint> coast;
        std::optional<qsizetype> step;
        float lat;
    };
    const Case cases[] = {
        {"a shore across the second step", {{1.5f, 0}, {1.5f, 1}}, 2, 1.5f},
        {"the nearer of two shores on one step", {{2.75f, 0}, {2.75f, 1}, m, {2.25f, 0}, {2.25f, 1}}, 3, 2.25f},
        {"a break marker is no stretch of shore", {{0.5f, 0}, m, {0.5f, 1}}, std::nullopt, 0},
        {"a shore beside the track", {{1, 0.6f}, {3, 0.6f}}, std::nullopt, 0},
        {"a shore beyond the track's end", {{9, 0}, {9, 1}}, std::nullopt, 0},
        {"no outline", {}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Landfall> l = FirstLandfall(northward(5), c.coast);
        ASSERT_EQ(l.has_value(), c.step.has_value());
        if (!l)
            continue;
        EXPECT_EQ(l->step, *c.step);
        EXPECT_FLOAT_EQ(l->at.Pos.lat, c.lat);
        EXPECT_FLOAT_EQ(l->at.Pos.lon, 0.5f);
    }
}

// The moment is the step's share of its time, across midnight and the new
// year; the track ends at the landfall.
TEST(CoastLandfall, MomentPlaceAndTheCutTrack)
{
    QVector<CogPoint> track = northward(5);  // 22:00 on 31 December 2026 onwards
    const std::optional<Landfall> l = FirstLandfall(track, {{2.25f, 0}, {2.25f, 1}});
    ASSERT_TRUE(l);
    EXPECT_EQ(l->step, 3);
    EXPECT_FLOAT_EQ(l->at.Time, 0.25f);  // 00:15 on 1 January 2027
    EXPECT_EQ(l->at.Day, 1);
    EXPECT_EQ(l->at.Year, 2027);
    CutAtLandfall(track, *l);
    ASSERT_EQ(track.size(), 4);
    EXPECT_EQ(track.last(), l->at);
    EXPECT_EQ(AshoreText(*l), QStringLiteral("Came ashore at 00:15 on 1/1/2027 at 02.15.00N , 000.30.00E"));
}

// A drift across the Woods Hole peninsula, on the sample area's own
// outline: it comes ashore on the Vineyard Sound side, not in Buzzards Bay.
TEST(CoastLandfall, TheSampleAreasOutlineStopsADriftAcrossWoodsHole)
{
    Platform::SetProgramFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
    QVector<CogPoint> track;
    for (int k = 0; k <= 9; ++k)
        track.append(CogPoint{{41.51f + 0.01f * k, -70.62f}, 9.0f + k / 6.0f, 156, 2026});
    QVector<StreamStep> steps(track.size());
    const std::optional<Landfall> l = StopDriftAtCoast(track, steps, QStringLiteral("Sample Outline"));
    Platform::SetProgramFolder({});
    ASSERT_TRUE(l);
    EXPECT_GT(l->at.Pos.lat, 41.51f);
    EXPECT_LT(l->at.Pos.lat, 41.56f);
    EXPECT_EQ(track.size(), l->step + 1);
    EXPECT_EQ(steps.size(), track.size());
    // An area without an outline, or a name that is no bare file name,
    // leaves the track as it was.
    QVector<CogPoint> again = northward(5);
    EXPECT_FALSE(StopDriftAtCoast(again, steps, QStringLiteral("English Channel")));
    EXPECT_FALSE(StopDriftAtCoast(again, steps, QStringLiteral("../OutlineData/Sample Outline")));
    EXPECT_EQ(again.size(), 5);
}

// The drift window said where the drift came ashore, but its exports ended
// the track without a word: the text file, the KML document and the GPX
// waypoints each say when and where it came ashore.
TEST(CoastLandfall, TheExportsOfATrackThatCameAshoreSaySo)
{
    RouteState route;
    route.CogPoints = northward(5);
    const std::optional<Landfall> l = FirstLandfall(route.CogPoints, {{2.25f, 0}, {2.25f, 1}});
    ASSERT_TRUE(l);
    CutAtLandfall(route.CogPoints, *l);
    route.CogAshore = l->at;
    const QString said = QStringLiteral("Came ashore at 00:15 on 1/1/2027 at 02.15.00N , 000.30.00E");

    struct Case {
        std::string_view name;
        std::function<QString(const RouteState&)> exported;
        QString expected;  // the text that says so
    };
    const Case cases[] = {
        {"course-over-ground text: its last line",
         [](const RouteState& r) {
             return QString::fromLatin1(CMQuorvel1::CogExportText(r.CogPoints, r.CogCameAshore()))
                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                 .last();
         },
         said},
        {"KML: the document's description",
         [](const RouteState& r) { return QString::fromUtf8(Kml::CourseOverGroundDocument(QStringLiteral("drift"), r, 0).bytes); },
         QStringLiteral("<description>") + said},
        {"GPX list: the last waypoint at the landfall, named for its time",
         [](const RouteState& r) {
             return CogWaypointList(r.CogPoints, {}, false, r.CogCameAshore())
                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                 .last();
         },
         QStringLiteral("02.15.00N, 000.30.00E, ASHORE 00:15 1/1/27")},
        {"GPX file: the waypoint's name",
         [](const RouteState& r) {
             return QString::fromUtf8(GPXBits::GPXWaypointText(
                 ReadCogWaypointList(CogWaypointList(r.CogPoints, {}, false, r.CogCameAshore())).points));
         },
         QStringLiteral("<name>ASHORE 00:15 1/1/27</name>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.exported(route);
        EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
        // A later calculation's track, which does not end at the landfall,
        // is never said to have come ashore.
        RouteState later;
        later.CogPoints = northward(5);
        later.CogAshore = l->at;
        const QString laterText = c.exported(later);
        EXPECT_FALSE(laterText.contains(QStringLiteral("shore"), Qt::CaseInsensitive)) << laterText.toStdString();
    }
}
