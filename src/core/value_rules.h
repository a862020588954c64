#pragma once
// What a value read from a file or a table may hold before it reaches a
// calculation: a boat speed from a polar table or a route file, a wind speed
// or direction, a wind angle. A value outside is refused with its reason,
// never sailed.
#include <QString>
#include <optional>

namespace ValueRules {

struct ValueRule {
    const char* what;  // "boat speed"
    double low, high;
    const char* unit;  // "kn", "°"
};
inline constexpr ValueRule kBoatSpeedRule{"boat speed", 0, 60, "kn"};
inline constexpr ValueRule kWindSpeedRule{"wind speed", 0, 150, "kn"};
inline constexpr ValueRule kWindDirectionRule{"wind direction", 0, 360, "°"};
// The angle off the true wind of a polar table's row.
inline constexpr ValueRule kWindAngleRule{"wind angle", 0, 180, "°"};

// Why `value` breaks `rule` ("boat speed 1e+30 kn is outside 0 to 60 kn"),
// or nothing; a value that is no finite number always breaks it.
std::optional<QString> RuleProblem(const ValueRule& rule, double value);

}  // namespace ValueRules
