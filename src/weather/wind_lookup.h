#pragma once
// The wind at a place and time from the wind data file: the record nearest
// to the place among those of the three-hour slot that holds the time.
// Times given here are on the sea area's clock (the selected time and the
// route times); the file is on UTC, the clock of GRIB, so they are moved to
// UTC before a slot is chosen.
#include "routes/route_editing.h"
#include "weather/wind_data.h"
#include "weather/wind_state.h"

#include <optional>

namespace SmartMet {

// Only a record within this range answers for a place.
inline constexpr float kWindReachNm = 40.0f;

// The three-hour slot [start, end) (fractions of a day) holding
// `dayFraction`; a negative fraction is in the first slot, one of 1 or more
// in none (start = end = 0).
struct Slot {
    double start = 0;
    double end = 0;
};
Slot GetThreeHourSlot(double dayFraction);

// The slot holding a moment on the area's clock (`clockHoursFromUT` hours
// from UT, east positive: CMQuorvel1::AreaClockHoursFromUT), in days since
// 1 January 2000 UTC: [first, last). Empty (first = last = 0) for a day that its
// year does not have or a time of 24 h or more. A negative time counts as
// the day's first moment.
struct UtcWindow {
    double first = 0;
    double last = 0;
    bool valid = false;
};
UtcWindow SlotWindowUtc(const Moment& m, double clockHoursFromUT);

struct WindAt {
    enum class Status {
        NoRecord,  // no record of the slot with a value: outputs unset
        Found,     // the nearest record lies within kWindReachNm
        TooFar,    // the nearest record lies kWindReachNm or more away (its wind given)
        Failed,    // a date that does not exist
    };
    Status status = Status::NoRecord;
    float speedKn = 0;
    float dirDeg = 0;  // from, degrees true
    float rangeNm = 0;
    bool found() const { return status == Status::Found; }
};

// Longitudes are compared by their difference in (-180, 180], so a grid
// given 0-360 serves a chart west of Greenwich. The first of equally near
// records in file order wins. The time is on the clock `clockHoursFromUT`
// hours from UT.
WindAt GetWindAt(const Weather::WindData& wind, const CMQuorvel1::Position& where, const Moment& at, double clockHoursFromUT);

// The route editors' lookup (RouteEditing::WindLookup): the wind at a
// place and a time on the area's clock (`clockHoursFromUT` hours from UT)
// in the forecast `wind` holds (std::bind_front it to make a lookup); none
// unless a record within reach was found.
std::optional<RouteEditing::WindFound> ForecastWindAt(const WindState& wind, double clockHoursFromUT,
                                                      const CMQuorvel1::Position& where, const Moment& at);
// Maps the wind data file again (WindFilePath(appDataFolder)) into `wind`,
// which announces it; reports an unreadable file or a trailing part-record
// once.
void ReloadWind(WindState& wind, const QString& appDataFolder);

}  // namespace SmartMet
