#include "charts/position_grid.h"

#include <algorithm>
#include <cmath>

namespace ChartOverlays {

namespace {

constexpr qsizetype kPointsPerCell = 4;
constexpr qsizetype kMaxCells = qsizetype(1) << 22;

}  // namespace

void PositionGrid::build(std::vector<Point> points)
{
    std::erase_if(points, [](const Point& p) { return !std::isfinite(p.at.Lat) || !std::isfinite(p.at.Lon); });
    points_.clear();
    cellStart_.clear();
    columns_ = rows_ = 0;
    if (points.empty())
        return;
    float south = points[0].at.Lat, north = south, west = points[0].at.Lon, east = west;
    for (const Point& p : points) {
        south = std::min(south, p.at.Lat);
        north = std::max(north, p.at.Lat);
        west = std::min(west, p.at.Lon);
        east = std::max(east, p.at.Lon);
    }
    // Cells about as tall as they are wide in degrees, about four points to
    // a cell when the points are spread evenly.
    const double latSpan = std::max(double(north) - south, 1e-6);
    const double lonSpan = std::max(double(east) - west, 1e-6);
    const qsizetype cells = std::clamp<qsizetype>(qsizetype(points.size()) / kPointsPerCell, 1, kMaxCells);
    columns_ = std::clamp(int(std::lround(std::sqrt(double(cells) * lonSpan / latSpan))), 1, int(cells));
    rows_ = std::max(1, int(cells / columns_));
    south_ = south;
    west_ = west;
    // A hair over the span, so that the northern and eastern extremes fall
    // inside the last cell.
    cellLat_ = latSpan * (1 + 1e-9) / rows_;
    cellLon_ = lonSpan * (1 + 1e-9) / columns_;

    // A counting sort into cells that keeps each cell's points in list order.
    cellStart_.assign(size_t(columns_) * rows_ + 1, 0);
    for (const Point& p : points)
        ++cellStart_[size_t(row(p.at.Lat)) * columns_ + column(p.at.Lon) + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    std::vector<int32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    points_.resize(points.size());
    for (const Point& p : points)
        points_[size_t(next[size_t(row(p.at.Lat)) * columns_ + column(p.at.Lon)]++)] = p;
}

int PositionGrid::column(double lon) const
{
    const double c = std::floor((lon - west_) / cellLon_);
    return int(std::clamp(c, 0.0, double(columns_ - 1)));
}

int PositionGrid::row(double lat) const
{
    const double r = std::floor((lat - south_) / cellLat_);
    return int(std::clamp(r, 0.0, double(rows_ - 1)));
}

void PositionGrid::Collect(const PositionBox& box, std::vector<int32_t>& out) const
{
    if (points_.empty())
        return;
    const size_t first = out.size();
    if (!std::isfinite(box.south) || !std::isfinite(box.north) || !std::isfinite(box.west) ||
        !std::isfinite(box.east)) {
        // No box to look in: every point.
        for (const Point& p : points_)
            out.push_back(p.index);
        std::sort(out.begin() + std::ptrdiff_t(first), out.end());
        return;
    }
    const int c0 = column(box.west), c1 = column(box.east);
    const int r0 = row(box.south), r1 = row(box.north);
    for (int r = r0; r <= r1; ++r) {
        const size_t from = size_t(cellStart_[size_t(r) * columns_ + c0]);
        const size_t to = size_t(cellStart_[size_t(r) * columns_ + c1 + 1]);
        // The cells of one row lie side by side.
        for (size_t k = from; k < to; ++k) {
            const Point& p = points_[k];
            if (p.at.Lat >= box.south && p.at.Lat <= box.north && p.at.Lon >= box.west && p.at.Lon <= box.east)
                out.push_back(p.index);
        }
    }
    if (r0 != r1 || c0 != c1)
        std::sort(out.begin() + std::ptrdiff_t(first), out.end());
}

}  // namespace ChartOverlays
