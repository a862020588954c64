#pragma once
// The wind data file "~wind.dat": a gridded wind forecast in fixed 20-byte
// little-endian records (valid time as days since 1 January 2000 UTC,
// latitude, longitude, speed in knots, direction the wind blows from).
// Record 1 is a fixed header; records 2 onward run by time slot, then grid
// column, then grid row. Built from the U and V records of a GRIB import,
// read once per import (and at start) and kept by slot.
#include "weather/grib_data_file.h"
#include "weather/grib_reader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace Weather {

inline constexpr qsizetype kWindRecordBytes = 20;
inline constexpr float kNoWind = 999.0f;  // Speed of a cell without a value; readers skip >= this
inline constexpr int kParamU = 33, kParamV = 34;  // WMO Table 2
// The most cells (grid points times forecast times) a wind data file holds:
// 400 MB. A GRIB message of a constant field claims any number of points
// in a few bytes; an import that would build more is refused.
inline constexpr qint64 kMaxWindCells = 20'000'000;

struct WindRecord {
    float Time = 0;   // days since 1 January 2000 00:00 UTC, time of day as fraction
    float Lat = 0;    // degrees, south negative
    float Lon = 0;    // degrees as the grid gives them (may pass 360 or lie below 0)
    float Speed = 0;  // knots; kNoWind when U or V is missing
    float Dir = 0;    // degrees true the wind blows from, 0 <= Dir < 360
    bool operator==(const WindRecord&) const = default;
};
QByteArray EncodeWindRecord(const WindRecord& r);
WindRecord DecodeWindRecord(const char* bytes);  // kWindRecordBytes bytes
// Record 1 of every wind data file.
WindRecord WindHeaderRecord();

// Speed in knots and direction from (degrees true, 0 to below 360) of the
// eastward and northward components in m/s. A calm has direction 0.
struct SpeedDir {
    float speedKn = 0;
    float dirDeg = 0;
};
SpeedDir WindFromComponents(double u, double v);
// The bearing, degrees clockwise from north in [0, 360], of the vector
// (east, north): the C library's atan2(east, north) to within 1e-12°,
// several times cheaper. (0, 0) gives 0.
double BearingDeg(double east, double north);

// Days since 1 January 2000 of a date and decimal hour (UTC).
double DaysSince2000(int day, int month, int year, double hour);

struct WindBuild {
    QByteArray bytes;   // the whole file, header first (emptied by the import once written)
    int slotCount = 0;
    int Ni = 0, Nj = 0;
    QStringList notes;  // records left out, with counts
    QString error;      // no U and V pair, or stopped: nothing to write
    bool cancelled = false;  // stopped by its progress function
    // For each slot, in file order: its time in days since 2000 and the
    // index in the records of the U message it was built from.
    std::vector<double> slotDays;
    std::vector<int> slotMessages;
    bool ok() const { return error.isEmpty(); }
};
// The wind data file of the U and V records of `records`: one slot per
// distinct valid time, ascending, on the grid of the first wind record; at
// 10 m above ground when the winds come at several levels. A cell has a
// speed only when both components are present. A file of more than
// kMaxWindCells cells is refused, naming its sizes, before any is built.
WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records);
// The same for records read with their values left packed
// (DecodeGrib::GribValues::LeftPacked) from `gribBytes`: each U and V is
// unpacked when its slot is built, so the build holds the file it builds
// and the values of one slot.
WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records, QByteArrayView gribBytes);

// The file as it is built, a part at a time in file order (the header, then
// one slot at a time), for a file too large to hold whole; false stops the
// build (the part could not be written).
using WindSink = std::function<bool(QByteArrayView part)>;
// Called before each slot and once at the end with the slots built and
// their number; false stops the build.
using WindBuildProgress = std::function<bool(int done, int total)>;
// The builds above, each slot handed to `sink` as soon as it is built: the
// build holds one slot, never the file (its bytes stay empty). From
// records with their values, or read with their values left packed from
// the mapped `grib`, whose pages are given back once each U and V is
// unpacked.
WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records, const WindSink& sink,
                        const WindBuildProgress& progress = {});
WindBuild BuildWindFile(const std::vector<DecodeGrib::GribRecord>& records, const DecodeGrib::GribFileBytes& grib,
                        const WindSink& sink, const WindBuildProgress& progress = {});

// "~wind.dat" in the QuorvelFiles folder of the application data
// `appDataFolder` (the settings' AppDataFolder).
QString WindFilePath(const QString& appDataFolder);

// Writes `bytes` as the whole file through a temporary file; the reason
// when it failed (the old file then stays).
std::optional<QString> WriteWindFile(const QString& path, const QByteArray& bytes);

// One GRIB import: read, build and write, each slot written as it is built
// into a temporary file that replaces the wind data file only once whole:
// a stopped or failed import leaves the old file as it was. The hooks'
// progress is told the work done in thousandths (done, 1000) and stops
// the import when it returns false. `message` is what the user is told: "File Imported" with any notes, or why the old file was kept, with
// the reader's notes (messages skipped or refused) when no file was
// written. The records come without their values and the build without its
// bytes: what the import window lists, not the file.
struct GribImport {
    DecodeGrib::GribReadResult read;
    WindBuild build;
    bool written = false;
    QString message;
};
GribImport ImportGribFile(const QString& gribPath, const QString& windPath,
                          const DecodeGrib::GribReadHooks& hooks = {});

// What an import does beside the wind data file.
struct GribImportOptions {
    // Halve the grid spacing of each time's U and V (ResampleGrid) before
    // the wind file is built; said in the message.
    bool halveGrid = false;
    // Where the GRIB data file is written (GribDataFileRecords); none when
    // empty. Its outcome is said in the message.
    QString dataPath;
};
GribImport ImportGribFile(const QString& gribPath, const QString& windPath, const GribImportOptions& options,
                          const DecodeGrib::GribReadHooks& hooks = {});

// The GRIB data file of a built wind file: a header, then one record per
// cell of `build.bytes` in its order (time, position, speed, direction),
// AuxValue 0 and AuxCode the slot's U record number. The reason, and no
// records, when it would hold more than kMaxGribDataRecords.
struct GribDataRecords {
    QVector<GribDataRecord> records;
    QString refused;
};
GribDataRecords GribDataFileRecords(const WindBuild& build);

}  // namespace Weather
