// Sentences through framing, checksum, joining and the action table.
#include "ais/ais_sentences.h"
#include "ais/ais_texts.h"
#include "ais_packer.h"
#include "ais_random.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

namespace {

using namespace AIS;

class AisSentences : public ::testing::Test {
protected:
    AisTest::FakeClock clock;
    AisTargetList list{clock.clock(), [](float, float) { return std::optional<Drift>(); }};
    AisFragments fragments;

    SentenceResult feed(const QByteArray& s) { return DecodeSentence(s + "\r\n", fragments, list); }
    AisTest::BitPacker position(int type, uint32_t mmsi)
    {
        AisTest::BitPacker p;
        p.put(static_cast<uint64_t>(type), 6).put(0, 2).put(mmsi, 30);
        if (type == 18)
            p.put(0, 8).put(55, 10).put(0, 1).putSigned(-600000, 28).putSigned(30000000, 27).put(900, 12)
                .put(511, 9).put(0, 6).put(0, 2).put(0, 7).put(0, 20);
        else
            p.put(0, 4).put(0, 8).put(55, 10).put(0, 1).putSigned(-600000, 28).putSigned(30000000, 27)
                .put(900, 12).put(90, 9).put(0, 6).put(0, 2).put(0, 3).put(0, 1).put(0, 19);
        return p;
    }
};

TEST_F(AisSentences, TheActionTableHasEveryKeptTypeOnce)
{
    std::vector<int> types;
    for (const AisAction& a : AisActions()) {
        types.push_back(a.type);
        EXPECT_NE(a.act, nullptr);
        EXPECT_EQ(a.fromTwoSentences, a.type == 5) << a.type;
    }
    EXPECT_EQ(types, (std::vector<int>{1, 2, 5, 9, 18, 21, 24}));

    // Every type from 0 to 63 in one sentence: only the table's create or
    // change targets.
    AisTest::RandomMessages gen(3);
    for (int type = 0; type < 64; ++type) {
        AisTest::BitPacker p;
        p.put(static_cast<uint64_t>(type), 6).put(0, 2).put(200000000 + static_cast<uint32_t>(type), 30).put(0, 300);
        const SentenceResult r = feed(AisTest::Sentences(p, false)[0]);
        const bool kept = type == 1 || type == 2 || type == 5 || type == 9 || type == 18 || type == 21 || type == 24;
        EXPECT_EQ(r.status, kept ? SentenceStatus::Decoded : SentenceStatus::NotDecoded) << type;
        EXPECT_EQ(r.messageType, type);
    }
    EXPECT_EQ(list.size(), 5) << "position reports of 1, 2, 9, 18 and 21 made targets";
}

TEST_F(AisSentences, ChecksumAndFramingFaults)
{
    const QByteArray good = AisTest::Sentences(position(1, 235000001), false)[0];
    ASSERT_EQ(feed(good).status, SentenceStatus::Decoded);
    const qsizetype star = good.indexOf('*');
    QByteArray lower = good;
    lower.replace(star + 1, 2, good.mid(star + 1, 2).toLower());
    QByteArray offByOne = good;
    offByOne[star + 2] = offByOne[star + 2] == '0' ? '1' : '0';
    const struct {
        const char* name;
        QByteArray sentence;
        SentenceStatus status;
    } cases[] = {
        {"checksum off by one", offByOne, SentenceStatus::BadChecksum},
        {"no checksum", good.left(star), SentenceStatus::NotAis},
        {"one checksum digit", good.left(star + 2), SentenceStatus::BadChecksum},
        {"not AIVDM", "$GPRMC,1,2,3,4,5,6,7,8*00", SentenceStatus::NotAis},
        {"own vessel AIVDO", QByteArray(good).replace("AIVDM", "AIVDO"), SentenceStatus::NotAis},
        {"too short", "!AIVDM,1,1,,A,1*00", SentenceStatus::NotAis},
        {"three fragments", AisTest::Sentence(3, 1, "1", "15M67FC000G?ufbE`FepT@3n00Sa", 0), SentenceStatus::BadFraming},
        {"fragment number 0", AisTest::Sentence(1, 0, "", "15M67FC000G?ufbE`FepT@3n00Sa", 0), SentenceStatus::BadFraming},
        {"empty", "", SentenceStatus::NotAis},
    };
    EXPECT_EQ(feed(lower).status, SentenceStatus::Decoded) << "lower-case checksum digits are as good";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(feed(c.sentence).status, c.status);
    }
}

