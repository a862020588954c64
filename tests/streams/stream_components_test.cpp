// "Streams to CSV": the tidal-components files of a whole area, their
// lines and numbers, the year's end, and files that must be left alone.
#include "core/number_patterns.h"
#include "streams/stream_components.h"
#include "streams/tidal_model.h"
#include "stream_fixtures.h"
#include "support/recorder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace StreamComponents;

namespace {

// Twenty diamonds on chart 2045 with references 1 to 20, each setting towards 090 at 1.5 knots in
// every hour. Latitudes step by 0.01 from 50.51, so reference 7 sits at 50.57, which single
// precision writes as 50.569999.
QVector<Diamond> TwentyDiamonds()
{
    QVector<Diamond> out;
    for (int i = 1; i <= 20; ++i)
        out << StreamFixtures::ConstantDiamond(50.5f + 0.01f * i, -1.5f, 90.0f, 1.5f, 2045, static_cast<float>(i));
    return out;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file compares equal to an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> Lines(const QByteArray& bytes)
{
    QList<QByteArray> out;
    // Every record in these files is 28 bytes, CRLF included. A trailing piece shorter than 28 is
    // dropped, so a cut last line does not show up as a record.
    for (qsizetype at = 0; at + 28 <= bytes.size(); at += 28)
        out << bytes.mid(at, 28);
    return out;
}

// Restores the default locale when a test changes it.
struct LocaleGuard {
    // Members are built before the constructor body runs, so this holds the default locale from
    // before the change.
    QLocale old;
    explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(old); }
};

}  // namespace

TEST(StreamComponents, TwentyDiamondsGiveFortyFilesAndASecondExportAppends)
{
    QTemporaryDir dir;
    StreamFixtures::RegularPort port(3.0f, 4.0f);
    // Without a day count the export covers 34 days. From 8 March that is 8 March to 10 April, so
    // the next day is 11 April.
    const ExportResult r = ExportStreamComponents(port, TwentyDiamonds(), dir.path(), QDate(2026, 3, 8));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Two files per diamond, an east (X) file and a north (Y) file.
    EXPECT_EQ(r.files, 40);
    EXPECT_EQ(r.nextDay, QDate(2026, 4, 11));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 40);
    EXPECT_TRUE(files.contains(QStringLiteral("2045-7-X.txt")));
    EXPECT_TRUE(files.contains(QStringLiteral("2045-20-Y.txt")));
    for (const QString& f : files) {
        const QByteArray bytes = Read(dir.filePath(f));
        // One position line plus 34 days of 24 hourly lines: 1 + 816 = 817 records.
        ASSERT_EQ(bytes.size(), 28 * 817) << f.toStdString();
    }
    const QList<QByteArray> x = Lines(Read(dir.filePath(QStringLiteral("2045-7-X.txt"))));
    EXPECT_EQ(x[0], QByteArray("50.569999 ,") + "-1.5      " + "     \r\n") << "the position line";
    EXPECT_EQ(x[1], QByteArray("08/03/2026,00:00:00,1.5000\r\n"));
    // Index 1 is midnight of the first day, so index 24 is 23:00 of that day and index 25 starts
    // the next.
    EXPECT_EQ(x[24], QByteArray("08/03/2026,23:00:00,1.5000\r\n"));
    EXPECT_EQ(x[25], QByteArray("09/03/2026,00:00:00,1.5000\r\n"));
    // The last record is hour 23 of the 34th day, 10 April.
    EXPECT_EQ(x[816], QByteArray("10/04/2026,23:00:00,1.5000\r\n"));
    const QList<QByteArray> y = Lines(Read(dir.filePath(QStringLiteral("2045-7-Y.txt"))));
    // X is rate times the sine of the set and Y is rate times its cosine. At 090 that gives 1.5
    // east and 0.0000 north.
    EXPECT_EQ(y[1], QByteArray("08/03/2026,00:00:00,0.0000\r\n")) << "towards 090 the north component rounds to 0";

    const ExportResult again = ExportStreamComponents(port, TwentyDiamonds(), dir.path(), QDate(2026, 3, 8));
    ASSERT_TRUE(again.ok());
    const QByteArray twice = Read(dir.filePath(QStringLiteral("2045-7-X.txt")));
    // The second run appends 816 data lines to the existing file and repeats no position line.
    ASSERT_EQ(twice.size(), 28 * (1 + 2 * 816)) << "816 more lines, no second position line";
    // Record 817 is the first line of the second run, the same midnight line as the first run.
    EXPECT_EQ(Lines(twice)[817], x[1]);
}

