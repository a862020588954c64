#pragma once
// The passage engine: a leg simulated in time steps through the tidal
// streams, the heading improved over at most eight passes (the vector
// triangle, then regula falsi on the miss), and the dead-reckoned course
// over ground and dive legs.
//
// Bearings are true and speeds through the water; variation and leeway are
// the callers' business.
#include "core/navigation.h"
#include "streams/stream_at.h"
#include "streams/stream_types.h"

#include <QVector>

namespace GeoTiffChartDeclares {

using Streams::CogPoint;
using Streams::LatLonPoint;
using Streams::StreamField;
using Streams::StreamStep;
// The lists of a calculation (core/route_records.h); the program keeps
// those of its last one in the route owner (RouteState::Lists).
using ::CalculationLists;

// One tidal cycle of a semi-diurnal tide: 12 h 25 min.
inline constexpr float kTidalCycleH = 12.0f + 25.0f / 60.0f;

struct PassageSettings {
    float calcIntervalMin = 5.0f;  // minutes per step
    float errorCircleNm = 1.0f;    // a leg is achieved when it comes this close
    // Steps of one simulated pass at most. A pass of the passage engine may
    // take more: as many as a tidal cycle takes at the step used.
    int maxSteps = 1500;
};


// The positions of the requests are taken to 32 bits when a calculation
// starts, as the stored points they come from are.
struct LegRequest {
    CMQuorvel1::Position start;
    CMQuorvel1::Position end;
    float speedKn = 0;  // through the water, above 0
    Moment departure;
};

struct PassOutcome {
    float distanceRunNm = 0;      // over the ground up to the closest approach
    float trackMadeGoodDeg = 0;   // bearing from the start to the closest approach
    float nextHeadingDeg = 0;     // heading that undoes the set and drift met
    int stepCount = 0;            // steps to the track's point closest to the end
    float minDistanceNm = 9999.0f;
    float signedMissNm = 0;       // minDistanceNm, negative when the end lies to the right of the track
    float elapsedH = 0;           // time of the closest approach
    bool stepLimitReached = false;  // the pass stopped at its step limit (PassStepLimit)
};

// The steps one pass may take at `stepHours`: settings.maxSteps, or the
// steps of a tidal cycle when those are more.
int PassStepLimit(const PassageSettings& settings, float stepHours);

// One pass steering `headingTrueDeg` throughout. The pass is followed until
// it has passed its closest approach within the error circle, or until a
// tidal cycle has gone by and the boat is twice the leg length from the
// start: a boat swept back by a foul stream is followed until the stream
// turns and may bring it back. The closest approach is taken on the track
// between its points, and the time there is the leg's time over the ground.
PassOutcome CalculatePassage(StreamField& field, const LegRequest& leg, float stepHours,
                             float headingTrueDeg, const PassageSettings& settings, CalculationLists& lists);

struct PassageResult {
    bool refused = false;           // speed not above 0: nothing was calculated
    bool noDistance = false;        // start and end coincide
    float courseToSteerDeg = 0;     // true
    float legTimeH = 0;             // from the start to the closest approach, over the ground
    float distanceRunNm = 0;
    float minDistanceNm = 0;
    int stepCount = 0;
    float speedMadeGoodKn = 0;
    float stepHours = 0;            // the step used: the interval, or a tenth of the still-water time when less
    bool destinationReached = false;  // closest approach within the error circle
    bool stepLimitReached = false;
};

// The course to steer from start to end through the streams. When the
// passes that close in from the rhumb line miss the end, every heading
// round the compass is tried before the leg is judged unreachable: where
// the stream turns during the leg, the heading that arrives may lie far
// from the one that heads for the end. Appends the
// leg's points (after its start) to lists.CogPoints and lists.StreamSteps,
// the leg's start becoming entry 0 when the lists hold no point after a
// start yet. Each
// leg has at least ten steps. A speed of 0 (or below) is refused with a
// message and nothing is calculated.
PassageResult CalculateRouteWithStreams(StreamField& field, const LegRequest& leg,
                                        const PassageSettings& settings, CalculationLists& lists);

struct CogRequest {
    CMQuorvel1::Position start;
    CMQuorvel1::Position ref;      // the point whose closest approach is watched
    float speedKn = 0;             // 0 for a drift
    float headingTrueDeg = 0;
    Moment departure;
    float durationH = 0;
};

struct CogResult {
    float stepHours = 0;
    float distanceRunNm = 0;
    int stepCount = 0;                // n: the points cover exactly the duration
    float minDistanceNm = 0;          // only lowered from the value passed in
    int trackCount = 0;               // step of the closest approach (0 when none was closer)
    QVector<LatLonPoint> cogTrack;    // entries 0..n+1: start, then after each move
    bool stepLimitReached = false;    // the duration was cut at PassageSettings::maxSteps
};

// Dead reckoning on a fixed heading through the streams. The working lists
// hold the point at the start of each step and the stream met there, entry
// 0 the start; they are empty when the step cannot be used and nothing is
// calculated. The start becomes entry 0 of lists.CogPoints (its only entry
// when it held none), and the streams met after the start are appended to
// lists.StreamSteps, the start's first when it holds none.
CogResult CalculateCOGWithStreams(StreamField& field, const CogRequest& request, float minDistanceNm,
                                  const PassageSettings& settings, CalculationLists& lists);

struct DiveLegResult {
    bool refused = false;             // speed not above 0
    float stepHours = 0;
    int stepCount = 0;                // working points
    bool stepLimitReached = false;
};

// A leg run straight from start to end, the streams recorded at each step
// without moving the boat. WorkCogPoints holds the start and then the point
// at the start of each later step, WorkStreamSteps the stream met at the
// start of each step (none when no step was taken). The start becomes entry
// 0 of lists.CogPoints (its only entry when it held none), even when the leg
// is refused; the streams met after the start are appended to
// lists.StreamSteps, the start's first when it holds none.
DiveLegResult CalculateDiveLegWithStreams(StreamField& field, const LegRequest& leg,
                                          const PassageSettings& settings, CalculationLists& lists);

}  // namespace GeoTiffChartDeclares
