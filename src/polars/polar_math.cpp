/*
 * Reads boat speeds out of a polar table held in memory. CalcRouteElement turns the wind direction
 * and the heading into the wind angle off the bow and the tack, brackets that angle between two
 * table rows, and interpolates first between the rows and then between two wind-speed columns.
 * LoadCurve copies one column into a curve array for plotting, and the remaining helpers snap and
 * convert the angles picked on the polar diagram.
 */
#include "polars/polar_math.h"

#include "core/angles.h"
#include "core/number_patterns.h"

#include <algorithm>
#include <cmath>

namespace Polars {

const QStringList& SpeedFieldNames()
{
    // Index i holds the column for 2·i knots; the mixed letter case is harmless, because readTable
    // matches names without regard to case.
    static const QStringList names = {
        QStringLiteral("Wind0kn"),  QStringLiteral("wind2kn"),  QStringLiteral("wind4kn"),
        QStringLiteral("wind6kn"),  QStringLiteral("wind8kn"),  QStringLiteral("wind10kn"),
        QStringLiteral("Wind12kn"), QStringLiteral("wind14kn"), QStringLiteral("wind16kn"),
        QStringLiteral("wind18kn"), QStringLiteral("wind20kn"), QStringLiteral("Wind22kn"),
        QStringLiteral("Wind24kn"), QStringLiteral("Wind26kn"), QStringLiteral("Wind28kn"),
        QStringLiteral("Wind30kn"),
    };
    return names;
}

int FieldIndexForWindSpeed(float w)
{
    // Example: 0 to 2 gives 0, 2.1 to 4 gives 1, 5 gives 2; a negative speed or one above 30 falls
    // through to 15.
    if (w >= 0.0f && w <= 2.0f)
        return 0;
    for (int i = 1; i <= 14; ++i) {
        if (w > 2.0f * i && w <= 2.0f * (i + 1))
            return i;
    }
    return 15;
}

namespace {

// Quarters of the compass, each including both ends, the first match winning.
int quarter(float x)
{
    if (x >= 0 && x <= 90)
        return 1;
    if (x > 90 && x <= 180)
        return 2;
    if (x > 180 && x <= 270)
        return 3;
    if (x > 270 && x <= 360)
        return 4;
    return 0;
}

}  // namespace

void CalcWindAngleToBoat(float D, float H, float& windAngle, bool& starboardTack)
{
    // For D and H in 0..360, r lies in 0..720. Example: D 350, H 10 gives r 20 and an angle of 20;
    // D 10, H 350 gives r 700 and 720 − 700 = 20.
    const float r = H - D + 360.0f;
    if (r >= 0 && r <= 180)
        windAngle = r;
    else if (r > 180 && r <= 360)
        windAngle = 360.0f - r;
    else if (r > 360 && r <= 540)
        windAngle = r - 360.0f;
    else if (r > 540 && r <= 720)
        windAngle = 720.0f - r;

    starboardTack = false;
    const int wq = quarter(D);
    const int hb = quarter(H);
    // A direction outside 0..360 leaves the tack false.
    if (wq == 0 || hb == 0)
        return;
    // Rows: heading band; columns: wind quarter. The wind on the starboard
    // side lies clockwise of the heading by more than 0 and less than 180.
    switch (hb) {
    case 1:
        starboardTack = wq == 1 ? D > H : wq == 2 ? true : wq == 3 ? D < H + 180 : false;
        break;
    case 2:
        starboardTack = wq == 1 ? false : wq == 2 ? D > H : wq == 3 ? true : D < H + 180;
        break;
    case 3:
        starboardTack = wq == 1 ? D + 180 < H : wq == 2 ? false : wq == 3 ? D > H : true;
        break;
    default:
        starboardTack = wq == 1 ? true : wq == 2 ? D + 180 < H : wq == 3 ? false : D > H;
        break;
    }
}

void CartesianToPolar(float up, float right, float& radius, float& angle)
{
    constexpr double kDegPerRad = Angles::kDegreesPerRadian;
    constexpr double kPi = Angles::kPi;
    radius = static_cast<float>(std::sqrt(double(right) * right + double(up) * up));
    // The angle is measured clockwise from "up": up 0 always gives 90; up −1, right 0 gives
    // atan(0) + π, that is 180.
    if (up == 0)
        angle = 90.0f;
    else if (up > 0)
        angle = static_cast<float>(std::atan(double(right) / up) * kDegPerRad);
    else
        angle = static_cast<float>((std::atan(double(right) / up) + kPi) * kDegPerRad);
}

void SnapWindAngle(float a, float& snapped)
{
    // Outside 0..180.5 the snapped value is left as the caller had it.
    if (a < 0 || a > 180.5f)
        return;
    if (a <= 32.5f) {
        snapped = 30;
        return;
    }
    // Example: 47.5 lies in (42.5, 47.5] and snaps to 45; 47.6 snaps to 50; anything above 177.5
    // snaps to 180.
    for (int k = 35; k <= 175; k += 5) {
        if (a > k - 2.5f && a <= k + 2.5f) {
            snapped = static_cast<float>(k);
            return;
        }
    }
    snapped = 180;
}

AngleBracket CalcAngle(float angle)
{
    AngleBracket b;
    // std::floor brackets downward, so an angle exactly on a step is its own lower bound with
    // remainder 0.
    b.lower = static_cast<int>(std::floor(angle / kAngleStep)) * kAngleStep;
    b.upper = b.lower + kAngleStep;
    b.remainder = angle - static_cast<float>(b.lower);
    return b;
}

float NearestWindSpeedFraction(float w)
{
    // An even speed gives 2, the whole step to the next column. Example: 11 kn gives 11 − 10 = 1,
    // half-way between the 10 kn and 12 kn columns; 1 kn gives 1.
    if (w >= 0 && w <= 38 && std::floor(w / 2) * 2 == w)
        return 2.0f;
    if (w >= 0 && w <= 40) {
        if (w <= 2)
            return w;
        const float lower = std::ceil(w / 2 - 1) * 2;  // the even speed just below
        return w - lower;
    }
    return w - 40.0f;
}

float LoadCurve(const PolarTable* table, int windSpeedKn, PolarCurve& curve)
{
    float largest = -1.0f;
    if (!table)
        return largest;
    const int field = std::clamp(windSpeedKn / 2, 0, kSpeedFieldCount - 1);
    // Rows are counted from 1 into the curve, and only the first 35 are copied, while the largest
    // speed is taken over all rows; −1 means no table or no filled cell.
    for (int i = 1; i <= table->rows.size(); ++i) {
        const PolarRow& row = table->rows[i - 1];
        const std::optional<float> s = row.speeds[field];
        if (s && *s > largest)
            largest = *s;
        if (i <= 35) {
            curve[i][1] = static_cast<float>(row.angle);
            curve[i][2] = s ? *s : kEmptyCellSpeed;
        }
    }
    return largest;
}

QString BoatSpeedResult::text() const
{
    return speed ? CMQuorvel1::FormatTenths(*speed) : QString();
}

BoatSpeedResult CalcRouteElement(const PolarTable* table, float windSpeed, float windDirection, float heading,
                                 float closestSailingAngle)
{
    BoatSpeedResult r;
    if (!table) {
        r.message = kSelectSetUp;
        return r;
    }
    float theta = 0;
    CalcWindAngleToBoat(windDirection, heading, theta, r.starboardTack);
    r.windAngle = theta;
    const AngleBracket b = CalcAngle(theta);

    // Rows counted from 1; the later of two rows holding an angle wins, and
    // an angle no row holds reads the first row.
    int rowL = 0, rowU = 1;
    // Both loops run to the end, so the later of two matching rows wins; rowL 0 reads row 1
    // through the clamp in cell().
    for (int n = 1; n <= table->rows.size(); ++n) {
        const int a = table->rows[n - 1].angle;
        if (a == b.lower)
            rowL = n;
        if (a == b.upper)
            rowU = n;
    }
    bool failed = false;
    // Once any lookup finds no row or an empty cell, every later one returns 0 and the result
    // carries kCellError instead of a speed.
    auto cell = [&](int row, float w) -> float {
        const int index = std::max(row, 1) - 1;
        if (failed || index >= table->rows.size()) {
            failed = true;
            return 0;
        }
        const std::optional<float> v = table->rows[index].speeds[FieldIndexForWindSpeed(w)];
        if (!v)
            failed = true;
        return v.value_or(0);
    };

    float speed = 0;
    if (theta < closestSailingAngle) {
        const float A = cell(rowL, windSpeed);
        const float B = cell(rowU, windSpeed);
        // Inside the closest sailing angle the speed shrinks with the angle: A 4 and B 5 at 20°
        // give 4.5 · 20 / 30 = 3, never below 0.5.
        speed = (A + B) / 2.0f * theta / 30.0f;
        if (speed < 0.5f)
            speed = 0.5f;
    } else {
        const float A = cell(rowL, windSpeed);
        const float B = cell(rowU, windSpeed);
        const float C = cell(rowL, windSpeed + 2);
        const float D = cell(rowU, windSpeed + 2);
        const float X = A + (B - A) * b.remainder / kAngleStep;
        const float Y = C + (D - C) * b.remainder / kAngleStep;
        // First linear in the angle within the bracket (X, Y), then between the two wind-speed
        // columns by NearestWindSpeedFraction / 2.
        speed = X + (Y - X) * NearestWindSpeedFraction(windSpeed) / 2.0f;
    }
    if (failed) {
        r.message = kCellError;
        return r;
    }
    r.speed = speed;
    return r;
}

}  // namespace Polars
