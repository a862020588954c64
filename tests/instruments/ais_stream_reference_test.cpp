// The messages the AIS port's framing hands to the AIS decoder, from a noisy
// stream of single sentences and two-fragment type 5 messages on two
// channels, compared with what gpsd's gpsdecode decodes from the same bytes;
// and the targets made from a log of every form receivers and networks send
// (tests/fixtures/instruments/ais_receivers.nmea: talkers, tag blocks, own
// vessel, types 3, 19 and two-sentence 21, refused messages), compared with
// gpsdecode's reading of it.
#include "ais/ais_packer.h"
#include "support/reference_tools.h"
#include "ais/ais_sentences.h"
#include "ais/ais_targets.h"
#include "core/config.h"
#include "instruments/nmea_stream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cmath>
#include <map>
#include <set>

namespace {

QByteArray Sentence(int count, int number, const QByteArray& seq, char channel, const QByteArray& payload, int fill)
{
    const QByteArray body = "AIVDM," + QByteArray::number(count) + ',' + QByteArray::number(number) + ',' + seq + ',' +
                            channel + ',' + payload + ',' + QByteArray::number(fill);
    return '!' + body + '*' + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

AisTest::BitPacker Position(uint32_t mmsi)
{
    AisTest::BitPacker p;
    p.put(1, 6).put(0, 2).put(mmsi, 30).put(0, 4).put(0, 8).put(55, 10).put(0, 1).putSigned(-600000, 28)
        .putSigned(30000000, 27).put(900, 12).put(90, 9).put(0, 6).put(0, 2).put(0, 3).put(0, 1).put(0, 19);
    return p;
}

AisTest::BitPacker Static(uint32_t mmsi)
{
    AisTest::BitPacker p;
    p.put(5, 6).put(0, 2).put(mmsi, 30).put(0, 2).put(0, 30).putText("CALL", 7).putText("NAME", 20).put(36, 8)
        .put(0, 30).put(0, 4).put(0, 20).put(0, 8).putText("DEST", 20).put(0, 2);
    return p;
}

uint32_t MmsiOf(const QByteArray& payload)
{
    uint64_t bits = 0;
    for (int i = 0; i < 7 && i < payload.size(); ++i) {
        int v = static_cast<unsigned char>(payload[i]) - 48;
        if (v > 40)
            v -= 8;
        bits = (bits << 6) | static_cast<uint64_t>(v & 63);
    }
    return static_cast<uint32_t>((bits >> 4) & 0x3FFFFFFF);
}

}  // namespace

TEST(AisStreamReference, MessagesInOrderAsGpsdecode)
{
    if (QStandardPaths::findExecutable("gpsdecode").isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    QRandomGenerator rng(18);
    QByteArray stream;
    for (int i = 0; i < 200; ++i) {
        const uint32_t mmsi = 235000000 + static_cast<uint32_t>(i);
        switch (rng.bounded(5)) {
        case 0: {  // type 5 in two fragments on channel B
            int fill = 0;
            const QByteArray payload = Static(mmsi).armour(&fill);
            const QByteArray seq = QByteArray::number(i % 10);
            stream += Sentence(2, 1, seq, 'B', payload.left(40), 0) + "\r\n";
            stream += Sentence(2, 2, seq, 'B', payload.mid(40), fill) + "\r\n";
            break;
        }
        case 1: {  // a bad checksum
            QByteArray s = Sentence(1, 1, {}, 'A', Position(mmsi).armour(), 0);
            s[s.size() - 1] = s.back() == '0' ? '1' : '0';
            stream += s + "\r\n";
            break;
        }
        case 2:  // noise as a whole line, or text without a start character
            stream += rng.bounded(2) ? QByteArray("\x13\x7f garbage 12,34\r\n") : QByteArray("AIVDM,1,1\n");
            break;
        default:
            stream += Sentence(1, 1, {}, rng.bounded(2) ? 'A' : 'B', Position(mmsi).armour(), 0) +
                      (rng.bounded(2) ? "\r\n" : "\n");
        }
    }

    QProcess p;
    p.start("gpsdecode", {"-s", "-u", "-j"});
    ASSERT_TRUE(p.waitForStarted());
    p.write(stream);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    QList<std::pair<int, uint32_t>> expected;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("class").toString() == "AIS")
            expected.append({o.value("type").toInt(), static_cast<uint32_t>(o.value("mmsi").toDouble())});
    }
    ASSERT_GT(expected.size(), 50);

    const ConfigRecord config;
    AIS::AisTargetList targets(config, [] { return AIS::ClockReading{1000.0, 12.0f}; },
                               [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>{}; });
    AIS::AisFragments fragments;
    QList<std::pair<int, uint32_t>> got;
    QByteArray firstFragment;
    Instruments::NmeaDispatcher d({.aisSentence = [&](QByteArrayView s) {
        const QList<QByteArray> f = s.toByteArray().split(',');
        const AIS::SentenceResult r = AIS::DecodeSentence(s, fragments, targets);
        if (f.size() < 7)
            return;
        if (f[2] == "1" && f[1] == "2")
            firstFragment = f[5];
        if (r.status == AIS::SentenceStatus::Decoded || r.status == AIS::SentenceStatus::NotDecoded)
            got.append({r.messageType, MmsiOf(f[1] == "2" ? firstFragment : f[5])});
    }});
    for (qsizetype i = 0; i < stream.size(); i += 37)
        d.ProcessAisData(QByteArrayView(stream).sliced(i, std::min<qsizetype>(37, stream.size() - i)));
    EXPECT_EQ(got, expected);
}

