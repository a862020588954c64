// The two data files an import writes beside each other, read as the
// program reads them:
// - a GRIB data file as the "GRIB Data" window reads it: every whole record
//   read and its line made, a part record at the end counted; what is read
//   and written again (without NaN) must read back the same;
// - a wind data file as the chart maps it: refused with a reason, or an
//   index of its times that covers every whole record once, in order, the
//   same from the mapped file as from the bytes, and every record of every
//   time decoded and looked up without reading past the file.
#include "fuzz_support.h"
#include "weather/grib_data_file.h"
#include "weather/wind_data.h"
#include "weather/wind_list.h"
#include "weather/wind_lookup.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void CheckWindIndex(const Weather::WindData& d, qint64 size)
{
    if (!d.error().isEmpty()) {
        if (!d.steps().empty() || d.recordCount() != 0)
            std::abort();  // a refused file offers nothing
        return;
    }
    if (size >= Weather::kWindRecordBytes &&
        (d.recordCount() + 1) * Weather::kWindRecordBytes + d.trailingBytes() != size)
        std::abort();  // every byte is in a record or in the part record
    qint64 next = 0;
    for (const Weather::WindStep& s : d.steps()) {
        if (s.first != next || s.count <= 0)
            std::abort();  // the times follow each other and hold records
        next += s.count;
        d.forEachRecord(s, [&s](const Weather::WindRecord& r) {
            if (!(r.Time == s.time || (std::isnan(r.Time) && std::isnan(s.time))))
                std::abort();  // a time's records are of that time
            (void)Weather::WindListLine(r);
        });
    }
    if (next != d.recordCount())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    const Weather::GribDataRead read = Weather::GribDataFromBytes(bytes);
    if (read.records.size() * Weather::kGribDataRecordBytes + read.trailingBytes != bytes.size())
        std::abort();  // every byte is in a record or in the part record
    (void)read.notice(QStringLiteral("~GrDa.tmp"));
    for (const Weather::GribDataRecord& r : read.records) {
        (void)Weather::GribDataLine(r);
        const QByteArray again = Weather::EncodeGribDataRecord(r);
        if (again.size() != Weather::kGribDataRecordBytes)
            std::abort();
        if (r == r && !(Weather::DecodeGribDataRecord(again.constData()) == r))
            std::abort();  // a record without NaN reads back as written
    }

    const Weather::WindData held = Weather::WindData::FromBytes(bytes);
    CheckWindIndex(held, bytes.size());
    const Weather::WindData mapped = Weather::WindData::Open(FuzzSupport::WriteTempFile(QStringLiteral("~wind.dat"), bytes));
    CheckWindIndex(mapped, bytes.size());
    if (mapped.error() != held.error() || mapped.steps().size() != held.steps().size())
        std::abort();  // the mapped file reads as its bytes do
    for (int h = 0; h < 24; h += 6)
        (void)SmartMet::GetWindAt(mapped, {50.0, -1.0}, Moment::FromDayOfYear(2026, 75, float(h)), 0.0);
    return 0;
}
