/*
 * Tests the NMEA input path from raw port reads to per-sentence callbacks. SentenceFramer keeps a
 * capture state across Feed calls, so a sentence split between reads still comes out whole; for
 * that reason several tests cut one stream at many points or feed it in small reads. SentenceType,
 * ChecksumValid and SetTagBlockAside each read one framed sentence. NmeaDispatcher ties them
 * together: the GPS port's sentences go to its gpsSentence callback, and the AIS port's checked
 * sentences go to aisSentence. The AIS tests build real sentences with BitPacker and pass them to
 * AIS::DecodeSentence, to check that fragments reach the decoder in order.
 */
#include "instruments/nmea_stream.h"

#include "ais/ais_packer.h"
#include "ais/ais_sentences.h"
#include "ais/ais_targets.h"
#include "core/config.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

using Instruments::NmeaDispatcher;
using Instruments::SentenceFramer;

namespace {

// Feeds every read, in order, to the same framer and collects each sentence the sink receives.
// Each one is copied with toByteArray, so the list owns its bytes rather than holding views.
QList<QByteArray> Frame(SentenceFramer& framer, const QList<QByteArray>& reads)
{
    QList<QByteArray> out;
    for (const QByteArray& r : reads)
        framer.Feed(r, [&](QByteArrayView s) { out.append(s.toByteArray()); });
    return out;
}

// The Checksum test below accepts this sentence's checksum, so the dispatcher tests can use it as
// a good GPS sentence.
const QByteArray kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const QByteArray kGll = "$GPGLL,4916.45,N,12311.12,W,225444,A*31";

}  // namespace

TEST(SentenceFramer, SplitAtEveryByteGivesTheSameSentences)
{
    const QByteArray stream = "noise\r\n" + kRmc + "\r\n" + kGll + "\r\n";
    // The cut runs up to and including stream.size(), which covers an empty first read and an
    // empty second read. A fresh framer for each cut keeps one cut's leftover state out of the
    // next.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        SentenceFramer framer("$");
        const QList<QByteArray> got = Frame(framer, {stream.first(cut), stream.sliced(cut)});
        // The framed sentence keeps its CR and loses its LF, and the "noise" line is dropped
        // because it has no start character.
        ASSERT_EQ(got, (QList<QByteArray>{kRmc + "\r", kGll + "\r"})) << "cut at " << cut;
        EXPECT_FALSE(framer.capturing());
    }
}

TEST(SentenceFramer, LineEndsNoiseAndRestarts)
{
    struct Case {
        const char* name;
        QByteArray stream;
        QList<QByteArray> expected;
        bool capturingAfter;
    };
    // "$GP" plus this body is longer than kMaxSentence. The last two cases set the limit: a
    // 99-character sentence is kept and a 100-character one is dropped.
    const QByteArray longBody(SentenceFramer::kMaxSentence, 'A');
    const Case cases[] = {
        {"CR LF", kRmc + "\r\n" + kGll + "\r\n", {kRmc + "\r", kGll + "\r"}, false},
        {"LF only", kRmc + "\n" + kGll + "\n", {kRmc + "\r", kGll + "\r"}, false},
        {"CR only", kRmc + "\r" + kGll + "\r", {kRmc + "\r", kGll + "\r"}, false},
        // A start character inside a sentence drops the unfinished one: a
        // sentence cut off by a reconnection does not swallow the next.
        {"$ inside", "$GPRMC,1234" + kGll + "\r\n", {kGll + "\r"}, false},
        {"noise between", "\x01\xff garbage\r\n" + kGll + "\r\nmore noise", {kGll + "\r"}, false},
        {"no end", kGll, {}, true},
        {"empty lines", "\r\n\r\n\n", {}, false},
        {"too long without an end", "$GP" + longBody + "\r\n" + kGll + "\r\n", {kGll + "\r"}, false},
        {"99 characters is kept", "$" + QByteArray(98, 'B') + "\r", {"$" + QByteArray(98, 'B') + "\r"}, false},
        {"100 characters is dropped", "$" + QByteArray(99, 'B') + "\r", {}, false},
    };
    // capturingAfter is true only for "no end", where the framer is still holding an unfinished
    // sentence when the input runs out.
    for (const Case& c : cases) {
        SentenceFramer framer("$");
        EXPECT_EQ(Frame(framer, {c.stream}), c.expected) << c.name;
        EXPECT_EQ(framer.capturing(), c.capturingAfter) << c.name;
    }
}

