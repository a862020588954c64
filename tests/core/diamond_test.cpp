/*
 * Checks the fixed binary record of a tidal diamond. EncodeDiamond writes 49 four-byte reals (196
 * bytes), and DecodeDiamond reads them back and refuses shorter input. DiamondCodec writes,
 * appends and reads whole files of such records; reading brings directions into 0 to 360 but keeps
 * the kNoDirection marker. ReadDataBases::DiamondRefPortsOf lists the reference ports. sample
 * gives every field a distinct value, so a field at the wrong offset shows up.
 */
#include "core/diamond.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

Diamond sample()
{
    Diamond d;
    d.chartNumber = 2675;
    d.DiaRef = 3;
    d.RefPort = 9;
    d.Sprange = 3.9f;
    d.Nprange = 1.9f;
    d.lat = 50.5f;
    d.Lon = -2.5f;  // 2 30' W
    // Rows 1 to 13 hold the hours -6 to +6 around high water, and row 0 is left at its default.
    // The columns are direction, spring rate and neap rate.
    for (int n = -6; n <= 6; ++n) {
        d.StreamTable[7 + n][0] = static_cast<float>(100 + n);
        d.StreamTable[7 + n][1] = 2.0f + n / 10.0f;
        d.StreamTable[7 + n][2] = 1.0f + n / 20.0f;
    }
    return d;
}

float floatAt(const QByteArray& b, int offset)
{
    float v;
    // memcpy reads the four bytes as a host-order float, whatever the alignment of the buffer.
    std::memcpy(&v, b.constData() + offset, 4);
    return v;
}

}  // namespace

TEST(DiamondCodec, FieldsSitAtTheirOffsets)
{
    const QByteArray b = EncodeDiamond(sample());
    // Seven header reals, then three columns of 14 entries: 7 + 42 = 49 reals, or 196 bytes.
    ASSERT_EQ(b.size(), 196);
    EXPECT_EQ(floatAt(b, 0), 2675.0f);
    EXPECT_EQ(floatAt(b, 8), 9.0f);
    EXPECT_EQ(floatAt(b, 12), 3.9f);  // Sprange before Nprange
    EXPECT_EQ(floatAt(b, 16), 1.9f);
    EXPECT_EQ(floatAt(b, 24), -2.5f);
    for (int n = -6; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Row 7 + n of the first column lands at 28 + 4·(7 + n). Each later column starts 56 bytes
        // (14 reals) after the one before, so 28, 84 and 140 are row 0 of each column.
        EXPECT_EQ(floatAt(b, 56 + 4 * n), static_cast<float>(100 + n));  // direction of HW+n
        EXPECT_EQ(floatAt(b, 112 + 4 * n), 2.0f + n / 10.0f);           // spring rate
        EXPECT_EQ(floatAt(b, 168 + 4 * n), 1.0f + n / 20.0f);           // neap rate
    }
    // The three h = 0 entries are no hour and stay 0.
    EXPECT_EQ(floatAt(b, 28), 0.0f);
    EXPECT_EQ(floatAt(b, 84), 0.0f);
    EXPECT_EQ(floatAt(b, 140), 0.0f);
}

TEST(DiamondCodec, EveryByteSurvivesARoundTrip)
{
    // Any 49 reals, NaN payloads and the h = 0 entries included.
    QByteArray b(196, '\0');
    for (int i = 0; i < 196; ++i)
        b[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    const auto d = DecodeDiamond(b);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(EncodeDiamond(*d), b);
    // Input one byte short of a record gives no value rather than a padded record.
    EXPECT_FALSE(DecodeDiamond(b.left(195)).has_value());
}

TEST(DiamondCodec, FileCountRoundsDownAndAppends)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("area.l25"));
    // An empty optional means the write succeeded; the second call adds its record after the
    // first.
    ASSERT_FALSE(DiamondCodec::WriteRecord(path, 1, sample()).has_value());
    Diamond second = sample();
    second.DiaRef = 4;
    ASSERT_FALSE(DiamondCodec::WriteRecord(path, 2, second).has_value());
    auto all = DiamondCodec::ReadFile(path);
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all.diamonds.size(), 2);
    EXPECT_EQ(all.diamonds[0], sample());
    EXPECT_EQ(all.diamonds[1].DiaRef, 4.0f);

    struct Case {
        const char* name;
        int bytes;
        int records;
    };
    const Case cases[] = {
        {"empty file", 0, 0},
        {"half a record", 98, 0},
        {"one and a half records", 294, 1},
        {"two records", 392, 2},
        {"two and a half records", 490, 2},
    };
    const QByteArray rec = EncodeDiamond(sample());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        // Whole encoded records are repeated and then cut short, so 294 bytes is one record and
        // half of another.
        while (bytes.size() < c.bytes)
            bytes += rec;
        bytes.truncate(c.bytes);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const auto got = DiamondCodec::ReadFile(path);
        // Only whole 196-byte records count: 294 / 196 rounds down to 1, and 490 / 196 to 2.
        EXPECT_EQ(got.diamonds.size(), c.records);
    }
}