namespace {

const QString kReceiversLog = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/instruments/ais_receivers.nmea");

// gpsd's reading of `log`: one JSON object per message it decoded.
QList<QJsonObject> Gpsdecode(const QByteArray& log)
{
    QProcess p;
    p.start("gpsdecode", {"-u", "-j"});
    if (!p.waitForStarted())
        return {};
    p.write(log);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    QList<QJsonObject> out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("class").toString() == "AIS")
            out << o;
    }
    return out;
}

// A station gpsd decodes can be a target: a position report of a kept type
// with an MMSI and a position on the Earth (or "not available").
bool CanBeTarget(const QJsonObject& o)
{
    static const std::set<int> kPositionTypes = {1, 2, 3, 9, 18, 19, 21};
    const qint64 lat = o.value("lat").toInteger(), lon = o.value("lon").toInteger();
    const bool latOk = std::abs(lat) <= 90 * 600000 || lat == 91 * 600000;
    const bool lonOk = std::abs(lon) <= 180 * 600000 || lon == 181 * 600000;
    return kPositionTypes.count(o.value("type").toInt()) && o.value("mmsi").toInteger() != 0 && latOk && lonOk;
}

}  // namespace

TEST(AisStreamReference, ReceiversOfEveryKindAsGpsdecode)
{
    if (QStandardPaths::findExecutable("gpsdecode").isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    QFile f(kReceiversLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();

    // gpsd decodes own-vessel reports too; the log's own vessel is never
    // a target, so gpsd reads the log without its "VDO" lines.
    QByteArray withoutOwnVessel;
    uint32_t ownVessel = 0;
    for (const QByteArray& line : log.split('\n')) {
        if (line.contains("VDO,"))
            ownVessel = MmsiOf(line.split(',')[5]);
        else
            withoutOwnVessel += line + '\n';
    }
    ASSERT_NE(ownVessel, 0u);
    const QList<QJsonObject> reference = Gpsdecode(withoutOwnVessel);
    ASSERT_GT(reference.size(), 20);

    // The program: the AIS port's framer and dispatcher, in reads of 23
    // bytes, into the decoder.
    const ConfigRecord config;
    AIS::AisTargetList targets(config, [] { return AIS::ClockReading{1000.0, 12.0f}; },
                               [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>{}; });
    AIS::AisFragments fragments;
    Instruments::NmeaDispatcher d({.aisSentence = [&](QByteArrayView s) { AIS::DecodeSentence(s, fragments, targets); }});
    for (qsizetype i = 0; i < log.size(); i += 23)
        d.ProcessAisData(QByteArrayView(log).sliced(i, std::min<qsizetype>(23, log.size() - i)));

    // Every station gpsd decodes in a position report is a target at its
    // last position, and no other; the names gpsd reads are the targets'.
    std::map<uint32_t, QJsonObject> last;
    std::map<uint32_t, QString> names;
    int refused = 0;
    for (const QJsonObject& o : reference) {
        const auto mmsi = static_cast<uint32_t>(o.value("mmsi").toInteger());
        if (CanBeTarget(o))
            last[mmsi] = o;
        else if (o.value("type").toInt() != 5)
            ++refused;
        for (const char* key : {"shipname", "name"})
            if (o.contains(key))
                names[mmsi] = o.value(key).toString().replace('"', '\'').trimmed();
    }
    EXPECT_EQ(refused, 3) << "MMSI 0, latitude 95 and longitude -200 are decoded by gpsd and are no targets";
    std::set<uint32_t> expected, got;
    for (const auto& [mmsi, o] : last)
        expected.insert(mmsi);
    for (const AIS::AISTarget& t : targets.targets())
        got.insert(t.Mmsi);
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(targets.TargetExists(ownVessel)) << "the own vessel's VDO";
    EXPECT_TRUE(targets.TargetExists(235010003)) << "heard only in type 3";
    EXPECT_FALSE(targets.TargetExists(235010013)) << "a type 1 cut to 120 bits";
    for (const auto& [mmsi, o] : last) {
        SCOPED_TRACE(mmsi);
        const AIS::AISTarget* t = targets.Find(mmsi);
        ASSERT_TRUE(t);
        // The list keeps positions as 4-byte reals: within 1e-5 degree.
        EXPECT_NEAR(t->Pos.lat, o.value("lat").toDouble() / 600000.0, 1e-5);
        EXPECT_NEAR(t->Pos.lon, o.value("lon").toDouble() / 600000.0, 1e-5);
        EXPECT_EQ(t->MessageType, o.value("type").toInt());
        if (o.value("type").toInt() != 21 && o.value("type").toInt() != 9) {
            EXPECT_EQ(std::lround(static_cast<double>(t->Sog) * 10.0), o.value("speed").toInteger());
            EXPECT_EQ(std::lround(static_cast<double>(t->Cog) * 10.0), o.value("course").toInteger());
        }
        if (names.count(mmsi))
            EXPECT_EQ(t->Name, names[mmsi]);
    }
    EXPECT_EQ(targets.Find(992351001)->Name, QStringLiteral("NORTH CHANNEL APPROACH BUOY"));
    EXPECT_EQ(targets.Find(992351002)->Name, QStringLiteral("IBC G BUOY"));
    EXPECT_EQ(targets.Find(235010001)->Name, QStringLiteral("SOLENT STAR")) << "type 5 between tag blocks";
    EXPECT_EQ(targets.Find(235010002)->Name, QStringLiteral(" ")) << "its interrupted type 5 is never joined";
    EXPECT_EQ(targets.Find(235010003)->Name, QStringLiteral("CN DOCKS"));
    EXPECT_FALSE(fragments.waiting());
}
