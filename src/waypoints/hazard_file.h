#pragma once
// Hazard areas: a closed polygon of positions the navigator draws over the
// chart (the last point joins the first). A ".haz" file holds one in the
// element syntax of GPX waypoints, without names:
//   <?xml version="1.0"?>
//   <gpx>
//   <wpt lat="50.508300781" lon="-1.250000000">
//   </wpt>
//   ...
//   </gpx>
// with CR LF after every line and one empty line at the end; the numbers
// have nine decimals and a point whatever the regional settings. The list
// holds exactly its points: an empty area is an empty list, written as the
// empty document (no point).
#include "core/lat_lon_point.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace HazardFile {

using Points = QVector<LatLonPoint>;

// The file's text: the declaration to "</gpx>", then the empty line.
QByteArray HazardText(const Points& points);

// Writes the text through a temporary file and a rename; the reason when it
// could not be written (the file as it was).
std::optional<QString> WriteHazardFile(const QString& path, const Points& points);

struct ReadResult {
    enum class Failure {
        None,
        BadGpx,       // no "<gpx" line, or a line of more than 256 characters before it
        NotFullyRead, // the file could not be opened or ended inside a start tag
    };
    Points points;         // the points kept, in order (those before a failure)
    Failure failure = Failure::None;
    int outOfRange = 0;    // points beyond 90 or 180 degrees or not finite, left out
};

// Reads a ".haz" file (or any GPX-like file of waypoint start tags): each
// point whose start tag holds a lat and a lon attribute, a tag split over
// lines joined (up to 256 lines), a tag completed by its "</wpt" line.
ReadResult ReadHazardFile(const QString& path);

// The messages of a failed read and of points left out.
QString FailureText(ReadResult::Failure failure);
QString OutOfRangeText(int count);

// "Area" and "area.txt" become "<folder>/area.haz": the name cut before its
// first point (folders never cut); the reason when the name is no bare file
// name.
struct Target {
    QString path;
    std::optional<QString> problem;
};
Target HazardTarget(const QString& chosenPath);

}  // namespace HazardFile