TEST(SentenceFramer, CaptureFlagCarriesOverTwoReads)
{
    // Two start characters, so sentences beginning with '!' are captured as well as '$'.
    SentenceFramer framer("$!");
    QList<QByteArray> got;
    const auto sink = [&](QByteArrayView s) { got.append(s.toByteArray()); };
    // The junk before '!' is skipped, and capture starts and is still on when Feed returns.
    framer.Feed("junk !AIVDM,1,1,,A,", sink);
    EXPECT_TRUE(framer.capturing());
    EXPECT_TRUE(got.isEmpty());
    framer.Feed("15M67FC000G?ufbE`FepT@3n00Sa,0*5C\r\n", sink);
    EXPECT_FALSE(framer.capturing());
    EXPECT_EQ(got, QList<QByteArray>{"!AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0*5C\r"});
}

TEST(SentenceType, IsTheAddressField)
{
    struct Case {
        QByteArray sentence;
        QByteArray type;
    };
    // In these cases a five-letter address loses its two talker letters, a P address is kept
    // whole, and an address that is too short or has no start character gives an empty type.
    const Case cases[] = {
        {kRmc, "RMC"},
        {"$GNRMC,,V,,,,,,,,,*hh", "RMC"},
        {"!AIVDM,1,1,,A,x,0*00", "VDM"},
        {"$PGRME,15.0,M,45.0,M,25.0,M*1C", "PGRME"},
        // A tag elsewhere in the sentence is not its type.
        {"$GPTXT,01,01,02,RMC,*hh", "TXT"},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A*31", "GLL"},
        {"$RMC,", ""},
        {"GPRMC,", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Instruments::SentenceType(c.sentence), c.type) << c.sentence.constData();
}

TEST(Checksum, EitherCaseAndCut)
{
    struct Case {
        QByteArray sentence;
        bool valid;
    };
    // These cases show that lower-case hex and a trailing CR LF are accepted, while a wrong digit,
    // a single digit, no '*' or a non-hex digit is rejected.
    const Case cases[] = {
        {kRmc, true},
        {kRmc + "\r\n", true},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", true},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false},
        {"$GPRMC*G0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Instruments::ChecksumValid(c.sentence), c.valid) << c.sentence.constData();
}

TEST(NmeaDispatcher, GpsPortSentencesAndMonitorText)
{
    QList<QByteArray> gps;
    NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { gps.append(s.toByteArray()); }});
    // The first 20 bytes hold no line end, so no sentence is framed and nothing is returned yet.
    EXPECT_EQ(d.ProcessGpsData(kRmc.first(20)), QByteArray());
    // Each framed sentence comes back followed by "\r\n". Because the framer keeps the CR, every
    // returned line ends in "\r\r\n".
    EXPECT_EQ(d.ProcessGpsData(kRmc.sliced(20) + "\r\n" + kGll + "\r\n"), kRmc + "\r\r\n" + kGll + "\r\r\n");
    EXPECT_EQ(gps, (QList<QByteArray>{kRmc + "\r", kGll + "\r"}));
}

namespace {

// A type 1 position report of `mmsi` as one sentence.
QByteArray PositionSentence(uint32_t mmsi)
{
    AisTest::BitPacker p;
    p.put(1, 6).put(0, 2).put(mmsi, 30).put(0, 4).put(0, 8).put(55, 10).put(0, 1).putSigned(-600000, 28)
        .putSigned(30000000, 27).put(900, 12).put(90, 9).put(0, 6).put(0, 2).put(0, 3).put(0, 1).put(0, 19);
    return AisTest::Sentences(p, false)[0];
}

// A type 5 static report of `mmsi` in two sentences.
QList<QByteArray> StaticSentences(uint32_t mmsi, int seq)
{
    AisTest::BitPacker p;
    p.put(5, 6).put(0, 2).put(mmsi, 30).put(0, 2).put(0, 30).putText("CALL", 7).putText("NAME", 20).put(36, 8)
        .put(0, 30).put(0, 4).put(0, 20).put(0, 8).putText("DEST", 20).put(0, 2);
    return AisTest::Sentences(p, true, seq);
}

}  // namespace

TEST(NmeaDispatcher, AisPortSendsCheckedAisSentencesAndGpsOnlyWhenCarried)
{
    const QByteArray ais = PositionSentence(235000001);
    QByteArray aisBad = ais;
    // Setting the last checksum character to '1' if it is '0', and to '0' otherwise, always
    // changes it, so the checksum no longer matches.
    aisBad[aisBad.size() - 1] = aisBad.back() == '0' ? '1' : '0';
    QByteArray aisLower = ais;
    // Lowers only the two checksum characters after '*'.
    aisLower.replace(aisLower.size() - 2, 2, ais.right(2).toLower());
    QList<QByteArray> toAis, toGps;
    NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { toGps.append(s.toByteArray()); },
                      .aisSentence = [&](QByteArrayView s) { toAis.append(s.toByteArray()); }});
    // aisLower ends in a bare LF. The expected list shows that aisSentence receives each sentence
    // without its CR.
    const QByteArray stream = ais + "\r\n" + aisBad + "\r\n" + kRmc + "\r\n" + aisLower + "\n";
    d.ProcessAisData(stream);
    // Lower-case checksum digits are as good; the sentence is handed on as
    // received, its checksum checked here alone.
    EXPECT_EQ(toAis, (QList<QByteArray>{ais, aisLower}));
    // kRmc on the AIS port reaches gpsSentence only once gpsThroughAis is set; the second pass
    // feeds the same stream again.
    EXPECT_TRUE(toGps.isEmpty());
    d.gpsThroughAis = true;
    d.ProcessAisData(stream);
    EXPECT_EQ(toGps, QList<QByteArray>{kRmc});
}

