/*
 * Drives the passage animation tick by tick over a made-up passage, checking which points it
 * shows, how it moves the selected time and date, the read-out texts it builds, and that Exit
 * restores the time saved before the first step. Each test builds a fresh Guard holding every
 * state that Step and Exit read or change, so the tests do not depend on each other. The last test
 * compares CrossTrackError with RhumbSolve on a sphere of one nautical mile per minute of arc.
 */
#include "support/reference_tools.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "routes/passage_animation.h"
#include "routes/route_editing.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cmath>

using namespace PassageAnimation;

namespace {

struct Guard {
    // The settings, the route, the selected time's own records, the streams
    // that follow it and the chart view, fresh for each test.
    SettingsState settings;
    RouteState route;
    SelectedTimeState time;
    TidalModelState model;
    ChartViewState chartView;
};

// A passage of `n` points five minutes apart from 10:00 on day 100 of 2026.
void makePassage(RouteState& route, int n)
{
    route.CogPoints.clear();
    // Each point is 0.01 degrees east of the last and one twelfth of an hour later: point i is at
    // 10 + i/12 hours, so point 3 is 10:15 and point 9 is 10:45.
    for (int i = 0; i < n; ++i)
        route.CogPoints << CogPoint{{50.0f, -1.0f + 0.01f * i}, 10.0f + i / 12.0f, 100, 2026};
}

}  // namespace

TEST(PassageAnimation, ForwardAndReverseStepThreePointsAndStop)
{
    Guard g;
    makePassage(g.route, 10);
    // The selected date, 31 March (day 90 of 2026), differs from the passage's, so the test can
    // see Step overwrite it and Exit put it back.
    g.time.SelTime = 8.5f;
    g.time.SelDayOfYear = 90;
    g.time.SelYear = 2026;
    g.time.SelDay = 31;
    g.time.SelMonth = 3;
    g.chartView.AnimActive = true;
    // Direction 1 runs forward through the passage.
    g.chartView.AnimDirection = 1;
    QList<int> shown;
    // Each move advances three points, so from index 0 the animation shows 3, 6 and 9, and the
    // fourth tick reports Finished; five ticks leave room to spare.
    for (int tick = 0; tick < 5; ++tick) {
        const StepResult r = Step(g.route, g.time, g.model, g.settings.Config, g.chartView);
        if (r.Moved)
            shown << g.route.Shown().cogIndex;
        if (r.Finished)
            break;
    }
    EXPECT_EQ(shown, (QList<int>{3, 6, 9}));
    // Point 9 is at 10 + 9/12 = 10.75 hours on day 100, which in 2026 is 10 April.
    EXPECT_FLOAT_EQ(g.time.SelTime, 10.75f) << "the selected time is the point's";
    EXPECT_EQ(g.time.SelDay, 10);
    EXPECT_EQ(g.time.SelMonth, 4);

    // Direction 2 runs backward from index 9 in steps of three, down to 0.
    g.chartView.AnimDirection = 2;
    shown.clear();
    for (int tick = 0; tick < 5; ++tick) {
        const StepResult r = Step(g.route, g.time, g.model, g.settings.Config, g.chartView);
        if (r.Moved)
            shown << g.chartView.AnimIndex;
        if (r.Finished)
            break;
    }
    EXPECT_EQ(shown, (QList<int>{6, 3, 0}));

    // Exit runs only once, after both runs, so the restored time is the one from before the
    // forward run, not from before the reverse run.
    Exit(g.route, g.time, g.model, g.settings.Config, g.chartView);
    EXPECT_FLOAT_EQ(g.time.SelTime, 8.5f) << "the time from before the first step";
    EXPECT_EQ(g.time.SelDayOfYear, 90);
    EXPECT_EQ(g.time.SelDay, 31);
    EXPECT_EQ(g.time.SelMonth, 3);
    EXPECT_FALSE(g.chartView.AnimActive);
    EXPECT_EQ(g.route.Shown().cogIndex, 0);
}

