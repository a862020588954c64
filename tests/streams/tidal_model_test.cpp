// The harmonic stream model: its records, its streams for a time, its
// loading and the tidal-components text lines.
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "support/recorder.h"
#include "tides/astronomy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace TidalModelBits;

namespace {

// Builds a station whose only non-zero slot is index 1, read as S2 by the tests, with east
// amplitude 1.5 at phase 40° and north 0.5 at phase 220° over a mean flow of (0.1, -0.2). With no
// astronomical argument the stream depends on the hour alone, which lets the next tests give
// closed-form answers.
TidalModelPoint S2Point()
{
    TidalModelPoint p;
    p.Label = QStringLiteral("S2 only station");
    p.Pos.Lat = 50.66f;
    p.Pos.Lon = -1.6f;
    p.MeanEast = 0.1f;
    p.MeanNorth = -0.2f;
    p.Constituents[1] = {1.5f, 40.0f, 0.5f, 220.0f};  // S2: V0 + u = 0, f = 1 every day
    return p;
}

// Writes the encoded records one after another with no header, so a file of n points is n records
// long; false is returned only when the file cannot be opened for writing.
bool WriteModel(const QString& path, const QVector<TidalModelPoint>& points)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const TidalModelPoint& p : points)
        f.write(EncodeModelPoint(p));
    return true;
}

}  // namespace

// The record is 156 bytes: the last float sits at offset 152, and cutting a single byte must make
// decoding fail rather than give a partial point.
TEST(TidalModel, RecordLayout)
{
    TidalModelPoint p = S2Point();
    p.Constituents[6].phaseNorth = 123.5f;  // the last field of the record
    const QByteArray b = EncodeModelPoint(p);
    ASSERT_EQ(b.size(), kModelPointBytes);
    float last;
    // memcpy reads the raw float at offset 152 in host byte order without an unaligned pointer
    // cast.
    std::memcpy(&last, b.constData() + 152, 4);
    EXPECT_EQ(last, 123.5f) << "the M6 north phase ends the record";
    const std::optional<TidalModelPoint> back = DecodeModelPoint(b);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Label, p.Label);
    EXPECT_EQ(back->Constituents[1].phaseNorth, 220.0f);
    EXPECT_FALSE(DecodeModelPoint(b.left(155)).has_value());
}

TEST(TidalModel, SolarConstituentFollowsTheClock)
{
    const TidalModelPoint p = S2Point();
    // The hours include fractions and one just before midnight, so the 30°-per-hour phase is
    // checked across the whole day.
    for (float t : {0.0f, 3.25f, 11.5f, 23.9f}) {
        SCOPED_TRACE(t);
        const Streams::ModelStreamResult s = ModelStreamAt(p, Moment::FromDayOfYear(2026, 100, t));
        // At hour t the S2 angle is 30t minus the stored phase; at t = 3.25 that is 97.5° − 40° =
        // 57.5°, giving east = 0.1 + 1.5·cos 57.5° ≈ 0.906.
        const double east = 0.1 + 1.5 * std::cos((30.0 * t - 40.0) * M_PI / 180);
        const double north = -0.2 + 0.5 * std::cos((30.0 * t - 220.0) * M_PI / 180);
        EXPECT_NEAR(s.East, east, 1e-4);
        EXPECT_NEAR(s.North, north, 1e-4);
        EXPECT_NEAR(s.Rate, std::hypot(east, north), 1e-4);
        // atan2(east, north) measures clockwise from north; adding 360 and taking fmod puts the
        // direction in [0, 360).
        const double dir = std::fmod(std::atan2(east, north) * 180 / M_PI + 360, 360);
        EXPECT_NEAR(s.Direction, dir, 1e-3);
    }
}

TEST(TidalModel, LunarConstituentUsesTheEquilibriumArgument)
{
    TidalModelPoint p;
    p.Constituents[0] = {2.0f, 100.0f, 0.0f, 0.0f};  // M2 east only
    double v0u = 0, f = 0;
    // v0u and f come from the same astronomy the model uses; if no member were named M2, f stays 0
    // and the expected east is 0.
    for (const auto& m : TideAstronomy::FamilyMembers(2026, 150))
        if (m.name == QLatin1String("M2")) {
            v0u = m.argumentDeg;
            f = m.factor;
        }
    const Streams::ModelStreamResult s = ModelStreamAt(p, Moment::FromDayOfYear(2026, 150, 6.0f));
    // 28.9841042 is M2's speed in degrees per hour, so 6 hours adds about 173.9° to the day's V0 +
    // u before the stored 100° phase is taken off.
    EXPECT_NEAR(s.East, f * 2.0 * std::cos((v0u + 28.9841042 * 6.0 - 100.0) * M_PI / 180), 1e-4);
}

