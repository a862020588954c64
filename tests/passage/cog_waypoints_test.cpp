// The course over ground as waypoints: the plain list, its reading back
// with the lines it cannot take named, the save name, and the GPX file as
// gpsbabel and xmllint read it.
#include "passage/cog_waypoints.h"

#include "exchange/gpx_waypoint_file.h"
#include "passage_fixtures.h"
#include "support/gpx_references.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Passage;

namespace {

// The points step 0.0101° north and 0.0203° east from 50N 1.93W, all at 09:00 on day 156 of 2026.
QVector<CogPoint> Track(int points)
{
    QVector<CogPoint> t;
    for (int i = 0; i < points; ++i)
        t << CogPoint{{50.0f + i * 0.0101f, -1.93f + i * 0.0203f}, 9.0f, 156, 2026};
    return t;
}

}  // namespace

// Eleven points give six lines: STARTWPT at the first point, WAY00001 to WAY00004, and ENDWAYPT.
// The GPX test shows the WAY lines taking points 1, 4, 7 and 10. With a route and the flag true,
// ENDWAYPT is the route's last point, 50.3N 1.6W.
TEST(CogWaypoints, ListOfElevenPoints)
{
    const auto route = PassageFixtures::MakeRoute({{50.0f, -1.9f, "A", 5}, {50.2f, -1.7f, "B", 5}, {50.3f, -1.6f, "C", 5}});
    const QString afterRoute = CogWaypointList(Track(11), route, true);
    const QStringList lines = afterRoute.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("50.00.00N, 001.55.80W, STARTWPT"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("WAY00001")));
    // Worked example for point 10: 50 + 0.101 gives 50°06.06'N, and -1.93 + 0.203 gives -1.727,
    // which is 1°43.62'W.
    EXPECT_EQ(lines[4], QStringLiteral("50.06.06N, 001.43.62W, WAY00004"));  // point 10
    EXPECT_EQ(lines[5], QStringLiteral("50.18.00N, 001.36.00W, ENDWAYPT"));  // the route's last point
    // A drift without a route ends at its own last point.
    const QStringList drift = CogWaypointList(Track(11), {}, false).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(drift.size(), 6);
    EXPECT_EQ(drift[5], QStringLiteral("50.06.06N, 001.43.62W, ENDWAYPT"));
    // A single point gives an empty list.
    EXPECT_EQ(CogWaypointList(Track(1), route, true), QString());
}

TEST(CogWaypoints, ReadingTheEditedList)
{
    const CogWaypointRead r = ReadCogWaypointList(QStringLiteral(
        "50.34.94N, 001.55.85W, MARK\r\n"
        "\r\n"
        "50.34.94N, 001.55.85W,\r\n"
        "50.34.94S, 001.55.85E, SOUTH, EAST\n"
        "-1.930833, 50.5, DECIMAL\r\n"
        "50.34.94N, 001.55.85, LETTER CUT OFF\r\n"
        "12.00.00N, 003.00.00W, LAST"));
    ASSERT_EQ(r.points.size(), 3);
    EXPECT_NEAR(r.points[0].Pos.lat, 50 + 34.94 / 60, 1e-5);
    EXPECT_NEAR(r.points[0].Pos.lon, -(1 + 55.85 / 60), 1e-5);
    EXPECT_EQ(GPXBits::FieldText(r.points[0].Name), QStringLiteral("MARK"));
    EXPECT_NEAR(r.points[1].Pos.lat, -(50 + 34.94 / 60), 1e-5);
    EXPECT_NEAR(r.points[1].Pos.lon, 1 + 55.85 / 60, 1e-5);
    EXPECT_EQ(GPXBits::FieldText(r.points[1].Name), QStringLiteral("SOUTH, EAST"));
    // The last line, without a line end, is taken.
    EXPECT_EQ(GPXBits::FieldText(r.points[2].Name), QStringLiteral("LAST"));
    // Refusals are numbered by line in the input, with the blank line counted.
    ASSERT_EQ(r.refused.size(), 3);
    EXPECT_TRUE(r.refused[0].startsWith(QStringLiteral("line 3: "))) << r.refused[0].toStdString();
    EXPECT_TRUE(r.refused[1].startsWith(QStringLiteral("line 5: "))) << r.refused[1].toStdString();
    // A longitude without its letter is not taken as east.
    EXPECT_EQ(r.refused[2], QStringLiteral("line 6: longitude '001.55.85': no hemisphere letter (E or W) at its end"));
}

// The expected names show the rule: the extension after the last dot of the file name becomes gpx,
// and one is added when there is none. Dots in folder names are left alone, and an empty choice
// stays empty.
TEST(CogWaypoints, SaveNamesEndInGpx)
{
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/home/nav/trip", "/home/nav/trip.gpx"},       {"/home/nav/trip.txt", "/home/nav/trip.gpx"},
        {"/home/nav/TRIP.GPX", "/home/nav/TRIP.gpx"},   {"/home/nav/x.gpx.bak", "/home/nav/x.gpx"},
        {"/home/Nav.old/trip", "/home/Nav.old/trip.gpx"}, {"trip.gpx", "trip.gpx"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GpxSaveName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.saved)) << c.chosen;
}

TEST(CogWaypoints, MalformedXmlIsNamed)
{
    EXPECT_FALSE(XmlFault(GPXBits::GPXWaypointText({})));
    const std::optional<QString> fault = XmlFault("<?xml version=\"1.0\"?>\r\n<gpx>\r\n<wpt lat=\"1\">\r\n</gpx>\r\n");
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->startsWith(QStringLiteral("line 4: "))) << fault->toStdString();
}

// The file written from the list: gpsbabel reads every waypoint back and
// xmllint finds it well-formed.
TEST(CogWaypoints, GpsbabelReadsTheFile)
{
    // Both tools are needed, and each missing one is reported by its package name.
    if (GpxReferences::Gpsbabel().isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");
    if (GpxReferences::Xmllint().isEmpty())
        QUORVEL_REFERENCE_MISSING("xmllint", "libxml2-utils");
    QVector<CogPoint> t = Track(11);
    // A southern, eastern point at index 4, which becomes WAY00002, checks the signs through the
    // written file.
    t[4] = CogPoint{{-33.51f, 151.27f}, 9, 156, 2026};
    const CogWaypointRead r = ReadCogWaypointList(CogWaypointList(t, {}, false));
    ASSERT_TRUE(r.refused.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trip.gpx"));
    // A false result from WriteGPXWaypoints is what this test requires before it reads the file.
    ASSERT_FALSE(GPXBits::WriteGPXWaypoints(path, r.points));
    EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString());
    QString error;
    const auto read = GpxReferences::GpsbabelPoints(path, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->size(), 6u);
    // The track index each read waypoint comes from: with no route, ENDWAYPT repeats the last
    // point, 10.
    const int index[] = {0, 1, 4, 7, 10, 10};
    const char* names[] = {"STARTWPT", "WAY00001", "WAY00002", "WAY00003", "WAY00004", "ENDWAYPT"};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ((*read)[k].name, QString::fromLatin1(names[k]));
        EXPECT_NEAR((*read)[k].lat, t[index[k]].Pos.lat, 1e-4) << k;
        EXPECT_NEAR((*read)[k].lon, t[index[k]].Pos.lon, 1e-4) << k;
    }
}
