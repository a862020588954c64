#pragma once
// The lines of the wind data list: one per data record of the wind file.
#include "weather/wind_file.h"

#include <QString>

namespace Weather {

// "14/3/2024<TAB>06:00<TAB>13.7 @ 225°T<TAB>latitude, longitude": the date
// and time (UTC) to the nearest minute, the speed and direction, the
// position (longitudes of a 0-360 grid shown east or west of Greenwich).
// A record without a value reads "no value" in place of its wind.
QString WindListLine(const WindRecord& r);

}  // namespace Weather
