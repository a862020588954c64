// Checks against outside references: Python's calendar (datetime), PROJ's
// spherical Mercator, gpsd's NMEA decoder and GeographicLib's rhumb lines.
// Each runs one sweep through the tool, called without a shell.
#include "core/calendar.h"
#include "core/dates.h"
#include "support/reference_tools.h"
#include "core/navigation.h"
#include "core/nmea.h"
#include "qt_print.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <cmath>

using namespace CMQuorvel1;

namespace {

struct ToolRun {
    bool found = false;
    QString out;
    QString err;
};

ToolRun RunTool(const QString& name, const QStringList& args, const QString& input = QString())
{
    ToolRun r;
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        return r;
    r.found = true;
    QProcess p;
    p.start(path, args);
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("could not start ") + path;
        return r;
    }
    p.write(input.toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.out = QString::fromLatin1(p.readAllStandardOutput());
    r.err = QString::fromLatin1(p.readAllStandardError());
    return r;
}

QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Julian days, days of the year, leap years and elapsed times over four
// centuries against Python's proleptic Gregorian calendar.
TEST(Reference, CalendarAgainstPythonDatetime)
{
    const char* script = R"(
import sys, calendar
from datetime import datetime, timedelta
for a in sys.argv[1:]:
    y, m, d, hh, mi, ss, elapsed_q = (int(v) for v in a.split(':'))
    t = datetime(y, m, d, hh, mi, ss)
    jd = t.toordinal() + 1721424.5 + (hh * 3600 + mi * 60 + ss) / 86400.0
    doy = t.timetuple().tm_yday
    start = datetime(y, m, d, hh, mi)
    end = start + timedelta(minutes=15 * elapsed_q)
    print('%.9f %d %d %s %d %d %d %d' % (jd, doy, calendar.isleap(y), end.strftime('%H:%M'),
          end.day, end.month, end.timetuple().tm_yday, end.year))
)";
    QStringList args{QStringLiteral("-c"), QString::fromLatin1(script)};
    struct Input {
        int y, m, d, hh, mi, ss, elapsedQuarters;
    };
    std::vector<Input> inputs;
    QRandomGenerator rng(20240229);
    for (int i = 0; i < 600; ++i) {
        Input in;
        in.y = 1801 + rng.bounded(400);
        in.m = 1 + rng.bounded(12);
        const int monthDays[] = {31, IsLeapYear(in.y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Month ends and year ends are where calendars go wrong.
        in.d = i % 3 == 0 ? monthDays[in.m - 1] : 1 + rng.bounded(monthDays[in.m - 1]);
        in.hh = rng.bounded(24);
        in.mi = rng.bounded(60);
        in.ss = rng.bounded(60);
        in.elapsedQuarters = rng.bounded(-400, 4000);
        inputs.push_back(in);
        args << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                    .arg(in.y).arg(in.m).arg(in.d).arg(in.hh).arg(in.mi).arg(in.ss).arg(in.elapsedQuarters);
    }
    const ToolRun run = RunTool(QStringLiteral("python3"), args);
    if (!run.found)
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), qsizetype(inputs.size())) << run.err.toStdString();
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Input& in = inputs[i];
        const QStringList ref = lines[qsizetype(i)].split(QLatin1Char(' '));
        ASSERT_EQ(ref.size(), 8);
        SCOPED_TRACE(args[qsizetype(i) + 2].toStdString());
        const double jd = DecodeGrib::JulianDay(in.d, in.m, in.y, in.hh, in.mi, in.ss);
        EXPECT_NEAR(jd, ref[0].toDouble(), 1e-8);
        const auto back = DecodeGrib::DateTimeFromJulianDay(jd);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::tie(back->year, back->month, back->day, back->hour, back->minute, back->second),
                  std::tie(in.y, in.m, in.d, in.hh, in.mi, in.ss));
        const int doy = ref[1].toInt();
        EXPECT_EQ(IsLeapYear(in.y), ref[2] == QLatin1String("1"));
        const auto date = DayOfYearToDate(doy, in.y);
        ASSERT_TRUE(date);
        EXPECT_EQ(date->dayOfMonth, in.d);
        EXPECT_EQ(date->month, in.m);

        const float startH = float(in.hh) + float(in.mi) / 60.0f;
        const TimeAfterHours after =
            AddHoursToTime(Moment::FromDayOfYear(in.y, doy, startH), float(in.elapsedQuarters) / 4.0f);
        const int endDay = ref[4].toInt(), endMonth = ref[5].toInt();
        QString expected = ref[3];
        if (endDay != in.d || endMonth != in.m || ref[7].toInt() != in.y)
            expected += QStringLiteral(" (%1 %2)").arg(endDay).arg(MonthAbbreviation(endMonth));
        EXPECT_EQ(after.text, expected);
        EXPECT_EQ(after.end.dayOfYear(), ref[6].toInt());
        EXPECT_EQ(after.end.year(), ref[7].toInt());
    }
}

