// The decoders and the reader on messages built byte by byte.
#include "weather/grib_decoders.h"
#include "weather/grib_reader.h"

#include <gtest/gtest.h>

using namespace DecodeGrib;

namespace {

void Put3(QByteArray& b, int at, int v)
{
    b[at] = char(v >> 16);
    b[at + 1] = char(v >> 8);
    b[at + 2] = char(v);
}

QByteArray Pds(int param = 33, int unit = 1, int p1 = 3, int p2 = 0, int indicator = 0, bool bms = false)
{
    QByteArray p(28, '\0');
    Put3(p, 0, 28);
    p[3] = 2;
    p[4] = 7;
    p[7] = char(0x80 | (bms ? 0x40 : 0));
    p[8] = char(param);
    p[9] = 105;
    p[11] = 10;
    p[12] = 17;  // 2017
    p[13] = 3;
    p[14] = 8;
    p[15] = 18;
    p[16] = 0;
    p[17] = char(unit);
    p[18] = char(p1);
    p[19] = char(p2);
    p[20] = char(indicator);
    p[24] = 21;
    return p;
}

// A 3 x 2 latitude/longitude grid from 50N 0E, 1 degree apart.
QByteArray Gds(int ni = 3, int nj = 2)
{
    QByteArray g(32, '\0');
    Put3(g, 0, 32);
    g[3] = 0;
    g[4] = char(255);
    g[5] = 0;
    g[6] = char(ni >> 8);
    g[7] = char(ni);
    g[8] = char(nj >> 8);
    g[9] = char(nj);
    Put3(g, 10, 50000);
    Put3(g, 13, 0);
    g[16] = char(0x80);
    Put3(g, 17, 49000);
    Put3(g, 20, 2000);
    g[23] = 0x03;
    g[24] = char(0xE8);  // 1000
    g[25] = 0x03;
    g[26] = char(0xE8);
    return g;
}

// R = 1.0, E = 0, 8 bits per value, the given packed values.
QByteArray Bds(const QByteArray& packed, int bits = 8, int dataBytes = -1)
{
    QByteArray d(11, '\0');
    d[6] = 0x41;
    d[7] = 0x10;
    d[10] = char(bits);
    d += packed;
    if (dataBytes >= 0)
        d.resize(11 + dataBytes);
    if (d.size() % 2)
        d += '\0';
    Put3(d, 0, int(d.size()));
    return d;
}

QByteArray Message(const QByteArray& pds, const QByteArray& gds, const QByteArray& bms, const QByteArray& bds)
{
    QByteArray m = QByteArray("GRIB") + QByteArray(4, '\0') + pds + gds + bms + bds + QByteArray("7777");
    Put3(m, 4, int(m.size()));
    m[7] = 1;
    return m;
}

QByteArray SixValues() { return QByteArray("\x00\x01\x02\x03\x04\x05", 6); }

}  // namespace

TEST(GribDecoders, ReferenceValuesScalesAndGridOctets)
{
    EXPECT_DOUBLE_EQ(IbmFloat(0x41, 0x10, 0x00, 0x00), 1.0);
    EXPECT_DOUBLE_EQ(IbmFloat(0xC2, 0x19, 0x00, 0x00), -25.0);

    // R = 1.0, E = -1, D = 1, X = 5: Y = (1 + 5 / 2) / 10.
    QByteArray bds = Bds(QByteArray(6, '\x05'));
    bds[4] = char(0x80);
    bds[5] = 0x01;
    QByteArray pds = Pds();
    pds[26] = 0x00;
    pds[27] = 0x01;
    Product product;
    ASSERT_EQ(DecodePDS(pds, product).outcome, Outcome::Decoded);
    EXPECT_EQ(product.decimalScale, 1);
    EXPECT_EQ(product.year, 2017);
    Grid grid;
    ASSERT_EQ(DecodeGDS(Gds(), grid).outcome, Outcome::Decoded);
    GribRecord r;
    ASSERT_EQ(DecodeBDS(bds, {}, product, grid, r).outcome, Outcome::Decoded);
    EXPECT_DOUBLE_EQ(r.Value(0, 0), 0.35);

    // D = -1: every value times ten.
    pds[26] = char(0x80);
    ASSERT_EQ(DecodePDS(pds, product).outcome, Outcome::Decoded);
    EXPECT_EQ(product.decimalScale, -1);
    ASSERT_EQ(DecodeBDS(Bds(SixValues()), {}, product, grid, r).outcome, Outcome::Decoded);
    EXPECT_DOUBLE_EQ(r.Value(2, 1), 60.0);

    QByteArray gds = Gds();
    gds[10] = char(0x80);
    gds[11] = char(0xC3);
    gds[12] = 0x50;
    gds[20] = 0x05;
    gds[21] = 0x57;
    gds[22] = 0x30;
    gds[6] = 0x01;
    gds[7] = 0x68;
    ASSERT_EQ(DecodeGDS(gds, grid).outcome, Outcome::Decoded);
    EXPECT_DOUBLE_EQ(grid.La1, -50.0);
    EXPECT_DOUBLE_EQ(grid.Lo2, 350.0);
    EXPECT_EQ(grid.Ni, 360);

    // Increments flagged absent come from the corners: 357 to 1 eastward by 4 points.
    gds = Gds(5, 2);
    Put3(gds, 13, 357000);
    Put3(gds, 20, 1000);
    gds[16] = 0;
    ASSERT_EQ(DecodeGDS(gds, grid).outcome, Outcome::Decoded);
    EXPECT_DOUBLE_EQ(grid.Di, 1.0);
    EXPECT_DOUBLE_EQ(grid.Dj, 1.0);
}

