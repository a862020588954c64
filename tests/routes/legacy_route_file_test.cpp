// The older 47-byte route records, their files, and their conversion to a
// GPX route that gpsbabel reads.
#include "routes/legacy_route_file.h"

#include "core/records.h"
#include "exchange/gpx_point_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

float floatAt(const QByteArray& bytes, qsizetype offset)
{
    // Little-endian IEEE single, as the file stores it.
    quint32 u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | quint8(bytes[offset + i]);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

}  // namespace

TEST(LegacyRouteFile, Layout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.rte"));
    const QVector<RoutePointRecord> points = {{QStringLiteral("Needles"), 50.5f, -1.25f, 5.5f},
                                              {QString(35, QLatin1Char('x')), -50.5f, -1.25f, 0},
                                              {QString(36, QLatin1Char('y')), 1, 2, 3}};
    ASSERT_FALSE(LegacyRouteFile::Write(path, points).has_value());
    const QByteArray bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 141);
    EXPECT_EQ(bytes.left(35), QByteArray("Needles") + QByteArray(28, ' '));
    EXPECT_EQ(floatAt(bytes, 35), 50.5f);
    EXPECT_EQ(floatAt(bytes, 39), -1.25f);
    EXPECT_EQ(floatAt(bytes, 43), 5.5f);
    EXPECT_EQ(bytes.mid(47, 35), QByteArray(35, 'x'));
    EXPECT_EQ(floatAt(bytes, 47 + 35), -50.5f);
    EXPECT_EQ(bytes.mid(94, 35), QByteArray(35, 'y'));
    EXPECT_EQ(floatAt(bytes, 129), 1.0f);  // the third record's latitude

    const LegacyRouteFile::Contents back = LegacyRouteFile::Read(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.trailingBytes, 0);
    EXPECT_EQ(back.message(path), QString());
    ASSERT_EQ(back.points.size(), 3);
    EXPECT_EQ(back.points[0].Name, QStringLiteral("Needles"));
    EXPECT_EQ(back.points[0].Speed, 5.5f);
    EXPECT_EQ(back.points[1].Name, QString(35, QLatin1Char('x')));
    EXPECT_EQ(back.points[2].Name, QString(35, QLatin1Char('y')));
}

TEST(LegacyRouteFile, NamesAndLengths)
{
    Records::RecordWriter blank(47);
    blank.text(0, 35, QStringLiteral("   "));
    Records::RecordWriter nullFirst(47);  // zero-filled: the name begins with a null byte
    Records::RecordWriter padded(47);
    padded.text(0, 35, QStringLiteral("  Hurst  "));
    const QByteArray two = blank.bytes() + padded.bytes();
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList names;
        qsizetype trailing;
    };
    const Case cases[] = {
        {"empty file: no points", {}, {}, 0},
        {"blank and null names are unnamed, others trimmed", blank.bytes() + nullFirst.bytes() + padded.bytes(),
         {"", "", "Hurst"}, 0},
        {"100 bytes: two records, 6 bytes over", two + QByteArray(6, 'z'), {"", "Hurst"}, 6},
        {"120 bytes: two records, 26 bytes over, no guessed third", two + QByteArray(26, 'z'), {"", "Hurst"}, 26},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("r.rte"));
        writeBytes(path, c.bytes);
        const LegacyRouteFile::Contents read = LegacyRouteFile::Read(path);
        ASSERT_TRUE(read.ok());
        QStringList names;
        for (const RoutePointRecord& p : read.points)
            names << p.Name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(read.trailingBytes, c.trailing);
        EXPECT_EQ(read.message(path).contains(QStringLiteral("%1 bytes").arg(c.trailing)), c.trailing > 0);
    }
    const QString missing = dir.filePath(QStringLiteral("none.rte"));
    const LegacyRouteFile::Contents read = LegacyRouteFile::Read(missing);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.message(missing).startsWith(QStringLiteral("The route file none.rte cannot be read: ")));
    EXPECT_TRUE(read.points.isEmpty());
}

