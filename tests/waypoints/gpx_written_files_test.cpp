// Every kind of GPX file the program writes is a GPX 1.1 document that a
// namespace-aware reader, xmllint and gpsbabel accept, and that our own
// line readers read as they read the older files with a bare "<gpx>".
#include "core/sample_waypoints.h"
#include "core/waypoint_record.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"
#include "support/gpx_references.h"
#include "support/recorder.h"
#include "waypoints/hazard_file.h"
#include "waypoints/legacy_waypoints.h"
#include "support/gpx_test_points.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <functional>

using namespace GPXBits;

namespace {

const QString kGpx11 = QStringLiteral("http://www.topografix.com/GPX/1/1");

struct Point {
    QString name;
    double lat = 0;
    double lon = 0;
};

std::vector<Point> fromList(const QVector<GPXWaypoint>& list)
{
    std::vector<Point> out;
    for (const GPXWaypoint& w : list)
        out.push_back({FieldText(w.Name), w.Pos.lat, w.Pos.lon});
    return out;
}

std::vector<Point> readWaypoints(const QString& path)
{
    QVector<GPXWaypoint> list;
    EXPECT_EQ(ReadGPXPoints(path, WaypointTags(), list).failure, QString());
    return fromList(list);
}

std::vector<Point> readRoutePoints(const QString& path)
{
    QVector<GPXWaypoint> list;
    EXPECT_EQ(ReadGPXPoints(path, RoutePointTags(), list).failure, QString());
    return fromList(list);
}

std::vector<Point> readHazard(const QString& path)
{
    const HazardFile::ReadResult r = HazardFile::ReadHazardFile(path);
    EXPECT_EQ(r.failure, HazardFile::ReadResult::Failure::None);
    std::vector<Point> out;
    for (const HazardPoint& p : r.points)
        out.push_back({p.Name, p.Pos.lat, p.Pos.lon});
    return out;
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a namespace-aware reader sees: empty when the document is well-formed,
// its root is GPX 1.1's gpx element with the version and creator the schema
// requires, and every element is in GPX 1.1's namespace (a schema-aware
// reader sees nothing of an element outside it).
QString NamespaceFault(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    bool root = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.namespaceUri() != kGpx11)
            return QStringLiteral("<%1> in namespace \"%2\"").arg(xml.name(), xml.namespaceUri());
        if (root) {
            root = false;
            if (xml.name() != QLatin1String("gpx"))
                return QStringLiteral("root <%1>").arg(xml.name());
            if (xml.attributes().value(QLatin1String("version")) != QLatin1String("1.1"))
                return QStringLiteral("version \"%1\"").arg(xml.attributes().value(QLatin1String("version")));
            if (xml.attributes().value(QLatin1String("creator")) != QLatin1String("Quorvel"))
                return QStringLiteral("creator \"%1\"").arg(xml.attributes().value(QLatin1String("creator")));
        }
    }
    if (xml.hasError())
        return xml.errorString();
    return root ? QStringLiteral("no element") : QString();
}

// gpsbabel names a nameless point itself ("WPT003"): `madeUpNames` passes
// over the names of the points `want` has without one.
void ExpectSamePoints(const std::vector<Point>& got, const std::vector<Point>& want, bool madeUpNames = false)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        if (!(madeUpNames && want[i].name.isEmpty()))
            EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_NEAR(got[i].lat, want[i].lat, 1e-5);  // our lists keep floats
        EXPECT_NEAR(got[i].lon, want[i].lon, 1e-5);
    }
}

}  // namespace

TEST(GpxWrittenFiles, AreGpx11DocumentsThatEveryReaderAccepts)
{
    REQUIRE_GPSBABEL_AND_XMLLINT();
    TestSupport::DialogRecorder dialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const QVector<GPXWaypoint> points = {
        GpxTestPoints::Point(QStringLiteral("Needles"), 50.6625f, -1.591f, QStringLiteral("Lighthouse"), QStringLiteral("W")),
        GpxTestPoints::Point(QStringLiteral("Caf\u00e9 & <Bar>"), -33.5f, 151.25f),
        GpxTestPoints::Point(QString(), 48.78f, -4.026667f)};
    const QVector<WaypointRecord> records = {{QStringLiteral("Hurst & Keyhaven"), 50.7f, -1.55f},
                                             {QStringLiteral("Yarmouth"), 50.708f, -1.5f}};
    const HazardFile::Points area = {{{50.5083f, -1.25f}}, {{50.75f, -1.0f}}, {{50.6f, -1.4f}}};

    struct Case {
        const char* name;
        std::function<QByteArray()> write;
        std::function<std::vector<Point>(const QString&)> read;  // our line reader for the kind
        size_t points;
        QStringList babelFilter;
    };
    const QStringList routeToWaypoints = {QStringLiteral("-x"), QStringLiteral("transform,wpt=rte,del")};
    const Case cases[] = {
        {"waypoint file", [&] { return GPXWaypointText(points); }, readWaypoints, 3, {}},
        {"empty waypoint document", [] { return GPXWaypointText({}); }, readWaypoints, 0, {}},
        {"route file", [&] { return GPXRouteText(points, {0, true}); }, readRoutePoints, 3, routeToWaypoints},
        {"empty route", [] { return GPXRouteText(QVector<GPXRoutePoint>{}, true); }, readRoutePoints, 0, {}},
        {"hazard area", [&] { return HazardFile::HazardText(area); }, readHazard, 3, {}},
        {"converted .way file", [&] { return LegacyWaypoints::GPXText(records).toUtf8(); }, readWaypoints, 2, {}},
        {"sample waypoint file",
         [&] {
             const QString path = dir.filePath(QStringLiteral("Sample.gpx"));
             EXPECT_TRUE(WriteSampleWaypointFileTo(path));
             return readAll(path);
         },
         readWaypoints, 62, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.write();
        ASSERT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n"));
        EXPECT_EQ(NamespaceFault(bytes), QString());

        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".gpx"));
        ASSERT_TRUE(writeAll(path, bytes));
        EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString());

        // Our reader reads the file as it reads the same points under an
        // older program's bare start tag.
        const std::vector<Point> ours = c.read(path);
        EXPECT_EQ(ours.size(), c.points);
        const QString older = dir.filePath(QStringLiteral("older ") + QString::fromLatin1(c.name) + QStringLiteral(".gpx"));
        ASSERT_TRUE(writeAll(older, QByteArray(bytes).replace(WRITTEN_GPX_START_TAG, "<gpx>")));
        ExpectSamePoints(c.read(older), ours);

        // gpsbabel finds the same points: names (none in a hazard area) and positions.
        QString error;
        const auto babel = GpxReferences::GpsbabelPoints(path, &error, c.babelFilter);
        ASSERT_TRUE(babel.has_value()) << error.toStdString();
        std::vector<Point> theirs;
        for (const GpxReferences::BabelPoint& b : *babel)
            theirs.push_back({b.name, b.lat, b.lon});
        ExpectSamePoints(theirs, ours, true);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}