TEST(GribDecoders, BitMapLeavesOutItsZeroBits)
{
    Product product;
    ASSERT_EQ(DecodePDS(Pds(33, 1, 3, 0, 0, true), product).outcome, Outcome::Decoded);
    Grid grid;
    ASSERT_EQ(DecodeGDS(Gds(), grid).outcome, Outcome::Decoded);
    const QByteArray bms("\x00\x00\x07\x02\x00\x00\xB4", 7);
    GribRecord r;
    ASSERT_EQ(DecodeBDS(Bds(QByteArray("\x00\x01\x02\x03", 4)), bms, product, grid, r).outcome, Outcome::Decoded);
    EXPECT_EQ(r.Value(0, 0), 1.0);
    EXPECT_EQ(r.Value(1, 0), kMissingValue);
    EXPECT_EQ(r.Value(2, 0), 2.0);
    EXPECT_EQ(r.Value(0, 1), 3.0);
    EXPECT_EQ(r.Value(1, 1), kMissingValue);
    EXPECT_EQ(r.Value(2, 1), 4.0);
}

TEST(GribDecoders, ForecastOffsetsByUnitAndIndicator)
{
    struct Case {
        const char* name;
        int unit, p1, p2, indicator;
        std::optional<double> minutes;
    };
    const Case cases[] = {
        {"hour, P1", 1, 12, 0, 0, 720},
        {"hour, P1 in two octets", 1, 1, 44, 10, 18000},
        {"hour, accumulation to P2", 1, 0, 6, 4, 360},
        {"hour, average to P2", 1, 0, 6, 3, 360},
        {"day", 2, 1, 0, 0, 1440},
        {"3 hours", 10, 2, 0, 0, 360},
        {"6 hours", 11, 2, 0, 0, 720},
        {"12 hours", 12, 1, 0, 0, 720},
        {"second", 254, 120, 0, 0, 2},
        {"analysis, indicator 1", 1, 0, 0, 1, 0},
        {"indicator 2 has no single time", 1, 0, 6, 2, std::nullopt},
        {"unit 3 (month) has no fixed length", 3, 1, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Product p;
        ASSERT_EQ(DecodePDS(Pds(33, c.unit, c.p1, c.p2, c.indicator), p).outcome, Outcome::Decoded);
        EXPECT_EQ(p.forecastMinutes, c.minutes);
    }
}

TEST(GribDecoders, BitReaderNeverReadsPastItsBuffer)
{
    const QByteArray b("\xAB\xCD\xEF", 3);
    BitReader r(b);
    EXPECT_EQ(r.Read(4), 0xAu);
    EXPECT_EQ(r.Read(12), 0xBCDu);
    EXPECT_EQ(r.Read(8), 0xEFu);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.Read(1), 0u);
    EXPECT_FALSE(r.ok());
    BitReader w(QByteArray("\xFF\xFF\xFF\xFF\x80", 5));
    EXPECT_EQ(w.Read(32), 0xFFFFFFFFu);
    EXPECT_EQ(w.Read(1), 1u);
}

TEST(GribReader, SecondMessageFollowsTheFirstAndTimesAreCompleted)
{
    // 8 + 28 + 32 + 1000 + 4 octets each: the second message at 1072.
    const QByteArray bds = Bds(SixValues(), 8, 1000 - 11);
    ASSERT_EQ(bds.size(), 1000);
    QByteArray pds = Pds(33, 1, 12);
    const QByteArray file = Message(pds, Gds(), {}, bds) + Message(Pds(34, 1, 12), Gds(), {}, bds);
    ASSERT_EQ(file.size(), 2144);
    const GribReadResult read = ReadGribBytes(file);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].Offset, 1072);
    // 2017-03-08 18:00 plus 720 minutes.
    const GribRecord& r = read.records[0];
    EXPECT_EQ(r.Day, 9);
    EXPECT_EQ(r.Month, 3);
    EXPECT_EQ(r.Year, 2017);
    EXPECT_EQ(r.ValidHour, 6.0f);
    EXPECT_EQ(GribListLine(0, r), QStringLiteral("0\t6\t33"));
}