// The Mercator ordinate is the isometric latitude of a sphere: PROJ's
// Mercator on a sphere of radius 1 gives it directly, and its inverse the
// latitude back.
TEST(Reference, MercatorAgainstProj)
{
    QString input;
    std::vector<float> lats;
    for (float lat = -84.0f; lat <= 84.0f; lat += 0.73f) {
        lats.push_back(lat);
        input += QStringLiteral("0 %1\n").arg(double(lat), 0, 'f', 9);
    }
    const QStringList sphere{QStringLiteral("+proj=merc"), QStringLiteral("+R=1"), QStringLiteral("-f"),
                             QStringLiteral("%.10f")};
    const ToolRun forward = RunTool(QStringLiteral("proj"), sphere, input);
    if (!forward.found)
        QUORVEL_REFERENCE_MISSING("proj", "proj-bin");
    const QStringList lines = Lines(forward.out);
    ASSERT_EQ(lines.size(), qsizetype(lats.size())) << forward.err.toStdString();
    QString inverseInput;
    for (size_t i = 0; i < lats.size(); ++i) {
        const double y = lines[qsizetype(i)].split(QRegularExpression(QStringLiteral("\\s+"))).value(1).toDouble();
        SCOPED_TRACE(lats[i]);
        const double tolerance = 2e-7 * std::max(1.0, std::fabs(y));
        EXPECT_NEAR(MathsFunctions::LatToMercator(lats[i]), y, tolerance);
        EXPECT_NEAR(MathsFunctions::LatToMercatorSin(lats[i]), y, tolerance);
        // The double-precision ordinate agrees to PROJ's ten decimals.
        EXPECT_NEAR(MathsFunctions::MercatorOrdinate(lats[i]), y, 1e-9 * std::max(1.0, std::fabs(y)));
        inverseInput += QStringLiteral("0 %1\n").arg(y, 0, 'f', 10);
    }
    const ToolRun inverse = RunTool(QStringLiteral("proj"), QStringList{QStringLiteral("-I")} + sphere, inverseInput);
    const QStringList back = Lines(inverse.out);
    ASSERT_EQ(back.size(), qsizetype(lats.size())) << inverse.err.toStdString();
    for (size_t i = 0; i < lats.size(); ++i) {
        const QStringList xy = back[qsizetype(i)].split(QRegularExpression(QStringLiteral("\\s+")));
        const float y = static_cast<float>(inverseInput.split(QLatin1Char('\n'))[qsizetype(i)].mid(2).toDouble());
        EXPECT_NEAR(MathsFunctions::MercatorToLat(y), xy.value(1).toDouble(), 2e-5) << lats[i];
    }
}

