// Latitudes and longitudes typed by the user or read back from point lists
// ("50.30.00N"), one text per line; every position read is written back as
// text, as the windows do, and that text must read back as the same
// position to within what the display rules show.
#include "core/lettered_positions.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkReadsBack(float value, const QString& written, CMQuorvel1::ParsedCoordinate (*parse)(const QString&))
{
    const CMQuorvel1::ParsedCoordinate again = parse(written);
    // The display rules carry minutes that show as 59.99 to the next whole
    // degree, so a value from 59.985' is written as 60.00': up to 0.015'
    // (0.00025 degrees) off, plus the single precision of the position.
    constexpr double kShownDeg = 0.015 / 60.0 + 0.00002;
    if (!again.ok() || std::fabs(double(*again.value) - double(value)) > kShownDeg) {
        std::fprintf(stderr, "%.9g written as \"%s\" reads back as %s\n", double(value), qPrintable(written),
                     again.ok() ? qPrintable(QString::number(double(*again.value), 'g', 9)) : qPrintable(again.reason));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace CMQuorvel1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const ParsedCoordinate lat = ParseLatitude(line);
        if (lat.ok()) {
            checkReadsBack(*lat.value, LatitudeToText(*lat.value), ParseLatitude);
            checkReadsBack(*lat.value, LatitudeToText3(*lat.value), ParseLatitude);
        }
        const ParsedCoordinate lon = ParseLongitude(line);
        if (lon.ok()) {
            checkReadsBack(*lon.value, LongitudeToText(*lon.value), ParseLongitude);
            checkReadsBack(*lon.value, LongitudeToText3(*lon.value), ParseLongitude);
        }
        // The readers of files take what the boxes take, and only with the
        // letter; what the program writes they read back.
        for (const bool latitude : {true, false}) {
            const ParsedCoordinate typed = latitude ? lat : lon;
            const ParsedCoordinate filed = latitude ? ParseLetteredLatitude(line) : ParseLetteredLongitude(line);
            if (filed.ok() && (!typed.ok() || *typed.value != *filed.value)) {
                std::fprintf(stderr, "\"%s\" read from a file but not as typed\n", qPrintable(line));
                std::abort();
            }
            if (typed.ok())
                checkReadsBack(*typed.value, latitude ? LatitudeToText(*typed.value) : LongitudeToText(*typed.value),
                               latitude ? ParseLetteredLatitude : ParseLetteredLongitude);
        }
    }
    return 0;
}
