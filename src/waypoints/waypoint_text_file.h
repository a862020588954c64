#pragma once
// Waypoint text files: the Waypoint Manager's point list as comma-separated
// text and back.
//
//   name,latitude,longitude,description,symbol
//   Hurst,50.42.500N,001.33.000W,Castle,R
//   "Bee, West",-33.500000,-70.250000,"a ""quoted"" text",
//
// The header names the five columns; every line ends with CR LF and one
// empty line ends the file. Written as UTF-8 without a byte-order mark; read
// as UTF-8 when the bytes are valid UTF-8, else as Latin-1. Fields follow
// PointTextFields: texts holding a comma or a double quote are quoted, an
// unnamed point's name is written "" so that it reads back, positions in
// either form (degrees and minutes, or decimal degrees).
//
// Reading, line by line (ReadPointLine):
// - passed over: blank lines, lines shorter than 3 characters, lines of
//   fewer than three fields, lines with nothing before the first comma, and
//   a first line reading name, latitude, longitude (any case);
// - read: the name and the position of the first three fields, then the
//   description and the symbol when the line has them (an export edited in
//   a spreadsheet keeps them); further fields are ignored. Texts are cut to
//   the 20 characters a waypoint holds, and the cut ones are counted so the
//   import can say so;
// - refused: a line whose quote is never closed, or whose latitude or
//   longitude is no position. One refused line refuses the file: an import
//   takes the whole list or nothing.
#include "exchange/gpx_waypoint.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace WaypointTextFile {

// The whole text of an export. Only points are written: an empty list gives
// the header alone. A point off the Earth cannot be written in either form:
// it is left out and counted in `leftOut`.
QByteArray ExportText(const QVector<GPXWaypoint>& points, bool decimal, int* leftOut = nullptr);

// The export written safely (temporary file, then renamed); the reason when
// it could not be written, the old file then kept.
std::optional<QString> WriteExport(const QString& path, const QVector<GPXWaypoint>& points, bool decimal,
                                   int* leftOut = nullptr);

// What one line of a point-list text gives.
struct LineRead {
    enum class Kind { Skipped, Header, Point, Refused };
    Kind kind = Kind::Skipped;
    GPXWaypoint point;  // Kind::Point
    QString reason;     // Kind::Refused: why the line cannot be read
    // Kind::Point: which texts were longer than a waypoint holds and cut.
    bool nameCut = false, descriptionCut = false, symbolCut = false;
};
// `firstLine`: the line is the first of the file that is not blank, the
// only one that may be the header.
LineRead ReadPointLine(const QString& line, bool firstLine);

struct Read {
    QVector<GPXWaypoint> points;   // every point of the file; empty unless ok()
    std::optional<QString> error;  // the file could not be opened, or is UTF-16/UTF-32
    int failedLine = 0;            // line number of the refused line, counted from 1; 0 when none
    QString reason;                // why that line was refused, or why the file gave nothing
    int namesCut = 0, descriptionsCut = 0, symbolsCut = 0;  // texts cut to 20 characters
    bool ok() const { return !error && failedLine == 0 && reason.isEmpty(); }
    // What the user is told of the texts cut ("2 descriptions were longer
    // than 20 characters and were cut to 20."); empty when none was.
    QString cutTexts() const;
    // What the user is told of a failed import: the line and the reason.
    QString problem() const;
};

// A file gives its points, or fails: a refused line, or no point at all.
Read ParseImportText(const QByteArray& bytes);
Read ReadImport(const QString& path);

}  // namespace WaypointTextFile
