// KML documents: the coordinate text, the builder's lines and escaping, the
// course-over-ground document against its golden file, and xmllint and
// gpsbabel as the outside readers of what is written.
#include "core/nmea.h"
#include "core/route_state.h"
#include "exchange/kml_document.h"
#include "exchange/kml_exports.h"
#include "exchange/kml_references.h"
#include "support/full_disk.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <clocale>

using namespace Kml;

namespace {

// Gives empty bytes when the file cannot be opened. The golden-file test checks for that before it
// compares.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const QString& name)
{
    return QStringLiteral(QUORVEL_SOURCE_DIR "/tests/exchange/fixtures/kml/") + name;
}

// Only the name, start, course to steer and speed are set. Every other field keeps RouteLeg's
// defaults.
RouteLeg leg(const QString& name, float lat, float lon, float cts, float speed)
{
    RouteLeg l;
    l.StartName = name;
    l.Start = {lat, lon};
    l.CourseToSteer = cts;
    l.Speed = speed;
    return l;
}

// A three-point route as a calculation leaves it: courses to steer on the
// legs, the first leg at 5 kn, the second without a speed of its own, and
// eleven course-over-ground points from the start.
void calculatedRoute(RouteState& route)
{
    // The second leg's name is only spaces and the third's contains an ampersand, and the
    // documents must handle both. The gpsbabel test expects the blank name as "WAYPOINT 02".
    route.Route = {leg(QStringLiteral("Start"), 50.75f, -1.25f, 45.f, 5.f),
                   leg(QStringLiteral("   "), 50.8f, -1.1f, 359.2f, 0.f),
                   leg(QStringLiteral("End & Co"), 50.9f, -1.930833f, 0.f, 0.f)};
    route.CogPoints.clear();
    // The points step 0.01 north and 0.02 west. Point 0 is the first leg's start, 50.75, -1.25,
    // and point 10 is 50.85, -1.45.
    for (int i = 0; i <= 10; ++i)
        route.CogPoints.append(CogPoint{{50.75f + 0.01f * float(i), -1.25f - 0.02f * float(i)}});
}

// The value a reader takes from the document: the 4-byte real's shortest
// decimal form.
double written(float v)
{
    return KmlCoordinate(v).toDouble();
}

}  // namespace

TEST(KmlCoordinate, SevenDecimalsFromTheShortestFormWhateverTheLocale)
{
    struct Case {
        float value;
        const char* text;
    };
    // Seven decimals follow the shortest form: 123.456789f's shortest form 123.45679 is written
    // 123.4567900. Values as small as 1e-8 round to zero and lose their sign.
    const Case cases[] = {
        {0.f, "0.0000000"},        {-0.5f, "-0.5000000"},       {-123.f, "-123.0000000"},
        {50.1f, "50.1000000"},     {-1.930833f, "-1.9308330"},  {-0.f, "0.0000000"},
        {1e-8f, "0.0000000"},      {-1e-8f, "0.0000000"},       {179.99998f, "179.9999800"},
        {123.456789f, "123.4567900"},
    };
    const QLocale saved;
    // Both Qt's default locale and the C library's numeric locale are made German, whose decimal
    // separator is a comma, so a writer that followed either locale would fail these cases.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KmlCoordinate(c.value), QString::fromLatin1(c.text));
    }
    // The numeric locale is set back only when setting the German one succeeded.
    if (old)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
}

TEST(KmlBuilder, EveryLineEndsWithCrLfAndNoByteOrderMark)
{
    KmlBuilder kml;
    kml.name(QStringLiteral("n"));
    const QByteArray bytes = kml.finish().bytes;
    // The bytes must match exactly: nothing before the declaration, the KML 2.2 namespace, and CR
    // LF after every line.
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                                "<Document>\r\n<name>n</name>\r\n</Document>\r\n</kml>\r\n"))
        << bytes.constData();
}

