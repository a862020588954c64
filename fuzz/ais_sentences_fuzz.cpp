// AIS sentences as a receiver sends them (!AIVDM/!AIVDO, one per line, a
// message of two sentences joined): framing, checksum, the six-bit payload
// and every decoder, into a target list on a fixed clock with no stream.
#include "ais/ais_sentences.h"
#include "ais/ais_targets.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AIS::AisTargetList targets([] { return AIS::ClockReading{1000.0, 12.0f}; },
                               [](float, float) { return std::optional<AIS::Drift>{}; });
    AIS::AisFragments fragments;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& line : text.split('\n'))
        AIS::DecodeSentence(QByteArrayView(line), fragments, targets);
    return 0;
}