TEST(StreamComponents, BatchedFilesHoldTheBytesOfLineByLineAppends)
{
    QTemporaryDir batched, single;
    StreamFixtures::RegularPort port(5.5f, 3.0f);
    QVector<Diamond> diamonds = TwentyDiamonds();
    // A stream that turns: both components change sign through the day.
    for (Diamond& d : diamonds)
        for (int h = 1; h <= 13; ++h)
            StreamFixtures::SetHour(d, h, 30.0f * h, 0.2f * h, 0.1f * h);
    const QVector<Diamond> two = diamonds.mid(0, 2);
    // The trailing 2 is the number of days exported, giving 48 hourly lines per file.
    ASSERT_TRUE(ExportStreamComponents(port, two, batched.path(), QDate(2026, 6, 1), 2).ok());

    TestSupport::DialogRecorder rec;
    for (int day = 0; day < 2; ++day) {
        const QDate date = QDate(2026, 6, 1).addDays(day);
        for (int hour = 0; hour < 24; ++hour) {
            // Rebuilds the same two days one hour at a time, computing the streams for each hour
            // from the port's state at that moment.
            const auto results = Streams::CalculateStreamResults(two, [&](int p) {
                return port.At(p, Moment::FromDate(date, static_cast<float>(hour)));
            });
            for (const Streams::StreamResult& s : results) {
                // Degrees to radians, the same conversion used for the X and Y split above.
                const double rad = s.Direction * 0.017453293;
                const QString label = s.Label.trimmed();
                ASSERT_TRUE(TidalModelBits::SaveStreamLine(single.path(), label + QStringLiteral("-X.txt"), LatitudeText(s.Pos.lat),
                                                           LongitudeText(s.Pos.lon), DateText(date), HourText(hour),
                                                           ComponentText(static_cast<float>(s.Rate * std::sin(rad)))));
                ASSERT_TRUE(TidalModelBits::SaveStreamLine(single.path(), label + QStringLiteral("-Y.txt"), LatitudeText(s.Pos.lat),
                                                           LongitudeText(s.Pos.lon), DateText(date), HourText(hour),
                                                           ComponentText(static_cast<float>(s.Rate * std::cos(rad)))));
            }
        }
    }
    for (const QString& f : QDir(single.path()).entryList(QDir::Files)) {
        SCOPED_TRACE(f.toStdString());
        // Each line-by-line file must match its batched counterpart byte for byte, the position
        // line included.
        EXPECT_EQ(Read(batched.filePath(f)), Read(single.filePath(f)));
    }
    // Two diamonds times X and Y: four files, none extra in the batched folder.
    EXPECT_EQ(QDir(batched.path()).entryList(QDir::Files).size(), 4);
}

