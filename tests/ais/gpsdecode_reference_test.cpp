// Our decoders against gpsd's gpsdecode on random messages of every type we
// decode, field by field.
#include "ais/ais_messages.h"
#include "support/reference_tools.h"
#include "ais/ais_sentences.h"
#include "ais_random.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using namespace AIS;

// Runs gpsdecode with the options shown, writes the whole log to its standard input and parses
// each non-blank line of its output as one JSON object, keeping the output order.
QList<QJsonObject> Gpsdecode(const QByteArray& log)
{
    QProcess p;
    p.start(QStringLiteral("gpsdecode"), {QStringLiteral("-s"), QStringLiteral("-u"), QStringLiteral("-j")});
    // When the program cannot start, the empty list makes the callers' size checks fail at once.
    if (!p.waitForStarted())
        return {};
    p.write(log);
    // Closing the write channel ends gpsdecode's input; until then it would keep waiting for more
    // sentences.
    p.closeWriteChannel();
    // Waits up to a minute, then reads whatever the program has written by then.
    p.waitForFinished(60000);
    QList<QJsonObject> out;
    // An output line that is not valid JSON yields an empty QJsonObject rather than being dropped,
    // so the count of reports still holds one per line.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

// gpsd's texts: code 34 a double quote, trailing spaces dropped.
QString Normal(QString s)
{
    // Both sides of each comparison pass through here, so a double quote on one side and an
    // apostrophe on the other compare equal.
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    // Only trailing spaces go; leading and inner spaces still have to match.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}
// Call signs are compared with every space removed, inner ones included, so padding anywhere in
// them is ignored.
QString NormalCallSign(QString s) { return Normal(s).remove(QLatin1Char(' ')); }

// Degrees to whole units of 1/600000 degree, a ten-thousandth of a minute, rounded to nearest:
// 50.516627 degrees gives 30309976.2, so 30309976, the integer compared with gpsdecode's lat and
// lon.
int Raw(double deg) { return static_cast<int>(std::lround(static_cast<double>(deg) * 600000.0)); }
// Tenths, rounded so that float error in a value such as 12.3 still yields 123 and not 122.
int Tenths(float v) { return static_cast<int>(std::lround(static_cast<double>(v) * 10.0)); }

// Every test here needs the gpsdecode program on the path; when it is not found, SetUp passes the
// program and package names to QUORVEL_REFERENCE_MISSING.
class GpsdecodeReference : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gpsdecode")).isEmpty())
            QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    }
};

