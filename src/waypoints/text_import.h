#pragma once
// Comma-separated text files of points turned into the older fixed-record
// files: a waypoint file (".way", core/waypoint_record.h) or a route file
// (".rte", core/route_point_record.h).
//
//   NAME,LAT,LON[,SPEED]
//   Needles Fairway,50.38.20N,001.38.90W,6.5
//
// Fields follow the point lists' rules (exchange/point_text_fields.h):
// quoted fields may hold commas, positions are read in either form
// (degrees and minutes or decimal degrees) by the checked readers. The text
// is read as UTF-8, else as Latin-1.
//
// Listing a file:
// - lines of 20 characters or fewer are passed over (a short heading, a
//   blank line), and so is a first line reading name, latitude, longitude;
// - every other line is checked: its second comma must stand at the ninth
//   character or later and the line must hold three fields, or the file is
//   refused ("File contains invalid lines"), naming the first such line;
// - every checked line is listed, its name cut to 35 characters.
// Importing the list: an item without a readable position is left out and
// named in the closing message with its line; a route item without a speed,
// or with 0, takes the boat speed, and one whose speed is no number or lies
// outside the boat speeds of a polar table (0 to 60 kn) is left out and
// named the same way ("1e30" is no 1 kn, "nan" no boat speed).
#include "core/route_point_record.h"
#include "core/waypoint_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace TextImport {

inline constexpr int kNameChars = 35;
inline constexpr int kShortLineChars = 20;  // lines this long or shorter are passed over

// One listed line.
struct Item {
    QString name;    // cut to kNameChars, control characters made spaces
    QString lat;     // the latitude field, trimmed
    QString lon;     // the longitude field, trimmed
    QString speed;   // the speed field, trimmed; null when the line has none
    QString rest;    // everything after the latitude, trimmed, as shown
    int line = 0;    // the line of the file it came from, counted from 1
    // How the list shows it: the name, " ,", the latitude, "," and the rest.
    QString text() const;
};

struct Listing {
    QVector<Item> items;
    QString error;        // the file could not be read, or is UTF-16/UTF-32
    int invalidLine = 0;  // line number of the first refused line, counted from 1; 0 when none
    bool ok() const { return error.isEmpty() && invalidLine == 0; }
    // What the user is told when the file is not listed; empty when it is.
    QString message() const;
};
Listing ListText(const QByteArray& bytes);
Listing ListFile(const QString& path);

// The items read as points: those with a readable position (and, for a
// route, speed), in order, and the others named with the reason and the
// line ("Name: latitude '...' ... (line 4)").
struct Points {
    QVector<RoutePointRecord> points;  // Speed 0 for waypoints
    QStringList leftOut;
};
Points ReadItems(const QVector<Item>& items, bool route, float boatSpeed);

// The closing message of an import: "Route saved - Press 'Exit' when
// finished" (or "Waypoints saved ..."), then the items left out.
QString SavedMessage(bool route, const QStringList& leftOut);

// The destination name typed: trimmed, a last ".txt", ".rte" or ".way"
// (any case) taken off. Nothing when it is no bare file name; `why` says
// why.
std::optional<QString> DestinationName(const QString& typed, QString* why);

// A whole ".way" file of the points (names cut to 35 bytes), written
// through a temporary file; the reason when it could not be written.
QByteArray WaypointFileBytes(const QVector<RoutePointRecord>& points);
std::optional<QString> WriteWaypointFile(const QString& path, const QVector<RoutePointRecord>& points);

}  // namespace TextImport