TEST(DiamondCodec, ReadingNormalisesDirectionsButKeepsTheNoDirectionMarker)
{
    // A reopened imported file must show and write back -999 (no value),
    // never the angle 81 it would be as a bearing.
    const struct {
        float stored;
        float read;
    } cases[] = {{kNoDirection, kNoDirection}, {361.0f, 1.0f}, {-1.0f, 359.0f}, {-72.0f, 288.0f},
                 {360.0f, 0.0f},           {45.0f, 45.0f}, {-998.0f, 82.0f}, {-1000.0f, 80.0f}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("import.l25"));
    Diamond d = sample();
    for (size_t i = 0; i < std::size(cases); ++i)
        d.Direction(static_cast<int>(i) + 1) = cases[i].stored;
    ASSERT_FALSE(DiamondCodec::WriteFile(path, {d}).has_value());
    const DiamondCodec::FileContents got = DiamondCodec::ReadFile(path);
    ASSERT_TRUE(got.ok());
    ASSERT_EQ(got.diamonds.size(), 1);
    EXPECT_TRUE(got.refused.isEmpty()) << got.refused.join(QLatin1Char('|')).toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        // Stored directions are wrapped into 0 to 360, so -72 becomes 288 and -998 becomes 82, but
        // the marker itself keeps its value.
        EXPECT_FLOAT_EQ(got.diamonds[0].Direction(static_cast<int>(i) + 1), cases[i].read);
    }
    // Written back unchanged: the marker survives a read and a write.
    ASSERT_FALSE(DiamondCodec::WriteFile(path, got.diamonds).has_value());
    EXPECT_EQ(DiamondCodec::ReadFile(path).diamonds[0].Direction(1), kNoDirection);
}

TEST(DiamondRefPorts, DistinctPortsInOrderOfFirstAppearance)
{
    struct Case {
        const char* name;
        std::vector<float> ports;
        QVector<int16_t> expected;
    };
    const Case cases[] = {
        {"repeats collapse, the first port at 0", {5, 3, 5, 7, 3}, {5, 3, 7}},
        {"no diamonds list no port", {}, {}},
        {"one blank diamond lists port 0", {0}, {0}},
        // The comparison is on the stored real: 2.5 never equals 2.
        {"a half port adds itself every time", {2.5f, 2.5f, 2.5f}, {2, 2, 2}},
        {"beyond 16 bits is held at the limit", {40000}, {32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<Diamond> list;
        for (float p : c.ports) {
            Diamond d;
            d.RefPort = p;
            list.append(d);
        }
        // Each port is listed as a 16-bit value, so 2.5 becomes 2 and 40000 is held at 32767; an
        // empty diamond list gives an empty port list.
        EXPECT_EQ(ReadDataBases::DiamondRefPortsOf(list), c.expected);
    }
}

TEST(DiamondRecord, StreamTableOffsets)
{
    Diamond d;
    d.chartNumber = 2045;
    d.DiaRef = 3;
    d.Lon = -1.25f;
    for (int n = -6; n <= 6; ++n) {
        d.StreamTable[7 + n][0] = 100.0f + n;  // direction
        d.StreamTable[7 + n][1] = 10.0f + n;   // spring rate
        d.StreamTable[7 + n][2] = 20.0f + n;   // neap rate
    }
    const QByteArray b = EncodeDiamond(d);
    // kDiamondBytes is the record size, which the test above checks as 196.
    ASSERT_EQ(b.size(), kDiamondBytes);
    auto f32 = [&](int o) {
        float v;
        std::memcpy(&v, b.constData() + o, 4);
        return v;
    };
    EXPECT_EQ(f32(0), 2045.0f);
    EXPECT_EQ(f32(24), -1.25f);
    for (int n = -6; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f32(56 + 4 * n), 100.0f + n);
        EXPECT_EQ(f32(112 + 4 * n), 10.0f + n);
        EXPECT_EQ(f32(168 + 4 * n), 20.0f + n);
    }
    EXPECT_EQ(f32(28), 0.0f);
    EXPECT_EQ(f32(84), 0.0f);
    EXPECT_EQ(f32(140), 0.0f);
    // Decoding the encoded bytes must give a Diamond equal to the one encoded, by Diamond's own
    // equality.
    EXPECT_EQ(DecodeDiamond(b), d);
    EXPECT_FALSE(DecodeDiamond(b.left(195)).has_value());
}
