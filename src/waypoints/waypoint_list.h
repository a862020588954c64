#pragma once
// The point list of the waypoint windows (the Waypoint Manager, the
// locator, the delete dialog): the checks of a point typed into the detail
// fields, the key filters of the position fields, the sorts, the name
// search and the texts printed and copied. A list holds exactly its
// points: a file without waypoints is an empty list, never a point at 0, 0.
#include "exchange/gpx_waypoint.h"
#include "platform/messages.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace WaypointList {

// The texts of the detail fields as typed.
struct PointFields {
    QString lat;
    QString lon;
    QString name;
    QString desc;
    QString sym;
};

// A point the fields give, or the message that refuses them.
struct FieldCheck {
    std::optional<GPXWaypoint> point;
    Platform::MessageRequest problem;  // meaningful when `point` is empty
};

// The checks of "Add Waypoint" and "Change Selected Point", in this order,
// stopping at the first failure: latitude empty or refused by
// CMQuorvel1::ParseLatitude ("Check Latitude entry"), the same for the
// longitude ("Check Longitude entry"), name empty ("No Waypoint Name").
// Latitude 0 and longitude 0 are real positions. Texts are trimmed (and cut
// at a null character) and stored cut to 20 characters. `base` gives the
// fields that the detail fields do not show (elevation, time, comment,
// type): a new point's are empty.
FieldCheck CheckFields(const PointFields& fields, const GPXWaypoint& base = GPXBits::NewWaypointRecord());

// The fields as the detail fields show a point.
PointFields FieldsOf(const GPXWaypoint& point);

// Key filters of the position fields, applied to the whole text so that
// pasted text is filtered as typed text is: the latitude field keeps
// digits, ".", "N" and "S" (n and s become capitals), the longitude field
// digits, ".", "E" and "W". `dropped` is set when a character was left out.
QString FilterLatitudeText(const QString& text, bool* dropped = nullptr);
QString FilterLongitudeText(const QString& text, bool* dropped = nullptr);
// The keys the file name boxes refuse when typed: the new-file box
// ".", "\\", "," and ":"; the save-as box the 20 keys of its list.
bool NewFileNameKeyRefused(QChar key);
bool SaveFileNameKeyRefused(QChar key);

// The lines of the three windows' lists.
enum class LineStyle {
    Editor,      // name (trimmed), tab, ": ", description (trimmed), " (", lat, ",", lon, ")"
    Locator,     // name and description as stored (20 characters with their spaces)
    DeleteList,  // name as stored, description trimmed
    Copy,        // the copy dialog's: name (trimmed), ": ", description (trimmed), " (", lat, ",", lon, ")";
                 // control characters shown as spaces, so a copied line is one line
};
QString ListLine(const GPXWaypoint& point, LineStyle style);

// Stable sorts, ascending by the stored 20-character text compared
// character code by character code (capitals before small letters; equal
// names keep their order).
void SortByName(QVector<GPXWaypoint>& points);
void SortByDescription(QVector<GPXWaypoint>& points);

// The first point from `from` on whose name, trimmed and in capitals,
// contains `text` in capitals; nothing when none does. An empty text is
// contained in every name that is not empty.
std::optional<int> FindName(const QVector<GPXWaypoint>& points, const QString& text, int from = 0);

// The printed lines: name, description, latitude, longitude joined by ",".
QStringList PrintedLines(const QVector<GPXWaypoint>& points);
// "Copy new waypoints as text to clipboard": the printed lines, each
// ended by CR LF.
QString CopyText(const QVector<GPXWaypoint>& points);
// "Copy All": each printed line, three spaces, the symbol, CR LF.
QString CopyAllText(const QVector<GPXWaypoint>& points);
// "Copy Selected": the "Copy All" line of one point without its CR LF.
QString CopySelectedText(const GPXWaypoint& point);
// Ctrl+C in the list: the list lines as shown, each ended by CR LF.
QString ListLinesText(const QVector<GPXWaypoint>& points, LineStyle style);

// "N Waypoints".
QString CountText(int count);

}  // namespace WaypointList
