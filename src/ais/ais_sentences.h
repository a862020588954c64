#pragma once
// AIS sentences (NMEA 0183 "!AIVDM" encapsulation of ITU-R M.1371 messages)
// into the target list: the checksum, the joining of two-sentence messages
// and the table of what each message type does.
//
//   !AIVDM,<count>,<number>,<sequence id>,<channel>,<payload>,<fill>*hh
//
// Only own-ship-independent reports ("!AIVDM", not "!AIVDO") are taken. The
// checksum is the two upper-case hexadecimal digits of CMQuorvel1::
// NMEAChecksum (either case of the digits is taken). A message in two
// sentences is joined only when fragment 2 follows its own fragment 1 (same
// sequence id and radio channel: a receiver interleaves the two channels'
// messages); only type 5 is taken from
// two sentences. Everything here works on the bytes given and never reads
// past them, whatever they hold.
#include "ais/ais_bits.h"
#include "ais/ais_targets.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <span>

namespace AIS {

// Fragments 1 of two-sentence messages waiting for their fragment 2, one
// for each sequence id and channel. A new fragment 1 replaces the one of
// its id and channel; the join clears it.
struct AisFragments {
    struct Pending {
        QByteArray sequenceId;
        QByteArray channel;
        QByteArray payload;
    };
    // Sequence ids run 0-9 on two channels; more are never waiting at once.
    static constexpr int kMaxPending = 20;
    QList<Pending> pending;
    bool waiting() const { return !pending.isEmpty(); }
};

enum class SentenceStatus {
    NotAis,          // no "!AIVDM", no "*", or 20 characters or fewer
    BadChecksum,     // checksum missing or wrong
    BadFraming,      // fragment count or number not 1 of 1, 1 of 2, 2 of 2
    FragmentHeld,    // fragment 1 of 2 kept for the next sentence
    Unmatched,       // fragment 2 without its fragment 1
    NotDecoded,      // a message type the program does not keep
    Decoded,         // handed to the target list
};

struct SentenceResult {
    SentenceStatus status = SentenceStatus::NotAis;
    int messageType = 0;
};

// The checksum test and the payload of one sentence, joined with a waiting
// fragment 1 when this is fragment 2. `complete` holds the whole message's
// payload when status is Decoded (the type not looked at yet).
struct FramedMessage {
    SentenceStatus status = SentenceStatus::NotAis;
    QByteArray payload;
    bool twoSentences = false;
};
FramedMessage FrameAisSentence(QByteArrayView sentence, AisFragments& fragments);

// What one message type does to the target list.
struct AisAction {
    int type;
    bool fromTwoSentences;  // also taken when it came in two sentences
    void (*act)(const PayloadBits& bits, AisTargetList& targets);
};
// The table, ordered by type: 1, 2, 5, 9, 18, 21, 24. Types without an entry
// are dropped.
std::span<const AisAction> AisActions();

// One sentence (or logged line) through framing, checksum, joining and the
// action of its type. Entry point for the instrument loop, the log replay
// and fuzzing.
SentenceResult DecodeSentence(QByteArrayView sentence, AisFragments& fragments, AisTargetList& targets);

// A payload as if it had come in one sentence (the built-in type 21 test).
SentenceResult DecodePayload(QByteArrayView payload, AisTargetList& targets);

// The built-in aid-to-navigation report of the "Decode Type 21" test
// command: MMSI 212190346, a structure named "MID CHANNEL" at 50.516627 N
// 1.002327 W.
inline constexpr char kTestType21Sentence[] = "!AIVDM,1,1,,A,E3:G4RQVTR@1T0W72V@@@@@@@@@Oue;<>Lw;0:1IQ`r@1P,4*69";

}  // namespace AIS