TEST(NmeaDispatcher, InterleavedFragmentsReachTheAisDecoder)
{
    // A type 5 in two fragments, then type 1, with noise lines, a bad
    // checksum and a sentence cut off by a restart, fed in reads of 7 bytes.
    const QList<QByteArray> type5 = StaticSentences(235000002, 3);
    QByteArray bad = PositionSentence(235000009);
    bad[bad.size() - 1] = bad.back() == '0' ? '1' : '0';
    // The cut-off "!AIVDM,1,1,,A,15M6" is dropped when type5[0]'s '!' starts a new capture. The
    // bad sentence fails its checksum, so only three sentences reach the decoder.
    const QByteArray stream = "\xff\xfe noise\r\n" + bad + "\r\n" + "!AIVDM,1,1,,A,15M6" + type5[0] + "\r\n" +
                              type5[1] + "\r\n" + "text without a start\n" + PositionSentence(235000001) + "\r\n";
    const ConfigRecord config;
    // The clock always reads 1000.0, and the drift callback gives no drift.
    AIS::AisTargetList targets(config, [] { return AIS::ClockReading{1000.0, 12.0f}; },
                               [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>{}; });
    AIS::AisFragments fragments;
    QList<AIS::SentenceResult> results;
    NmeaDispatcher d({.aisSentence = [&](QByteArrayView s) {
        results.append(AIS::DecodeSentence(s, fragments, targets));
    }});
    // Reads are 7 bytes long; the min shortens the last read to whatever bytes remain.
    for (qsizetype i = 0; i < stream.size(); i += 7)
        d.ProcessAisData(stream.sliced(i, std::min<qsizetype>(7, stream.size() - i)));
    // The first fragment is held, the second completes the type 5, and the type 1 creates its
    // target. 235000009 never appears because its sentence was rejected before decoding.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].status, AIS::SentenceStatus::FragmentHeld);
    EXPECT_EQ(results[1].status, AIS::SentenceStatus::Decoded);
    EXPECT_EQ(results[1].messageType, 5);
    EXPECT_EQ(results[2].status, AIS::SentenceStatus::Decoded);
    EXPECT_EQ(results[2].messageType, 1);
    EXPECT_TRUE(targets.TargetExists(235000001));
    EXPECT_FALSE(targets.TargetExists(235000009));
}

namespace {
QByteArray TagBlock(const QByteArray& fields)
{
    // Wraps the fields in backslashes, followed by '*' and the NMEAChecksum of the fields, so a
    // tag block carries a checksum of its own.
    return "\\" + fields + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(fields)).toLatin1() + "\\";
}
QByteArray WithTalker(QByteArray sentence, const QByteArray& address)
{
    // Takes the body between the start character and '*', overwrites its first five characters
    // with the new address and recomputes the checksum. For example, "!AIVDM,..." becomes
    // "!BSVDM,...*" plus the new checksum.
    QByteArray body = sentence.mid(1, sentence.indexOf('*') - 1);
    body.replace(0, 5, address);
    return '!' + body + '*' + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}
}  // namespace