TEST(KmlBuilder, TextsAreEscapedAndControlCharactersBecomeSpaces)
{
    struct Case {
        const char* why;
        QString text;
        QByteArray nameLine;
    };
    // Each control character becomes one space, and CR LF or a lone CR inside a text becomes LF,
    // while the document's own line ends stay CR LF.
    const Case cases[] = {
        {"ampersand and angle brackets", QStringLiteral("A & <B>"), "<name>A &amp; &lt;B&gt;</name>"},
        {"escape character and bell", QStringLiteral("a\x1b" "b\x07"), "<name>a b </name>"},
        {"CR LF inside made LF", QStringLiteral("one\r\ntwo\rthree"), "<name>one\ntwo\nthree</name>"},
        {"UTF-8 kept", QStringLiteral("Île de Bréhat"), "<name>\xc3\x8ele de Br\xc3\xa9hat</name>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KmlBuilder kml;
        kml.name(c.text);
        // The same text is also used as a placemark's name and description. Only the document's
        // name line is checked.
        kml.pointPlacemark(c.text, c.text, {1, 2});
        const auto done = kml.finish();
        ASSERT_TRUE(done.problem.isEmpty());
        // The name line is matched with CR LF on both sides, so it must stand as a whole line.
        EXPECT_TRUE(done.bytes.contains("\r\n" + c.nameLine + "\r\n")) << done.bytes.constData();
    }
}

TEST(KmlBuilder, DiveSitePlacemarkHasCdataAndAPointWithoutId)
{
    KmlBuilder kml;
    kml.cdataPlacemark(QStringLiteral("Wreck & reef"),
                       {QStringLiteral("<p>Depth : 18 m</p>"), QStringLiteral("<p>ends ]]> here</p>")},
                       {50.5f, -2.f});
    const QByteArray bytes = kml.finish().bytes;
    // "]]>" inside the text is split as "]]]]><![CDATA[>" so the CDATA section does not end early.
    // Coordinates are written lon,lat, and <Point> has no attributes.
    EXPECT_TRUE(bytes.contains("<Document>\r\n<Placemark>\r\n<name>Wreck &amp; reef</name>\r\n<description>\r\n"
                               "<![CDATA[\r\n<p>Depth : 18 m</p>\r\n<p>ends ]]]]><![CDATA[> here</p>\r\n]]>\r\n"
                               "</description>\r\n<Point>\r\n<coordinates>-2.0000000,50.5000000</coordinates>\r\n"
                               "</Point>\r\n</Placemark>\r\n</Document>\r\n"))
        << bytes.constData();
    EXPECT_FALSE(bytes.contains("<Style"));
}

TEST(KmlBuilder, LinesOfFewerThanTwoVerticesAreLeftOut)
{
    // For 0, 1 and 2 vertices, linePlacemark returns whether it wrote a line, and only 2 vertices
    // give a <LineString>.
    for (size_t n : {size_t(0), size_t(1), size_t(2)}) {
        KmlBuilder kml;
        const std::vector<CMQuorvel1::Position> v(n, CMQuorvel1::Position{1, 2});
        EXPECT_EQ(kml.linePlacemark(QStringLiteral("l"), {}, QStringLiteral("s"), v), n >= 2);
        EXPECT_EQ(kml.finish().bytes.contains("<LineString>"), n >= 2);
    }
}

TEST(KmlSave, NamesMustBeBareAndAnExistingFileStaysWholeOnFailure)
{
    QTemporaryDir dir;
    // Names that are empty, blank, a parent folder or hold a path separator are refused.
    const char* refused[] = {"", "   ", "../x", "a/b", "a\\b", ".."};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const KmlSaved s = SaveKmlDocument(dir.path(), QString::fromLatin1(name), "x");
        EXPECT_FALSE(s.ok());
        EXPECT_FALSE(s.problem.isEmpty());
    }
    // No refused name left a file in the folder, or an x.kml in its parent for "../x".
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/..")).entryList({QStringLiteral("x.kml")}).isEmpty());

    // A dot inside the name is kept and .kml is added after it, giving trip.v2.kml.
    const KmlSaved twice = SaveKmlDocument(dir.path(), QStringLiteral("trip.v2"), "first");
    ASSERT_TRUE(twice.ok()) << twice.problem.toStdString();
    EXPECT_EQ(twice.path, dir.filePath(QStringLiteral("trip.v2.kml")));
    // Saving under the same name again replaces the file's content.
    ASSERT_TRUE(SaveKmlDocument(dir.path(), QStringLiteral("trip.v2"), "second").ok());
    EXPECT_EQ(readAll(twice.path), "second");

    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    ASSERT_TRUE(SaveKmlDocument(disk.dir(), QStringLiteral("old"), "the old document").ok());
    ASSERT_TRUE(disk.Fill());
    // With the disk filled, a 200000-byte document cannot fit. The save must fail with a reason
    // that names the lack of space, and the old file keeps its bytes.
    const KmlSaved full = SaveKmlDocument(disk.dir(), QStringLiteral("old"), QByteArray(200000, 'x'));
    EXPECT_FALSE(full.ok());
    EXPECT_TRUE(full.problem.contains(QStringLiteral("no space left"))) << full.problem.toStdString();
    EXPECT_EQ(readAll(disk.path(QStringLiteral("old.kml"))), "the old document");
}