TEST(TidalModel, LoadsEveryRecordAndNeverCreatesAFile)
{
    SelectedTimeState time;
    TidalModelState model;
    QTemporaryDir dir;
    ASSERT_TRUE(WriteModel(dir.filePath(QStringLiteral("Area.l27")), {S2Point(), S2Point(), S2Point()}));
    time.SelDayOfYear = 10;
    time.SelYear = 2026;
    time.SelTime = 2.0f;
    // The load works out every point's stream at the selected moment (day 10 of 2026, hour 2), so
    // entry 0 must equal a direct ModelStreamAt call for that moment.
    LoadResult r = LoadTidalModel(model, time.Selected(), dir.path(), QStringLiteral("Area.l27"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.points, 3) << "the last record is read too";
    ASSERT_EQ(model.ModelStreams.size(), 3);
    EXPECT_NEAR(model.ModelStreams[0].East, ModelStreamAt(S2Point(), Moment::FromDayOfYear(2026, 10, 2.0f)).East, 1e-6);

    // A name that doesn't exist must fail and leave the three points already loaded in place.
    r = LoadTidalModel(model, time.Selected(), dir.path(), QStringLiteral("Missing.l27"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Missing.l27"))));
    EXPECT_EQ(model.ModelPoints.size(), 3) << "a failed load keeps the model";
}

TEST(TidalModel, SolveWeightedValue)
{
    // a = r c + (1 - r) x with r = b / d.
    EXPECT_FLOAT_EQ(*SolveWeightedValue(2.0f, 1.0f, 4.0f, 2.0f), 0.0f);
    // With the arguments in the order a, b, c, d, the first case gives r = 1/2 and 2 = 0.5·4 +
    // 0.5x, so x = 0; d = 0 leaves r undefined and b = d makes 1 − r zero, so neither has an
    // answer.
    EXPECT_FALSE(SolveWeightedValue(1, 1, 1, 0).has_value()) << "d = 0";
    EXPECT_FALSE(SolveWeightedValue(1, 3, 1, 3).has_value()) << "b = d";
}

TEST(TidalModel, StreamLinesAreFixedTextRecords)
{
    QTemporaryDir dir;
    // Each line is 26 padded characters plus CR LF: latitude 10, comma, longitude 15 on the
    // position line; date 10, comma, time 8, comma, rate 6 on each stream line.
    ASSERT_TRUE(SaveStreamLine(dir.path(), QStringLiteral("c.txt"), QStringLiteral("50.40.00N"),
                               QStringLiteral("001.30.00W"), QStringLiteral("01/02/2026"), QStringLiteral("12:00"),
                               QStringLiteral("1.25")));
    ASSERT_TRUE(SaveStreamLine(dir.path(), QStringLiteral("c.txt"), QStringLiteral("x"), QStringLiteral("y"),
                               QStringLiteral("01/02/2026"), QStringLiteral("13:00"), QStringLiteral("-0.5")));
    QFile f(dir.filePath(QStringLiteral("c.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // The position line is written only when the file is new, so the second call's "x" and "y"
    // appear nowhere.
    EXPECT_EQ(all, QByteArray("50.40.00N ,001.30.00W     \r\n"
                              "01/02/2026,12:00   ,1.25  \r\n"
                              "01/02/2026,13:00   ,-0.5  \r\n"));
    EXPECT_EQ(all.size() % 28, 0);

    TestSupport::DialogRecorder rec;
    // Saving into a folder that does not exist fails and reports exactly one message.
    EXPECT_FALSE(SaveStreamLine(dir.filePath(QStringLiteral("no/such")), QStringLiteral("c.txt"), {}, {}, {}, {}, {}));
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(rec.texts().front().startsWith(QStringLiteral("Error saving stream to text")));
}
