#pragma once
// The wind and boat speed of each leg of the current route: the wind set on
// one leg (hand-entered, or the forecast at the time the boat reaches the
// leg's start), every leg's wind and polar speed in one run, the default
// speed put back, and the tack of each leg from the wind that set its
// speed, which decides on which side of the course the leeway goes.
#include "core/route_records.h"
#include "polars/polar_math.h"
#include "weather/wind_lookup.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace LegWindPlan {

// The forecast at a place and a time on the area's clock.
using Lookup = std::function<SmartMet::WindAt(const CMQuorvel1::Position& where, const Moment& at)>;
// The forecast `wind` holds, its times on the clock `clockHoursFromUT`
// hours from UT; `wind` outlives the lookup.
Lookup LoadedWindLookup(const WindState& wind, double clockHoursFromUT);

// Where the wind comes from: the hand-entered wind, or the forecast with the
// stored true wind (the wind settings) where the forecast has none.
struct WindSource {
    bool userEntered = true;
    float manualSpeed = 0, manualDir = 0;
    float storedSpeed = 0, storedDir = 0;
};

// Hours from the start to the start of leg `leg` (from 1), each leg sailed at
// its own speed; none when a leg before it has no speed (nothing reaches it).
std::optional<double> HoursToLeg(const QVector<RouteLeg>& route, int leg);

// The four lines of each leg in the wind dialog's list; names are the
// route points' own.
QStringList LegLines(const QVector<RouteLeg>& route);
// The leg of a line of that list (from 1), or 0.
int LegOfLine(const QVector<RouteLeg>& route, int line);

inline const QString kCoverageMessage = QStringLiteral("Wind file data coverage incorrect - setting default values");
inline const QString kWindSettingsMessage = QStringLiteral("Wind settings not correct please check and re-try");
inline const QString kDataIncorrect =
    QStringLiteral("Data Incorrect for automatically calculating speeds - check wind data");

// A click on a leg: the leg's wind in `legWinds` (the route owner's
// LegWinds) and in the route. The passage leaves the first point at `start`
// (the selected time) in this and the next.
struct ClickOutcome {
    QString message;                    // to show first ("" none)
    QString label;                      // the wind label's new text ("" unchanged)
    std::optional<float> shownSpeed;    // forecast wind for the dialog's boxes
    std::optional<float> shownDir;
};
ClickOutcome SetLegWind(QVector<RouteLeg>& route, LegWindList& legWinds, int leg, const WindSource& source,
                        const Moment& start, const Lookup& lookup);

// "Calculate Boat Speed From Polar Plot": every leg's wind (`legWinds` only)
// and its polar speed, each leg timed with the speeds just computed. A
// failed lookup leaves that leg's speed as it was and stops; a speed of 0 is
// stored and stops (nothing reaches the later legs).
struct CalcOutcome {
    QStringList messages;  // in the order shown
    bool completed = false;
};
CalcOutcome CalculateLegSpeeds(QVector<RouteLeg>& route, LegWindList& legWinds, const Polars::PolarTable* table,
                               float closestSailingAngle, const WindSource& source, const Moment& start,
                               const Lookup& lookup);

// The default speed on every leg.
void ResetLegSpeeds(QVector<RouteLeg>& route, float boatSpeed);

// A bearing in whole degrees, halves to the even degree, as "000".
QString BearingEvenText(float bearingDeg);

// The tack of each leg from the wind it is sailed in: its leeway side
// (1 port, 2 starboard) and the calculator's four lines per leg.
// `windFrom(leg)` (legs from 1) gives the wind's direction, degrees true.
QStringList PlanTacks(QVector<RouteLeg>& route, const std::function<float(int leg)>& windFrom);
// Every leg in the one wind.
QStringList PlanTacks(QVector<RouteLeg>& route, float windDirection);

// The wind a leg's tack comes from: the wind that set its speed. With the
// forecast as the wind source that is the leg's own wind in `legWinds` (the
// forecast at the leg's start for the time the boat gets there, or the
// stored wind where the forecast has none), from which its polar speed was
// worked out; with the hand-entered wind, that wind.
float TackWindDirection(const LegWindList& legWinds, int leg, bool userEnteredWind, float manualWindDir);

}  // namespace LegWindPlan
