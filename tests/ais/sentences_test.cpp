// Sentences through framing, checksum, joining and the action table.
#include "ais/ais_sentences.h"
#include "ais/ais_texts.h"
#include "core/config.h"
#include "ais_packer.h"
#include "ais_random.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

namespace {

using namespace AIS;

// Each test gets a fresh fixture, so the fake clock, the fragment store and the target list start
// empty; tests that add static data first feed a position report to make the target.
class AisSentences : public ::testing::Test {
protected:
    AisTest::FakeClock clock;
    ConfigRecord config;
    // Members are built in declaration order, so clock and config exist before the list takes
    // them; the drift callback always returns no drift, so predictions here use only each target's
    // own course and speed.
    AisTargetList list{config, clock.clock(), [](const CMQuorvel1::Position&) { return std::optional<Drift>(); }};
    AisFragments fragments;

    // Every sentence gets a CR LF ending, as a framed line would carry; passing the same fragments
    // and list on each call is what lets a fragment 1 wait for a later fragment 2 within one test.
    SentenceResult feed(const QByteArray& s) { return DecodeSentence(s + "\r\n", fragments, list); }
    // Builds a report at 50° N, 1° W, 5.5 kn on course 090.0, in the class A layout or, for type
    // 18, the class B layout; positions are in 1/10000 minute, so 30000000 / 600000 is 50 degrees
    // and -600000 is -1.
    AisTest::BitPacker position(int type, uint32_t mmsi)
    {
        AisTest::BitPacker p;
        // Common header: message type in 6 bits, repeat indicator in 2, MMSI in 30.
        p.put(static_cast<uint64_t>(type), 6).put(0, 2).put(mmsi, 30);
        if (type == 18)
            p.put(0, 8).put(55, 10).put(0, 1).putSigned(-600000, 28).putSigned(30000000, 27).put(900, 12)
                .put(511, 9).put(0, 6).put(0, 2).put(0, 7).put(0, 20);
        else
            p.put(0, 4).put(0, 8).put(55, 10).put(0, 1).putSigned(-600000, 28).putSigned(30000000, 27)
                .put(900, 12).put(90, 9).put(0, 6).put(0, 2).put(0, 3).put(0, 1).put(0, 19);
        // Both layouts sum to 168 bits, so the message armours to 28 characters with no fill bits.
        return p;
    }
};

TEST_F(AisSentences, TheActionTableHasEveryKeptTypeOnce)
{
    std::vector<int> types;
    for (const AisAction& a : AisActions()) {
        types.push_back(a.type);
        EXPECT_NE(a.act, nullptr);
        // Only the two types that may span two sentences are marked for joining; every other entry
        // is taken from one sentence alone.
        EXPECT_EQ(a.fromTwoSentences, a.type == 5 || a.type == 21) << a.type;
    }
    // The table is checked in ascending type order with no type listed twice.
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 5, 9, 18, 19, 21, 24}));

    // Every type from 0 to 63 in one sentence of 438 bits: only the table's
    // create or change targets.
    for (int type = 0; type < 64; ++type) {
        AisTest::BitPacker p;
        // Each type gets its own MMSI, 200000000 plus the type, and 400 zero bits bring the
        // message to 438 bits, 73 characters, so no kept type is refused as short; the zero
        // position fields read as 0° N 0° E.
        p.put(static_cast<uint64_t>(type), 6).put(0, 2).put(200000000 + static_cast<uint32_t>(type), 30).put(0, 400);
        const SentenceResult r = feed(AisTest::Sentences(p, false)[0]);
        const bool kept = type == 1 || type == 2 || type == 3 || type == 5 || type == 9 || type == 18 || type == 19 ||
                          type == 21 || type == 24;
        // A type outside the table is still read far enough to report its message type, but comes
        // back NotDecoded rather than Refused.
        EXPECT_EQ(r.status, kept ? SentenceStatus::Decoded : SentenceStatus::NotDecoded) << type;
        EXPECT_EQ(r.messageType, type);
    }
    // Types 5 and 24 carry static data only and, with no earlier position for their MMSIs, add
    // nothing.
    EXPECT_EQ(list.size(), 7) << "position reports of 1, 2, 3, 9, 18, 19 and 21 made targets";
}

