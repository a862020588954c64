/*
 * Checks the fixed 197-byte port record format and the port-file functions built on it. The first
 * test encodes a record, reads fields back at fixed byte offsets, then decodes it and re-encodes
 * it to prove the round trip is exact. The later tests write a three-record file and read it back
 * by 1-based record number. They also patch one record's user depth in place and predict a tide
 * curve straight from the file. The write functions return false on success and true when they
 * fail.
 */
#include "tide_fixtures.h"
#include "tides/port_record.h"
#include "tides/tide_curve.h"

#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cstring>

using namespace TidePorts;

TEST(PortRecord, LayoutOfThe197ByteRecord)
{
    PortRecord p = TideFixtures::FourConstituentPort();
    p.PortNo = QStringLiteral("76");
    // With exactly 31 characters the name fills its field, so the user depth must start at byte 36
    // with no padding in between.
    p.PortName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");  // 31 characters: fills the field
    p.UserDepth = 2.5f;
    p.TimeZone = QStringLiteral("M");
    p.F6 = 0.25f;
    p.MonthDZ0[0] = -0.125f;
    p.MonthHM2[11] = 1.75f;
    const QByteArray b = EncodePortRecord(p);
    ASSERT_EQ(b.size(), 197);
    // The port number takes the first 5 bytes and is padded with spaces.
    EXPECT_EQ(b.left(5), QByteArray("76   "));
    EXPECT_EQ(b.mid(5, 31), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"));
    // Builds the float from four bytes, least significant first, so the check holds whatever the
    // byte order of the host.
    const auto f32At = [&](int off) {
        float v;
        const quint32 u = quint8(b[off]) | quint32(quint8(b[off + 1])) << 8 | quint32(quint8(b[off + 2])) << 16 |
                          quint32(quint8(b[off + 3])) << 24;
        std::memcpy(&v, &u, 4);
        return v;
    };
    EXPECT_EQ(f32At(36), 2.5f);  // user depth right after the full name
    EXPECT_EQ(f32At(40), p.Lat);
    EXPECT_EQ(f32At(44), p.Lon);
    EXPECT_EQ(b[48], 'M');
    EXPECT_EQ(f32At(49), p.Z0);
    EXPECT_EQ(f32At(53), p.M2g);
    EXPECT_EQ(f32At(57), p.M2Hm);
    // Offsets 61 to 80, between M2Hm and O1Hm, are not checked here.
    EXPECT_EQ(f32At(81), p.O1Hm);
    EXPECT_EQ(f32At(97), 0.25f);
    // From byte 101 the record holds 24 floats: 12 MonthDZ0 and then 12 MonthHM2. MonthHM2[11]
    // therefore sits at 101 + 23 × 4 = 193.
    EXPECT_EQ(f32At(101), -0.125f);
    EXPECT_EQ(f32At(193), 1.75f);  // the last month's M2 ends the record

    const PortRecord back = DecodePortRecord(b);
    EXPECT_EQ(back.PortName, p.PortName);
    EXPECT_EQ(back.PortNo, QStringLiteral("76"));
    EXPECT_EQ(back.TimeZone, QStringLiteral("M"));
    EXPECT_EQ(EncodePortRecord(back), b);
    // The header is a prefix of the full record, so it decodes from the record's first
    // kPortHeaderBytes bytes.
    const PortHeader h = DecodePortHeader(b.left(kPortHeaderBytes));
    EXPECT_EQ(h.PortName, p.PortName);
    EXPECT_EQ(h.Lon, p.Lon);
}

TEST(PortRecord, TimeZoneLetters)
{
    // An empty zone and L both give 0 hours. K and A give positive offsets, and M and N give
    // negative ones.
    EXPECT_EQ(TimeZoneOffsetHours(QString()), 0);
    EXPECT_EQ(TimeZoneOffsetHours(QStringLiteral("L")), 0);
    EXPECT_EQ(TimeZoneOffsetHours(QStringLiteral("K")), 1);
    EXPECT_EQ(TimeZoneOffsetHours(QStringLiteral("A")), 11);
    EXPECT_EQ(TimeZoneOffsetHours(QStringLiteral("M")), -1);
    EXPECT_EQ(TimeZoneOffsetHours(QStringLiteral("N")), -2);
}

TEST(PortFile, ReadWriteAndUserDepthInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Area.hc"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));  // a file of 0 bytes has no ports
    }
    EXPECT_TRUE(ReadPortFile(path).ports.isEmpty());
    EXPECT_FALSE(ReadPortRecord(path, 1));

    QVector<PortRecord> ports;
    for (int i = 1; i <= 3; ++i) {
        PortRecord p = TideFixtures::FourConstituentPort();
        p.PortNo = QString::number(i);
        p.PortName = QStringLiteral("Port %1").arg(i);
        ports.push_back(p);
    }
    // ASSERT_FALSE because WritePortFile returns false when it succeeds.
    ASSERT_FALSE(WritePortFile(path, ports));
    EXPECT_EQ(QFileInfo(path).size(), 3 * 197);
    ASSERT_EQ(ReadPortHeaders(path).size(), 3);
    EXPECT_EQ(ReadPortHeaders(path)[2].PortName, QStringLiteral("Port 3"));

    // Record 2 is ports[1]. Only its depth changes: its M2Hm and record 1's depth stay as they
    // were.
    ASSERT_FALSE(WritePortUserDepth(path, 2, 4.25f));
    const PortFile file = ReadPortFile(path);
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.ports.size(), 3);
    EXPECT_EQ(file.ports[1].UserDepth, 4.25f);
    EXPECT_EQ(file.ports[1].M2Hm, ports[1].M2Hm);
    EXPECT_EQ(file.ports[0].UserDepth, 0.0f);
    EXPECT_TRUE(WritePortUserDepth(path, 4, 1.0f));  // no such record
    // Record numbers start at 1, so record 0 does not exist.
    EXPECT_FALSE(ReadPortRecord(path, 0));
    EXPECT_EQ(ReadPortRecord(path, 3)->PortName, QStringLiteral("Port 3"));

    // The tide window's prediction reads its port by record number.
    const auto curve = TideHtPrediction::PredictTideCurveFromFile(path, 2, 2024, 100, false);
    ASSERT_TRUE(curve);
    // File record 2 must give the same heights as predicting from ports[1] directly.
    EXPECT_EQ(curve->tide[10].valueM, TideHtPrediction::PredictTideCurve(ports[1], 2024, 100, false).tide[10].valueM);
    EXPECT_FALSE(TideHtPrediction::PredictTideCurveFromFile(path, 4, 2024, 100, false));
    EXPECT_FALSE(TideHtPrediction::PredictTideCurveFromFile(dir.filePath("none.hc"), 1, 2024, 100, false));
}
