// The byte stream of a serial instrument: framing into sentences on both
// ports, cut into reads of varying length, and each sentence through the
// checksum, the sentence type and the AIS decoder.
#include "ais/ais_sentences.h"
#include "ais/ais_targets.h"
#include "core/config.h"
#include "instruments/nmea_stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ConfigRecord config;
    AIS::AisTargetList targets(config, [] { return AIS::ClockReading{1000.0, 12.0f}; },
                               [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>{}; });
    AIS::AisFragments fragments;
    Instruments::NmeaDispatcher dispatcher({
        .gpsSentence =
            [](QByteArrayView s) {
                // From the GPS port a sentence comes as framed, ending in CR;
                // from the AIS port (GPS carried by the AIS receiver) cut
                // after its checksum.
                const bool framed = !s.isEmpty() && s.back() == '\r';
                const bool cut = s.size() >= 3 && s[s.size() - 3] == '*';
                if (s.size() > Instruments::SentenceFramer::kMaxSentence || !(framed || cut))
                    __builtin_trap();
                (void)Instruments::SentenceType(s);
                (void)Instruments::ChecksumValid(s);
            },
        .aisSentence = [&](QByteArrayView s) { AIS::DecodeSentence(s, fragments, targets); },
    });
    dispatcher.gpsThroughAis = size % 2 == 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first byte chooses the read length, as a port read falls.
    const qsizetype step = size > 0 ? 1 + data[0] % 64 : 1;
    for (qsizetype i = 0; i < bytes.size(); i += step) {
        const QByteArrayView read = bytes.sliced(i, std::min(step, bytes.size() - i));
        dispatcher.ProcessGpsData(read);
        dispatcher.ProcessAisData(read);
    }
    return 0;
}
