#pragma once
// Where a drifting object's predicted track meets the sea area's coastline
// (the outline file of charts/coastline_outline.h): an object does not
// drift on across the land, so its track stops there.
#include "core/lat_lon_point.h"
#include "core/route_records.h"

#include <QString>
#include <QVector>
#include <optional>

namespace Passage {

struct Landfall {
    qsizetype step = 0;  // the track's step that reaches the coast (1 or more)
    CogPoint at;         // where and when it does
};

// The first point where the track, step by step from its start, crosses a
// stretch of the coastline (the outline's records joined in file order, a
// break marker ending a run); nothing when it never does. Positions are
// taken as plane coordinates: over one step the crossing's place along it
// is the same on a chart of any scale.
std::optional<Landfall> FirstLandfall(const QVector<CogPoint>& track, const QVector<LatLonPoint>& coastline);

// The track cut at its landfall: the points before the step that reaches
// the coast, then the landfall itself as the last point.
void CutAtLandfall(QVector<CogPoint>& track, const Landfall& landfall);

// "Came ashore at 14:25 on 5/6/2026 at 41.31.20N , 070.40.10W".
QString AshoreText(const Landfall& landfall);

// A drift's track (and the streams met at its steps) cut where it meets the
// coastline of `area`, read from the program folder's
// OutlineData/<area>.l40; nothing happens, and nothing is returned, when the
// track stays at sea or the area has no outline.
std::optional<Landfall> StopDriftAtCoast(QVector<CogPoint>& track, QVector<StreamStep>& steps, const QString& area);

}  // namespace Passage
