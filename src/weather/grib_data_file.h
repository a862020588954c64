#pragma once
// The GRIB data file "~GrDa.tmp", beside the wind data file: the wind of a
// GRIB import as fixed 32-byte little-endian records, one per grid point
// and forecast time, listed by the "GRIB Data" window.
//
//   offset  type  field
//        0  f64   JulianDate     Julian day with its fraction (days from noon)
//        8  f32   Latitude       degrees, south negative
//       12  f32   Longitude      degrees as the grid gives them
//       16  f32   WindSpeed      knots; 999 where U or V is missing
//       20  f32   WindDirection  degrees true the wind blows from
//       24  f32   AuxValue       0
//       28  i32   AuxCode        the GRIB record number of the slot's U message
//
// Record 1 is a header (no wind; AuxCode the number of data records) and is
// never listed. Also here: the halving of a GRIB grid's spacing, which an
// import may ask for before the wind file is built, and the month names of
// the window's dates.
#include "core/lat_lon_point.h"
#include "weather/grib_record.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace Weather {

inline constexpr qsizetype kGribDataRecordBytes = 32;
// The most records an import writes, header included; a larger forecast
// is said in the import's closing note and not written.
inline constexpr qsizetype kMaxGribDataRecords = 100'000;

struct GribDataRecord {
    double JulianDate = 0;
    LatLonPoint Pos;
    float WindSpeed = 0;
    float WindDirection = 0;
    float AuxValue = 0;
    int32_t AuxCode = 0;
    bool operator==(const GribDataRecord&) const = default;
};
QByteArray EncodeGribDataRecord(const GribDataRecord& r);
GribDataRecord DecodeGribDataRecord(const char* bytes);  // kGribDataRecordBytes bytes

// "~GrDa.tmp" in the folder of the wind data file `windPath`.
QString GribDataFilePathBeside(const QString& windPath);
// The same under the application data: QuorvelFiles/~GrDa.tmp.
QString GribDataFilePath(const QString& appDataFolder);

// Replaces the file by one holding `records` in order, through a temporary
// file and a rename; the reason when it could not be written (the old file
// then stays).
std::optional<QString> WriteGribDataFile(const QString& path, const QVector<GribDataRecord>& records);

struct GribDataRead {
    QVector<GribDataRecord> records;  // every whole record, the header first
    qint64 trailingBytes = 0;         // a part record at the end, not read
    QString error;                    // the file exists but could not be read
    // What the user is told of a file that was not whole; empty otherwise.
    QString notice(const QString& path) const;
};
// A missing file reads as no records.
GribDataRead ReadGribDataFile(const QString& path);
GribDataRead GribDataFromBytes(const QByteArray& bytes);

// One listed line: day/month/year, TAB, HH:MM, TAB, speed "0.0" " @ "
// direction "000°T", TAB, AuxValue "0.0", TAB, AuxCode "000000", TAB,
// latitude ", " longitude. The point is the decimal separator.
QString GribDataLine(const GribDataRecord& r);

// "Jan" .. "Dec"; empty for any other number.
QString MonthName(int month);

// Halves both grid spacings of a U and V pair on one grid: an Ni x Nj grid
// becomes (2Ni - 1) x (2Nj - 1), the old points keep their values, a point
// between two old points takes their mean and one between four the mean of
// the four (bilinear interpolation at the midpoints). A point whose
// neighbours include a missing one is missing. Third and fourth, when given,
// are refined with them when they lie on the same grid. Nothing changes
// (false) unless first and second hold their values on the same grid and
// the finer grid has at most kMaxResampledSide points along each side.
inline constexpr int kMaxResampledSide = 1000;
bool ResampleGrid(DecodeGrib::GribRecord& first, DecodeGrib::GribRecord& second,
                  DecodeGrib::GribRecord* third = nullptr, DecodeGrib::GribRecord* fourth = nullptr);

}  // namespace Weather
