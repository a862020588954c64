#pragma once
// The chart database of a sea area: one SQLite file "<program folder>/Charts/
// <area>.l35" with the tables charts, diamonds, wrecks and vesseltypes. The
// program only reads it. Statements are fixed text; values that come from
// the user travel as bound parameters, never spliced into the text.
//
// Every reader gives the whole list it read. A row with a missing or bad
// value is skipped (never filled from the row before) and the skipped rows
// are reported in one message per read; a failure to open the file or run
// the statement ends the read with a message. Readers never pass a failure
// on. The sea area's owner takes the lists (charts/sea_area_state.h).
#include "charts/chart_calibration.h"
#include "core/area_clock.h"
#include "core/diamond.h"
#include "core/navigation.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <cstdint>
#include <optional>

namespace ReadDataBases {

// Message titles of the readers.
inline const QString kChartsTitle = QStringLiteral("Read Area Charts from Database");
inline const QString kDiamondsTitle = QStringLiteral("Read diamonds from Database");
inline const QString kWrecksTitle = QStringLiteral("Read wrecks from Database");
inline const QString kVesselTypesTitle = QStringLiteral("Loading wreck type");
inline const QString kClockTitle = QStringLiteral("Read the area's clock from Database");

// The area file of an area name: the name is cut at its first null, trimmed
// and must be a plain file name (no folder separators, not "." or "..").
// Nothing when the name cannot name a file.
std::optional<QString> ChartDatabasePath(const QString& areaName);

// Creates an empty chart database with the four tables (used by the sample
// generator and by tests). Returns the reason on failure.
std::optional<QString> CreateChartDatabase(const QString& path);

// --- charts ----------------------------------------------------------------
// The rows of table charts in table order. A row whose calibration cannot
// map pixels (equal latitudes, longitudes, rows or columns) is skipped and
// reported with the others.
QVector<GeoTiffChartDeclares::ChartCalibration> ReadChartTable(const QString& areaName);
// The charts of an area ordered by name, for the chart catalogue; the chart
// table is not touched. With a text, only the charts whose name contains it
// (the database's LIKE matching: ASCII letters without regard to case, "%"
// and "_" as wildcards). Empty after a failure (the message is shown).
QVector<GeoTiffChartDeclares::ChartCalibration> ReadChartList(const QString& areaName,
                                                             const QString& nameContains = {});

// --- the area's clock ------------------------------------------------------
// The clock the area's port file is referred to: the one row of table clock
// (HoursFromUT, east positive, and a short Name). An area without the table,
// or with the table empty, is on UT. A row that cannot be read, an offset
// beyond 14 hours or more than one row is reported once and the area is
// taken to be on UT. A database that cannot be opened gives UT without a
// message: the chart table's read reports that.
AreaClock ReadAreaClock(const QString& areaName);

// --- diamonds --------------------------------------------------------------
// The rows of table diamonds in table order.
QVector<Diamond> ReadDiamondTable(const QString& areaName);

// --- wrecks ----------------------------------------------------------------
struct WreckListEntry {
    QString wreck_id;  // exactly 50 characters, space-padded
    QString Name;      // exactly 50 characters, space-padded
    CMQuorvel1::Position Pos;  // at the 32-bit precision the table is read in
    int32_t iD = 0;
    bool IsWreck = false;  // obstruction_category is 0
};

}  // namespace ReadDataBases
// Two texts and plain numbers: moved as bytes when a list grows.
Q_DECLARE_TYPEINFO(ReadDataBases::WreckListEntry, Q_RELOCATABLE_TYPE);
namespace ReadDataBases {

struct VesselType {
    int32_t iD = 0;
    int32_t type = 0;
    QString description;
};

// The statement for the four wreck display options (show wrecks, show
// obstructions, live, dead); empty when the combination shows nothing.
QString BuildWreckQuery(bool showWrecks, bool showObstructions, bool displayLive, bool displayDead);

// The wrecks and obstructions of `query` (with `binds` bound in order; a
// statement of every column reads only those of the list), in the order
// the statement gives them.
QVector<WreckListEntry> ReadWreckTable(const QString& areaName, const QString& query,
                                       const QVariantList& binds = {});

// The rows of `statement` (with `binds` bound in order) as the database
// gives them, for readers that decode the columns themselves. `error` is
// "number = description" when the file could not be opened or the statement
// failed; the rows read until then are kept. Shows nothing.
struct RecordsRead {
    QVector<QSqlRecord> rows;
    QString error;
};
RecordsRead ReadRecords(const QString& areaName, const QString& statement, const QVariantList& binds = {});

// The rows of table vesseltypes in table order.
QVector<VesselType> ReadVesselTypeTable(const QString& areaName);

// A key press handler that takes no typed input: the key is discarded.
inline int16_t DiscardKey(int16_t& keyCode)
{
    keyCode = 0;
    return 0;
}

// The default text form of a single-precision number: up to seven
// significant digits, exponent form beyond (75000 -> "75000",
// 10000000 -> "1E+07").
QString SingleToText(float v);

}  // namespace ReadDataBases
