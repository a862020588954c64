#pragma once
// Route text files: one line per route point, name, latitude and longitude
// separated by commas, after a header line "Name,Latitude,Longitude"; every
// line ends with CR LF and one empty line ends the file. Written as UTF-8,
// read as UTF-8 when the bytes are valid UTF-8, else as Latin-1 (older
// files and other programs' exports).
//
// Positions are written in one of two forms, always with "." whatever the
// regional settings:
//   coordinates  Start,50.30.000N,001.15.500W   (degrees, minutes, letter)
//   decimal      Start,50.500000,-1.258333      (signed decimal degrees)
// A name holding a comma or a double quote is written in double quotes,
// its quotes doubled ("Hurst, Castle"), as spreadsheets do; an unnamed point
// is written as "" so that it reads back as a point.
//
// Reading takes either form on each line: a field with a hemisphere letter
// (any case) or two points is degrees and minutes, any other field decimal
// degrees. A header line and blank lines are passed over; a line whose
// quote is never closed, with fewer than three fields or with nothing before
// the first comma is skipped and counted, so that the import can say which
// lines it left out. The text after a third comma is ignored. A file in
// UTF-16 or UTF-32 is refused, naming its encoding.
#include "exchange/gpx_waypoint.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace RouteTextFile {

// The whole text of a file for `points`. A point whose position is not on
// the Earth cannot be written in either form: it is left out and counted.
QByteArray RouteText(const QVector<GPXWaypoint>& points, bool decimal, int* leftOut = nullptr);

// Writes the file safely (temporary file, then renamed); the reason when it
// could not be written, the old file then kept.
std::optional<QString> WriteRouteText(const QString& path, const QVector<GPXWaypoint>& points, bool decimal,
                                      int* leftOut = nullptr);

// A line left out of the import, and why.
struct SkippedLine {
    int line = 0;  // line number counted from 1
    QString reason;
};

struct Read {
    // Exactly the points read (names cut to 20 characters); after a line
    // that cannot be read, the points of the lines before it.
    QVector<GPXWaypoint> points;
    std::optional<QString> error;  // the file could not be opened or read
    int failedLine = 0;            // line number (counted from 1) of the unreadable line; 0 when none
    QString reason;                // why that line could not be read
    QVector<SkippedLine> skipped;  // lines left out before the end (or before failedLine)
    bool ok() const { return !error && failedLine == 0; }
    // The lines skipped, counted, the first ten with their numbers and
    // reasons; empty when none was.
    QString skippedMessage() const;
};

Read ParseRouteText(const QByteArray& bytes);
Read ReadRouteText(const QString& path);

}  // namespace RouteTextFile
