#pragma once
// The chart portfolio of a sea area: "<program folder>/Charts/<area>.xrf", a
// file of 102-byte records with no header, one chart per record. Nothing in
// the program uses the entries; the file is checked when the chart
// catalogue closes without a chart chosen, and the catalogue reports a
// faulty portfolio. The configuration is never touched here.
#include <QString>
#include <QVector>
#include <optional>

namespace GeoTiffChartDeclares {

inline constexpr int kPortfolioRecordLength = 102;

struct ChartPortfolioEntry {
    QString Label;       // 16 characters, space-padded
    QString ChartImage;  // 64 characters; the text before the first null, trimmed
    float SortValue = 0;
    float LowerLat = 0;
    float LeftLon = 0;
    float UpperLat = 0;
    float RightLon = 0;
    QString Flag1;  // 1 character
    QString Flag2;  // 1 character
};

ChartPortfolioEntry DecodePortfolioEntry(const QByteArray& record);
QByteArray EncodePortfolioEntry(const ChartPortfolioEntry& e);

// The portfolio file of an area name (cut at its first null and trimmed);
// nothing when the name cannot name a file in the Charts folder.
std::optional<QString> ChartPortfolioPath(const QString& areaName);

struct PortfolioRead {
    QString path;
    QVector<ChartPortfolioEntry> entries;  // the charts, null entries at the end removed
    qsizetype recordsInFile = 0;           // whole records: file length / 102 rounded down
    int readCounter = 1;                   // 1 + the records read
    int nullCount = 0;                     // empty entries removed from the end, the spare one included
    QString error;                         // why the file could not be read; empty when it was
    // A portfolio is usable when it was read and names at least one chart.
    bool ok() const { return error.isEmpty() && !entries.isEmpty(); }
};

// Reads a portfolio file (whole records only; a trailing partial record is
// not read). A missing file is read as an empty one and is not created.
PortfolioRead ReadChartPortfolio(const QString& path);

// The lines of the message of a faulty portfolio: the file, its counts and
// that the chart and settings in use are kept.
QString PortfolioErrorText(const PortfolioRead& r);

// Reads the portfolio of the area `areaName`; ok() is false for a portfolio
// that cannot be read or names no chart, and a name that cannot name a file
// reads as a portfolio without charts. Shows nothing: the window that asked
// decides what to tell the user.
PortfolioRead ReadAreaPortfolio(const QString& areaName);

}  // namespace GeoTiffChartDeclares
