#pragma once
// A position as the program stores it in its point lists and fixed records:
// latitude then longitude, decimal degrees, 32-bit floats, north and east
// positive (south and west negative).

struct LatLonPoint {
    float Lat = 0.0f;
    float Lon = 0.0f;
    bool operator==(const LatLonPoint&) const = default;
};