TEST_F(AisSentences, TwoSentenceStaticDataAreJoinedInOrder)
{
    feed(AisTest::Sentences(position(1, 235000009), false)[0]);
    AisTest::BitPacker p;
    p.put(5, 6).put(0, 2).put(235000009, 30).put(0, 2).put(0, 30).putText(QStringLiteral("MXYZ"), 7);
    p.putText(QStringLiteral("SEA WOLF"), 20).put(37, 8).put(10, 9).put(2, 9).put(3, 6).put(1, 6).put(1, 4);
    p.put(0, 4).put(0, 5).put(24, 5).put(60, 6).put(15, 8).putText(QStringLiteral("COWES"), 20).put(0, 2);
    const QList<QByteArray> two = AisTest::Sentences(p, true, 4);
    EXPECT_EQ(feed(two[0]).status, SentenceStatus::FragmentHeld);
    EXPECT_EQ(list.targets()[0].Name, QStringLiteral(" "));
    EXPECT_EQ(feed(two[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(list.targets()[0].Name, QStringLiteral("SEA WOLF"));
    EXPECT_EQ(list.targets()[0].Dimensions, QStringLiteral("12 x 4 x 1.5"));

    EXPECT_EQ(feed(two[1]).status, SentenceStatus::Unmatched) << "fragment 2 again has no fragment 1";
    const QList<QByteArray> other = AisTest::Sentences(p, true, 5);
    feed(other[0]);
    EXPECT_EQ(feed(two[1]).status, SentenceStatus::Unmatched) << "another message's fragment 1";

    // A two-sentence message of a position type is not taken.
    const QList<QByteArray> pos = AisTest::Sentences(position(1, 235000010), true, 6);
    feed(pos[0]);
    EXPECT_EQ(feed(pos[1]).status, SentenceStatus::NotDecoded);
    EXPECT_EQ(list.size(), 1);
}

namespace {
// The same sentence received on the other radio channel.
QByteArray OnChannelB(const QByteArray& sentence)
{
    QByteArray body = sentence.mid(1, sentence.indexOf('*') - 1);
    QList<QByteArray> f = body.split(',');
    f[4] = "B";
    body = f.join(',');
    return '!' + body + '*' + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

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
    const QList<QByteArray> a = AisTest::Sentences(StaticReport(235000021, QStringLiteral("ALPHA")), true, 3);
    QList<QByteArray> b = AisTest::Sentences(StaticReport(235000022, QStringLiteral("BRAVO")), true, 3);
    b[0] = OnChannelB(b[0]);
    b[1] = OnChannelB(b[1]);

    // Both channels use sequence id 3 at once, interleaved.
    EXPECT_EQ(feed(a[0]).status, SentenceStatus::FragmentHeld);
    EXPECT_EQ(feed(b[0]).status, SentenceStatus::FragmentHeld);
    EXPECT_EQ(feed(a[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(feed(b[1]).status, SentenceStatus::Decoded);
    EXPECT_EQ(list.Find(235000021)->Name, QStringLiteral("ALPHA"));
    EXPECT_EQ(list.Find(235000022)->Name, QStringLiteral("BRAVO")) << "not ALPHA's first half with BRAVO's second";
    EXPECT_FALSE(fragments.waiting()) << "each join clears its fragment 1";

    // A single sentence between the two fragments leaves fragment 1 waiting.
    EXPECT_EQ(feed(a[0]).status, SentenceStatus::FragmentHeld);
    EXPECT_EQ(feed(AisTest::Sentences(position(1, 235000023), false)[0]).status, SentenceStatus::Decoded);
    EXPECT_EQ(feed(a[1]).status, SentenceStatus::Decoded);
    // Fragment 2 on the wrong channel has no fragment 1.
    feed(a[0]);
    EXPECT_EQ(feed(OnChannelB(a[1])).status, SentenceStatus::Unmatched);
}

TEST_F(AisSentences, ClassBStoresStatusNotDefinedAndAircraftTheirTexts)
{
    feed(AisTest::Sentences(position(18, 235000011), false)[0]);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(NavStatusText(list.targets()[0].NavStatus), QStringLiteral("Not defined"))
        << "a moving class B vessel is not at anchor";

    AisTest::BitPacker sar;
    sar.put(9, 6).put(0, 2).put(111232511, 30).put(300, 12).put(120, 10).put(0, 1);
    sar.putSigned(-600000, 28).putSigned(30000000, 27).put(900, 12).put(0, 6).put(0, 8).put(0, 5).put(0, 1)
        .put(0, 20);
    feed(AisTest::Sentences(sar, false)[0]);
    const AISTarget* a = list.Find(111232511);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name, QStringLiteral("SEARCH & RESCUE"));
    EXPECT_EQ(a->CallSign, QStringLiteral("Altitude = 300"));
    EXPECT_EQ(a->Destination, QStringLiteral("Altitude = 300"));
    EXPECT_EQ(a->ShipTypeText, QStringLiteral("S & R"));
    EXPECT_EQ(a->NavStatus, 0);
}

TEST_F(AisSentences, BuiltInAidSentenceMakesAnAid)
{
    EXPECT_EQ(feed(kTestType21Sentence).status,
              SentenceStatus::Decoded);
    ASSERT_EQ(list.size(), 1);
    const AISTarget& t = list.targets()[0];
    EXPECT_EQ(t.Mmsi, 212190346u);
    EXPECT_EQ(t.AidType, 3);
    EXPECT_EQ(t.Name, QStringLiteral("MID CHANNEL"));
    EXPECT_EQ(t.CallSign, QStringLiteral("NONE"));
    EXPECT_EQ(t.ShipTypeText, QStringLiteral("Aid to Navigation"));
    EXPECT_EQ(t.Dimensions, QStringLiteral("21 x 25"));
    EXPECT_EQ(t.NavStatus, kAidNavStatus);
    EXPECT_EQ(t.MessageType, 21);
}

TEST_F(AisSentences, GarbageNeverReadsPastTheBuffer)
{
    // Mutations of a good sentence: every prefix, and every byte replaced.
    const QByteArray good = "!AIVDM,1,1,,A,E3:G4RQVTR@1T0W72V@@@@@@@@@Oue;<>Lw;0:1IQ`r@1P,4*69";
    for (qsizetype n = 0; n <= good.size(); ++n) {
        const QByteArray prefix = good.left(n);  // its own buffer: a read past it is caught by sanitizers
        DecodeSentence(QByteArrayView(prefix.constData(), prefix.size()), fragments, list);
    }
    for (qsizetype i = 0; i < good.size(); ++i)
        for (char c : {',', '*', '!', '\0', '\xff', '2'}) {
            QByteArray m = good;
            m[i] = c;
            DecodeSentence(m, fragments, list);
        }
    SUCCEED();
}

}  // namespace