// RMC and GLL sentences with any number of decimals of minutes, both
// hemispheres and either case of checksum, decoded by gpsd; gpsd prints its
// decoded values to two decimals in its debug log.
TEST(Reference, RmcAndGllAgainstGpsd)
{
    struct Sent {
        bool rmc;
        bool corrupt;
        double lat, lon, sogKn, cogDeg, varDeg;
    };
    QRandomGenerator rng(4916);
    std::vector<Sent> sent;
    QStringList sentences;
    // ddmm.mmm with `decimals` decimals of minutes, rounded as a receiver would.
    auto dm = [](double deg, int degDigits, int decimals) {
        const double scale = std::pow(10.0, decimals);
        const qint64 units = std::llround(std::fabs(deg) * 60.0 * scale);
        const qint64 perDegree = std::llround(60.0 * scale);
        const QString minutes = QString::number(double(units % perDegree) / scale, 'f', decimals)
                                    .rightJustified(3 + decimals, QLatin1Char('0'));
        return QStringLiteral("%1").arg(units / perDegree, degDigits, 10, QLatin1Char('0')) + minutes;
    };
    for (int i = 0; i < 300; ++i) {
        Sent s;
        s.rmc = i % 3 != 0;
        s.corrupt = i % 7 == 3;
        // gpsd refuses minutes without a decimal point, which we take.
        const int decimals = 1 + int(rng.bounded(6));
        // Keep clear of gpsd's own rounding to two decimals of a degree.
        s.lat = rng.generateDouble() * 170.0 - 85.0;
        s.lon = rng.generateDouble() * 359.0 - 179.5;
        s.sogKn = rng.bounded(300) / 10.0;
        s.cogDeg = rng.bounded(3599) / 10.0;
        s.varDeg = rng.bounded(-200, 200) / 10.0;
        const QString latField = dm(s.lat, 2, decimals) + (s.lat < 0 ? QStringLiteral(",S") : QStringLiteral(",N"));
        const QString lonField = dm(s.lon, 3, decimals) + (s.lon < 0 ? QStringLiteral(",W") : QStringLiteral(",E"));
        const QString time = QStringLiteral("%1%2%3").arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0')).arg(i % 53, 2, 10, QLatin1Char('0'));
        QString body = s.rmc ? QStringLiteral("GPRMC,%1,A,%2,%3,%4,%5,150624,%6,%7")
                                   .arg(time, latField, lonField)
                                   .arg(s.sogKn, 0, 'f', 1)
                                   .arg(s.cogDeg, 0, 'f', 1)
                                   .arg(std::fabs(s.varDeg), 0, 'f', 1)
                                   .arg(s.varDeg < 0 ? QStringLiteral("W") : QStringLiteral("E"))
                             : QStringLiteral("GPGLL,%1,%2,%3,A").arg(latField, lonField, time);
        QString sum = NMEAChecksum(body);
        if (i % 2)
            sum = sum.toLower();
        if (s.corrupt)
            sum = QStringLiteral("%1").arg((sum.toInt(nullptr, 16) + 1) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        // Read back what the fields say, not the random value before rounding.
        s.lat = (s.lat < 0 ? -1 : 1) * (latField.left(2).toDouble() + latField.section(QLatin1Char(','), 0, 0).mid(2).toDouble() / 60.0);
        s.lon = (s.lon < 0 ? -1 : 1) * (lonField.left(3).toDouble() + lonField.section(QLatin1Char(','), 0, 0).mid(3).toDouble() / 60.0);
        sent.push_back(s);
        sentences << QLatin1Char('$') + body + QLatin1Char('*') + sum;
    }
    const ToolRun run = RunTool(QStringLiteral("gpsdecode"), {QStringLiteral("-D"), QStringLiteral("9")},
                                sentences.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!run.found)
        QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    static const QRegularExpression decoded(
        QStringLiteral("NMEA0183: (RMC|GLL): .*?lat=(\\S+) lon=(\\S+)(?: speed=(\\S+) track=(\\S+) mode=\\S+ var=(\\S+))?"));
    std::vector<QRegularExpressionMatch> reference;
    for (const QString& line : Lines(run.err)) {
        const auto m = decoded.match(line);
        if (m.hasMatch())
            reference.push_back(m);
    }
    size_t next = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
        const Sent& s = sent[i];
        SCOPED_TRACE(sentences[qsizetype(i)].toStdString());
        if (s.rmc) {
            const RmcData r = ParseRMC(sentences[qsizetype(i)]);
            if (s.corrupt) {
                EXPECT_EQ(r.status, NmeaStatus::Bad);
                continue;
            }
            ASSERT_EQ(r.status, NmeaStatus::Good) << r.reason.toStdString();
            ASSERT_LT(next, reference.size()) << "gpsd refused a sentence we took";
            const auto& m = reference[next++];
            ASSERT_EQ(m.captured(1), QStringLiteral("RMC"));
            EXPECT_NEAR(*r.latDeg, m.captured(2).toDouble(), 0.0051);
            EXPECT_NEAR(*r.lonDeg, m.captured(3).toDouble(), 0.0051);
            EXPECT_NEAR(*r.latDeg, s.lat, 1e-5);
            EXPECT_NEAR(*r.lonDeg, s.lon, 1e-5);
            EXPECT_NEAR(*r.sogKn * 1852.0 / 3600.0, m.captured(4).toDouble(), 0.0051);
            EXPECT_NEAR(*r.cogTrueDeg, m.captured(5).toDouble(), 0.0051);
            const double var = r.variationText->toDouble() * (r.variationDirText == QStringLiteral("W") ? -1 : 1);
            EXPECT_NEAR(var, m.captured(6).toDouble(), 0.051);
        } else {
            const GllData r = ParseGLL(sentences[qsizetype(i)]);
            if (s.corrupt) {
                EXPECT_EQ(r.status, NmeaStatus::Bad);
                continue;
            }
            ASSERT_EQ(r.status, NmeaStatus::Good) << r.reason.toStdString();
            ASSERT_LT(next, reference.size()) << "gpsd refused a sentence we took";
            const auto& m = reference[next++];
            ASSERT_EQ(m.captured(1), QStringLiteral("GLL"));
            EXPECT_NEAR(*r.latDeg, m.captured(2).toDouble(), 0.0051);
            EXPECT_NEAR(*r.lonDeg, m.captured(3).toDouble(), 0.0051);
        }
    }
    // gpsd decoded exactly the sentences whose checksums we accepted.
    EXPECT_EQ(next, reference.size());
}

