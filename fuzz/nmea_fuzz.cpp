// NMEA 0183 sentences as a receiver sends them on a serial port: the input
// is read as Latin-1 text, one sentence per line; and each line as a log's
// line, cut into the sentences that start anywhere in it.
#include "core/nmea.h"

#include <QByteArray>
#include <QByteArrayView>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

// A sentence is at most 82 characters (NMEA 0183): the first 4 KB, some
// fifty sentences, reach every state of a line; a longer input would only
// repeat them, at a tenth of the inputs a second.
constexpr size_t kLongestInput = 4096;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data),
                                             static_cast<qsizetype>(std::min(size, kLongestInput)));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(std::min(size, kLongestInput)));
    for (const QByteArray& line : bytes.split('\n')) {
        // Every sentence lies inside its line, begins with its start
        // character and holds no other start character and no line end.
        CMQuorvel1::ForEachSentenceOfLine(line, "$!", [&line](QByteArrayView s) {
            if (s.isEmpty() || (s[0] != '$' && s[0] != '!') || s.data() < line.constData() ||
                s.data() + s.size() > line.constData() + line.size())
                __builtin_trap();
            for (qsizetype i = 1; i < s.size(); ++i)
                if (s[i] == '$' || s[i] == '!' || s[i] == '\r' || s[i] == '\n')
                    __builtin_trap();
        });
    }
    for (const QString& sentence : text.split(QLatin1Char('\n'))) {
        CMQuorvel1::NMEAChecksum(sentence);
        const CMQuorvel1::RmcData rmc = CMQuorvel1::ParseRMC(sentence);
        CMQuorvel1::NmeaStatusText(rmc.status);
        CMQuorvel1::ParseGLL(sentence);
        CMQuorvel1::ParseRMB(sentence);
    }
    return 0;
}
