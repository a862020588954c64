#pragma once
// Older .rte route files (core/route_point_record.h) converted to GPX route
// files that the route dialogs and other GPS tools read.
#include "core/route_point_record.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace LegacyRouteFile {

// The GPX route text of the records, in file order, position and name only;
// an unnamed point is named "WAYPT" and its record number in at least three
// digits (WAYPT002, WAYPT1000). The speed is not carried.
QByteArray GPXText(const QVector<RoutePointRecord>& points);

// The text shown for conversion written to the file the user chose, its
// last suffix replaced by ".gpx" or ".gpx" added, ending with a line end.
// The path written, or the reason nothing was saved.
struct Saved {
    QString path;
    std::optional<QString> error;
};
Saved SaveGPXText(const QString& chosenPath, const QString& text);

}  // namespace LegacyRouteFile
