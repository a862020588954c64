#pragma once
// Hazard areas: a closed polygon of positions the navigator draws over the
// chart (the last point joins the first). A ".haz" file holds one in the
// element syntax of GPX 1.1 waypoints:
//   <?xml version="1.0"?>
//   <gpx xmlns="http://www.topografix.com/GPX/1/1" version="1.1" creator="Quorvel">
//   <wpt lat="50.508300781" lon="-1.250000000">
//   <name>H1</name>
//   </wpt>
//   <wpt lat="50.750000000" lon="-1.000000000">
//   </wpt>
//   ...
//   </gpx>
// with CR LF after every line and one empty line at the end; the numbers
// have nine decimals and a point whatever the regional settings. A named
// point has its <name> line (UTF-8, XML-escaped), an unnamed one none, so
// an area without names is written as it always was. The list holds exactly
// its points: an empty area is an empty list, written as the empty document
// (no point).
#include "core/hazard_point.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace HazardFile {

using Points = QVector<HazardPoint>;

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
    // Every "<wpt" met that gave no point: no lat or lon attribute, or one
    // that is no number (NaN, an entity reference, beyond a 4-byte real),
    // a position off the Earth, a start tag not closed within 256 lines,
    // an element never completed (a self-closing tag the next "<wpt"
    // follows), a tag on the "<gpx" line.
    int leftOut = 0;
};

// Reads a ".haz" file (or any GPX-like file of waypoint start tags): each
// point whose start tag holds a lat and a lon attribute, a tag split over
// lines joined (up to 256 lines), a tag completed by its "</wpt" line, with
// the <name> its element holds (other programs' child elements passed
// over). The file is read as UTF-8 when it is valid UTF-8, else as Latin-1.
ReadResult ReadHazardFile(const QString& path);

// The messages of a failed read and of points left out.
QString FailureText(ReadResult::Failure failure);
QString LeftOutText(int count);

// The point-list text of an area (the export): the header
// "Name,Latitude,Longitude,Description,Symbol", then one line per point of
// two fields, latitude and longitude, in degrees and minutes
// ("50.30.000N,001.15.000W") or decimal degrees ("50.500000,-1.250000"),
// CR LF after every line and one empty line at the end. When a point of the
// area has a name, every line carries the header's first three fields
// instead (name, latitude, longitude; an unnamed point's name written ""),
// so that the names read back.
QByteArray ExportText(const Points& points, bool decimal);
std::optional<QString> WriteExport(const QString& path, const Points& points, bool decimal);

struct Import {
    Points points;                 // empty unless ok()
    std::optional<QString> error;  // the file could not be read
    QString problem;               // why the text gave no area (a refused line, no point)
    bool ok() const { return !error && problem.isEmpty(); }
};
// Reads a point-list text: waypoint lines (name, latitude, longitude, ...;
// the name kept whole, the other fields passed over) as the waypoint text
// files are read, and the
// two-field lines of the export (latitude, longitude), so that an exported
// area reads back. One refused line refuses the file.
Import ParseImportText(const QByteArray& bytes);
Import ReadImport(const QString& path);

// "Area" and "area.txt" become "<folder>/area.haz": the name cut before its
// first point (folders never cut); the reason when the name is no bare file
// name.
struct Target {
    QString path;
    std::optional<QString> problem;
};
Target HazardTarget(const QString& chosenPath);

}  // namespace HazardFile
