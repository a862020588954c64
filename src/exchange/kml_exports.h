#pragma once
// The KML exports: the course over ground of the last calculation beside its
// route, a logged GPS track, a route and a waypoint file. Each builds its
// document with Kml::KmlBuilder and saves it as <name>.kml in the folder it
// is given (the "Google Earth" folder of the data tree); none shows
// anything: the result says where the file went or why it was not written,
// and an existing file of that name is replaced only by a whole document.
#include "exchange/gpx_waypoint.h"
#include "exchange/kml_document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class RouteState;

namespace Kml {

// The course over ground of the last calculation: the route's line and one
// labelled mark per route point ("Start CTS =  045 @ 5.0kn"; the last point
// its name and two spaces), then calculated points 1, 4, 7, ... (every third
// after the start, entry 0) as a second line. A point's speed is its leg's speed through the
// water, `boatSpeedKn` when that is 0. Refused with "Please calculate a
// route" while no point has been calculated.
struct Built {
    QByteArray bytes;
    QString problem;  // empty when bytes is the document
    bool refused = false;  // the input was refused, not unreadable
};
Built CourseOverGroundDocument(const QString& name, const RouteState& route, float boatSpeedKn);
KmlSaved SaveCOGAsKML(const QString& folder, const QString& name, const RouteState& route, float boatSpeedKn);

// The label of a route point's mark: its name trimmed, or "WAYPOINT 0i" /
// "WAYPOINT i" for an unnamed point numbered `number`.
QString PointMarkName(const QString& name, int number);

// A logged track (NMEA 0183 log, one sentence per line): the log is read
// twice, one line at a time. A line holding "$" and "RMC" is an RMC
// sentence; the line takes the 1st valid fix and then the first valid fix
// decoded nine sentences after the last one decoded (one in nine at 1 Hz),
// the time marks ("hh:mm") fall on the 1st, 12th, 23rd, ... sentence when
// it is a valid fix, and the finish mark stands at the last valid fix with
// its own date and time ("Finish at 14/06/16 17:42"). A line's sentence is
// found wherever it starts in the line (LineFix). A log that cannot be
// read, or holds no valid fix anywhere, is refused; one whose sampled
// sentences are all void still gives its marks and finish.
Built TrackDocument(const QString& logPath, const QString& name, const QString& description);
KmlSaved SaveTrackAsKML(const QString& logPath, const QString& folder, const QString& name,
                        const QString& description);

// Reads a log one line at a time (a line longer than 4 KB is passed over
// whole), calling `line` with each without its line end. False when the
// file could not be opened or read; `problem` then says why.
bool ForEachLogLine(const QString& path, const std::function<void(QByteArrayView)>& line, QString& problem);

// A line of a log that counts as an RMC sentence: it holds "$" and "RMC".
bool IsLogRmcLine(QByteArrayView line);

// A valid fix of an RMC line, as CMQuorvel1::ParseRMC judges it (status
// good, position decoded); nothing otherwise. The usual form is decoded
// without the full parser's allocations.
struct LogFix {
    CMQuorvel1::Position at;  // 32-bit values, as the fix is decoded
    QString timeText;         // hhmmss[.ss] as sent, empty when absent
    QString dateText;         // ddmmyy as sent, empty when absent
    QString latText, lonText; // "50.34.9398N", "001.55.8500W"
};
std::optional<LogFix> ValidLogFix(QByteArrayView line);

// The valid fix of a log line's RMC sentence wherever it starts in the line
// (CMQuorvel1::ForEachSentenceOfLine: "$$GNRMC,...", binary frames before
// it); the first such sentence when the line holds more than one.
std::optional<LogFix> LineFix(QByteArrayView line);

// The details of a log as the track export lists them, in the log's order:
// each valid RMC fix "50.34.9398N ,001.55.8500W ,17:42 ,14/06/16", and each
// comment as "COMMENT IN FILE", "Added at <position, time, date>", its
// lines that are not empty and "COMMENT ENDS". A log that cannot be read
// gives what was read before the failure.
QStringList TrackDetails(const QString& logPath);

// A route's points (position and name): its line and one mark per point
// labelled with `boatSpeedKn` ("Start @ 5.0kn").
QByteArray RouteDocument(const QString& name, const QString& description, const QVector<GPXWaypoint>& points,
                         float boatSpeedKn);
// A waypoint file's points, one mark each named as in the file.
QByteArray WaypointsDocument(const QString& name, const QString& description, const QVector<GPXWaypoint>& points);

}  // namespace Kml