TEST(LegacyRouteFile, ConversionText)
{
    QVector<RoutePointRecord> points = {{QStringLiteral("Needles"), 50.65f, -1.6f, 4}, {QString(), 50.7f, -1.5f, 0}};
    const QByteArray text = LegacyRouteFile::GPXText(points);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GT(lines.size(), 9);
    EXPECT_EQ(lines[3], "<rtept lat=\"50.650000000\" lon=\"-1.600000000\">\r");
    EXPECT_EQ(lines[4], "   <name>Needles</name>\r");
    EXPECT_TRUE(text.contains("<name>WAYPT002</name>"));
    EXPECT_FALSE(text.contains("<desc>"));
    EXPECT_TRUE(text.endsWith("</rte>\r\n</gpx>\r\n\r\n"));
    // A name of 35 characters is carried whole, not cut to a waypoint's 20.
    points = {{QString(35, QLatin1Char('n')), 1, 2, 0}};
    EXPECT_TRUE(LegacyRouteFile::GPXText(points).contains(QByteArray(35, 'n')));
    points = QVector<RoutePointRecord>(1000);
    const QByteArray many = LegacyRouteFile::GPXText(points);
    EXPECT_TRUE(many.contains("<name>WAYPT001</name>"));
    EXPECT_TRUE(many.contains("<name>WAYPT012</name>"));
    EXPECT_TRUE(many.contains("<name>WAYPT1000</name>"));
    EXPECT_EQ(LegacyRouteFile::GPXText({}), QByteArray("<?xml version=\"1.0\"?>\r\n<gpx>\r\n<rte>\r\n</rte>\r\n</gpx>\r\n\r\n"));
}

TEST(LegacyRouteFile, SaveConversion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Rev.2/Routes")));
    const QString folder = dir.filePath(QStringLiteral("Rev.2/Routes"));
    const QString text = QString::fromUtf8(LegacyRouteFile::GPXText({{QStringLiteral("A"), 1, 2, 0}}));
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"coast", "coast.gpx"},
                 {"Solent.Day1.gpx", "Solent.Day1.gpx"},
                 {"trip.old.txt", "trip.old.gpx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const LegacyRouteFile::Saved saved =
            LegacyRouteFile::SaveGPXText(QDir(folder).filePath(QString::fromUtf8(c.chosen)), text);
        ASSERT_FALSE(saved.error.has_value()) << saved.error->toStdString();
        EXPECT_EQ(saved.path, QDir(folder).filePath(QString::fromUtf8(c.written)));
        EXPECT_EQ(fileBytes(saved.path), text.toUtf8());
    }
    // Typed text is saved as typed, with a line end added.
    const LegacyRouteFile::Saved typed = LegacyRouteFile::SaveGPXText(QDir(folder).filePath("typed"), "<gpx>");
    EXPECT_EQ(fileBytes(typed.path), QByteArray("<gpx>\r\n"));
    // A folder that does not exist: the reason, and no file.
    const LegacyRouteFile::Saved failed = LegacyRouteFile::SaveGPXText(dir.filePath("none/x"), text);
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_FALSE(QFile::exists(failed.path));
    EXPECT_TRUE(LegacyRouteFile::SaveGPXText(QString(), text).error.has_value());
}

// The converted route reads back through our route reader and gpsbabel.
TEST(LegacyRouteFile, ConvertedRouteReadsBack)
{
    QTemporaryDir dir;
    const QVector<RoutePointRecord> points = {{QStringLiteral("Needles"), 50.658333f, -1.583333f, 5},
                                              {QString(), -33.5f, 151.25f, 5},
                                              {QStringLiteral("Caf\u00e9 & <Bar>"), 48.78f, -4.026667f, 5}};
    const QString rte = dir.filePath(QStringLiteral("r.rte"));
    ASSERT_FALSE(LegacyRouteFile::Write(rte, points).has_value());
    const LegacyRouteFile::Contents read = LegacyRouteFile::Read(rte);
    const LegacyRouteFile::Saved saved =
        LegacyRouteFile::SaveGPXText(dir.filePath(QStringLiteral("r")), QString::fromUtf8(LegacyRouteFile::GPXText(read.points)));
    ASSERT_FALSE(saved.error.has_value());
    QVector<GPXWaypoint> list;
    ASSERT_EQ(GPXBits::ReadGPXPoints(saved.path, GPXBits::RoutePointTags(), list).message(), QString());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(GPXBits::FieldText(list[1].Name), QStringLiteral("WAYPT002"));
    EXPECT_EQ(GPXBits::FieldText(list[2].Name), QStringLiteral("Caf\u00e9 & <Bar>"));
    EXPECT_FLOAT_EQ(list[1].Lon, 151.25f);

    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        GTEST_SKIP() << "gpsbabel not installed";
    QProcess p;
    p.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), saved.path,
                       QStringLiteral("-x"), QStringLiteral("transform,wpt=rte,del"), QStringLiteral("-o"),
                       QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("WAYPT002")));
    EXPECT_TRUE(out.contains(QStringLiteral("Caf\u00e9 & <Bar>")));
}
