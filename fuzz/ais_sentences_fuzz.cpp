// AIS sentences as a receiver or a log sends them (any talker's VDM and
// VDO, one per line, NMEA 4.0 tag blocks, a message of two sentences
// joined): each line through the AIS port's dispatcher (tag block set
// aside, the checksum) into the decoder, and straight into the decoder as
// well, so that payloads whose checksum the fuzzer never fixes still reach
// every decoder. A target list on a fixed clock with no stream; the list
// never holds a station that cannot be.
#include "ais/ais_sentences.h"
#include "ais/ais_targets.h"
#include "core/config.h"
#include "instruments/nmea_stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    double clockS = 1000.0;
    const ConfigRecord config;
    AIS::AisTargetList targets(config, [&clockS] { return AIS::ClockReading{clockS, 12.0f}; },
                               [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>{}; });
    AIS::AisFragments fragments;
    Instruments::NmeaDispatcher dispatcher(
        {.aisSentence = [&](QByteArrayView s) { AIS::DecodeSentence(s, fragments, targets); }});
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& line : text.split('\n')) {
        dispatcher.DispatchAisPortSentence(QByteArrayView(line));
        AIS::DecodeSentence(QByteArrayView(line), fragments, targets);
        clockS += 3.0;  // fragments expire after a few lines
    }
    if (targets.size() > AIS::AisTargetList::kMaxTargets)
        __builtin_trap();
    for (const AIS::AISTarget& t : targets.targets())
        if (!AIS::AisTargetList::ReportAcceptable(t.Mmsi, t.Pos))
            __builtin_trap();
    return 0;
}