TEST_F(AisSentences, AnyTalkerMakesTargetsButNeverTheOwnVessel)
{
    // One valid type 1 sentence whose address is swapped per case; the checksum is not checked
    // here, so the stale one does not change the outcome.
    const QByteArray good = AisTest::Sentences(position(1, 235000001), false)[0];
    const struct {
        const char* talker;
        SentenceStatus status;
    } cases[] = {
        {"AIVDM", SentenceStatus::Decoded}, {"BSVDM", SentenceStatus::Decoded}, {"ABVDM", SentenceStatus::Decoded},
        {"ANVDM", SentenceStatus::Decoded}, {"AIVDO", SentenceStatus::OwnShip}, {"BSVDO", SentenceStatus::OwnShip},
        {"AIVDX", SentenceStatus::NotAis},  {"aiVDM", SentenceStatus::NotAis},  {"AIVDMX", SentenceStatus::NotAis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.talker);
        // Clearing per case keeps TargetExists about this case's sentence only.
        list.Clear();
        QByteArray s = good;
        // Overwrites the five characters after '!'; "AIVDMX" is six, so it also lengthens the
        // address field by one, which must be refused.
        s.replace(1, 5, c.talker);
        EXPECT_EQ(feed(s).status, c.status);
        // VDO sentences, the receiving station's own reports, return OwnShip and never enter the
        // list.
        EXPECT_EQ(list.TargetExists(235000001), c.status == SentenceStatus::Decoded);
    }
}

