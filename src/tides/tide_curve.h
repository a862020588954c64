#pragma once
// Tide heights at a port by the simplified harmonic method: the mean level
// with its seasonal correction, the composites M2, S2, K1 and O1 with their
// nodal factors and phases changing through the day, and the quarter- and
// sixth-diurnal shallow-water terms of the combined semidiurnal tide.
//
// A day's prediction runs in 10-minute steps from 00:00 UT of the day before
// the requested day (step n is at t = (n - 1) / 6 hours, n = 1..300), with
// the phases, speeds and nodal factors taken once, at 00:00 of that day
// before. Its day window is steps 145..292 (00:00 to 24:30), or 139..292 in
// summer time (00:00 to 25:30 summer time).
//
// Once-a-day arguments make each day's series drift a little from the next
// day's: at midnight the two differ by up to a couple of decimetres at a
// port of large range, and a day curve joined to the next would show a step
// with a false high or low water at it. Every day curve is therefore a blend
// of its own series h_X and the next day's series h_X+1, which starts at
// 00:00 of day X and so covers day X too: at tau hours into day X (0..24)
// the height is (1 - tau/24) h_X(tau) + (tau/24) h_X+1(tau). Day X ends
// exactly where day X+1 begins; points past 24:00 are the next day's blended
// curve. The days of the blend are UT days: a summer-time curve shows the
// same heights from 23:00 UT of the day before, so a moment has one height
// in either time. A curve's list holds exactly its points, the first (00:00)
// at index 0.
#include "tides/astronomy.h"
#include "tides/port_record.h"

#include <QVector>
#include <array>
#include <optional>

namespace TideHtPrediction {

struct CurvePoint {
    float timeH = 0.0f;   // hours after local midnight
    float valueM = 0.0f;  // metres
};

constexpr int kStepCount = 300;
constexpr int kFirstStepStandard = 145;
constexpr int kFirstStepSummer = 139;
constexpr int kLastStep = 292;

// Seasonal M2 amplitude and mean level (Z0 + MonthDZ0) of the calendar
// month of the given day (days outside the year fall into the neighbouring
// year's December or January).
struct SeasonalValues {
    float m2AmplitudeM = 0.0f;
    float meanLevelM = 0.0f;
};
SeasonalValues SeasonalFor(const TidePorts::PortRecord& port, int year, int dayOfYear);

struct StepComponents {
    float m2 = 0, s2 = 0, k1 = 0, o1 = 0, f4 = 0, f6 = 0;
};

// Heights of steps firstStep..lastStep (step numbers n as above, n = 1 at
// 00:00 UT of the day before) into heights[0..], components likewise when
// given. `args` are those of day
// D = requested day - 1.
void PredictSteps(const TidePorts::PortRecord& port, const TideAstronomy::DayArguments& args,
                  SeasonalValues seasonal, int firstStep, int lastStep, float* heights,
                  StepComponents* components = nullptr);

// `count` blended heights every 10 minutes from 00:00 (summer time: 23:00 UT
// of the day before) of firstDayOfYear, running on through the following
// days, into heights[0..]; components likewise when given, their sum with
// *meanLevels (the seasonal mean level, blended the same way) being the
// height. Days past the year's ends are accepted (see SeasonalFor).
void PredictDayPoints(const TidePorts::PortRecord& port, int year, int firstDayOfYear, bool summerTime, int count,
                      float* heights, StepComponents* components = nullptr, float* meanLevels = nullptr);

// One day's curve of a port, as the tide window shows it.
struct TideDayCurve {
    // TideCurve: every 10 minutes from 00:00, 148 points (to 24:30) in
    // standard time, 154 (to 25:30) in summer time.
    QVector<CurvePoint> tide;
    // Component curves at the same points: M2, S2, K1, O1, quarter-diurnal,
    // sixth-diurnal and the mean level; their sum is the height.
    QVector<CurvePoint> m2, s2, k1, o1, f4, f6, z0;
    float meanLevelM = 0.0f;    // TideMeanLevel
    int curvePointCount = 147;  // the points drawn: 00:00 to 24:20
};

// year and dayOfYear (1 = 1 January) name the day; summerTime starts the
// day at 23:00 UT of the day before.
TideDayCurve PredictTideCurve(const TidePorts::PortRecord& port, int year, int dayOfYear, bool summerTime);

// The same for record `portNumber` (from 1) of a port file (the area file
// of the configuration, or the copy of "Refports.hc" in TS); nothing when
// the file does not hold that record.
std::optional<TideDayCurve> PredictTideCurveFromFile(const QString& portFilePath, int portNumber, int year,
                                                     int dayOfYear, bool summerTime);

// A high or low water of a 10-minute curve: one point whose neighbours are
// both lower (high water) or both higher (low water), or a flat top or
// bottom of equal points, which is one high or low water at its middle.
struct TurningPoint {
    int first = 0;  // index of the point, or of the first point of a flat run
    int last = 0;   // the same, or the last point of the run
    bool high = false;
    CurvePoint middle;  // time of the run's middle (from the first point's time on), height
};
// Turning points whose first point lies in fromIndex..toIndex, in time
// order; points up to lastIndex may be read to close a flat run, and a run
// still open at lastIndex is not counted. A run belongs to the window that
// holds its first point, so neighbouring windows never share one.
QVector<TurningPoint> FindTurningPoints(const QVector<CurvePoint>& curve, int fromIndex, int toIndex,
                                        int lastIndex);

// The day's high and low waters of a curve: the turning points that start
// at entries 1..144 of the curve (00:10 to 24:00), in time order; at most 15
// are kept.
struct HighLowWaters {
    QVector<CurvePoint> table;  // HighLowTable: the first at 0
    int count() const { return int(table.size()); }
    float dayRangeM = 0.0f;  // highest minus lowest of entries 0..144 (00:00 to 24:00)
};
HighLowWaters FindHighLowWaters(const TideDayCurve& curve);

// Heights every 10 minutes from 00:00 UT of firstDayOfYear for `days` days
// (144 values per day): the day curves end to end.
QVector<float> PredictHeightSeries(const TidePorts::PortRecord& port, int year, int firstDayOfYear, int days);

}  // namespace TideHtPrediction