namespace {

struct Leg {
    float lat1, lon1, lat2, lon2;
};

// The legs as the GeographicLib tools read them, one "lat1 lon1 lat2 lon2"
// line each. An end beyond the 180th meridian is brought back the way a
// chart gives it, so that some legs cross it.
QString LegsInput(std::vector<Leg>& legs)
{
    QString input;
    for (Leg& l : legs) {
        if (l.lon2 > 180.0f)
            l.lon2 -= 360.0f;
        if (l.lon2 < -180.0f)
            l.lon2 += 360.0f;
        input += QStringLiteral("%1 %2 %3 %4\n")
                     .arg(double(l.lat1), 0, 'f', 9)
                     .arg(double(l.lon1), 0, 'f', 9)
                     .arg(double(l.lat2), 0, 'f', 9)
                     .arg(double(l.lon2), 0, 'f', 9);
    }
    return input;
}

}  // namespace

// Mid-latitude sailing against rhumb lines on a sphere of 60 nm to the
// degree, for legs of up to about 100 nm, the kind the program plans.
TEST(Reference, RangeBearingAgainstRhumbSolve)
{
    QRandomGenerator rng(1852);
    std::vector<Leg> legs;
    for (int i = 0; i < 400; ++i) {
        Leg l;
        l.lat1 = float(rng.generateDouble() * 140.0 - 70.0);
        l.lon1 = float(rng.generateDouble() * 360.0 - 180.0);
        l.lat2 = l.lat1 + float(rng.generateDouble() * 3.0 - 1.5);
        l.lon2 = l.lon1 + float((rng.generateDouble() * 3.0 - 1.5) / std::cos(l.lat1 * M_PI / 180.0));
        legs.push_back(l);
    }
    const QString input = LegsInput(legs);
    const double radiusNm = 21600.0 / (2.0 * M_PI);
    const ToolRun run = RunTool(QStringLiteral("RhumbSolve"),
                                {QStringLiteral("-i"), QStringLiteral("-e"), QString::number(radiusNm, 'f', 12),
                                 QStringLiteral("0"), QStringLiteral("-p"), QStringLiteral("6")},
                                input);
    if (!run.found)
        QUORVEL_REFERENCE_MISSING("RhumbSolve", "geographiclib-tools");
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), qsizetype(legs.size())) << run.err.toStdString();
    for (size_t i = 0; i < legs.size(); ++i) {
        const Leg& l = legs[i];
        const QStringList ref = lines[qsizetype(i)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const double refBearing = Angles::Wrap360(ref.value(0).toDouble());
        const double refRange = ref.value(1).toDouble();
        SCOPED_TRACE(input.section(QLatin1Char('\n'), int(i), int(i)).toStdString());
        const RangeAndBearing r = RangeBearing({l.lat1, l.lon1}, {l.lat2, l.lon2});
        EXPECT_NEAR(r.rangeNm, refRange, 2e-3 + 2e-4 * refRange);
        if (std::nearbyint(refBearing) >= 360.0)
            EXPECT_NEAR(Angles::Wrap180(r.bearingTrueDeg), 0.0, 0.51);
        else if (refRange > 0.1)
            EXPECT_NEAR(Angles::Wrap180(r.bearingTrueDeg - refBearing), 0.0, 0.02);
    }
}