TEST_F(AisSentences, FramingFaults)
{
    // The checksum is the framer's (tests/instruments): here a sentence
    // comes checked, and only its address and fields are read.
    const QByteArray good = AisTest::Sentences(position(1, 235000001), false)[0];
    // The unmutated sentence must decode first, so a failing case is down to its own change.
    ASSERT_EQ(feed(good).status, SentenceStatus::Decoded);
    // good.left(star) drops the '*' and its digits; a sentence without them is taken as not AIS.
    const qsizetype star = good.indexOf('*');
    // The checksums of 00 are never checked; the cases differ in what the address, fragment count
    // and payload allow: a 6-bit payload is refused, while a count of 3 or a fragment number 0 is
    // bad framing.
    const struct {
        const char* name;
        QByteArray sentence;
        SentenceStatus status;
    } cases[] = {
        {"no checksum", good.left(star), SentenceStatus::NotAis},
        {"not AIVDM", "$GPRMC,1,2,3,4,5,6,7,8*00", SentenceStatus::NotAis},
        {"a tag block not set aside", "\\c:1*00\\" + good, SentenceStatus::NotAis},
        {"a type 1 of 6 bits", "!AIVDM,1,1,,A,1,0*00", SentenceStatus::Refused},
        {"three fragments", AisTest::Sentence(3, 1, "1", "15M67FC000G?ufbE`FepT@3n00Sa", 0), SentenceStatus::BadFraming},
        {"fragment number 0", AisTest::Sentence(1, 0, "", "15M67FC000G?ufbE`FepT@3n00Sa", 0), SentenceStatus::BadFraming},
        {"empty", "", SentenceStatus::NotAis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // feed adds CR LF even to the empty case, which must still come back as not AIS.
        EXPECT_EQ(feed(c.sentence).status, c.status);
    }
}

TEST_F(AisSentences, ShortMessagesAndImpossibleClaimsMakeNoTarget)
{
    // A type 1 cut to 120 bits would read course 001 for 270 (its course
    // field is cut short): refused, as gpsdecode refuses it.
    AisTest::BitPacker full;
    // Type 1 at 50° N, 1° W with course 2700, that is 270.0°, and heading 511; 168 bits in all.
    full.put(1, 6).put(0, 2).put(235000030, 30).put(0, 4).put(0, 8).put(55, 10).put(0, 1).putSigned(-600000, 28)
        .putSigned(30000000, 27).put(2700, 12).put(511, 9).put(0, 6).put(0, 2).put(0, 3).put(0, 1).put(0, 19);
    // armour() gives 28 six-bit characters for the 168 bits, so the left() cuts below remove whole
    // characters.
    const QByteArray payload = full.armour();
    EXPECT_EQ(feed(AisTest::Sentence(1, 1, "", payload.left(20), 0)).status, SentenceStatus::Refused);
    // A refused report must not create a target.
    EXPECT_EQ(list.size(), 0);
    // The fill bits count: 28 characters less 5 fill bits are 163 bits, the
    // communication state cut short (taken); 27 characters are 162 bits.
    EXPECT_EQ(feed(AisTest::Sentence(1, 1, "", payload.left(27), 0)).status, SentenceStatus::Refused);
    EXPECT_EQ(feed(AisTest::Sentence(1, 1, "", payload, 5)).status, SentenceStatus::Decoded);
    ASSERT_EQ(list.size(), 1);
    // The course read from the whole message is the full 270.0.
    EXPECT_FLOAT_EQ(list.targets()[0].Cog, 270.0f);

    // 54060000 / 600000 is 90.1 and 108060000 / 600000 is 180.1, off the globe and refused, while
    // 91 and 181 are the not-available values and decode.
    const struct {
        const char* name;
        uint32_t mmsi;
        int64_t lat, lon;
        SentenceStatus status;
    } cases[] = {
        {"MMSI 0", 0, 30000000, -600000, SentenceStatus::Refused},
        {"latitude 90.1", 235000031, 54060000, 0, SentenceStatus::Refused},
        {"latitude -90.1", 235000032, -54060000, 0, SentenceStatus::Refused},
        {"longitude 180.1", 235000033, 0, 108060000, SentenceStatus::Refused},
        {"longitude -180.1", 235000034, 0, -108060000, SentenceStatus::Refused},
        {"latitude 91: not available", 235000035, 91 * 600000, 0, SentenceStatus::Decoded},
        {"longitude 181: not available", 235000036, 0, 181 * 600000, SentenceStatus::Decoded},
        {"the corners", 235000037, -90 * 600000, 180 * 600000, SentenceStatus::Decoded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs through class A types 1 and 3 and class B types 18 and 19, since the two
        // classes place fields differently.
        for (int type : {1, 3, 18, 19}) {
            list.Clear();
            AisTest::BitPacker p;
            p.put(static_cast<uint64_t>(type), 6).put(0, 2).put(c.mmsi, 30);
            // Type 18 ends with 2 + 27 bits for 168 in all; type 19 has 4 spare bits and 169 more
            // for 312; class A pads with 40 zero bits after the course, also 168.
            if (type == 18 || type == 19)
                p.put(0, 8).put(55, 10).put(0, 1).putSigned(c.lon, 28).putSigned(c.lat, 27).put(900, 12).put(0, 9)
                    .put(0, 6).put(0, type == 19 ? 4 : 2).put(0, type == 19 ? 169 : 27);
            else
                p.put(0, 4).put(0, 8).put(55, 10).put(0, 1).putSigned(c.lon, 28).putSigned(c.lat, 27).put(900, 12)
                    .put(0, 40);
            EXPECT_EQ(feed(AisTest::Sentences(p, false)[0]).status, c.status) << type;
            // A refused report leaves the list empty, a decoded one adds exactly its station.
            EXPECT_EQ(list.size(), c.status == SentenceStatus::Decoded ? 1 : 0) << type;
        }
    }
}

TEST_F(AisSentences, TwoSentenceStaticDataAreJoinedInOrder)
{
    // Static data for an MMSI with no target are dropped, so the position report comes first to
    // make the target the type 5 fills.
    feed(AisTest::Sentences(position(1, 235000009), false)[0]);
    AisTest::BitPacker p;
    // After the header: 2-bit version, 30-bit IMO number and a call sign of 7 six-bit characters.
    p.put(5, 6).put(0, 2).put(235000009, 30).put(0, 2).put(0, 30).putText(QStringLiteral("MXYZ"), 7);
    p.putText(QStringLiteral("SEA WOLF"), 20).put(37, 8).put(10, 9).put(2, 9).put(3, 6).put(1, 6).put(1, 4);
    // ETA, draught, a 20-character destination and 2 final bits bring the message to 424 bits.
    p.put(0, 4).put(0, 5).put(24, 5).put(60, 6).put(15, 8).putText(QStringLiteral("COWES"), 20).put(0, 2);
    // Split over two sentences with sequence id 4.
    const QList<QByteArray> two = AisTest::Sentences(p, true, 4);
    EXPECT_EQ(feed(two[0]).status, SentenceStatus::FragmentHeld);
    // Until fragment 2 arrives the name keeps the list's default single space.
    EXPECT_EQ(list.targets()[0].Name, QStringLiteral(" "));
    EXPECT_EQ(feed(two[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(list.targets()[0].Name, QStringLiteral("SEA WOLF"));
    // Length is bow plus stern, 10 + 2 = 12, beam is port plus starboard, 3 + 1 = 4, and the
    // draught field 15 is in tenths, 1.5.
    EXPECT_EQ(list.targets()[0].Dimensions, QStringLiteral("12 x 4 x 1.5"));

    // The completed join cleared the held fragment 1, so the same fragment 2 finds nothing.
    EXPECT_EQ(feed(two[1]).status, SentenceStatus::Unmatched) << "fragment 2 again has no fragment 1";
    const QList<QByteArray> other = AisTest::Sentences(p, true, 5);
    feed(other[0]);
    // A held fragment 1 of sequence id 5 does not pair with a fragment 2 of id 4.
    EXPECT_EQ(feed(two[1]).status, SentenceStatus::Unmatched) << "another message's fragment 1";

    // A two-sentence message of a position type is not taken.
    const QList<QByteArray> pos = AisTest::Sentences(position(1, 235000010), true, 6);
    feed(pos[0]);
    // Position types are not marked for two sentences in the table, so the joined message is not
    // decoded and no target is added.
    EXPECT_EQ(feed(pos[1]).status, SentenceStatus::NotDecoded);
    EXPECT_EQ(list.size(), 1);
}

namespace {
// The same sentence received on the other radio channel.
QByteArray OnChannelB(const QByteArray& sentence)
{
    // The body is everything between the leading '!' and the '*', checksum excluded.
    QByteArray body = sentence.mid(1, sentence.indexOf('*') - 1);
    QList<QByteArray> f = body.split(',');
    // Field 4 is the radio channel: after the address come fragment count, fragment number and
    // sequence id.
    f[4] = "B";
    body = f.join(',');
    // The checksum is recomputed over the new body; no CR LF is added here, feed does that.
    return '!' + body + '*' + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

// The same 424-bit type 5 as in the test above, with MMSI and name varied so several vessels can
// be told apart.
AisTest::BitPacker StaticReport(int mmsi, const QString& name)
{
    AisTest::BitPacker p;
    p.put(5, 6).put(0, 2).put(mmsi, 30).put(0, 2).put(0, 30).putText(QStringLiteral("MXYZ"), 7);
    p.putText(name, 20).put(37, 8).put(10, 9).put(2, 9).put(3, 6).put(1, 6).put(1, 4);
    p.put(0, 4).put(0, 5).put(24, 5).put(60, 6).put(15, 8).putText(QStringLiteral("COWES"), 20).put(0, 2);
    return p;
}
}  // namespace

TEST_F(AisSentences, FragmentsJoinOnlyTheirOwnSequenceIdAndChannel)
{
    feed(AisTest::Sentences(position(1, 235000021), false)[0]);
    feed(AisTest::Sentences(position(1, 235000022), false)[0]);
    // Both static reports use sequence id 3; b is then moved to channel B, so the pair differs by
    // channel only.
    const QList<QByteArray> a = AisTest::Sentences(StaticReport(235000021, QStringLiteral("ALPHA")), true, 3);
    QList<QByteArray> b = AisTest::Sentences(StaticReport(235000022, QStringLiteral("BRAVO")), true, 3);
    b[0] = OnChannelB(b[0]);
    b[1] = OnChannelB(b[1]);

    // Both channels use sequence id 3 at once, interleaved.
    EXPECT_EQ(feed(a[0]).status, SentenceStatus::FragmentHeld);
    EXPECT_EQ(feed(b[0]).status, SentenceStatus::FragmentHeld);
    // Fragment 2 on A pairs with A's fragment 1 though B's fragment 1 arrived in between.
    EXPECT_EQ(feed(a[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(feed(b[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(list.Find(235000021)->Name, QStringLiteral("ALPHA"));
    EXPECT_EQ(list.Find(235000022)->Name, QStringLiteral("BRAVO")) << "not ALPHA's first half with BRAVO's second";
    // After both joins no fragment is held on either channel.
    EXPECT_FALSE(fragments.waiting()) << "each join clears its fragment 1";

    // A single sentence on the other channel between the two fragments
    // leaves fragment 1 waiting.
    EXPECT_EQ(feed(a[0]).status, SentenceStatus::FragmentHeld);
    // A whole sentence on B does not disturb a fragment held on A.
    EXPECT_EQ(feed(OnChannelB(AisTest::Sentences(position(1, 235000023), false)[0])).status, SentenceStatus::Decoded);
    EXPECT_EQ(feed(a[1]).status, SentenceStatus::Decoded);
    // Fragment 2 on the wrong channel has no fragment 1.
    feed(a[0]);
    // Fragment 1 is held on A, so a fragment 2 on B with the same sequence id has nothing to join.
    EXPECT_EQ(feed(OnChannelB(a[1])).status, SentenceStatus::Unmatched);
}

TEST_F(AisSentences, AnotherSentenceOnItsChannelOrTenSecondsDropAFragment)
{
    // Both vessels need positions first, as static data for unknown MMSIs are dropped.
    feed(AisTest::Sentences(position(1, 235000041), false)[0]);
    feed(AisTest::Sentences(position(1, 235000042), false)[0]);
    const QList<QByteArray> a = AisTest::Sentences(StaticReport(235000041, QStringLiteral("LE HAVRE")), true, 1);
    // Sequence ids 1 and 2 differ, so the holding checked below is per channel rather than per id.
    const QList<QByteArray> c = AisTest::Sentences(StaticReport(235000042, QStringLiteral("CN DOCKS")), true, 2);

    // Vessel A's fragment 1, then a whole position report on its channel,
    // then a fragment 2 of the same sequence id that was never A's: A's
    // fragment 1 was dropped, so nothing is half of each.
    EXPECT_EQ(feed(a[0]).status, SentenceStatus::FragmentHeld);
    // A complete sentence on the same channel drops the held fragment.
    EXPECT_EQ(feed(AisTest::Sentences(position(1, 235000043), false)[0]).status, SentenceStatus::Decoded);
    EXPECT_FALSE(fragments.waiting());
    EXPECT_EQ(feed(a[1]).status, SentenceStatus::Unmatched);
    // Another message's fragment 1 on the channel replaces it.
    EXPECT_EQ(feed(a[0]).status, SentenceStatus::FragmentHeld);
    // c[0] replaces a[0] as the channel's fragment 1; c[1] then joins and a[1] finds none.
    EXPECT_EQ(feed(c[0]).status, SentenceStatus::FragmentHeld);
    EXPECT_EQ(feed(c[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(feed(a[1]).status, SentenceStatus::Unmatched);
    EXPECT_EQ(list.Find(235000042)->Name, QStringLiteral("CN DOCKS"));
    EXPECT_EQ(list.Find(235000041)->Name, QStringLiteral(" ")) << "vessel A's name was never whole";

    // Ten seconds on the list's clock: kept; past them: dropped.
    EXPECT_EQ(feed(a[0]).status, SentenceStatus::FragmentHeld);
    // Exactly 10 s after fragment 1 is still within the limit.
    clock.elapsedS += 10.0;
    EXPECT_EQ(feed(a[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(feed(c[0]).status, SentenceStatus::FragmentHeld);
    // 10.5 s is past it, so fragment 2 is refused as unmatched.
    clock.elapsedS += 10.5;
    EXPECT_EQ(feed(c[1]).status, SentenceStatus::Unmatched);
    EXPECT_EQ(feed(c[0]).status, SentenceStatus::FragmentHeld);
    clock.elapsedS += 11.0;
    // Any sentence, on any channel, lets the old fragment go.
    feed(OnChannelB(AisTest::Sentences(position(1, 235000044), false)[0]));
    // The sentence came on B, so A's fragment is cleared by its age, not by its channel.
    EXPECT_FALSE(fragments.waiting());
}

TEST_F(AisSentences, TwoSentenceAidsAreJoinedWithTheirNameExtension)
{
    AisTest::BitPacker p;
    // Type 21: aid type 1 in 5 bits, then the first 20 name characters, which fill the name field,
    // so the rest comes in the extension.
    p.put(21, 6).put(0, 2).put(992351001, 30).put(1, 5).putText(QStringLiteral("NORTH CHANNEL APPROA"), 20);
    p.put(0, 1).putSigned(-600000, 28).putSigned(30000000, 27).put(5, 9).put(5, 9).put(2, 6).put(2, 6);
    // EPFD type, a timestamp of 60, flags and the 7-character extension; with the 6 bits below the
    // message is 320 bits.
    p.put(1, 4).put(60, 6).put(0, 1).put(0, 8).put(0, 1).put(0, 1).put(0, 1).put(0, 1).putText(QStringLiteral("CH BUOY"), 7);
    p.put(0, 6);  // the extension's last character, a fill "@"
    const QList<QByteArray> two = AisTest::Sentences(p, true, 6);
    EXPECT_EQ(feed(two[0]).status, SentenceStatus::FragmentHeld);
    EXPECT_EQ(feed(two[1]).status, SentenceStatus::Decoded);
    const AISTarget* t = list.Find(992351001);
    ASSERT_TRUE(t);
    // The extension is appended to the 20-character name with the trailing fill dropped.
    EXPECT_EQ(t->Name, QStringLiteral("NORTH CHANNEL APPROACH BUOY"));
    EXPECT_EQ(t->ShipTypeText, QStringLiteral("Aid to Navigation"));
}

TEST_F(AisSentences, ClassBStoresStatusNotDefinedAndAircraftTheirTexts)
{
    // The type 18 built by position() carries no navigational status of its own.
    feed(AisTest::Sentences(position(18, 235000011), false)[0]);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(NavStatusText(list.targets()[0].NavStatus), QStringLiteral("Not defined"))
        << "a moving class B vessel is not at anchor";

    AisTest::BitPacker sar;
    // Type 9 carries altitude 300 in 12 bits and speed 120 in 10 bits after the header.
    sar.put(9, 6).put(0, 2).put(111232511, 30).put(300, 12).put(120, 10).put(0, 1);
    sar.putSigned(-600000, 28).putSigned(30000000, 27).put(900, 12).put(0, 6).put(0, 8).put(0, 5).put(0, 1)
        .put(0, 20);
    // 168 bits: the trailing 8, 5, 1 and 20 bits are zero.
    feed(AisTest::Sentences(sar, false)[0]);
    const AISTarget* a = list.Find(111232511);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name, QStringLiteral("SEARCH & RESCUE"));
    // The altitude text fills both the call sign and the destination.
    EXPECT_EQ(a->CallSign, QStringLiteral("Altitude = 300"));
    EXPECT_EQ(a->Destination, QStringLiteral("Altitude = 300"));
    EXPECT_EQ(a->ShipTypeText, QStringLiteral("S & R"));
    // Aircraft get status 0.
    EXPECT_EQ(a->NavStatus, 0);
}

TEST_F(AisSentences, BuiltInAidSentenceMakesAnAid)
{
    // The built-in sentence goes through feed like a received one, with CR LF added.
    EXPECT_EQ(feed(kTestType21Sentence).status,
              SentenceStatus::Decoded);
    ASSERT_EQ(list.size(), 1);
    const AISTarget& t = list.targets()[0];
    EXPECT_EQ(t.Mmsi, 212190346u);
    EXPECT_EQ(t.AidType, 3);
    EXPECT_EQ(t.Name, QStringLiteral("MID CHANNEL"));
    EXPECT_EQ(t.CallSign, QStringLiteral("NONE"));
    EXPECT_EQ(t.ShipTypeText, QStringLiteral("Aid to Navigation"));
    // Two dimensions only, without a draught.
    EXPECT_EQ(t.Dimensions, QStringLiteral("21 x 25"));
    EXPECT_EQ(t.NavStatus, kAidNavStatus);
    EXPECT_EQ(t.MessageType, 21);
}

TEST_F(AisSentences, GarbageNeverReadsPastTheBufferNorMakesATarget)
{
    // Mutations of a good sentence: every prefix, and every byte replaced.
    // Each buffer is its own, so a read past it is caught by sanitizers.
    // A prefix decodes only once it holds every field; a mangled address
    // never decodes; whatever a mangled payload still decodes to is a
    // station that can be (the checksum that would refuse it is the
    // framer's).
    const QByteArray good = kTestType21Sentence;
    // The '*' index marks the shortest prefix that decodes: the checksum digits after it are never
    // needed.
    const qsizetype star = good.indexOf('*');
    for (qsizetype n = 0; n <= good.size(); ++n) {
        SCOPED_TRACE(n);
        list.Clear();
        const QByteArray prefix = good.left(n);
        // A view of exactly n bytes with no CR LF appended, so any read past the prefix falls
        // outside its buffer.
        const SentenceResult r = DecodeSentence(QByteArrayView(prefix.constData(), prefix.size()), fragments, list);
        EXPECT_EQ(r.status == SentenceStatus::Decoded, n > star) << static_cast<int>(r.status);
        EXPECT_EQ(list.size(), n > star ? 1 : 0);
        if (n > star)
            EXPECT_EQ(list.targets()[0].Mmsi, 212190346u);
    }
    // Counts mutations that still decode, showing the checks at the end had cases to look at.
    int decoded = 0;
    for (qsizetype i = 0; i < good.size(); ++i)
        for (char c : {',', '*', '!', '\0', '\xff', '2'}) {
            list.Clear();
            QByteArray m = good;
            m[i] = c;
            const SentenceResult r = DecodeSentence(m, fragments, list);
            // Indices 0 to 6 are '!', the five-character address and the comma after it; m != good
            // skips a replacement by the same character.
            if (i < 7 && m != good)
                EXPECT_NE(r.status, SentenceStatus::Decoded) << "address mangled at " << i;
            if (r.status != SentenceStatus::Decoded)
                continue;
            ++decoded;
            ASSERT_LE(list.size(), 1);
            for (const AISTarget& t : list.targets()) {
                // Whatever decodes must still pass the list's own acceptance of MMSI and position.
                EXPECT_TRUE(AisTargetList::ReportAcceptable(t.Mmsi, t.Pos)) << i << " " << c;
            }
        }
    EXPECT_GT(decoded, 0) << "some mutations leave a message to decode";
}

}  // namespace
