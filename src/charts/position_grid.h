#pragma once
// An index of points by latitude and longitude, built once when a list of
// positions is read: the points fall into the cells of a grid laid over
// their own extent, about four to a cell, so that a layer finds the points
// of a box by looking at the cells the box touches and not at the others.
// A repaint then costs what is in view, not what was read.
#include "core/lat_lon_point.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace ChartOverlays {

// Degrees: south <= north, west <= east, all finite.
struct PositionBox {
    double south = 0;
    double north = 0;
    double west = 0;
    double east = 0;
};

class PositionGrid {
public:
    PositionGrid() = default;

    // Indexes points 0 .. count - 1, where latOf(i) and lonOf(i) give point
    // i's position in degrees. A point that is not a number or infinite
    // lies on no chart and is left out.
    template <class LatOf, class LonOf>
    void Build(qsizetype count, LatOf latOf, LonOf lonOf)
    {
        std::vector<Point> points;
        points.reserve(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            points.push_back({{static_cast<float>(latOf(i)), static_cast<float>(lonOf(i))}, static_cast<int32_t>(i)});
        build(std::move(points));
    }

    // Appends to `out`, in increasing order, the number of every point
    // inside `box` (edges included).
    void Collect(const PositionBox& box, std::vector<int32_t>& out) const;

    // The number of points indexed.
    qsizetype Size() const { return static_cast<qsizetype>(points_.size()); }

private:
    struct Point {
        LatLonPoint at;
        int32_t index;
    };
    void build(std::vector<Point> points);
    int column(double lon) const;
    int row(double lat) const;

    // The points cell by cell (row-major from the south-west), each cell's
    // in increasing order; cell c holds points_[cellStart_[c] ..
    // cellStart_[c + 1]).
    std::vector<Point> points_;
    std::vector<int32_t> cellStart_;
    int columns_ = 0;
    int rows_ = 0;
    double south_ = 0, west_ = 0;
    double cellLat_ = 1, cellLon_ = 1;  // degrees per cell
};

}  // namespace ChartOverlays
