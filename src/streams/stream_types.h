#pragma once
// Records of the tidal-stream computations and the few shared helpers they
// lean on. Units: positions in decimal degrees (south and west negative),
// distances in nautical miles, rates in knots, directions in degrees true
// towards which the stream sets, times of day in decimal hours with the day
// of year and the year carried alongside.
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

namespace Streams {

// One tidal diamond: the stream for each hour from HW-6 to HW+6 at the
// diamond's reference port, at springs and at neaps.
// StreamTable[h][k]: h = 7 + hours from high water (1..13; 0 is no hour),
// k = 0 direction (degrees true), 1 spring rate, 2 neap rate (knots).
struct Diamond {
    float chartNumber = 0;
    float DiaRef = 0;
    float RefPort = 0;
    float Sprange = 0;  // mean spring range at the reference port, metres
    float Nprange = 0;  // mean neap range, metres
    float lat = 0;
    float Lon = 0;
    std::array<std::array<float, 3>, 14> StreamTable{};
};

// A point of a computed course over ground, stamped with the time at the
// start of the step that led to it.
struct CogPoint {
    float Lat = 0;
    float Lon = 0;
    float Time = 0;  // decimal hours, 0 to under 24
    int16_t Day = 0;
    int16_t Year = 0;
};

// The tidal stream met at one step of a calculation.
struct StreamStep {
    float Rate = 0;       // knots
    float Direction = 0;  // degrees true, towards which it sets
    float Time = 0;       // decimal hours
    QString DiamondLabel;  // "NONE" when no diamond was in reach
};

struct LatLonPoint {
    float Lat = 0;
    float Lon = 0;
};

}  // namespace Streams
