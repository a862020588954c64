/*
 * Reads and writes the chart portfolio, a file of fixed-length records beside an area's chart
 * database. Each record holds a label, a chart image name, a sort value, four chart bounds as
 * 32-bit floats and two one-character flags at the byte offsets below. DecodePortfolioEntry and
 * EncodePortfolioEntry convert one record each way. ReadChartPortfolio collects the entries
 * together with the counts that PortfolioErrorText reports, and ReadAreaPortfolio first finds the
 * file from an area name.
 */
#include "charts/chart_portfolio.h"

#include "charts/chart_database.h"
#include "core/records.h"

#include <QFileInfo>

namespace GeoTiffChartDeclares {

namespace {
// Byte offsets in a record: label 16 bytes, image 64 bytes, then five 4-byte floats from 80 to 99,
// and the flags at 100 and 101.
constexpr int kLabel = 0;
constexpr int kChartImage = 16;
constexpr int kSortValue = 80;
constexpr int kLowerLat = 84;
constexpr int kLeftLon = 88;
constexpr int kUpperLat = 92;
constexpr int kRightLon = 96;
constexpr int kFlag1 = 100;
constexpr int kFlag2 = 101;

// An entry counts as null when its chart image is blank after being cut at its first null.
bool isNullEntry(const ChartPortfolioEntry& e) { return Records::TrimNull(e.ChartImage).trimmed().isEmpty(); }
}  // namespace

ChartPortfolioEntry DecodePortfolioEntry(const QByteArray& record)
{
    const Records::RecordReader r(record);
    ChartPortfolioEntry e;
    e.Label = r.text(kLabel, 16);
    // Only the image name is trimmed; the label keeps its padding.
    e.ChartImage = r.text(kChartImage, 64).trimmed();
    e.SortValue = r.f32(kSortValue);
    e.LowerLat = r.f32(kLowerLat);
    e.LeftLon = r.f32(kLeftLon);
    e.UpperLat = r.f32(kUpperLat);
    e.RightLon = r.f32(kRightLon);
    e.Flag1 = r.rawText(kFlag1, 1);
    e.Flag2 = r.rawText(kFlag2, 1);
    return e;
}

QByteArray EncodePortfolioEntry(const ChartPortfolioEntry& e)
{
    // Each field is written at the same offset the decoder reads it from.
    Records::RecordWriter w(kPortfolioRecordLength);
    w.text(kLabel, 16, e.Label);
    w.text(kChartImage, 64, e.ChartImage);
    w.f32(kSortValue, e.SortValue);
    w.f32(kLowerLat, e.LowerLat);
    w.f32(kLeftLon, e.LeftLon);
    w.f32(kUpperLat, e.UpperLat);
    w.f32(kRightLon, e.RightLon);
    w.text(kFlag1, 1, e.Flag1);
    w.text(kFlag2, 1, e.Flag2);
    return w.bytes();
}

std::optional<QString> ChartPortfolioPath(const QString& areaName)
{
    // The same name rules as the area's chart database beside it.
    const std::optional<QString> db = ReadDataBases::ChartDatabasePath(areaName);
    if (!db)
        return std::nullopt;
    // Replaces the four characters of the ".l35" extension: "<folder>/Charts/Area.l35" becomes
    // "<folder>/Charts/Area.xrf".
    return db->left(db->size() - 4) + QStringLiteral(".xrf");
}

PortfolioRead ReadChartPortfolio(const QString& path)
{
    PortfolioRead r;
    r.path = path;
    // The list grows by one spare entry per record read, so the entry after
    // the last record is empty and is counted with the null entries.
    r.entries = {ChartPortfolioEntry{}};
    // A missing file is no error: only the spare entry remains, and the loop below removes it,
    // giving no entries and a nullCount of 1.
    if (QFileInfo::exists(path)) {
        const Records::RecordFileContents file = Records::ReadRecordFile(path, kPortfolioRecordLength);
        // On a failed read no records are counted and the error is kept for the caller.
        if (!file.ok()) {
            r.error = file.error;
        } else {
            r.recordsInFile = file.records.size();
            for (const QByteArray& rec : file.records) {
                r.entries.last() = DecodePortfolioEntry(rec);
                r.entries.append(ChartPortfolioEntry{});
                ++r.readCounter;
            }
        }
    }
    // Only trailing null entries are removed and counted; null entries in the middle stay. Three
    // records with the last image blank give two entries, readCounter 3 and nullCount 2.
    while (!r.entries.isEmpty() && isNullEntry(r.entries.last())) {
        r.entries.removeLast();
        ++r.nullCount;
    }
    return r;
}

QString PortfolioErrorText(const PortfolioRead& r)
{
    return QStringLiteral("Chart File : %1\nNumber of charts in file : %2\nNumber of charts read : %3\n"
                          "Number of Null charts : %4\n"
                          "There is a Chart portfolio error; the chart and settings in use are kept.\n"
                          "Please report the error to Quorvel")
        .arg(r.path)
        .arg(r.recordsInFile)
        .arg(r.readCounter)
        .arg(r.nullCount);
}

PortfolioRead ReadAreaPortfolio(const QString& areaName)
{
    const std::optional<QString> path = ChartPortfolioPath(areaName);
    // Without a path no file is read. The result looks like a missing file, with a path built from
    // the trimmed name for the messages.
    PortfolioRead r = path ? ReadChartPortfolio(*path) : PortfolioRead{};
    if (!path) {
        r.path = Records::TrimNull(areaName).trimmed() + QStringLiteral(".xrf");
        r.entries.clear();
        r.nullCount = 1;
    }
    return r;
}

}  // namespace GeoTiffChartDeclares
