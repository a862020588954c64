// NMEA 0183 sentences as a receiver sends them on a serial port: the input
// is read as Latin-1 text, one sentence per line.
#include "core/nmea.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& sentence : text.split(QLatin1Char('\n'))) {
        CMQuorvel1::NMEAChecksum(sentence);
        const CMQuorvel1::RmcData rmc = CMQuorvel1::ParseRMC(sentence);
        CMQuorvel1::NmeaStatusText(rmc.status);
        CMQuorvel1::ParseGLL(sentence);
        CMQuorvel1::ParseRMB(sentence);
    }
    return 0;
}
