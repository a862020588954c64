// The messages the AIS port's framing hands to the AIS decoder, from a noisy
// stream of single sentences and two-fragment type 5 messages on two
// channels, compared with what gpsd's gpsdecode decodes from the same bytes.
#include "ais/ais_packer.h"
#include "ais/ais_sentences.h"
#include "ais/ais_targets.h"
#include "instruments/nmea_stream.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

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
        GTEST_SKIP() << "gpsdecode not installed";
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

    AIS::AisTargetList targets([] { return AIS::ClockReading{1000.0, 12.0f}; },
                               [](float, float) { return std::optional<AIS::Drift>{}; });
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