TEST(StreamComponents, NumberTexts)
{
    struct Case {
        const char* name;
        QString got;
        const char* want;
    };
    const Case cases[] = {
        {"a negative half knot keeps six characters in the file", ComponentText(-0.5f), "-0.5000"},
        {"positive", ComponentText(0.5f), "0.5000"},
        {"rounded to four decimals", ComponentText(1.23456f), "1.2346"},
        {"a tiny negative value is no negative zero", ComponentText(-0.00001f), "0.0000"},
        {"latitude widened from single precision, nine characters", LatitudeText(50.78333f), "50.783329"},
        {"southern latitude keeps nine with its sign", LatitudeText(-33.8523f), "-33.85229"},
        {"western longitude keeps ten", LongitudeText(-1.3908333f), "-1.3908332"},
        {"eastern longitude keeps nine", LongitudeText(2.123456789), "2.1234567"},
        {"date", DateText(QDate(2017, 3, 8)), "08/03/2017"},
        {"hour", HourText(7), "07:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, QString::fromLatin1(c.want));
    }
    // "-0.5000" from ComponentText becomes "-0.500" in the line: the rate field holds six
    // characters.
    EXPECT_EQ(TidalModelBits::StreamDataLine(DateText(QDate(2026, 1, 2)), HourText(5), ComponentText(-0.5f)),
              QByteArray("02/01/2026,05:00:00,-0.500\r\n"));
}

TEST(StreamComponents, GermanLocaleStillWritesPoints)
{
    // Under this locale the default decimal separator is a comma, but the files must still use
    // points.
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    StreamFixtures::RegularPort port(3.0f, 4.0f);
    QVector<Diamond> one{StreamFixtures::ConstantDiamond(50.25f, -1.75f, 270.0f, 1.5f)};
    ASSERT_TRUE(ExportStreamComponents(port, one, dir.path(), QDate(2026, 5, 1), 1).ok());
    const QList<QByteArray> x = Lines(Read(dir.filePath(QStringLiteral("2045-1-X.txt"))));
    // A one-day export: the position line plus 24 hours.
    ASSERT_EQ(x.size(), 25);
    EXPECT_EQ(x[0], QByteArray("50.25     ,") + "-1.75     " + "     \r\n");
    // A set of 270 gives an east component of -1.5, written in six characters as "-1.500".
    EXPECT_EQ(x[1], QByteArray("01/05/2026,00:00:00,-1.500\r\n"));
}

TEST(StreamComponents, AnExportFromTwentiethDecemberRollsIntoJanuary)
{
    QTemporaryDir dir;
    StreamFixtures::RegularPort port(3.0f, 4.0f);
    QVector<Diamond> one{StreamFixtures::ConstantDiamond(50.25f, -1.75f, 0.0f, 1.0f)};
    const ExportResult r = ExportStreamComponents(port, one, dir.path(), QDate(2026, 12, 20));
    ASSERT_TRUE(r.ok());
    // 20 December plus 34 days is 23 January 2027.
    EXPECT_EQ(r.nextDay, QDate(2027, 1, 23));
    const QList<QByteArray> y = Lines(Read(dir.filePath(QStringLiteral("2045-1-Y.txt"))));
    ASSERT_EQ(y.size(), 817);
    // 20 to 31 December is 12 days, so record 12 × 24 = 288 is 23:00 on the 31st and the next
    // record starts the new year.
    EXPECT_TRUE(y[12 * 24].startsWith("31/12/2026,23:00:00")) << y[12 * 24].toStdString();
    EXPECT_TRUE(y[12 * 24 + 1].startsWith("01/01/2027,00:00:00")) << y[12 * 24 + 1].toStdString();
    EXPECT_TRUE(y[816].startsWith("22/01/2027,23:00:00"));
}

TEST(StreamComponents, FilesThatCannotTakeLinesStopTheExportBeforeAnyWrite)
{
    QTemporaryDir dir;
    StreamFixtures::RegularPort port(3.0f, 4.0f);
    const QVector<Diamond> diamonds = TwentyDiamonds();

    // No folder: the writer does not make one.
    ExportResult r = ExportStreamComponents(port, diamonds, dir.filePath(QStringLiteral("TidalComponents")),
                                            QDate(2026, 1, 1), 1);
    EXPECT_FALSE(r.ok());
    // The writer fails on a missing folder and does not create it.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("TidalComponents"))).exists());

    // A file edited by hand, its last line cut: left as it is, and nothing
    // else is written either.
    const QByteArray partial = QByteArray("50.5      ,-1.5           \r\n01/01/2026,00:00:00,1.5");
    {
        QFile f(dir.filePath(QStringLiteral("2045-12-Y.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(partial);
    }
    r = ExportStreamComponents(port, diamonds, dir.path(), QDate(2026, 1, 1), 1);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("2045-12-Y.txt"))) << r.error.toStdString();
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("2045-12-Y.txt"))), partial);
    // Only the edited file exists: the export checks every target before it writes anything.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // The line writer leaves such a file alone as well, and says why.
    TestSupport::DialogRecorder rec;
    EXPECT_FALSE(TidalModelBits::SaveStreamLine(dir.path(), QStringLiteral("2045-12-Y.txt"), {}, {},
                                                QStringLiteral("01/01/2026"), QStringLiteral("01:00:00"),
                                                QStringLiteral("1.0000")));
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("2045-12-Y.txt"))), partial);
    // The refusal is reported once, through the recorded dialog.
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith(QStringLiteral("Error saving stream to text")));
}

TEST(StreamComponents, DiamondsWithoutAPortTideAreNamedAndTheirHoursLeftOut)
{
    QTemporaryDir dir;
    StreamFixtures::RegularPort port(3.0f, 4.0f);
    // With the map filled, only port 1 has tides. Diamond 2, moved to port 2 below, gets no stream
    // at any hour.
    port.ports = {{1, true}};
    QVector<Diamond> diamonds = TwentyDiamonds().mid(0, 3);
    diamonds[1].RefPort = 2;
    // A spring rate this large makes the export refuse the diamond, so 2045-3 gets no file.
    diamonds[2].SpringRate(4) = 1e30f;  // refused: no files at all
    const ExportResult r = ExportStreamComponents(port, diamonds, dir.path(), QDate(2026, 1, 1), 1);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.withoutStream, (QStringList{QStringLiteral("2045-3"), QStringLiteral("2045-2")}));
    // Diamond 1 and diamond 2 each give an X and a Y file. Diamond 3 gives none.
    EXPECT_EQ(r.files, 4);
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("2045-1-X.txt"))).size(), 28 * 25);
    // Diamond 2 still gets a file, but it holds only the position line because none of its hours
    // had a port tide.
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("2045-2-X.txt"))).size(), 28) << "the position line only";
}