TEST(PassageAnimation, ExitWithoutASavedTimeKeepsTheTime)
{
    Guard g;
    g.time.SelTime = 14.25f;
    g.time.SelYear = 2026;
    g.time.SelDayOfYear = 200;
    // No Step ran, so nothing was saved; Exit must leave the current time and year as they are.
    Exit(g.route, g.time, g.model, g.settings.Config, g.chartView);
    EXPECT_FLOAT_EQ(g.time.SelTime, 14.25f) << "the saved values start at year 0";
    EXPECT_EQ(g.time.SelYear, 2026);
}

TEST(PassageAnimation, AStepWithThePointsGoneFinishes)
{
    Guard g;
    g.chartView.AnimActive = true;
    g.chartView.AnimDirection = 1;
    // An index left over while the route has no passage points: Step must finish and reset the
    // index to 0 instead of reading past the empty list.
    g.chartView.AnimIndex = 6;
    const StepResult r = Step(g.route, g.time, g.model, g.settings.Config, g.chartView);
    EXPECT_TRUE(r.Finished);
    EXPECT_FALSE(r.Moved);
    EXPECT_EQ(g.chartView.AnimIndex, 0);
}

TEST(PassageAnimation, ReadOuts)
{
    Guard g;
    // With four points the first move lands on point 3, at 10:15.
    makePassage(g.route, 4);
    g.chartView.AnimActive = true;
    g.chartView.AnimDirection = 1;
    // No route: the cross-track label with an empty value.
    StepResult r = Step(g.route, g.time, g.model, g.settings.Config, g.chartView);
    // The panel text gives only the time; the chart's animation text also gives the date, 10
    // April, day 100 of 2026.
    EXPECT_EQ(r.PanelText, QStringLiteral("ETA : 10:15 : Cross Track Error = "));
    EXPECT_EQ(g.chartView.AnimationText, QStringLiteral("ETA : 10:15  10 Apr: Cross Track Error = "));
    // A single point: no cross-track error.
    ASSERT_TRUE(RouteEditing::AddPoint(g.route, g.chartView, {{50.0f, -1.0f}, {}, 5, 0, 0}));
    makePassage(g.route, 4);  // a route edit discards the passage
    // Back to index 0, so the next step again lands on point 3 at 10:15.
    g.chartView.AnimIndex = 0;
    r = Step(g.route, g.time, g.model, g.settings.Config, g.chartView);
    EXPECT_EQ(r.PanelText, QStringLiteral("ETA : 10:15"));
    // A leg one minute of latitude north of the passage.
    ASSERT_TRUE(RouteEditing::AddPoint(g.route, g.chartView, {{50.0f, -0.9f}, {}, 5, 0, 0}));
    // Both route points move north by one minute of latitude. On a sphere of one nautical mile per
    // minute, the passage points at 50 degrees then lie 1.00 nm from the leg, which spans
    // longitudes -1.0 to -0.9 and covers them all.
    g.route.Route[0].Start.lat = g.route.Route[1].Start.lat = 50.0f + 1.0f / 60.0f;
    RouteEditing::LinkLegs(g.route);
    makePassage(g.route, 4);
    g.chartView.AnimIndex = 0;
    r = Step(g.route, g.time, g.model, g.settings.Config, g.chartView);
    EXPECT_EQ(r.PanelText, QStringLiteral("ETA : 10:15 : Cross Track Error = 1.00 nm"));
}