TEST(GribReader, FaultyMessagesEndTheImportNamingThemAndKeepTheEarlierOnes)
{
    const QByteArray good = Message(Pds(), Gds(), {}, Bds(SixValues()));
    struct Case {
        const char* name;
        QByteArray second;
        const char* says;
    };
    QByteArray longBds = good;
    longBds[8 + 28 + 32 + 2] = char(200);  // data section runs past the message
    QByteArray shortData = Message(Pds(), Gds(), {}, Bds(QByteArray(2, '\1')));
    QByteArray noEnd = good;
    noEnd[noEnd.size() - 1] = 'X';
    QByteArray zeroPds = good;
    Put3(zeroPds, 8, 0);
    QByteArray shortBitmap = Message(Pds(33, 1, 3, 0, 0, true), Gds(), QByteArray("\x00\x00\x06\x00\x00\x00", 6), Bds(SixValues()));
    const Case cases[] = {
        {"cut short", good.left(good.size() - 10), "cut short"},
        {"section past the message", longBds, "binary data section length"},
        {"fewer values than points", shortData, "data section holds"},
        {"no end section", noEnd, "7777"},
        {"product definition length 0", zeroPds, "product definition section length 0"},
        {"bit map shorter than the grid", shortBitmap, "bit map of 0 bits"},
        {"indicator section cut", QByteArray("GRIB\0\0", 6), "indicator section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GribReadResult read = ReadGribBytes(good + c.second);
        EXPECT_EQ(read.records.size(), 1u);
        EXPECT_TRUE(read.error.contains(QLatin1StringView(c.says))) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QStringLiteral("message 2 at byte offset %1").arg(good.size()))) << read.error.toStdString();
    }
}

TEST(GribReader, SkippedMessagesAreCountedInOneNoteAndStateDoesNotCarryOver)
{
    const QByteArray withMap = Message(Pds(33, 1, 3, 0, 0, true), Gds(), QByteArray("\x00\x00\x07\x02\x00\x00\xB4", 7),
                                       Bds(QByteArray("\x00\x01\x02\x03", 4)));
    QByteArray predefined = Message(Pds(33, 1, 3, 0, 0, true), Gds(), QByteArray("\x00\x00\x06\x00\x00\x05", 6), Bds(SixValues()));
    QByteArray noGds = Message(Pds(), {}, {}, Bds(SixValues()));
    noGds[8 + 7] = 0;  // PDS flag: no GDS
    QByteArray secondOrder = Message(Pds(), Gds(), {}, Bds(SixValues()));
    secondOrder[8 + 28 + 32 + 3] = 0x40;
    QByteArray harmonics = secondOrder;
    harmonics[8 + 28 + 32 + 3] = char(0x80);
    QByteArray thinned = Message(Pds(), Gds(0xFFFF, 2), {}, Bds(SixValues()));
    QByteArray wide = Message(Pds(), Gds(), {}, Bds(SixValues(), 40));
    QByteArray unhandled = Message(Pds(33, 1, 0, 6, 5), Gds(), {}, Bds(SixValues()));
    const QByteArray plain = Message(Pds(), Gds(), {}, Bds(SixValues()));
    const GribReadResult read =
        ReadGribBytes(withMap + predefined + noGds + noGds + secondOrder + harmonics + thinned + wide + unhandled + plain);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_FALSE(read.records[1].TimeKnown);
    // The message after one with a bit map has none of its own.
    EXPECT_EQ(read.records[2].Value(1, 0), 2.0);
    const QString notes = read.notes.join(QLatin1Char('|'));
    for (const char* says : {"1 message: skipped, predefined bit map", "2 messages: skipped, no grid description section",
                             "complex or second-order packing", "spherical harmonic", "thinned grid",
                             "over 32 bits per value", "1 message: time range indicator 5"})
        EXPECT_TRUE(notes.contains(QLatin1StringView(says))) << says << " in " << notes.toStdString();
}

TEST(GribReader, AddSecondsToDateRoundsBeforeSplitting)
{
    struct Case {
        const char* name;
        int day, month, year;
        double seconds;
        int d, m, y, h, min, s;
    };
    const Case cases[] = {
        {"2017-03-08 18:00 + 12 h", 8, 3, 2017, 108000, 9, 3, 2017, 6, 0, 0},
        {"a hand's breadth short of 01:00", 1, 1, 2026, 3599.9999, 1, 1, 2026, 1, 0, 0},
        {"back over midnight", 1, 1, 2026, -99 * 60.0, 31, 12, 2025, 22, 21, 0},
        {"leap day", 28, 2, 2024, 86400 + 5, 29, 2, 2024, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t d = int16_t(c.day), m = int16_t(c.month), y = int16_t(c.year), h = 0, mi = 0, s = 0;
        ASSERT_TRUE(AddSecondsToDate(d, m, y, c.seconds, h, mi, s));
        EXPECT_EQ(std::tuple(d, m, y, h, mi, s), std::tuple(c.d, c.m, c.y, c.h, c.min, c.s));
    }
}

TEST(GribReader, ProgressCanStopTheImport)
{
    const QByteArray plain = Message(Pds(), Gds(), {}, Bds(SixValues()));
    int calls = 0;
    GribReadHooks hooks;
    hooks.progress = [&](qint64, qint64) { return ++calls < 2; };
    const GribReadResult read = ReadGribBytes(plain + plain + plain, hooks);
    EXPECT_TRUE(read.cancelled);
    EXPECT_EQ(read.records.size(), 1u);
}