TEST(SentenceFramer, TagBlocksKeepTheirSentence)
{
    const QByteArray ais = PositionSentence(235000001);
    const QByteArray tag = TagBlock("s:r3669961,c:1241544035");
    struct Case {
        const char* name;
        QByteArray stream;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        {"tag block and sentence", tag + ais + "\r\n", {tag + ais + "\r"}},
        {"split anywhere", tag + ais + "\n" + tag + ais + "\r\n", {tag + ais + "\r", tag + ais + "\r"}},
        {"a tag block alone", tag + "\r\n" + ais + "\r\n", {ais + "\r"}},
        {"noise after the tag block", tag + "xx" + ais + "\r\n", {ais + "\r"}},
        {"an unclosed tag block", "\\s:r3669961,c:12" + ais + "\r\n", {ais + "\r"}},
        {"a tag block too long", "\\" + QByteArray(SentenceFramer::kMaxTagBlock, 'c') + "\\" + ais + "\r\n", {ais + "\r"}},
    };
    for (const Case& c : cases) {
        // Cuts every 7 bytes, so each case is split at many points, including inside the tag
        // block.
        for (qsizetype cut = 0; cut <= c.stream.size(); cut += 7) {
            // The second argument turns on tag-block reading. The "$" framer at the end, built
            // without it, drops the tag block and keeps only the sentence.
            SentenceFramer framer("$!", true);
            EXPECT_EQ(Frame(framer, {c.stream.first(cut), c.stream.sliced(cut)}), c.expected) << c.name << " cut " << cut;
        }
    }
    SentenceFramer gps("$");
    EXPECT_EQ(Frame(gps, {tag + kRmc + "\r\n"}), QList<QByteArray>{kRmc + "\r"}) << "a GPS port reads no tag blocks";
}

TEST(NmeaDispatcher, TagBlocksAreSetAsideOnTheirOwnChecksum)
{
    const QByteArray ais = PositionSentence(235000001);
    const QByteArray tag = TagBlock("s:r3669961,c:1241544035");
    // The tag block and the sentence come apart, and the tag block's own checksum is checked on
    // its own.
    const Instruments::TaggedSentence t = Instruments::SetTagBlockAside(tag + ais + "\r");
    EXPECT_EQ(t.tagBlock, tag);
    EXPECT_TRUE(t.tagBlockValid);
    EXPECT_EQ(t.sentence, ais + "\r");
    QByteArray badTag = tag;
    // Changes the tag block's last checksum character, which sits just before its closing
    // backslash.
    badTag[badTag.size() - 2] = badTag[badTag.size() - 2] == '0' ? '1' : '0';
    EXPECT_FALSE(Instruments::SetTagBlockAside(badTag + ais).tagBlockValid);
    // An unclosed tag block gives an empty sentence; a sentence with no tag block comes back
    // unchanged.
    EXPECT_TRUE(Instruments::SetTagBlockAside("\\s:x" + ais).sentence.isEmpty()) << "never closed";
    EXPECT_EQ(Instruments::SetTagBlockAside(ais).sentence, ais);

    QList<QByteArray> toAis, toGps;
    NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { toGps.append(s.toByteArray()); },
                      .aisSentence = [&](QByteArrayView s) { toAis.append(s.toByteArray()); }});
    d.gpsThroughAis = true;
    // The tag block's "*" is not the sentence's checksum: the sentence is
    // read on its own, whether or not the tag block's own checksum holds.
    d.ProcessAisData(tag + ais + "\r\n" + badTag + ais + "\r\n" + tag + kRmc + "\r\n");
    // Both AIS copies arrive without their tag blocks, including the one whose tag checksum is
    // bad.
    EXPECT_EQ(toAis, (QList<QByteArray>{ais, ais}));
    EXPECT_EQ(toGps, QList<QByteArray>{kRmc});
    // A logged line goes the same way.
    d.DispatchAisPortSentence(tag + ais);
    EXPECT_EQ(toAis.size(), 3);
}

TEST(NmeaDispatcher, EveryTalkerOfVdmAndNoVdo)
{
    const QByteArray ais = PositionSentence(235000001);
    QList<QByteArray> toAis;
    NmeaDispatcher d({.aisSentence = [&](QByteArrayView s) { toAis.append(s.toByteArray()); }});
    // Only the four VDM addresses are passed on, in the order they were fed. VDO and VDX are
    // dropped, and each VDM that is kept still reads as type "VDM".
    for (const QByteArray address : {"AIVDM", "BSVDM", "ABVDM", "ANVDM", "AIVDO", "BSVDO", "AIVDX"})
        d.ProcessAisData(WithTalker(ais, address) + "\r\n");
    ASSERT_EQ(toAis.size(), 4);
    EXPECT_EQ(toAis[1], WithTalker(ais, "BSVDM"));
    for (const QByteArray& s : toAis)
        EXPECT_EQ(Instruments::SentenceType(s), "VDM");
}