// Eight hundred random messages from a fixed seed are written into one log and decoded by
// gpsdecode in a single run, then matched to our decoders message by message through their order.
TEST_F(GpsdecodeReference, RandomMessagesOfEveryTypeAgreeFieldByField)
{
    AisTest::RandomMessages gen(20261213);
    QList<QByteArray> payloads;
    QList<int> fills;
    QByteArray log;
    for (int i = 0; i < 800; ++i) {
        const AisTest::BitPacker p = gen.any(i);
        int fill = 0;
        // This call only records the fill bits; the payload itself is taken again at the foot of
        // the loop.
        p.armour(&fill);
        fills << fill;
        // Only i = 2, 18, 34 and so on, every sixteenth message, is split; i = 10 and 26 also have
        // i % 8 == 2 but an odd i / 8.
        const bool two = i % 8 == 2 && (i / 8) % 2 == 0;  // half of the type 5 in two sentences
        for (const QByteArray& s : AisTest::Sentences(p, two, i))
            log += s + "\r\n";
        payloads << p.armour();
    }
    const QList<QJsonObject> ref = Gpsdecode(log);
    // Reports are paired with messages by position alone, so there must be exactly one per
    // message; a dropped or extra report would misalign every later check.
    ASSERT_EQ(ref.size(), payloads.size()) << "gpsdecode gave one report per message";

    for (qsizetype i = 0; i < payloads.size(); ++i) {
        const QJsonObject& g = ref[i];
        // The fill count leaves out the pad bits of the last character, so each decoder sees the
        // message's true bit length.
        const PayloadBits bits(payloads[i], fills[i]);
        const int type = GetMessageType(payloads[i]);
        SCOPED_TRACE(QStringLiteral("message %1 type %2: %3").arg(i).arg(type).arg(QString::fromLatin1(payloads[i])).toStdString());
        // The switch below goes by our type, so the types must agree before any field is compared.
        ASSERT_EQ(g.value(QStringLiteral("type")).toInt(), type);
        auto num = [&](const char* key) { return g.value(QLatin1String(key)).toInteger(); };
        auto str = [&](const char* key) { return g.value(QLatin1String(key)).toString(); };
        switch (type) {
        case 1:
        case 2:
        case 3: {
            // Types 1, 2 and 3 are checked against the same fields, so only the decoder call
            // differs between them.
            const auto r = type == 1 ? DecodeType1(bits) : type == 2 ? DecodeType2(bits) : DecodeType3(bits);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mmsi, num("mmsi"));
            EXPECT_EQ(r->navStatus, num("status"));
            EXPECT_EQ(r->rateOfTurn, num("turn"));
            // Speed and course are compared in tenths, our rounded float against gpsdecode's
            // integer.
            EXPECT_EQ(Tenths(r->sogKn), num("speed"));
            EXPECT_EQ(Raw(r->position.lon), num("lon"));
            EXPECT_EQ(Raw(r->position.lat), num("lat"));
            EXPECT_EQ(Tenths(r->cogTrueDeg), num("course"));
            EXPECT_EQ(r->headingTrueDeg, num("heading"));
            EXPECT_EQ(r->second, num("second"));
            break;
        }
        case 5: {
            const auto r = DecodeType5(bits);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mmsi, num("mmsi"));
            EXPECT_EQ(r->imo, num("imo"));
            EXPECT_EQ(NormalCallSign(r->callSign), NormalCallSign(str("callsign")));
            EXPECT_EQ(Normal(r->name), Normal(str("shipname")));
            EXPECT_EQ(r->shipType, num("shiptype"));
            EXPECT_EQ(r->toBowM, num("to_bow"));
            EXPECT_EQ(r->toSternM, num("to_stern"));
            EXPECT_EQ(r->toPortM, num("to_port"));
            EXPECT_EQ(r->toStarboardM, num("to_starboard"));
            EXPECT_EQ(Tenths(r->draughtM), num("draught"));
            EXPECT_EQ(Normal(r->destination), Normal(str("destination")));
            // Each ETA part is zero-padded to two digits in gpsdecode's form: month 3, day 7, 9:05
            // would read 03-07T09:05Z.
            EXPECT_EQ(QStringLiteral("%1-%2T%3:%4Z")
                          .arg(r->etaMonth, 2, 10, QLatin1Char('0'))
                          .arg(r->etaDay, 2, 10, QLatin1Char('0'))
                          .arg(r->etaHour, 2, 10, QLatin1Char('0'))
                          .arg(r->etaMinute, 2, 10, QLatin1Char('0')),
                      str("eta"));
            break;
        }
        case 9: {
            const auto r = DecodeType9(bits);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mmsi, num("mmsi"));
            EXPECT_EQ(r->altitudeM, num("alt"));
            // Here the speed is compared truncated to whole knots, not in tenths.
            EXPECT_EQ(static_cast<int>(r->sogKn), num("speed"));
            EXPECT_EQ(Raw(r->position.lon), num("lon"));
            EXPECT_EQ(Raw(r->position.lat), num("lat"));
            EXPECT_EQ(Tenths(r->cogTrueDeg), num("course"));
            break;
        }
        case 18: {
            const auto r = DecodeType18(bits);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mmsi, num("mmsi"));
            EXPECT_EQ(Tenths(r->sogKn), num("speed"));
            EXPECT_EQ(Raw(r->position.lon), num("lon"));
            EXPECT_EQ(Raw(r->position.lat), num("lat"));
            EXPECT_EQ(Tenths(r->cogTrueDeg), num("course"));
            EXPECT_EQ(r->headingTrueDeg, num("heading"));
            break;
        }
        case 19: {
            const auto r = DecodeType19(bits);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mmsi, num("mmsi"));
            EXPECT_EQ(Tenths(r->sogKn), num("speed"));
            EXPECT_EQ(Raw(r->position.lon), num("lon"));
            EXPECT_EQ(Raw(r->position.lat), num("lat"));
            EXPECT_EQ(Tenths(r->cogTrueDeg), num("course"));
            EXPECT_EQ(r->headingTrueDeg, num("heading"));
            EXPECT_EQ(Normal(r->name), Normal(str("shipname")));
            EXPECT_EQ(r->shipType, num("shiptype"));
            EXPECT_EQ(r->toBowM, num("to_bow"));
            EXPECT_EQ(r->toSternM, num("to_stern"));
            EXPECT_EQ(r->toPortM, num("to_port"));
            EXPECT_EQ(r->toStarboardM, num("to_starboard"));
            break;
        }
        case 21: {
            const auto r = DecodeType21(bits);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mmsi, num("mmsi"));
            EXPECT_EQ(r->aidType, num("aid_type"));
            EXPECT_EQ(Normal(r->name), Normal(str("name")));
            EXPECT_EQ(Raw(r->position.lon), num("lon"));
            EXPECT_EQ(Raw(r->position.lat), num("lat"));
            EXPECT_EQ(r->toBowM, num("to_bow"));
            EXPECT_EQ(r->toSternM, num("to_stern"));
            EXPECT_EQ(r->toPortM, num("to_port"));
            EXPECT_EQ(r->toStarboardM, num("to_starboard"));
            break;
        }
        case 24: {
            const auto r = DecodeType24(bits);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->mmsi, num("mmsi"));
            // Part 0 carries the name and gpsdecode reports it as part "A"; the other part must
            // carry the type, call sign and dimensions and leave the name empty.
            if (r->part == 0) {
                EXPECT_EQ(g.value(QStringLiteral("part")).toString(), QStringLiteral("A"));
                EXPECT_EQ(Normal(r->name), Normal(str("shipname")));
            } else {
                EXPECT_EQ(r->shipType, num("shiptype"));
                EXPECT_EQ(NormalCallSign(r->callSign), NormalCallSign(str("callsign")));
                EXPECT_EQ(r->toBowM, num("to_bow"));
                EXPECT_EQ(r->toSternM, num("to_stern"));
                EXPECT_EQ(r->toPortM, num("to_port"));
                EXPECT_EQ(r->toStarboardM, num("to_starboard"));
                EXPECT_TRUE(r->name.isEmpty());
            }
            break;
        }
        default:
            // Any other type means the generator made a message for which this test has no checks.
            ADD_FAILURE() << "unexpected type";
        }
    }
}

