// Latitudes and longitudes typed by the user or read back from point lists
// ("50.30.00N"), one text per line; every position read is written back as
// text, as the windows do.
#include "core/position_text.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace CMQuorvel1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const ParsedCoordinate lat = ParseLatitude(line);
        if (lat.ok()) {
            LatitudeToText(*lat.value);
            LatitudeToText3(*lat.value);
        }
        const ParsedCoordinate lon = ParseLongitude(line);
        if (lon.ok()) {
            LongitudeToText(*lon.value);
            LongitudeToText3(*lon.value);
        }
    }
    return 0;
}
