#pragma once
// The magnetic variation of a sea area. Each area's chart database names it
// in a one-row table `variation`, as a chart's compass rose does: the
// variation at the centre of the area's overview chart on 1 January of a
// year, and its annual change (both from the World Magnetic Model):
//
//   Degrees       REAL     variation on 1 January of Year, east positive
//   Year          INTEGER  the year of that value
//   AnnualChange  REAL     degrees a year, east positive
//
// Sign convention: east positive, west negative (13.9°W is -13.9), as the
// configuration's Variation; a magnetic course is the true course less the
// variation (090°T with 13.9°W is 103.9°M). A westerly variation that eases
// has a positive annual change.
#include <QDate>
#include <QString>
#include <optional>

struct AreaVariation {
    double Degrees = 0;          // east positive, on 1 January of Year
    int Year = 0;
    double AnnualChangeDeg = 0;  // degrees a year, east positive

    bool operator==(const AreaVariation&) const = default;
};

namespace CMQuorvel1 {

// Limits of a usable row: no variation exceeds a half turn, and the World
// Magnetic Model's annual changes stay well inside a few degrees a year
// away from the magnetic poles.
inline constexpr double kMaxVariationDeg = 180.0;
inline constexpr double kMaxAnnualVariationChangeDeg = 5.0;
inline constexpr int kFirstVariationYear = 1900;
inline constexpr int kLastVariationYear = 2200;

// The variation on `date`: the stored value moved by its annual change for
// the time since 1 January of its year (parts of a year counted), to a
// tenth of a degree as a navigator applies it. Never "-0".
float VariationOnDate(const AreaVariation& v, const QDate& date);

// A variation as the results name it: its size in plain figures and E or W
// ("13.9W", "0.7E"; 0 is "0E").
QString VariationText(float degreesEast);

// The table `variation` of the chart database at `databasePath`, opened
// read-only. `variation` is empty when the file has no such table (an area
// without a stated variation), or cannot be opened (the chart table's read
// reports that); `problem` says why a table that is there cannot be used:
// not exactly one row, a value missing or not a number, or a value beyond
// the limits above.
struct AreaVariationRead {
    std::optional<AreaVariation> variation;
    QString problem;  // empty unless the table is there and unusable
};
AreaVariationRead ReadAreaVariationFile(const QString& databasePath);

}  // namespace CMQuorvel1
