// A GRIB data file as the "GRIB Data" window reads it: every whole record
// read and its line made, a part record at the end counted; what is read
// and written again (without NaN) must read back the same.
#include "fuzz_support.h"
#include "weather/grib_data_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    return 0;
}
