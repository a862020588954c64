// The message decoders on hand-made messages.
#include "ais/ais_messages.h"
#include "ais_packer.h"

#include <gtest/gtest.h>

namespace {

using namespace AIS;
using AisTest::BitPacker;

BitPacker ClassA(int type, int64_t lat, int64_t lon = 0)
{
    BitPacker p;
    p.put(static_cast<uint64_t>(type), 6).put(0, 2).put(235000001, 30).put(7, 4).putSigned(-5, 8).put(123, 10);
    p.put(1, 1).putSigned(lon, 28).putSigned(lat, 27).put(2705, 12).put(271, 9).put(30, 6).put(0, 2).put(0, 3);
    p.put(1, 1).put(12345, 19);
    return p;
}

BitPacker Type5(const QString& callSign, const QString& name, int draught)
{
    BitPacker p;
    p.put(5, 6).put(0, 2).put(235000002, 30).put(0, 2).put(9074729, 30).putText(callSign, 7).putText(name, 20);
    p.put(36, 8).put(10, 9).put(2, 9).put(3, 6).put(1, 6).put(1, 4).put(6, 4).put(15, 5).put(14, 5).put(30, 6);
    p.put(static_cast<uint64_t>(draught), 8).putText(QStringLiteral("COWES"), 20).put(0, 1).put(0, 1);
    return p;
}

TEST(AisDecoders, ClassAReportsOfTypesOneAndTwo)
{
    const PayloadBits t1(ClassA(1, 30000000).armour());
    const PayloadBits t2(ClassA(2, 30000000).armour());
    const auto a = DecodeType1(t1);
    const auto b = DecodeType2(t2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mmsi, 235000001u);
    EXPECT_EQ(a->navStatus, 7);
    EXPECT_EQ(a->rateOfTurn, -5);
    EXPECT_FLOAT_EQ(a->sogKn, 12.3f);
    EXPECT_DOUBLE_EQ(a->position.lat, 50.0);
    EXPECT_FLOAT_EQ(a->cogTrueDeg, 270.5f);
    EXPECT_EQ(a->headingTrueDeg, 271);
    EXPECT_EQ(a->second, 30);
    EXPECT_TRUE(a->raim);
    EXPECT_EQ(a->radio, 12345u);
    EXPECT_EQ(b->type, 2);
    EXPECT_EQ(b->mmsi, a->mmsi);
    EXPECT_EQ(b->position.lat, a->position.lat);
    EXPECT_FALSE(DecodeType2(t1)) << "a type 1 payload is not type 2";
    EXPECT_FALSE(DecodeType1(t2));
    const auto c = DecodeType3(PayloadBits(ClassA(3, 30000000).armour()));
    ASSERT_TRUE(c) << "type 3, the reply to an interrogation, has the same layout";
    EXPECT_EQ(c->type, 3);
    EXPECT_EQ(c->mmsi, a->mmsi);
    EXPECT_FLOAT_EQ(c->cogTrueDeg, a->cogTrueDeg);
    EXPECT_FALSE(DecodeType3(t1));
}

TEST(AisDecoders, LatitudeEdges)
{
    const struct {
        const char* name;
        int64_t raw;
        double deg;
    } cases[] = {{"27 ones", -1, -1.0 / 600000}, {"zero", 0, 0.0}, {"not available", 91 * 600000, 91.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = DecodeType1(PayloadBits(ClassA(1, c.raw).armour()));
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->position.lat, c.deg);
        EXPECT_DOUBLE_EQ(r->position.lon, 0.0);
    }
}

TEST(AisDecoders, StaticAndVoyageTexts)
{
    const auto r = DecodeType5(PayloadBits(Type5(QStringLiteral("AB CD"), QStringLiteral("SEA WOLF"), 15).armour()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->callSign, QStringLiteral("ABCD")) << "inner spaces of a call sign go too";
    EXPECT_EQ(r->name, QStringLiteral("SEA WOLF")) << "fill characters give nothing";
    EXPECT_EQ(r->shipTypeText, QStringLiteral("Sailing"));
    EXPECT_EQ(r->dimensions, QStringLiteral("12 x 4 x 1.5"));
    EXPECT_EQ(r->destination, QStringLiteral("COWES"));
    EXPECT_EQ(r->etaMonth, 6);
    EXPECT_EQ(r->etaDay, 15);
    EXPECT_EQ(r->etaHour, 14);
    EXPECT_EQ(r->etaMinute, 30);
    EXPECT_EQ(r->imo, 9074729u);

    const auto spaces = DecodeType5(PayloadBits(Type5({}, QStringLiteral("SEA WOLF  "), 0).armour()));
    ASSERT_TRUE(spaces);
    EXPECT_EQ(spaces->name, QStringLiteral("SEA WOLF  ")) << "spaces in a name are kept";
    EXPECT_EQ(spaces->dimensions, QStringLiteral("12 x 4 x 0"));
}

TEST(AisDecoders, SpeedScalesOfAircraftAndClassB)
{
    BitPacker sar;
    sar.put(9, 6).put(0, 2).put(111000001, 30).put(300, 12).put(150, 10).put(0, 1);
    sar.putSigned(0, 28).putSigned(0, 27).put(900, 12).put(0, 6).put(0, 8).put(0, 5).put(0, 1).put(0, 20);
    const auto a = DecodeType9(PayloadBits(sar.armour()));
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->sogKn, 150.0f);
    EXPECT_EQ(a->altitudeM, 300);

    BitPacker b;
    b.put(18, 6).put(0, 2).put(235000003, 30).put(0, 8).put(150, 10).put(0, 1);
    b.putSigned(0, 28).putSigned(0, 27).put(900, 12).put(511, 9).put(0, 6).put(0, 2).put(0, 7).put(0, 20);
    const auto c = DecodeType18(PayloadBits(b.armour()));
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->sogKn, 15.0f);
    EXPECT_EQ(c->headingTrueDeg, 511);
}

