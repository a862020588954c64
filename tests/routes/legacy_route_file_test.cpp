// Older .rte route files converted to a GPX route that our reader and
// gpsbabel read.
#include "routes/legacy_route_file.h"
#include "support/gpx_references.h"
#include "support/reference_tools.h"

#include "exchange/gpx_point_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads a whole file, or gives an empty array when the file cannot be opened, so a missing file
// makes the comparison with non-empty text fail.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(LegacyRouteFile, ConversionText)
{
    // The second point has no name, so the GPX text must make one from its position in the list:
    // WAYPT002.
    QVector<RoutePointRecord> points = {{QStringLiteral("Needles"), 50.65f, -1.6f, 4}, {QString(), 50.7f, -1.5f, 0}};
    const QByteArray text = LegacyRouteFile::GPXText(points);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GT(lines.size(), 9);
    EXPECT_EQ(lines[3], "<rtept lat=\"50.650000000\" lon=\"-1.600000000\">\r");
    EXPECT_EQ(lines[4], "   <name>Needles</name>\r");
    EXPECT_TRUE(text.contains("<name>WAYPT002</name>"));
    // Neither point yields a desc element, not even the one whose fourth field is nonzero.
    EXPECT_FALSE(text.contains("<desc>"));
    EXPECT_TRUE(text.endsWith("</rte>\r\n</gpx>\r\n\r\n"));
    // A name of 35 characters is carried whole, not cut to a waypoint's 20.
    points = {{QString(35, QLatin1Char('n')), 1, 2, 0}};
    EXPECT_TRUE(LegacyRouteFile::GPXText(points).contains(QByteArray(35, 'n')));
    // A thousand default points, all unnamed: numbers pad to three digits (001, 012), and the
    // thousandth name grows to four digits instead of being cut.
    points = QVector<RoutePointRecord>(1000);
    const QByteArray many = LegacyRouteFile::GPXText(points);
    EXPECT_TRUE(many.contains("<name>WAYPT001</name>"));
    EXPECT_TRUE(many.contains("<name>WAYPT012</name>"));
    EXPECT_TRUE(many.contains("<name>WAYPT1000</name>"));
    // With no points the text is only the header, an empty rte element and the closing tags,
    // ending in a blank line.
    EXPECT_EQ(LegacyRouteFile::GPXText({}), QByteArray("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n<rte>\r\n</rte>\r\n</gpx>\r\n\r\n"));
}

TEST(LegacyRouteFile, SaveConversion)
{
    QTemporaryDir dir;
    // The folder name contains a dot, so the expected paths show that only the file name's
    // extension is replaced, never text after a dot in a folder.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Rev.2/Routes")));
    const QString folder = dir.filePath(QStringLiteral("Rev.2/Routes"));
    const QString text = QString::fromUtf8(LegacyRouteFile::GPXText({{QStringLiteral("A"), 1, 2, 0}}));
    // A name with no extension gains .gpx, a name already ending in .gpx is kept, and any other
    // last extension is swapped: trip.old.txt becomes trip.old.gpx.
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
        // A gtest message is only evaluated when its assertion fails, so the error is dereferenced
        // only when it holds a value.
        ASSERT_FALSE(saved.error.has_value()) << saved.error->toStdString();
        EXPECT_EQ(saved.path, QDir(folder).filePath(QString::fromUtf8(c.written)));
        // The file holds the UTF-8 bytes of the text exactly as given.
        EXPECT_EQ(fileBytes(saved.path), text.toUtf8());
    }
    // Typed text is saved as typed, with a line end added.
    const LegacyRouteFile::Saved typed = LegacyRouteFile::SaveGPXText(QDir(folder).filePath("typed"), "<gpx>");
    EXPECT_EQ(fileBytes(typed.path), QByteArray("<gpx>\r\n"));
    // A folder that does not exist: the reason, and no file.
    const LegacyRouteFile::Saved failed = LegacyRouteFile::SaveGPXText(dir.filePath("none/x"), text);
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_FALSE(QFile::exists(failed.path));
    // An empty path is refused with an error as well.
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
    // An empty optional means the write succeeded. The points make a full round trip through a
    // .rte file and Read before they are converted, not straight from memory.
    ASSERT_FALSE(LegacyRouteFile::Write(rte, points).has_value());
    const LegacyRouteFile::Contents read = LegacyRouteFile::Read(rte);
    const LegacyRouteFile::Saved saved =
        LegacyRouteFile::SaveGPXText(dir.filePath(QStringLiteral("r")), QString::fromUtf8(LegacyRouteFile::GPXText(read.points)));
    ASSERT_FALSE(saved.error.has_value());
    QVector<GPXWaypoint> list;
    // An empty message means the route reader reported no error.
    ASSERT_EQ(GPXBits::ReadGPXPoints(saved.path, GPXBits::RoutePointTags(), list).message(), QString());
    ASSERT_EQ(list.size(), 3);
    // The unnamed point reads back under its generated name, and the accent, ampersand and angle
    // brackets survive XML escaping in both directions.
    EXPECT_EQ(GPXBits::FieldText(list[1].Name), QStringLiteral("WAYPT002"));
    EXPECT_EQ(GPXBits::FieldText(list[2].Name), QStringLiteral("Caf\u00e9 & <Bar>"));
    EXPECT_FLOAT_EQ(list[1].Pos.lon, 151.25f);

    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    // Everything below needs gpsbabel on the executable search path.
    if (gpsbabel.isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    QProcess p;
    // gpsbabel reads the GPX, turns route points into waypoints and deletes the route, then writes
    // unicsv to standard output.
    p.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), saved.path,
                       QStringLiteral("-x"), QStringLiteral("transform,wpt=rte,del"), QStringLiteral("-o"),
                       QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Four lines are expected: the unicsv header and one line for each of the three points.
    EXPECT_EQ(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("WAYPT002")));
    EXPECT_TRUE(out.contains(QStringLiteral("Caf\u00e9 & <Bar>")));
}