TEST(CourseOverGroundKml, MatchesTheGoldenDocument)
{
    RouteState route;
    calculatedRoute(route);
    // With a speed of 6, the document must equal the golden file byte for byte.
    const Built built = CourseOverGroundDocument(QStringLiteral("COG & tide"), route, 6.f);
    ASSERT_TRUE(built.problem.isEmpty());
    const QByteArray golden = readAll(fixture(QStringLiteral("cog-three-points.kml")));
    // A fixture that cannot be read gives empty bytes, which is caught here rather than passed on
    // as a mismatch.
    EXPECT_FALSE(golden.isEmpty());
    EXPECT_EQ(built.bytes, golden) << built.bytes.constData();
}

// The course-over-ground line takes calculated points 1, 4, 7, ...: entry 0
// is the start, and the line began there, three points early.
TEST(CourseOverGroundKml, CalculatedPointsOneFourSevenAndOn)
{
    struct Case {
        int last;
        std::vector<int> picked;
    };
    // A line of fewer than two vertices is left out.
    const Case cases[] = {{9, {1, 4, 7}}, {10, {1, 4, 7, 10}}, {1, {}}, {3, {}}, {4, {1, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        RouteState route;
        calculatedRoute(route);
        // resize keeps points 0 to last. With last 9, points 1, 4 and 7 are picked. With last 3,
        // only point 1 is picked, a single vertex, so no line is written.
        route.CogPoints.resize(c.last + 1);
        const QByteArray bytes = CourseOverGroundDocument(QStringLiteral("n"), route, 5.f).bytes;
        // The course-over-ground line is found by its style URL, and its coordinates are searched
        // from there on.
        const qsizetype at = bytes.indexOf("#COGLine</styleUrl>");
        if (c.picked.empty()) {
            EXPECT_EQ(at, -1);
            continue;
        }
        ASSERT_GE(at, 0);
        const QByteArray cogLine = bytes.mid(at);
        QByteArray expected = "<coordinates>\r\n";
        for (int i : c.picked)
            expected += (KmlCoordinate(route.CogPoints[i].Pos.lon) + QLatin1Char(',') +
                         KmlCoordinate(route.CogPoints[i].Pos.lat) + QStringLiteral(",1\r\n")).toLatin1();
        expected += "</coordinates>";
        EXPECT_TRUE(cogLine.contains(expected)) << cogLine.constData();
    }
}

TEST(CourseOverGroundKml, RefusedWithoutACalculation)
{
    RouteState route;
    calculatedRoute(route);
    // Without calculated points the route counts as not calculated, and the save must refuse it
    // and write no file.
    route.CogPoints.clear();
    QTemporaryDir dir;
    const KmlSaved s = SaveCOGAsKML(dir.path(), QStringLiteral("n"), route, 5.f);
    EXPECT_EQ(s.problem, QStringLiteral("Please calculate a route"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(CourseOverGroundKml, GpsbabelAndXmllintReadTheDocument)
{
    REQUIRE_GPSBABEL_AND_XMLLINT();
    RouteState route;
    calculatedRoute(route);
    QTemporaryDir dir;
    // The & and <> in the name must still leave a document that xmllint and gpsbabel accept.
    const KmlSaved s = SaveCOGAsKML(dir.path(), QStringLiteral("COG & <tide>"), route, 5.f);
    ASSERT_TRUE(s.ok()) << s.problem.toStdString();
    EXPECT_EQ(GpxReferences::XmllintComplaint(s.path), QString());
    QString error;
    const auto points = KmlReferences::KmlPoints(s.path, &error);
    ASSERT_TRUE(points) << error.toStdString();
    // There is one point placemark per route leg.
    ASSERT_EQ(points->size(), size_t(route.Route.size()));
    // The course to steer is written with three digits, so 45 becomes 045. The blank second name
    // becomes WAYPOINT 02, and the end point carries only its name.
    const char* names[] = {"Start CTS =  045 @ 5.0kn", "WAYPOINT 02 CTS =  359 @ 5.0kn", "End & Co"};
    for (size_t i = 0; i < points->size(); ++i) {
        SCOPED_TRACE(i);
        // Names are trimmed because the end point's name is written with trailing spaces, as the
        // KmlDocuments test below shows.
        EXPECT_EQ((*points)[i].name.trimmed(), QString::fromUtf8(names[i]));
        EXPECT_NEAR((*points)[i].lat, written(route.Route[qsizetype(i)].Start.lat), 1e-6);
        EXPECT_NEAR((*points)[i].lon, written(route.Route[qsizetype(i)].Start.lon), 1e-6);
    }
    const auto vertices = KmlReferences::KmlLineVertices(s.path, &error);
    ASSERT_TRUE(vertices) << error.toStdString();
    std::vector<std::pair<float, float>> expected;
    for (const RouteLeg& l : route.Route)
        expected.emplace_back(l.Start.lat, l.Start.lon);
    // The vertices are the three leg starts followed by calculated points 1, 4, 7 and 10, in that
    // order.
    for (int i : {1, 4, 7, 10})
        expected.emplace_back(route.CogPoints[i].Pos.lat, route.CogPoints[i].Pos.lon);
    ASSERT_EQ(vertices->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((*vertices)[i].lat, written(expected[i].first), 1e-6);
        EXPECT_NEAR((*vertices)[i].lon, written(expected[i].second), 1e-6);
    }
}

namespace {

// xmllint's complaints about `path` against the structure the documents
// keep (tests/exchange/fixtures/kml/kml_structure.xsd); empty when valid.
QString SchemaComplaint(const QString& path)
{
    QProcess p;
    p.start(GpxReferences::Xmllint(), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                       fixture(QStringLiteral("kml_structure.xsd")), path});
    // A run that does not end within 60 seconds is reported as a complaint rather than taken as
    // valid.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// The id attributes of a document, in order.
QStringList IdsOf(const QByteArray& kml)
{
    QStringList ids;
    // Captures the value of every attribute written as ` id="..."` with a space before it, in
    // document order.
    const QRegularExpression id(QStringLiteral(" id=\"([^\"]*)\""));
    for (auto it = id.globalMatch(QString::fromUtf8(kml)); it.hasNext();)
        ids << it.next().captured(1);
    return ids;
}

GPXWaypoint Point(const QString& name, float lat, float lon)
{
    // Value-initialized, so every field but the name and position starts zero or empty.
    GPXWaypoint w{};
    w.Name = name;
    w.Pos = {lat, lon};
    return w;
}

}  // namespace

TEST(KmlId, AnXmlNameFromAnyText)
{
    struct Case {
        std::string_view name;
        QString text;
        QString id;
    };
    // In these cases, characters other than ASCII letters, digits, _, . and - become _, and a run
    // of them becomes one _. A text that does not start with a letter or _ gets a leading _, so
    // "15:25" gives "_15_25".
    const Case cases[] = {
        {"a name already", "sn_donut1", "sn_donut1"},
        {"a time mark", "15:25", "_15_25"},
        {"a finish id: runs of other characters are one _", "14/06/16         17:42", "_14_06_16_17_42"},
        {"spaces inside", "WAYPOINT 02", "WAYPOINT_02"},
        {"starts with a point", ".buoy", "_.buoy"},
        {"starts with a hyphen", "-x", "_-x"},
        {"not ASCII", QString::fromUtf8("Île d'Yeu"), "_le_d_Yeu"},
        {"markup", "<a&b>", "_a_b_"},
        {"empty", "", "_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KmlId(c.text), c.id);
    }
}

// Every id of every document is an XML name and unique in it, and the
// children come in KML 2.2's order: the ids were the points' names ("15:25",
// "Start point"), twice the same when two time marks shared a minute, and the
// document's description came after its first style, a placemark's name
// after its styleUrl. The names people read stay whole in <name>.
TEST(KmlDocuments, IdsAreUniqueXmlNamesAndChildrenInKml22Order)
{
    if (GpxReferences::Xmllint().isEmpty())
        QUORVEL_REFERENCE_MISSING("xmllint", "libxml2-utils");
    QTemporaryDir dir;
    // A log of fixes a second apart: its three time marks fall in 12:00.
    QByteArray log;
    // 24 fixes, 12:00:00 to 12:00:23, with latitude minutes from 5000.000 to 5000.023 so the boat
    // moves.
    for (int k = 0; k < 24; ++k) {
        const QString body = QStringLiteral("GPRMC,1200%1,A,5000.%2,N,00100.000,W,5.0,90.0,140616,,")
                                 .arg(k, 2, 10, QLatin1Char('0'))
                                 .arg(k, 3, 10, QLatin1Char('0'));
        // Each sentence is $, body, * and the body's checksum, ending CR LF.
        log += ('$' + body + '*' + CMQuorvel1::NMEAChecksum(body) + QStringLiteral("\r\n")).toLatin1();
    }
    QFile logFile(dir.filePath(QStringLiteral("twice.nmea")));
    ASSERT_TRUE(logFile.open(QIODevice::WriteOnly));
    logFile.write(log);
    logFile.close();
    RouteState route;
    calculatedRoute(route);
    route.Route[1].StartName = QStringLiteral("Start");  // two marks of one name
    const QVector<GPXWaypoint> points = {Point(QStringLiteral("15:25"), 50.1f, -1.1f),
                                         Point(QStringLiteral("Start point"), 50.2f, -1.2f),
                                         Point(QStringLiteral("Start point"), 50.3f, -1.3f),
                                         Point(QStringLiteral("sn_donut1"), 50.4f, -1.4f),
                                         Point(QStringLiteral("yellowLineGreenPoly"), 50.5f, -1.5f),
                                         Point(QString(), 50.6f, -1.6f),
                                         Point(QStringLiteral("1st & <last>"), 50.7f, -1.7f)};
    struct Case {
        std::string_view name;
        QByteArray kml;
        QStringList names;  // what <name> holds in the point placemarks, in order
    };
    const Built track = TrackDocument(logFile.fileName(), QStringLiteral("Trip"), QStringLiteral("Created : today"));
    ASSERT_TRUE(track.problem.isEmpty()) << track.problem.toStdString();
    // The track has three 12:00 marks and a finish mark. The route document adds " @ 5.0kn" and
    // names the nameless sixth point WAYPOINT 05, while the waypoints document keeps the names as
    // given.
    const Case cases[] = {
        {"track", track.bytes, {"12:00", "12:00", "12:00", "Finish at 14/06/16 12:00"}},
        {"course over ground", CourseOverGroundDocument(QStringLiteral("COG"), route, 5.f).bytes,
         {"Start CTS =  045 @ 5.0kn", "Start CTS =  359 @ 5.0kn", "End & Co  "}},
        {"route", RouteDocument(QStringLiteral("R"), QStringLiteral("d"), points, 5.f),
         {"15:25 @ 5.0kn", "Start point @ 5.0kn", "Start point @ 5.0kn", "sn_donut1 @ 5.0kn",
          "yellowLineGreenPoly @ 5.0kn", "WAYPOINT 05 @ 5.0kn", "1st & <last> @ 5.0kn"}},
        {"waypoints", WaypointsDocument(QStringLiteral("W"), QStringLiteral("d"), points),
         {"15:25", "Start point", "Start point", "sn_donut1", "yellowLineGreenPoly", "", "1st & <last>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each document is written under its case name so that xmllint can check it against the
        // schema.
        const QString path = dir.filePath(QString::fromLatin1(c.name.data(), qsizetype(c.name.size())) + ".kml");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.kml);
        out.close();
        EXPECT_EQ(SchemaComplaint(path), QString());
        const QStringList ids = IdsOf(c.kml);
        // A set as large as the list means no id appears twice.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(' ').toStdString();
        // The point names as written, read back by an XML reader.
        QStringList names;
        QXmlStreamReader xml(c.kml);
        // A name is taken only until a placemark's <Point> starts, and a placemark is listed only
        // if it has a <Point>, so line placemarks add nothing. Each <Placemark> start clears the
        // name, so the document's own name is never listed.
        bool inPointPlacemark = false;
        QString name;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Placemark")
                name.clear(), inPointPlacemark = false;
            else if (xml.isStartElement() && xml.name() == u"name" && !inPointPlacemark)
                name = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == u"Point")
                inPointPlacemark = true;
            else if (xml.isEndElement() && xml.name() == u"Placemark" && inPointPlacemark)
                names << name;
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(names, c.names);
    }
}