// One fixed sentence goes through our own sentence framing and not as a bare payload, and its
// fields are checked both against gpsdecode and against literal values.
TEST_F(GpsdecodeReference, BuiltInAidToNavigationSentence)
{
    const QByteArray sentence = "!AIVDM,1,1,,A,E3:G4RQVTR@1T0W72V@@@@@@@@@Oue;<>Lw;0:1IQ`r@1P,4*69";
    const QList<QJsonObject> ref = Gpsdecode(sentence + "\r\n");
    ASSERT_EQ(ref.size(), 1);
    const QJsonObject& g = ref[0];
    AisFragments fragments;
    const FramedMessage m = FrameAisSentence(sentence, fragments);
    ASSERT_EQ(m.status, SentenceStatus::Decoded);
    const auto r = DecodeType21(PayloadBits(m.payload));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mmsi, 212190346u);
    EXPECT_EQ(r->mmsi, g.value(QStringLiteral("mmsi")).toInteger());
    EXPECT_EQ(r->aidType, 3);
    EXPECT_EQ(r->aidType, g.value(QStringLiteral("aid_type")).toInt());
    EXPECT_EQ(r->name.trimmed(), QStringLiteral("MID CHANNEL"));
    // Only our name is normalised here; gpsdecode's text is used as it comes.
    EXPECT_EQ(Normal(r->name), g.value(QStringLiteral("name")).toString());
    EXPECT_NEAR(r->position.lat, 50.516627, 1e-6);
    EXPECT_NEAR(r->position.lon, -1.002327, 1e-6);
    EXPECT_EQ(Raw(r->position.lat), g.value(QStringLiteral("lat")).toInteger());
    EXPECT_EQ(Raw(r->position.lon), g.value(QStringLiteral("lon")).toInteger());
    EXPECT_EQ(r->toBowM, 10);
    EXPECT_EQ(r->toSternM, 11);
    EXPECT_EQ(r->toPortM, 12);
    EXPECT_EQ(r->toStarboardM, 13);
    // The text sums bow and stern, 10 + 11 = 21, and port and starboard, 12 + 13 = 25.
    EXPECT_EQ(r->dimensions, QStringLiteral("21 x 25"));
    EXPECT_EQ(r->aidTypeText, QStringLiteral("Structure"));
}

}  // namespace

