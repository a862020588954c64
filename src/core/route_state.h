#pragma once
// The route's owner: one is made at start-up and handed by reference to the
// windows, commands and calculations that read or change the route, and it
// announces a change to whoever draws it. It holds the route's points,
// labels, current leg, course over ground, the results and history of the
// calculations with the lists of the last one, the leeway last typed in a
// route calculator (the records are core/route_records.h), and the
// per-point winds.
#include "core/navigation.h"
#include "core/route_records.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The entries of the last course-over-ground or drift calculation, kept so
// that the tide steps can calculate it again at the new selected time.
struct CourseOverGroundEntry {
    bool drift = false;                    // an object carried by the streams: no destination
    CMQuorvel1::Position start;
    CMQuorvel1::Position dest;             // the destination typed (not steered for)
    float speedKn = 0;                     // through the water
    float headingDeg = 0;                  // true
    float durationH = 0;
    QString startName, endName;
};

// Which calculation's result the chart shows, for the steps that work it
// out again at a new selected time.
enum class ShownCalculation : int16_t {
    None = 0,
    Route = 1,             // a passage along the route (also a dive-boat one)
    CourseOverGround = 2,  // a course over ground or a drift
};

// What the chart shows of the calculations.
struct CalculationShown {
    // The last calculation's track and labels are on the chart.
    bool resultsShown = false;
    ShownCalculation kind = ShownCalculation::None;
    // The route's line in the status bar ("Route distance = …").
    QString statusText;
    // The course-over-ground point the chart marks: the passage
    // animation's step, 0 the start.
    int cogIndex = 0;

    bool operator==(const CalculationShown&) const = default;
};

// The optimum departure search's arrival times, one per departure tried
// from its first departure hour on; what its graph draws.
struct DepartureTimes {
    float startHour = 0;
    QVector<float> times;

    bool operator==(const DepartureTimes&) const = default;
};

class RouteState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The current route, exactly its points in order: Route[0] is the
    // start, leg i runs from Route[i] to Route[i + 1] (its LastGood and
    // EndName repeat that next point; the last point has no leg). Empty
    // when no route.
    QVector<RouteLeg> Route;
    // Fixed texts of 35 characters placed beside the route points by the
    // calculators; entry i belongs to Route[i].
    std::array<QString, kLegLabelCount> LegLabels;
    // The wind of each route point: entry i belongs to Route[i] and moves
    // with it. At load the first 25 take the hand-entered wind
    // (CMQuorvel1::StartingLegWinds).
    LegWindList LegWinds{};
    // The leg being entered or calculated.
    RouteLeg CurrentLeg;
    // The position under the mouse pointer, set by the chart's mouse-move
    // handling (32-bit values, as the stored points): route entry measures
    // from the marked point to it in the cursor read-outs. Nothing draws
    // it, so a pointer move announces no change.
    CMQuorvel1::Position Pointer;
    // The displayed course over ground of the last calculation: index 0 the
    // start, then one point per step; empty when nothing is calculated.
    QVector<CogPoint> CogPoints;
    // The lists of the last calculation: the streams met at the points of
    // CogPoints (StreamSteps, parallel to it) and the last pass's working
    // lists. Their CogPoints is where a calculation appends the displayed
    // course over ground: CogPoints above is swapped in for the length of
    // each calculation.
    CalculationLists Lists;
    // Where the drift last calculated came ashore (the last point of its
    // track), set by the course-over-ground calculation; nothing when it
    // stayed at sea. Read it through CogCameAshore.
    std::optional<CogPoint> CogAshore;
    // The landfall of the track on the chart: CogAshore while CogPoints
    // still ends there, so that a later calculation's track, which replaces
    // the points, is never said to have come ashore.
    std::optional<CogPoint> CogCameAshore() const
    {
        if (CogAshore && !CogPoints.isEmpty() && CogPoints.last() == *CogAshore)
            return CogAshore;
        return std::nullopt;
    }

    // The results text of the last passage calculation, one line per
    // entry from index 0, rewritten whole by each calculation; empty until
    // one ran.
    QStringList RouteResults;
    // The header lines of every calculation since the program started, the
    // first at 0; calculations append.
    QStringList CalcHistory;
    // What the last course-over-ground or drift calculation was given;
    // nothing until one ran.
    std::optional<CourseOverGroundEntry> LastCourseOverGround;
    // The route result on the chart is a dive-boat calculation (timed
    // legs with dives), so the tide steps time it again as one.
    bool ShownDiveRoute = false;
    // What the last route calculation was given beyond the route and the
    // time: the tide steps re-run the passage with the same leeway.
    struct LeewayUsed {
        bool checked = false;
        float deg = 0;
    };
    LeewayUsed LastCalculationLeeway;

    // The leeway angle last typed in a route calculator (degrees), and
    // whether leeway is in use.
    float EnteredLeeway = 0;
    int LeewayActive = 0;

    // The wind a new route point takes where the forecast has none (the
    // last one found), and whether the user was told once that the
    // forecast does not cover the route; a change of the wind source starts
    // both afresh.
    float LastGoodWindSpeed = 0;
    float LastGoodWindDir = 0;
    bool GribWarningShown = false;

    // What the chart shows of the calculations; each setter announces a
    // change of it.
    const CalculationShown& Shown() const { return shown_; }
    void SetResultsShown(bool shown);
    void SetShownCalculation(ShownCalculation kind);
    void SetStatusText(const QString& text);
    void SetCogIndex(int index);
    // The last departure search's times; setting them announces.
    const DepartureTimes& Departures() const { return departures_; }
    void SetDepartures(DepartureTimes departures);

    // Tells the listeners that the route or its calculation changed.
    void Announce() { emit changed(); }

signals:
    void changed();
    // The tide steps moved the selected time while the chart shows a course
    // over ground: the course-over-ground calculation is to run again from
    // the inputs it keeps (the course-over-ground calculator listens).
    void courseOverGroundRerunWanted();

private:
    template <typename T>
    void set(T& field, T value);

    CalculationShown shown_;
    DepartureTimes departures_;
};
