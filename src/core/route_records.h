#pragma once
// The route and calculation records shared by the chart, the route editors,
// the calculators and the passage engine. They live in memory only (route
// files have records of their own). Positions are decimal degrees, south
// and west negative, held as one Position at 32-bit precision (what a pair
// of float fields would hold); speeds in knots; bearings in degrees true
// unless noted.
#include "core/lat_lon_point.h"
#include "core/navigation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>


// A point of a computed course over ground.
struct CogPoint {
    CMQuorvel1::Position Pos;  // at 32-bit precision
    float Time = 0;    // decimal hours of the day, 0 to under 24
    int16_t Day = 0;   // day of year
    int16_t Year = 0;
    bool operator==(const CogPoint&) const = default;
};

// The tidal stream met at one calculation step.
struct StreamStep {
    float Rate = 0;       // knots
    float Direction = 0;  // degrees true, towards which the stream sets
    float Time = 0;       // decimal hours
    QString DiamondLabel; // "NONE" when no diamond was in reach
    bool operator==(const StreamStep&) const = default;
};

// The course-over-ground points and streams of a calculation (the passage
// engine fills them).
struct CalculationLists {
    // Displayed course over ground: empty until a calculation ran; then
    // entry 0 the start of the first leg, and each leg appends its points,
    // each with the time the boat is there.
    QVector<CogPoint> CogPoints;
    // Parallel to CogPoints: entry 0 the stream at the start, then the
    // stream met on the step to each point.
    QVector<StreamStep> StreamSteps;
    QVector<CogPoint> WorkCogPoints;      // the leg as simulated by the last pass: entry k after k steps
    // The streams of the last pass: entry 0 the stream at the start, entry k
    // the stream met at the start of step k, with that time.
    QVector<StreamStep> WorkStreamSteps;
    QVector<LatLonPoint> LegCogTrack;     // stream-only construction line of the last pass

    // Empties the displayed lists before a new calculation.
    void ClearDisplayed();
};

inline constexpr int kLegTrackPoints = 1001;  // entries 0 to 1000

// One route point and the leg that starts there.
struct RouteLeg {
    bool FirstLeg = false;        // the route's first leg
    float CogSpeed = 0;           // boat speed of a course-over-ground calculation
    CMQuorvel1::Position Start;   // start of the leg, at 32-bit precision
    QString StartName;
    QString StartLatText;         // 10 characters, e.g. "50.30.00N"
    QString StartLonText;         // 11 characters
    bool StartSet = false;        // the start point has been entered
    // End of the leg (the destination), or the last good point reached when
    // it cannot be achieved; at 32-bit precision.
    CMQuorvel1::Position LastGood;
    QString EndName;
    QString EndLatText;           // 10 characters
    QString EndLonText;           // 11 characters
    bool EndSet = false;
    int16_t LeewaySide = 0;       // 1: course to steer less leeway, 2: plus leeway
    float LegRange = 0;           // nautical miles
    float LegBearing = 0;         // degrees true
    float Speed = 0;              // through the water, knots
    float CourseToSteer = 0;      // degrees magnetic with leeway, 0 to under 360
    // The stream-only construction line of the last calculation: entries 0
    // to TrackCount.
    std::array<LatLonPoint, kLegTrackPoints> ConstructionTrack{};
    // Course-over-ground positions of a course-over-ground or dive calculation.
    std::array<LatLonPoint, kLegTrackPoints> CogTrack{};
    int16_t TrackCount = 0;       // valid entries after entry 0; 0 = not calculated
    float InsertValue = 0;        // kept with the leg when a point is inserted
    float PassageTime = 0;        // hours taken on the leg by the last calculation
    bool DestinationReached = false;  // ended within Config.ErrorCircle of the end
    float WindDirection = 0;      // degrees true
    float WindSpeed = 0;          // knots
    int16_t DiveStop = 0;         // the leg's dive setting

    bool operator==(const RouteLeg&) const = default;
};

// The most points a route holds: the per-point lists (RouteState::LegWinds, LegLabels)
// have one entry for each.
inline constexpr int kMaxRoutePoints = 100;

// Entries of the per-point labels (RouteState::LegLabels).
inline constexpr int kLegLabelCount = 101;

// The wind of one route point (RouteState::LegWinds, entries 0 to 100).
struct LegWind {
    float Reserved = 0;       // the first of the three values; unused
    float WindSpeed = 0;      // knots
    float WindDirection = 0;  // degrees true
};
inline constexpr int kLegWindCount = 101;
using LegWindList = std::array<LegWind, kLegWindCount>;

// The route itself (Route, LegLabels, CurrentLeg, CogPoints), the results
// text and the calculation history are RouteState's (core/route_state.h).

// Counts and lists read from a route (RouteState::Route); never kept apart
// from it.
namespace RouteFigures {
// Points of the route (0 to kMaxRoutePoints).
int RoutePointCount(const QVector<RouteLeg>& route);
// Legs: one less than the points, 0 without a leg.
int RouteLegCount(const QVector<RouteLeg>& route);
// The entered points in order.
QList<LatLonPoint> RoutePoints(const QVector<RouteLeg>& route);
// Total length through the points (nautical miles); 0 without a leg.
float RouteLength(const QVector<RouteLeg>& route);
}  // namespace RouteFigures
