/*
 * Feeds NMEA sentences to a GPS sentence handler that shares a readings record, a selected date
 * and a clock the test can move, then checks the fix, course, speed, status texts and track points
 * it leaves. The cases cover RMC, GLL, GSA and RMB sentences, wrong and lowercase checksums,
 * status V, empty fields, a fix expiring with time, and which sentences are captured while a log
 * is open.
 */
#include "instruments/gps_sentences.h"

#include "core/nmea.h"

#include <gtest/gtest.h>

using Instruments::GpsSentenceHandler;
using Instruments::TrackPoint;

namespace {

// "$" body "*" checksum.
QByteArray Nmea(const QByteArray& body)
{
    // The checksum comes from the core NMEA routine, so a sentence is valid unless a case edits
    // it. No line end is added; each test appends "\r", "\r\n" or nothing, so line endings are
    // exercised too.
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

struct Fixture {
    InstrumentReadings state;
    SelectedTimeState time;
    double now = 100;
    // The clock lambda reads now at each call, so a test moves time for the handler by adding to
    // f.now.
    GpsSentenceHandler gps{state, time, [this] { return now; }};
};

// 4807.038 N is 48 + 7.038/60 = 48.1173 degrees and 01131.000 E is 11 + 31/60 = 11.516667; speed
// 022.4 and course 084.4 are the values the tests expect.
const QByteArray kRmcA = Nmea("GPRMC,123519.7,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

}  // namespace

TEST(GpsSentences, RmcGivesFixCourseSpeedAndFirstPoint)
{
    Fixture f;
    f.gps.HandleGpsSentence(kRmcA + "\r");
    EXPECT_TRUE(f.state.GpsFixValid);
    EXPECT_TRUE(f.state.GpsRmcSeen);
    EXPECT_NEAR(f.state.GpsFix.lat, 48.1173, 1e-4);
    EXPECT_NEAR(f.state.GpsFix.lon, 11.516667, 1e-4);
    EXPECT_FLOAT_EQ(f.state.GpsCog, 84.4f);
    EXPECT_FLOAT_EQ(f.state.GpsSog, 22.4f);
    EXPECT_EQ(f.state.GpsTimeText, "123519.7");
    EXPECT_EQ(f.state.GpsDateText, "230394");
    ASSERT_EQ(f.gps.trackPoints().size(), 1u);
    const TrackPoint& p = f.gps.trackPoints()[0];
    // The time 123519.7 is stored as 12:35:20, so the fractional 19.7 seconds rounds up to 20.
    EXPECT_EQ(p.Hour, 12);
    EXPECT_EQ(p.Minute, 35);
    EXPECT_EQ(p.Second, 20);
    EXPECT_EQ(p.Day, 0);
    EXPECT_FLOAT_EQ(p.Cog, 84.4f);
    EXPECT_FLOAT_EQ(p.Sog, 22.4f);
    EXPECT_TRUE(f.state.GpsText2.startsWith("Heading 84"));
}

TEST(GpsSentences, EdgeCases)
{
    struct Case {
        const char* name;
        QList<QByteArray> sentences;
        bool fixValid;
        float lat;
        size_t points;
        float lastCog;
    };
    const QByteArray rmcV = Nmea("GPRMC,123600,V,4900.000,N,01131.000,E,1.0,10.0,230394,,");
    const QByteArray rmcVEmpty = Nmea("GPRMC,123600,V,,,,,,,230394,,");
    const QByteArray rmcNoCourse = Nmea("GPRMC,123700,A,4807.038,N,01131.000,E,,,230394,,");
    const QByteArray gll = Nmea("GPGLL,5000.00,N,00100.00,W,120000,A");
    // Keeps the sentence and its checksum digits, with only the two characters after '*' turned to
    // lowercase.
    const QByteArray lower = QByteArray(kRmcA).replace(kRmcA.size() - 2, 2, kRmcA.right(2).toLower());
    const QByteArray tagInside = Nmea("GPTXT,01,01,02,RMC GLL");
    const Case cases[] = {
        {"no star", {kRmcA.left(kRmcA.indexOf('*'))}, false, 0, 0, 0},
        {"wrong checksum", {kRmcA.left(kRmcA.size() - 1) + "0"}, false, 0, 0, 0},
        {"checksum in lower case is taken", {lower}, true, 48.1173f, 1, 84.4f},
        {"status V moves the position, no fix, no point", {rmcV}, false, 49.0f, 0, 0},
        {"status V without position keeps it", {kRmcA, rmcVEmpty}, false, 48.1173f, 1, 84.4f},
        {"empty course keeps the point's course", {kRmcA, rmcNoCourse}, true, 48.1173f, 1, 84.4f},
        {"GLL before any RMC", {gll}, true, 50.0f, 1, 0},
        {"GLL after an RMC changes nothing", {kRmcA, gll}, true, 48.1173f, 1, 84.4f},
        {"a tag in another sentence is not its type", {tagInside}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Every case gets 5 July 2026 as the selected date. A GLL sentence carries no date, and
        // the handler then shows this date as 050726, checked at the end.
        f.time.SelDay = 5;
        f.time.SelMonth = 7;
        f.time.SelYear = 2026;
        for (const QByteArray& s : c.sentences)
            f.gps.HandleGpsSentence(s + "\r");
        EXPECT_EQ(f.state.GpsFixValid, c.fixValid) << c.name;
        EXPECT_NEAR(f.state.GpsFix.lat, c.lat, 1e-4) << c.name;
        ASSERT_EQ(f.gps.trackPoints().size(), c.points) << c.name;
        if (c.points > 0)
            EXPECT_NEAR(f.gps.trackPoints().back().Cog, c.lastCog, 1e-4) << c.name;
    }
    Fixture g;
    g.time.SelDay = 5;
    g.time.SelMonth = 7;
    g.time.SelYear = 2026;
    g.gps.HandleGpsSentence(gll);
    EXPECT_EQ(g.state.GpsDateText, "050726");
    // Course stays 0 because GLL has no course field.
    EXPECT_FLOAT_EQ(g.state.GpsCog, 0);
}

TEST(GpsSentences, FixExpiresWithoutRenewal)
{
    Fixture f;
    f.gps.HandleGpsSentence(kRmcA);
    // 9.9 s after each RMC the fix still holds. The next 0.1 s brings the gap since the last RMC
    // to 10.0 s, and the fix then expires.
    f.now += 9.9;
    f.gps.ExpireFix();
    EXPECT_TRUE(f.state.GpsFixValid);
    f.gps.HandleGpsSentence(kRmcA);
    f.now += 9.9;
    f.gps.ExpireFix();
    EXPECT_TRUE(f.state.GpsFixValid) << "renewed";
    f.now += 0.1;
    f.gps.ExpireFix();
    EXPECT_FALSE(f.state.GpsFixValid);
    EXPECT_EQ(f.state.GpsText1, "No GPS fix");
}

TEST(GpsSentences, CaptureOncePerIntervalWhileLogging)
{
    Fixture f;
    const QByteArray rmc2 = Nmea("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    f.gps.HandleGpsSentence(kRmcA + "\r");
    EXPECT_TRUE(f.gps.capture().sentences().isEmpty()) << "not logging";
    f.state.NmeaLogOpen = true;
    // Once a log is open, rmc2 in the same interval is not captured after kRmcA, but the GSA is.
    // The captured sentences no longer have their "\r" or "\r\n".
    f.gps.HandleGpsSentence(kRmcA + "\r\n");
    f.gps.HandleGpsSentence(rmc2 + "\r");
    f.gps.HandleGpsSentence(Nmea("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1") + "\r");
    EXPECT_EQ(f.gps.capture().sentences(), (QList<QByteArray>{kRmcA, Nmea("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1")}));
    EXPECT_EQ(f.state.GpsTimeText, "123520") << "the second RMC is still applied";
    // After Take and ClearSeenFlags, an RMC is captured again.
    f.gps.capture().Take();
    f.gps.capture().ClearSeenFlags();
    f.gps.HandleGpsSentence(rmc2);
    EXPECT_EQ(f.gps.capture().sentences(), QList<QByteArray>{rmc2});
}

TEST(GpsSentences, RmbWaypoint)
{
    Fixture f;
    f.gps.HandleGpsSentence(Nmea("GPRMB,A,0.66,L,003,ABCDEFGH,4917.24,N,12309.57,W,001.3,052.5,000.5,V"));
    EXPECT_TRUE(f.state.RmbWaypointSeen);
    EXPECT_EQ(f.gps.waypoint().name, "ABCDEFGH");
    EXPECT_EQ(f.gps.waypoint().steer, "Port");
    // The name ABCDEFGH is shown cut to six characters, with range 001.3 and bearing 052.5. Steer
    // L reads "Port" and R reads "Stbd".
    EXPECT_TRUE(f.state.GpsText3.startsWith("Waypt (ABCDEF) 001.3M@052.5")) << f.state.GpsText3.toStdString();
    f.gps.HandleGpsSentence(Nmea("GPRMB,A,0.10,R,003,,,,,,,,000.5,V"));
    EXPECT_TRUE(f.state.GpsText3.isEmpty());
    EXPECT_EQ(f.gps.waypoint().steer, "Stbd");
    EXPECT_TRUE(f.state.RmbWaypointSeen) << "an empty destination leaves it";
}