TEST(AisDecoders, ClassBStaticParts)
{
    auto part = [](int n) {
        BitPacker p;
        p.put(24, 6).put(0, 2).put(235000004, 30).put(static_cast<uint64_t>(n), 2);
        if (n == 0)
            p.putText(QStringLiteral("LADY B"), 20).put(0, 8);
        else
            p.put(37, 8).putText(QStringLiteral("VND"), 7).putText(QStringLiteral("M 123"), 7).put(8, 9).put(2, 9)
                .put(2, 6).put(1, 6).put(0, 6);
        return DecodeType24(PayloadBits(p.armour()));
    };
    const auto a = part(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, QStringLiteral("LADY B"));
    EXPECT_TRUE(a->callSign.isEmpty() && a->shipTypeText.isEmpty() && a->dimensions.isEmpty());
    const auto b = part(1);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->name.isEmpty());
    EXPECT_EQ(b->callSign, QStringLiteral("M123"));
    EXPECT_EQ(b->shipTypeText, QStringLiteral("Pleasure Craft"));
    EXPECT_EQ(b->dimensions, QStringLiteral("10 x 3"));
    for (int n : {2, 3}) {
        const auto other = part(n);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->mmsi, 235000004u);
        EXPECT_EQ(other->part, n);
        EXPECT_TRUE(other->name.isEmpty() && other->callSign.isEmpty() && other->dimensions.isEmpty());
    }
}