// The cross-track error against rhumb lines on a sphere of one nautical
// mile to the minute: |s sin(azimuth of leg - azimuth to point)| with s and
// both azimuths from RhumbSolve.
TEST(PassageAnimation, CrossTrackErrorAgainstRhumbSolve)
{
    Guard g;
    struct Case {
        float lat1, lon1, lat2, lon2, plat, plon;
    };
    std::vector<Case> cases;
    for (float lat : {41.0f, 50.0f}) {
        // k turns an east distance into degrees of longitude at this latitude: at 50 degrees cos
        // is about 0.643, so k is about 1.556.
        const float k = 1.0f / std::cos(lat * float(M_PI) / 180.0f);
        // Legs of 5 to 30 nm on several courses; points before, on, beside
        // and beyond them on both sides.
        for (float legNm : {5.0f, 18.0f, 30.0f}) {
            for (float course : {0.0f, 47.0f, 133.0f, 270.0f, 301.0f}) {
                const float c = course * float(M_PI) / 180.0f;
                // The leg's extent in degrees for legNm nautical miles on this course, at 60 nm
                // per degree of latitude.
                const float dlat = legNm * std::cos(c) / 60.0f, dlon = legNm * std::sin(c) / 60.0f * k;
                for (float along : {-0.4f, 0.0f, 0.5f, 1.0f, 1.3f}) {
                    for (float off : {-4.0f, 0.0f, 0.7f, 6.0f}) {
                        // A point at fraction `along` of the leg and `off` nm to the side, at
                        // right angles to the course. Along values of -0.4 and 1.3 put the point
                        // before the start and beyond the end; 2 latitudes × 3 lengths × 5 courses
                        // × 5 × 4 gives 600 cases.
                        const float plat = lat + along * dlat + off * std::sin(c) / 60.0f;
                        const float plon = -3.0f + along * dlon - off * std::cos(c) / 60.0f * k;
                        cases.push_back({lat, -3.0f, lat + dlat, -3.0f + dlon, plat, plon});
                    }
                }
            }
        }
    }
    QString input;
    for (const Case& c : cases) {
        // Each case gives RhumbSolve two inverse problems from the leg start, one to the leg end
        // and one to the point. Each output line starts with the azimuth and then the distance.
        input += QStringLiteral("%1 %2 %3 %4\n%1 %2 %5 %6\n")
                     .arg(double(c.lat1), 0, 'f', 9).arg(double(c.lon1), 0, 'f', 9)
                     .arg(double(c.lat2), 0, 'f', 9).arg(double(c.lon2), 0, 'f', 9)
                     .arg(double(c.plat), 0, 'f', 9).arg(double(c.plon), 0, 'f', 9);
    }
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("RhumbSolve"));
    if (tool.isEmpty())
        QUORVEL_REFERENCE_MISSING("RhumbSolve", "geographiclib-tools");
    QProcess p;
    // -i solves inverse problems; -e sets a radius of 3437.7468 nm and flattening 0, a sphere
    // whose circumference, 2π × 3437.7468 ≈ 21600 = 360 × 60, gives one nautical mile per minute.
    p.start(tool, {QStringLiteral("-i"), QStringLiteral("-e"), QStringLiteral("3437.7468"), QStringLiteral("0"),
                   QStringLiteral("-p"), QStringLiteral("6")});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(input.toLatin1());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(2 * cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QStringList leg = lines[qsizetype(2 * i)].split(' ', Qt::SkipEmptyParts);
        const QStringList pt = lines[qsizetype(2 * i + 1)].split(' ', Qt::SkipEmptyParts);
        const double s = pt.value(1).toDouble();
        // The reference is the point's distance s from the leg start times the sine of the angle
        // between the leg's azimuth and the point's, taken absolute, so either side of the leg
        // gives a positive error.
        const double ref = std::abs(s * std::sin((leg.value(0).toDouble() - pt.value(0).toDouble()) * M_PI / 180.0));
        g.route.Route.clear();
        // Two points make a route of exactly one leg to measure against.
        ASSERT_TRUE(RouteEditing::AddPoint(g.route, g.chartView, {{c.lat1, c.lon1}, {}, 5, 0, 0}));
        ASSERT_TRUE(RouteEditing::AddPoint(g.route, g.chartView, {{c.lat2, c.lon2}, {}, 5, 0, 0}));
        const std::optional<float> xte = CrossTrackError(g.route, {c.plat, c.plon});
        ASSERT_TRUE(xte.has_value());
        SCOPED_TRACE(input.section('\n', int(2 * i + 1), int(2 * i + 1)).toStdString());
        // The tolerance is 1% of the reference plus 0.005 nm, so a point on the line, whose
        // reference is near 0, must come within 0.005 nm.
        EXPECT_NEAR(*xte, ref, 0.01 * ref + 0.005);
    }
}
