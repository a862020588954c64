// GRIB edition 1 files as a forecast service sends them: every message read
// within the buffer, then the wind data file built from what was decoded.
#include "weather/grib_reader.h"
#include "weather/wind_file.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DecodeGrib::GribReadResult read =
        DecodeGrib::ReadGribBytes(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!read.records.empty())
        Weather::BuildWindFile(read.records);
    return 0;
}
