#pragma once
// The byte stream of a serial instrument cut into NMEA 0183 sentences, and
// each sentence sent where it belongs.
//
// A receiver's stream is whatever the port read gives: sentences split across
// reads, CR LF or LF alone at their ends, line noise between them, a cable
// pulled in the middle of one. The framer keeps one sentence in hand across
// reads: a start character begins a sentence (dropping any unfinished one, so
// a sentence cut off by a reconnection never swallows the next good one), CR
// or LF ends it, and a sentence that runs to kMaxSentence characters without
// an end is dropped (NMEA 0183 allows 82 with the line end).
#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace Instruments {

class SentenceFramer {
public:
    static constexpr int kMaxSentence = 100;
    using Sink = std::function<void(QByteArrayView sentence)>;

    // `startCharacters`: "$" for a GPS port, "$!" for an AIS port.
    explicit SentenceFramer(QByteArrayView startCharacters);

    // Every sentence completed by `bytes` goes to `sink`, in order, from its
    // start character to its carriage return inclusive (a sentence ended by
    // LF alone is handed on with a CR in its place). The view is valid only
    // for the call.
    void Feed(QByteArrayView bytes, const Sink& sink);

    // A sentence has begun and not yet ended.
    bool capturing() const { return capturing_; }
    void Reset();

private:
    QByteArray starts_;
    QByteArray buffer_;
    bool capturing_ = false;
};

// The sentence formatter of the address field ("$GPRMC,..." gives "RMC",
// "!AIVDM,..." gives "VDM"): the address field minus its two-character talker.
// A proprietary sentence gives its whole address field ("$PGRME" gives
// "PGRME"). Empty when the sentence has no address field.
QByteArray SentenceType(QByteArrayView sentence);

// The checksum of a sentence holds: "*" and two hexadecimal digits in either
// case, equal to the XOR of the characters between the start character and
// "*". Anything after the two digits (the line end) is ignored.
bool ChecksumValid(QByteArrayView sentence);

// The sentence up to and including its two checksum digits (line end and
// anything else after them dropped); empty without "*" and two characters.
QByteArrayView CutAtChecksum(QByteArrayView sentence);

// Where the sentences of the two instrument ports go. Each hook is optional.
struct DispatchHooks {
    // A "$" sentence for the GPS parsing (GPS port; from the AIS port when
    // the GPS is carried by the AIS receiver or a log is replayed).
    std::function<void(QByteArrayView sentence)> gpsSentence;
    // A checksummed "!AIVDM" sentence for the AIS decoder.
    std::function<void(QByteArrayView sentence)> aisSentence;
    // Every "$" sentence of the AIS port, cut after its checksum, for the
    // log (checked or not, as the log keeps what was received).
    std::function<void(QByteArrayView sentence)> aisPortLog;
    // A "$" sentence of the AIS port for the GPS parsing when the GPS is
    // carried by the AIS receiver; gpsSentence when not given.
    std::function<void(QByteArrayView sentence)> gpsFromAisPort;
};

// The two ports' framers and the dispatch of their sentences. The instrument
// loop feeds it what it reads; the log replay calls DispatchAisPortSentence.
class NmeaDispatcher {
public:
    explicit NmeaDispatcher(DispatchHooks hooks = {});
    void SetHooks(DispatchHooks hooks) { hooks_ = std::move(hooks); }

    // GPS-port text: each complete sentence goes to gpsSentence. Returns the
    // monitor text of this read: the sentences completed, each with CR LF.
    QByteArray ProcessGpsData(QByteArrayView bytes);
    // AIS-port text: each complete sentence through DispatchAisPortSentence.
    void ProcessAisData(QByteArrayView bytes);

    // One AIS-port sentence or logged line: "!AIVDM" sentences with a good
    // checksum go to aisSentence; "$" sentences go to gpsSentence when
    // `gpsThroughAis` (the GPS carried by the AIS receiver, or a replay).
    void DispatchAisPortSentence(QByteArrayView sentence);

    bool gpsThroughAis = false;
    const SentenceFramer& gpsFramer() const { return gps_; }
    const SentenceFramer& aisFramer() const { return ais_; }

private:
    DispatchHooks hooks_;
    SentenceFramer gps_{"$"};
    SentenceFramer ais_{"$!"};
};

}  // namespace Instruments