TEST(AisDecoders, AidTypeThirtyOne)
{
    BitPacker p;
    p.put(21, 6).put(0, 2).put(992351000, 30).put(31, 5).putText(QStringLiteral("NAB"), 20).put(0, 1);
    p.putSigned(-600000, 28).putSigned(30000000, 27).put(5, 9).put(5, 9).put(2, 6).put(2, 6).put(0, 23);
    const auto r = DecodeType21(PayloadBits(p.armour()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->aidType, 31);
    EXPECT_EQ(r->aidTypeText, QStringLiteral("Light Starboard hand Mark"));
    EXPECT_EQ(r->dimensions, QStringLiteral("10 x 4"));
    EXPECT_DOUBLE_EQ(r->position.lon, -1.0);
}

TEST(AisDecoders, ExtendedClassBReport)
{
    BitPacker p;
    p.put(19, 6).put(0, 2).put(235000005, 30).put(0, 8).put(63, 10).put(1, 1).putSigned(-750000, 28);
    p.putSigned(30300000, 27).put(1805, 12).put(181, 9).put(12, 6).put(0, 4).putText(QStringLiteral("WAVE DANCER"), 20);
    p.put(36, 8).put(9, 9).put(3, 9).put(2, 6).put(2, 6).put(1, 4).put(0, 1).put(1, 1).put(0, 1).put(0, 4);
    ASSERT_EQ(p.size(), 312);
    const auto r = DecodeType19(PayloadBits(p.armour()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mmsi, 235000005u);
    EXPECT_FLOAT_EQ(r->sogKn, 6.3f);
    EXPECT_DOUBLE_EQ(r->position.lon, -1.25);
    EXPECT_DOUBLE_EQ(r->position.lat, 50.5);
    EXPECT_FLOAT_EQ(r->cogTrueDeg, 180.5f);
    EXPECT_EQ(r->headingTrueDeg, 181);
    EXPECT_EQ(r->name, QStringLiteral("WAVE DANCER"));
    EXPECT_EQ(r->shipTypeText, QStringLiteral("Sailing"));
    EXPECT_EQ(r->dimensions, QStringLiteral("12 x 4"));
    EXPECT_TRUE(r->dte);
}

TEST(AisDecoders, AnAtSignEndsAText)
{
    // "@" is the fill of a text too short for its field: what follows it is
    // no part of the text, whatever the sender left there.
    BitPacker p;
    p.put(21, 6).put(0, 2).put(992351002, 30).put(1, 5).putText(QStringLiteral("IBC G BUOY"), 10);
    p.put(0, 6);  // "@"
    for (int i = 0; i < 9; ++i)
        p.put(63, 6);  // "?"
    p.put(0, 1).putSigned(0, 28).putSigned(0, 27).put(0, 30).put(0, 23);
    const auto r = DecodeType21(PayloadBits(p.armour()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, QStringLiteral("IBC G BUOY"));
    EXPECT_EQ(PayloadBits("P0P").Text(0, 3), QStringLiteral(" ")) << "a space, then @: the @ ends it";
}

TEST(AisDecoders, ShortMessagesAreRefused)
{
    // Shorter than the fields the program reads: refused, never read as 0.
    // The lengths are those gpsd's decoder takes too.
    const struct {
        int type;
        int part;
        int shortest;
    } cases[] = {{1, 0, 163}, {2, 0, 163}, {3, 0, 163}, {5, 0, 420}, {9, 0, 168}, {18, 0, 168},
                 {19, 0, 312}, {21, 0, 272}, {24, 0, 160}, {24, 1, 168}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " part " << c.part);
        EXPECT_EQ(MinimumBits(c.type, c.part), c.shortest);
        for (int bits : {c.shortest - 1, c.shortest}) {
            BitPacker p;
            p.put(static_cast<uint64_t>(c.type), 6).put(0, 2).put(235000006, 30).put(static_cast<uint64_t>(c.part), 2);
            p.put(0x15, bits - 40);  // "U" characters: no "@" ends a text early
            int fill = 0;
            const QByteArray payload = p.armour(&fill);
            const PayloadBits b(payload, fill);
            ASSERT_EQ(b.size(), bits);
            bool decoded = false;
            switch (c.type) {
            case 1: decoded = DecodeType1(b).has_value(); break;
            case 2: decoded = DecodeType2(b).has_value(); break;
            case 3: decoded = DecodeType3(b).has_value(); break;
            case 5: decoded = DecodeType5(b).has_value(); break;
            case 9: decoded = DecodeType9(b).has_value(); break;
            case 18: decoded = DecodeType18(b).has_value(); break;
            case 19: decoded = DecodeType19(b).has_value(); break;
            case 21: decoded = DecodeType21(b).has_value(); break;
            default: decoded = DecodeType24(b).has_value(); break;
            }
            EXPECT_EQ(decoded, bits == c.shortest) << bits << " bits";
        }
    }
    EXPECT_FALSE(DecodeType5(PayloadBits("5")));
    EXPECT_FALSE(DecodeType5(PayloadBits("")));
}

TEST(AisDecoders, TheLastCharacterOfAShortStaticReport)
{
    // Type 5 from 420 bits, as transmitters in the wild send it: the last
    // destination character keeps its four bits present, padded with zeros.
    BitPacker p;
    p.put(5, 6).put(0, 2).put(235000002, 30).put(0, 2).put(0, 30).putText(QStringLiteral("M"), 7);
    p.putText(QStringLiteral("N"), 20).put(0, 62).put(0, 8).putText(QStringLiteral("ABCDEFGHIJKLMNOPQRSP"), 20);
    ASSERT_EQ(p.size(), 422);
    const QByteArray payload = p.armour().left(70);  // 420 bits
    const auto r = DecodeType5(PayloadBits(payload, 0));
    ASSERT_TRUE(r);
    // "P" is 010000: its first four bits 0100 padded give 010000 again.
    EXPECT_EQ(r->destination, QStringLiteral("ABCDEFGHIJKLMNOPQRSP"));
}

}  // namespace
