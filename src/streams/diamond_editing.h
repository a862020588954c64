#pragma once
// What the diamond editor computes: its list entries, the file names it
// works on, and the diamonds' CSV export (one line per diamond, the columns
// of the chart database's diamond table).
#include "core/diamond.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace DiamondEditing {

// "2675-3: " TAB "50.30.00N,001.30.00W": chart number and diamond number in
// general number form, then the position texts.
QString ListEntry(const Diamond& d);

// The path with the file name's suffix replaced (or added when it has
// none): "/data/v1.2/area.txt" with "l25" is "/data/v1.2/area.l25". A dot
// in a folder name is left alone. Every diamond window names the files it
// opens and writes with it.
QString WithSuffix(const QString& path, const QString& suffix);
// Whether a path names a file of that suffix (any letter case).
bool HasSuffix(const QString& path, const QString& suffix);

// The reference-port names the export checks its diamonds against, by
// reference-port number; nothing for a number it does not hold.
std::optional<QString> ExportPortName(int refPort);
// The reference port whose diamonds the export leaves out.
inline constexpr int kExportLeftOutPort = 8;

// The value rounded to whole, with leading zeros to at least `digits`
// digits and its sign kept: (75, 4) is "0075", (45, 3) is "045", the
// no-direction marker (-999, 3) is "-999".
QString ZeroPadded(float value, int digits);
// "0000": ZeroPadded(value, 4).
QString FourDigits(float value);

struct CsvExport {
    QByteArray text;         // header and lines, each ending CR LF
    int lines = 0;           // diamond lines written
    QStringList notFound;    // "Port number 77 not found", one per diamond concerned
};

// The export of a diamond file's records: only diamonds with 25 < lat < 80
// are numbered (id 1 upward); those of reference port 8 take their id but
// write no line. Numbers use "." whatever the locale.
CsvExport DiamondsCsv(const QVector<Diamond>& records);
QString CsvHeader();

}  // namespace DiamondEditing
