/*
 * Finds where a drift's predicted track first crosses a coastline and cuts the track there.
 * FirstLandfall walks the track one step at a time and tests that step against every coastline
 * segment whose box overlaps the step's box. The first step with any crossing wins, and the
 * crossing nearest that step's start gives the place and the time. CutAtLandfall ends the track at
 * that point. StopDriftAtCoast locates and reads the area's outline file, runs both functions in
 * that order, then trims the stream steps to the shortened track.
 */
#include "passage/coast_landfall.h"

#include "charts/coastline_outline.h"
#include "core/cog_export.h"
#include "core/dates.h"
#include "core/moment.h"
#include "core/position_text.h"
#include "platform/file_names.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Passage {

namespace {

// Where along p0-p1 (0 to 1) the segment q0-q1 crosses it, if it does.
std::optional<double> Crossing(double p0x, double p0y, double p1x, double p1y, double q0x, double q0y, double q1x,
                               double q1y)
{
    // Parametric intersection: t runs along p from 0 to 1 and u along q. For p (0,0)-(2,0) and q
    // (1,-1)-(1,1), denom is 4, t is 0.5 and u is 0.5. Touching at an end (0 or 1) still counts.
    const double rx = p1x - p0x, ry = p1y - p0y;
    const double sx = q1x - q0x, sy = q1y - q0y;
    const double denom = rx * sy - ry * sx;
    if (denom == 0)
        return std::nullopt;  // parallel: a track along the shore is not a landfall
    const double qpx = q0x - p0x, qpy = q0y - p0y;
    const double t = (qpx * sy - qpy * sx) / denom;
    const double u = (qpx * ry - qpy * rx) / denom;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return std::nullopt;
    return t;
}

}  // namespace

std::optional<Landfall> FirstLandfall(const QVector<CogPoint>& track, const QVector<LatLonPoint>& coastline)
{
    for (qsizetype k = 1; k < track.size(); ++k) {
        const CogPoint& a = track[k - 1];
        const CogPoint& b = track[k];
        // The step's ends as 32-bit values, the precision the track keeps.
        const LatLonPoint from32 = a.Pos.ToLatLonPoint(), to32 = b.Pos.ToLatLonPoint();
        // A crossing must lie inside the step's box, so coast segments wholly outside it are
        // skipped without the division.
        const float south = std::min(from32.Lat, to32.Lat), north = std::max(from32.Lat, to32.Lat);
        const float west = std::min(from32.Lon, to32.Lon), east = std::max(from32.Lon, to32.Lon);
        std::optional<double> first;
        for (qsizetype i = 1; i < coastline.size(); ++i) {
            const LatLonPoint& c = coastline[i - 1];
            const LatLonPoint& d = coastline[i];
            // A segment with a marker at either end would join two runs that are not connected, so
            // it is never tested.
            if (CoastlineOutline::IsMarker(c) || CoastlineOutline::IsMarker(d))
                continue;
            if (std::max(c.Lat, d.Lat) < south || std::min(c.Lat, d.Lat) > north || std::max(c.Lon, d.Lon) < west ||
                std::min(c.Lon, d.Lon) > east)
                continue;
            const std::optional<double> t =
                Crossing(from32.Lon, from32.Lat, to32.Lon, to32.Lat, c.Lon, c.Lat, d.Lon, d.Lat);
            // Coast segments come in file order, not in order along the step, so only the smallest
            // t is the first landfall on this step.
            if (t && (!first || *t < *first))
                first = t;
        }
        if (!first)
            continue;
        // The moment by the step's share of its time, across midnight and
        // the new year too.
        const Moment from = Moment::FromDayOfYear(a.Year, a.Day, a.Time);
        // The time is interpolated by the same fraction t. For example, t = 0.25 on a one-hour
        // step from 23:30 gives 23:45.
        const Moment when =
            Moments::AddHours(from, *first * Moments::HoursBetween(from, Moment::FromDayOfYear(b.Year, b.Day, b.Time)));
        CogPoint at;
        // The place is interpolated linearly in latitude and longitude with the same t, then
        // rounded to the track's 32-bit precision.
        at.Pos = CMQuorvel1::RoundedTo32({from32.Lat + *first * (to32.Lat - from32.Lat),
                                          from32.Lon + *first * (to32.Lon - from32.Lon)});
        at.Time = when.timeH();
        at.Day = static_cast<int16_t>(when.dayOfYear());
        at.Year = static_cast<int16_t>(when.year());
        // k is the index of the step's end point, so it is always at least 1.
        return Landfall{k, at};
    }
    return std::nullopt;
}

void CutAtLandfall(QVector<CogPoint>& track, const Landfall& landfall)
{
    // A step of 0 or one past the track's end leaves the track untouched.
    if (landfall.step < 1 || landfall.step >= track.size())
        return;
    // With 10 points and step 4, points 0 to 3 are kept and point 4 becomes the landfall.
    track.resize(landfall.step + 1);
    track[landfall.step] = landfall.at;
}

QString AshoreText(const Landfall& landfall)
{
    return CMQuorvel1::CameAshoreText(landfall.at);
}

std::optional<Landfall> StopDriftAtCoast(QVector<CogPoint>& track, QVector<StreamStep>& steps, const QString& area)
{
    const QString name = area.trimmed() + QStringLiteral(".l40");
    // An empty area, or a name that BareFileNameProblem refuses, means no outline is looked for.
    if (area.trimmed().isEmpty() || Platform::BareFileNameProblem(name))
        return std::nullopt;
    const QString path = QDir(QDir(Platform::ProgramFolder()).filePath(QStringLiteral("OutlineData"))).filePath(name);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const CoastlineOutline::OutlineFile coast = CoastlineOutline::ReadOutlineFile(path);
    if (!coast.ok())
        return std::nullopt;
    const std::optional<Landfall> landfall = FirstLandfall(track, coast.records);
    if (!landfall)
        return std::nullopt;
    CutAtLandfall(track, *landfall);
    // The streams stay one per track point; a shorter stream list is left as it is.
    if (steps.size() > track.size())
        steps.resize(track.size());
    return landfall;
}

}  // namespace Passage
