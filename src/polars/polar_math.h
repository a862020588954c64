#pragma once
// The boat's polar table in memory and what is computed from it: the true
// wind angle and tack for a heading, diagram points to radius and angle,
// angles snapped to the table's 5-degree rows, the column loads of the
// speed-against-angle graphs and the boat speed for a wind and a heading
// (bilinear between neighbouring rows and wind-speed columns).
#include "core/value_rules.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace Polars {

// Degrees between the rows of a polar table.
inline constexpr int kAngleStep = 5;
// What a stored value may hold (core/value_rules.h): a value outside is
// refused with its reason, never sailed.
using ValueRules::ValueRule;
using ValueRules::RuleProblem;
using ValueRules::kBoatSpeedRule;
using ValueRules::kWindSpeedRule;
using ValueRules::kWindDirectionRule;
using ValueRules::kWindAngleRule;

// The speed fields: index i is the true wind speed 2 i knots (Wind0kn serves 0 to 2 kn).
inline constexpr int kSpeedFieldCount = 16;
// The fields of a polar table as stored: windangle, then the 16 speed fields.
const QStringList& SpeedFieldNames();
inline const QString kAngleField = QStringLiteral("windangle");

// One row of a polar table: the angle off the true wind and the boat speed
// of each speed field; an empty cell (NULL, or text that is no number) is none.
struct PolarRow {
    int angle = 0;
    std::array<std::optional<float>, kSpeedFieldCount> speeds{};
};

// A set-up's polar table, rows in stored order.
struct PolarTable {
    QString name;
    QVector<PolarRow> rows;
};

// The speed field a wind speed reads: 0 to 2 kn the field 0 (Wind0kn), above
// 2 up to 4 field 1 (wind2kn), ..., above 28 up to 30 field 14, any other
// speed field 15 (Wind30kn). An even speed belongs to the field below it.
int FieldIndexForWindSpeed(float windSpeedKn);

// The true wind angle off the bow (0 to 180) and whether the wind comes over
// the starboard side. A direction or heading outside 0 to 360 leaves the
// angle as the caller had it (no result) or the tack false.
void CalcWindAngleToBoat(float windDirection, float heading, float& windAngle, bool& starboardTack);

// A point of the polar diagram (up and right from its centre) as the radius
// and the angle clockwise from straight up.
void CartesianToPolar(float up, float right, float& radius, float& angle);

// The table angle (30, 35, ..., 180) an angle falls to; halves go down.
// Below 0 or above 180.5 `snapped` is left unchanged.
void SnapWindAngle(float angle, float& snapped);

// The two table angles around an angle and its distance above the lower one.
struct AngleBracket {
    int lower = 0;
    int upper = 0;
    float remainder = 0;
};
AngleBracket CalcAngle(float angle);

// Where a wind speed lies between two wind-speed columns, in knots: 2 at an
// even speed up to 38 (the upper column is taken whole), else the knots above
// the even speed below it; above 40 the knots above 40.
float NearestWindSpeedFraction(float windSpeedKn);

// The polar-curve array of the graphs: row i (1 to 35) holds the angle in
// entry 1 and the speed in entry 2.
using PolarCurve = std::array<std::array<float, 3>, 36>;
inline constexpr float kEmptyCellSpeed = -99.0f;
// Fills `curve` from the field of `windSpeedKn` (2 to 30 even) and returns the
// largest speed read (-1 when none). An empty cell stores -99 and does not
// count; rows past 35 count but are not stored.
float LoadCurve(const PolarTable* table, int windSpeedKn, PolarCurve& curve);

// The boat speed for a true wind and a heading.
struct BoatSpeedResult {
    std::optional<float> speed;  // knots; none on failure
    QString message;             // the failure told to the user
    float windAngle = 0;
    bool starboardTack = false;
    QString text() const;        // "0.0" pattern; empty on failure
};
inline const QString kSelectSetUp = QStringLiteral("Select a set up");
inline const QString kCellError = QStringLiteral("Error in database for this wind and angle");
// `table` null: no set-up selected. Below the closest sailing angle the speed
// is the mean of the two bracketing rows at the wind's column scaled by
// angle / 30, at least 0.5 kn.
BoatSpeedResult CalcRouteElement(const PolarTable* table, float windSpeedKn, float windDirection, float heading,
                                 float closestSailingAngle);

}  // namespace Polars
