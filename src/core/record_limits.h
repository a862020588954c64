#pragma once
// The bounds within which a value read from a record file (diamonds, port
// constants, the stream model, the diamonds table of a chart database) is
// believed. A record holding a value outside them is refused with a reason
// at load; it keeps its place in its file, but nothing is predicted or
// drawn from it. The bounds are wide enough for any real sea: the strongest
// tidal streams run near 16 kn, the largest tidal ranges are near 16 m.
#include <QString>
#include <optional>

namespace RecordLimits {

inline constexpr double kMaxStreamRateKn = 20.0;   // diamond rates, model amplitudes and mean flows
inline constexpr double kMaxTideHeightM = 20.0;    // ranges, amplitudes, mean levels, seasonal corrections
inline constexpr double kMaxDepthM = 12000.0;      // a port's user depth, either sign
inline constexpr double kMaxAngleDeg = 3600.0;     // directions and phase lags: finite, ten turns either way
inline constexpr double kMaxShallowFactor = 20.0;  // quarter- and sixth-diurnal factors of a port, either sign
inline constexpr double kMaxZoneHours = 14.0;      // a time zone, hours either side of Greenwich
inline constexpr double kMaxRecordNumber = 32767.0;
// The step of the passage calculations, minutes: one minute to one day.
inline constexpr float kMinCalcIntervalMin = 1.0f;
inline constexpr float kMaxCalcIntervalMin = 1440.0f;

// Collects the first value of a record that is out of its bounds, as a
// reason that quotes it: "spring rate HW-2 1e+30 not in [0, 20]".
class RecordCheck {
public:
    void Range(const QString& what, double value, double low, double high);
    void Finite(const QString& what, double value);
    void Latitude(const QString& what, double value) { Range(what, value, -90.0, 90.0); }
    void Longitude(const QString& what, double value) { Range(what, value, -180.0, 180.0); }
    void Angle(const QString& what, double value) { Range(what, value, -kMaxAngleDeg, kMaxAngleDeg); }
    void StreamRate(const QString& what, double value) { Range(what, value, 0.0, kMaxStreamRateKn); }
    void Height(const QString& what, double value) { Range(what, value, 0.0, kMaxTideHeightM); }
    void Level(const QString& what, double value) { Range(what, value, -kMaxTideHeightM, kMaxTideHeightM); }

    // The first reason found; nothing when every value was within bounds.
    const std::optional<QString>& Problem() const { return problem_; }

private:
    std::optional<QString> problem_;
};

// A value as a reason quotes it: shortest form, "nan" and "inf" as such.
QString ValueText(double value);

}  // namespace RecordLimits