// Plane sailing over the length of a calculation step (up to 5 nm) against
// rhumb lines on the same sphere: the course is split into east and north
// parts and the start moved by them. Plane sailing takes the departure at
// the start latitude, so its miss grows with the square of the step and
// the tangent of the latitude.
TEST(Reference, OffsetPositionAgainstRhumbSolve)
{
    struct Step {
        double lat, lon, courseDeg, lengthNm;
    };
    std::vector<Step> steps;
    QString input;
    QRandomGenerator rng(1569);
    for (int i = 0; i < 400; ++i) {
        Step s;
        s.lat = rng.generateDouble() * 140.0 - 70.0;
        s.lon = rng.generateDouble() * 360.0 - 180.0;
        // Courses and lengths as stored (32 bits), so that the reference
        // answers the question the program asks.
        s.courseDeg = float(rng.generateDouble() * 360.0);
        s.lengthNm = float(rng.generateDouble() * 5.0);
        steps.push_back(s);
        input += QStringLiteral("%1 %2 %3 %4\n")
                     .arg(s.lat, 0, 'f', 12)
                     .arg(s.lon, 0, 'f', 12)
                     .arg(s.courseDeg, 0, 'f', 12)
                     .arg(s.lengthNm, 0, 'f', 12);
    }
    const double radiusNm = 21600.0 / (2.0 * M_PI);
    const ToolRun run = RunTool(QStringLiteral("RhumbSolve"),
                                {QStringLiteral("-e"), QString::number(radiusNm, 'f', 12), QStringLiteral("0"),
                                 QStringLiteral("-p"), QStringLiteral("9")},
                                input);
    if (!run.found)
        QUORVEL_REFERENCE_MISSING("RhumbSolve", "geographiclib-tools");
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), qsizetype(steps.size())) << run.err.toStdString();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const QStringList ref = lines[qsizetype(i)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        SCOPED_TRACE(input.section(QLatin1Char('\n'), int(i), int(i)).toStdString());
        const Position p = OffsetPosition({s.lat, s.lon}, CourseToComponents(s.courseDeg, s.lengthNm));
        // The miss in nautical miles, worked in double precision here.
        const double northNm = (p.lat - ref.value(0).toDouble()) * 60.0;
        const double eastNm =
            Angles::Wrap180(p.lon - ref.value(1).toDouble()) * 60.0 * std::cos(Angles::DegToRad(p.lat));
        const double tolerance = 1e-5 + s.lengthNm * s.lengthNm * std::fabs(std::tan(Angles::DegToRad(s.lat))) / 5000.0;
        EXPECT_LT(std::hypot(northNm, eastNm), tolerance);
    }
}

// Range and bearing over legs of 2 to 30 nm against great circles on the
// same sphere: over such a leg the great circle's mean azimuth is the rhumb
// bearing and its length the rhumb distance, to well within what the
// program shows (a tenth of a mile, a degree).
TEST(Reference, RangeBearingAgainstGeodSolve)
{
    QRandomGenerator rng(1884);
    std::vector<Leg> legs;
    for (int i = 0; i < 400; ++i) {
        Leg l;
        l.lat1 = float(rng.generateDouble() * 140.0 - 70.0);
        l.lon1 = float(rng.generateDouble() * 360.0 - 180.0);
        const double lengthNm = 2.0 + rng.generateDouble() * 28.0;
        const double course = rng.generateDouble() * 2.0 * M_PI;
        l.lat2 = l.lat1 + float(lengthNm * std::cos(course) / 60.0);
        l.lon2 = l.lon1 + float(lengthNm * std::sin(course) / 60.0 / std::cos(l.lat1 * M_PI / 180.0));
        legs.push_back(l);
    }
    const QString input = LegsInput(legs);
    const double radiusNm = 21600.0 / (2.0 * M_PI);
    const ToolRun run = RunTool(QStringLiteral("GeodSolve"),
                                {QStringLiteral("-i"), QStringLiteral("-e"), QString::number(radiusNm, 'f', 12),
                                 QStringLiteral("0"), QStringLiteral("-p"), QStringLiteral("9")},
                                input);
    if (!run.found)
        QUORVEL_REFERENCE_MISSING("GeodSolve", "geographiclib-tools");
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), qsizetype(legs.size())) << run.err.toStdString();
    for (size_t i = 0; i < legs.size(); ++i) {
        const Leg& l = legs[i];
        const QStringList ref = lines[qsizetype(i)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const double azi1 = ref.value(0).toDouble(), azi2 = ref.value(1).toDouble();
        const double meanAzimuth = Angles::Wrap360(azi1 + Angles::Wrap180(azi2 - azi1) / 2.0);
        const double refRange = ref.value(2).toDouble();
        SCOPED_TRACE(input.section(QLatin1Char('\n'), int(i), int(i)).toStdString());
        const RangeAndBearing r = RangeBearing(Position{l.lat1, l.lon1}, Position{l.lat2, l.lon2});
        EXPECT_NEAR(r.rangeNm, refRange, 1e-3 + 1e-5 * refRange);
        EXPECT_NEAR(Range({l.lat1, l.lon1}, {l.lat2, l.lon2}), r.rangeNm, 0.0);
        // Positions are 32-bit: a few ten-thousandths of a mile at each end.
        // A bearing that would show as 360 is given as 0.
        if (std::nearbyint(meanAzimuth) >= 360.0)
            EXPECT_EQ(r.bearingTrueDeg, 0.0f);
        else
            EXPECT_NEAR(Angles::Wrap180(r.bearingTrueDeg - meanAzimuth), 0.0, 0.02);
    }
}