namespace {

// Whether our decoder of `type` takes the message.
bool Takes(int type, const PayloadBits& b)
{
    // Dispatches like the switch in the first test; a type without a decoder counts as refused.
    switch (type) {
    case 1: return DecodeType1(b).has_value();
    case 2: return DecodeType2(b).has_value();
    case 3: return DecodeType3(b).has_value();
    case 5: return DecodeType5(b).has_value();
    case 9: return DecodeType9(b).has_value();
    case 18: return DecodeType18(b).has_value();
    case 19: return DecodeType19(b).has_value();
    case 21: return DecodeType21(b).has_value();
    case 24: return DecodeType24(b).has_value();
    default: return false;
    }
}

}  // namespace

TEST_F(GpsdecodeReference, ShortMessagesAreRefusedWhereGpsdecodeRefusesThem)
{
    // Every kept type cut to each length around its shortest, the fill bits
    // of the last character counted: the messages gpsdecode decodes are
    // those our decoders take.
    AisTest::RandomMessages gen(7);
    QByteArray log;
    // Keyed by the MMSI written into each cut message, so gpsdecode's reports can be matched to
    // what was sent whatever it refuses.
    std::map<uint32_t, std::pair<int, PayloadBits>> sent;
    for (int kind = 0; kind < 10; ++kind) {
        const AisTest::BitPacker whole = gen.any(kind);
        // The message type is read from the first six bits, and bits 38 and 39 are passed to
        // MinimumBits as the part.
        const int type = static_cast<int>(PayloadBits(whole.armour()).Unsigned(0, 6));
        const int part = static_cast<int>(PayloadBits(whole.armour()).Unsigned(38, 2));
        const int shortest = MinimumBits(type, part);
        // The lengths run from eight below the shortest to two above it, never past the whole
        // message: a shortest of 168 gives 160 to 170.
        for (int bits = shortest - 8; bits <= std::min(shortest + 2, whole.size()); ++bits) {
            // The same message with a fresh MMSI, cut to `bits`.
            AisTest::BitPacker p;
            const uint32_t mmsi = gen.freshMmsi();
            const std::string all = PayloadBits(whole.armour()).BitString();
            for (int i = 0; i < bits; ++i)
                p.put(i >= 8 && i < 38 ? (mmsi >> (37 - i)) & 1 : static_cast<uint64_t>(all[static_cast<size_t>(i)] - '0'), 1);
            int fill = 0;
            const QByteArray payload = p.armour(&fill);
            sent.emplace(mmsi, std::pair{type, PayloadBits(payload, fill)});
            // Payloads over 60 characters go out in two sentences; the number of messages sent so
            // far is passed as the third argument.
            for (const QByteArray& s : AisTest::Sentences(p, payload.size() > 60, static_cast<int>(sent.size())))
                log += s + "\r\n";
        }
    }
    std::set<uint32_t> reference;
    for (const QJsonObject& o : Gpsdecode(log))
        reference.insert(static_cast<uint32_t>(o.value(QStringLiteral("mmsi")).toInteger()));
    // More than ten reports shows that gpsdecode ran and decoded; with no reports at all, every
    // message would look refused by both sides.
    ASSERT_GT(reference.size(), 10u);
    int refused = 0;
    for (const auto& [mmsi, message] : sent) {
        SCOPED_TRACE(testing::Message() << "type " << message.first << ", " << message.second.size() << " bits");
        // Our decoder must take a message exactly when gpsdecode reported its MMSI.
        EXPECT_EQ(Takes(message.first, message.second), reference.count(mmsi) == 1);
        refused += reference.count(mmsi) == 0;
    }
    // Over forty refusals, out of at most 110 cut messages, show that the lengths below the
    // shortest were exercised.
    EXPECT_GT(refused, 40);
}
