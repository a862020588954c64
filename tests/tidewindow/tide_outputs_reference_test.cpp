// The tide window's exported sun table and its Moon phases against PyEphem
// on the port's own clock, and the exported 10-minute heights against
// @neaps/tide-predictor.
#include "support/reference_tools.h"
#include "tides/reference_process.h"
#include "tides/tide_fixtures.h"
#include "tidewindow/tide_outputs.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <cmath>

using namespace TideWindow;

namespace {

// Checks the tide window's exported outputs against outside reference programs started through
// TideTestReference. The sun file and Moon phase dates are compared with PyEphem answers shifted
// onto the port's clock, and the 10-minute height file with a harmonic curve from the Neaps
// predictor. Each test builds one JSON request for all its cases, skips through
// QUORVEL_REFERENCE_MISSING when the tool is absent, then parses the text cells and compares them
// with the reference values. SamplePort loads real port records from the source tree, and
// MinutesApart compares times of day across midnight.
const QLocale kEnglish(QLocale::English, QLocale::UnitedKingdom);

// Scans the file's port headers for an exact name match and reads that record with i + 1, so
// record numbers count from one in header order; returns nullopt when no header matches, which
// each caller asserts against.
std::optional<TidePorts::PortRecord> SamplePort(const char* file, const char* name)
{
    const QString path = QStringLiteral(QUORVEL_SOURCE_DIR "/data/TS/") + QLatin1String(file);
    const QVector<TidePorts::PortHeader> headers = TidePorts::ReadPortHeaders(path);
    for (int i = 0; i < headers.size(); ++i)
        if (headers[i].PortName == QLatin1String(name))
            return TidePorts::ReadPortRecord(path, i + 1);
    return std::nullopt;
}

// Minutes between two times of day, across midnight.
double MinutesApart(double a, double b)
{
    // Adding 48 keeps the fmod argument positive for differences down to -48 hours, and the result
    // in [0, 24) is then folded the shorter way round: 23.9 and 0.1 give d = 23.8, then min(23.8,
    // 0.2) = 0.2 hours, so 12 minutes.
    double d = std::fabs(std::fmod(a - b + 48.0, 24.0));
    return std::min(d, 24.0 - d) * 60.0;
}

}  // namespace

// Every time of the saved sun file, for ports on UT, UT+1 and UT-5 and a
// typed position on Dover's clock, with summer time off and on: within 3
// minutes of PyEphem where the Sun's extreme altitude of the day is 3° or
// more from the event's, 10 minutes at 1-3°, and "None" exactly where the
// Sun never reaches the event's altitude.
TEST(SunTableReference, SavedSunFileAgreesWithEphemOnThePortsClock)
{
    // A place to tabulate, with its clock in hours from UT before any summer hour is added.
    struct Place {
        const char* name;
        double lat, lon;
        double clock;  // hours from UT, summer time apart
    };
    QVector<Place> places;
    // areaHours goes to PortClockHoursFromUT together with the record's own TimeZone to give the
    // port's clock.
    struct PortRef {
        const char* file;
        const char* name;
        double areaHours;
    };
    for (const PortRef& r : {PortRef{"UK.hc", "Dover", 0}, PortRef{"UK.hc", "Cherbourg", 0},
                             PortRef{"Sample Outline.hc", "Woods Hole", -5}}) {
        const std::optional<TidePorts::PortRecord> p = SamplePort(r.file, r.name);
        ASSERT_TRUE(p) << r.name;
        places.push_back({r.name, p->Lat, p->Lon, TideHtPrediction::PortClockHoursFromUT(r.areaHours, p->TimeZone)});
    }
    // Cherbourg is listed with areaHours 0 yet its clock comes out as one hour, so the record's
    // TimeZone is what sets it here.
    EXPECT_EQ(places[1].clock, 1.0);  // Cherbourg's letter K
    EXPECT_EQ(places[2].clock, -5.0);
    // The typed position goes through the same check the sun dialog uses and borrows Dover's
    // clock, adding a 60°N point that has no port record.
    const auto typed = CheckSunPosition(QStringLiteral("60.10.00N"), QStringLiteral("001.10.00W"));
    ASSERT_TRUE(std::holds_alternative<CMQuorvel1::Position>(typed));
    const CMQuorvel1::Position user = std::get<CMQuorvel1::Position>(typed);
    places.push_back({"User entry", user.lat, user.lon, places[0].clock});

    struct Table {
        const Place* place;
        bool summer;
        int month;
        QStringList lines;
    };
    QVector<Table> tables;
    QJsonArray cases;
    // For each place and month, the two tables (summer time off, then on) are pushed next to each
    // other, and each day adds one reference case; the loop below depends on this pairing and
    // order to index both.
    for (const Place& p : places)
        for (int month : {3, 6, 12}) {
            for (bool summer : {false, true}) {
                const SunMonth t = ComputeSunMonth(2026, month, {p.lat, p.lon}, p.clock, summer, QLatin1String(p.name),
                                                   QString(), QString(), kEnglish);
                tables.push_back({&p, summer, month, SunFileText(t).split(QStringLiteral("\r\n"))});
            }
            for (int d = 1; d <= QDate(2026, month, 1).daysInMonth(); ++d)
                cases.append(QJsonArray{p.lat, p.lon, 2026, month, d});
        }
    // One PyEphem run answers every case, in the order the cases were appended.
    const auto answer = TideTestReference::RunEphem(QJsonDocument(QJsonObject{{"command", "sun"}, {"cases", cases}}));
    if (answer.toolMissing)
        QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "python3-ephem");
    ASSERT_TRUE(answer.json) << answer.problem.toStdString();
    const QJsonArray ref = answer.json->array();

    // Columns of the file's day lines and the reference's names and altitudes.
    struct Column {
        int cell;
        const char* key;
        double altitudeDeg;
    };
    // Cell numbers count the empty cell before the leading tab, so cell 1 is the date. The
    // altitudes are those each event is defined at: -0.833° for sunrise and sunset, -6° civil,
    // -12° nautical.
    const Column columns[] = {{2, "sunrise", -0.833}, {3, "sunset", -0.833},    {4, "civilDawn", -6},
                              {5, "civilDusk", -6},   {6, "nauticalDawn", -12}, {7, "nauticalDusk", -12}};
    int caseIndex = 0, judged = 0, none = 0;
    double worst = 0;
    // t steps over each pair of tables; both tables of a pair share the same reference days, so
    // caseIndex advances only once per pair, by the month's length.
    for (int t = 0; t < tables.size(); t += 2) {
        const int days = QDate(2026, tables[t].month, 1).daysInMonth();
        for (int s = 0; s < 2; ++s) {
            const Table& table = tables[t + s];
            // The reference times are in UT, so the table with summer time on is compared on a
            // clock one hour later.
            const double clock = table.place->clock + (table.summer ? 1 : 0);
            ASSERT_EQ(table.lines[1], QStringLiteral("\tDate\tSunrise\tSunset\tCivil Twilights\t\tNautical Twilights"));
            for (int d = 1; d <= days; ++d) {
                SCOPED_TRACE(QStringLiteral("%1 2026-%2-%3 summer %4")
                                 .arg(QLatin1String(table.place->name)).arg(table.month).arg(d).arg(table.summer)
                                 .toStdString());
                const QStringList cells = table.lines[1 + d].split(QLatin1Char('\t'));
                ASSERT_EQ(cells.size(), 8);
                const QJsonObject r = ref[caseIndex + d - 1].toObject();
                const double maxAlt = r["maxAlt"].toDouble(), minAlt = r["minAlt"].toDouble();
                for (const Column& c : columns) {
                    // margin is how near the Sun's highest or lowest altitude of the day comes to
                    // the event's altitude; under 1° the event's time is too sensitive to judge.
                    // For example, a lowest altitude of -12.4° against the nautical -12° gives
                    // 0.4, so that column is skipped.
                    const double margin = std::min(std::fabs(maxAlt - c.altitudeDeg), std::fabs(minAlt - c.altitudeDeg));
                    if (margin < 1.0)
                        continue;
                    ++judged;
                    const QString mine = cells[c.cell];
                    // A null reference value means the Sun never reaches that altitude that day.
                    if (r[c.key].isNull()) {
                        EXPECT_EQ(mine, QStringLiteral("None")) << c.key;
                        ++none;
                        continue;
                    }
                    ASSERT_NE(mine, QStringLiteral("None")) << c.key;
                    // Reads "hh:mm" as decimal hours: "21:45" gives 21 + 45 / 60 = 21.75.
                    const double ours = mine.left(2).toInt() + mine.mid(3, 2).toInt() / 60.0;
                    // UT plus the clock can pass 24 or go below 0; MinutesApart wraps both.
                    const double minutes = MinutesApart(ours, r[c.key].toDouble() + clock);
                    worst = std::max(worst, minutes);
                    EXPECT_LE(minutes, margin >= 3 ? 3.0 : 10.0) << c.key << " " << mine.toStdString();
                }
            }
        }
        caseIndex += days;
    }
    EXPECT_GT(none, 20);  // the light nights of a June at 60°N
    std::printf("sun file times judged %d (none %d), worst %.1f min\n", judged, none, worst);
}

// Each phase line's date is the date of PyEphem's instant on the port's
// clock (instants within 30 minutes of that clock's midnight not judged).
TEST(SunTableReference, MoonPhaseDatesOnThePortsClock)
{
    // Twenty-four months from January 2026: i / 12 steps the year and i % 12 the month.
    QJsonArray months;
    for (int i = 0; i < 24; ++i)
        months.append(QJsonArray{2026 + i / 12, 1 + i % 12});
    const auto answer = TideTestReference::RunEphem(QJsonDocument(QJsonObject{{"command", "moon"}, {"months", months}}));
    if (answer.toolMissing)
        QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "python3-ephem");
    ASSERT_TRUE(answer.json) << answer.problem.toStdString();
    const QJsonArray ref = answer.json->array();
    int judged = 0;
    for (double clock : {-5.0, 0.0, 1.0}) {
        for (int i = 0; i < 24; ++i) {
            const int year = 2026 + i / 12, month = 1 + i % 12;
            SCOPED_TRACE(QStringLiteral("clock %1, %2-%3").arg(clock).arg(year).arg(month).toStdString());
            // Summer time is off, so the phase dates follow the clock alone.
            const SunMonth t = ComputeSunMonth(year, month, {41.5, -70.7}, clock, false, QString(), QString(),
                                               QString(), kEnglish);
            ASSERT_EQ(t.phases.count(), 4);
            for (int k = 0; k < 4; ++k) {
                const QString line = t.phases.texts[k];
                static const QStringList kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
                // A phase line keeps the day at characters 3-4, the English month abbreviation at
                // 6-8 and the year at 10-13; an unknown month gives indexOf -1 and so month 0,
                // which the validity check catches.
                const QDate date(line.mid(10, 4).toInt(), int(kMonths.indexOf(line.mid(6, 3))) + 1, line.mid(3, 2).toInt());
                ASSERT_TRUE(date.isValid()) << line.toStdString();
                // The reference instant nearest ours.
                const double ours = t.phases.julianDays[k];
                // best = 0 stands for "no candidate yet"; Julian days of these years are far from
                // 0, so the first reference instant is always taken.
                double best = 0;
                for (const QJsonValue& v : ref[i].toArray()) {
                    const double jd = v.toArray()[1].toDouble();
                    if (best == 0 || std::fabs(jd - ours) < std::fabs(best - ours))
                        best = jd;
                }
                ASSERT_LT(std::fabs(best - ours), 0.5) << line.toStdString();
                // Julian days begin at noon, so adding 0.5 moves the day boundary to midnight UT
                // and clock / 24 moves it onto the clock. An instant at 23:00 UT on clock +1 lands
                // exactly on a boundary, with intoDay 0.
                const double onClock = best + 0.5 + clock / 24.0;  // days from a midnight on the clock
                const double intoDay = onClock - std::floor(onClock);
                // Instants within 30 minutes of midnight are skipped because a small timing
                // difference could move them onto the next or previous date.
                if (intoDay < 0.5 / 24 || intoDay > 1 - 0.5 / 24)
                    continue;
                const QDate expected = QDate::fromJulianDay(qint64(std::floor(onClock)));
                EXPECT_EQ(date, expected) << line.toStdString();
                ++judged;
            }
        }
    }
    EXPECT_GT(judged, 250);
}

// The saved 10-minute heights of a day: 144 lines 00:00 .. 23:50, each within
// 5 cm of the reference's harmonic sum at that time.
TEST(HourlyFileReference, HeightsAgreeWithNeaps)
{
    std::optional<TidePorts::PortRecord> p = SamplePort("Sample Outline.hc", "Newport");
    ASSERT_TRUE(p);
    // These changes are made before ComputeDay, so both the window's curve and
    // ReferenceConstituents(*p) are built from the same altered record.
    p->F4 = p->F6 = 0;
    p->MonthDZ0.fill(0.0f);
    p->MonthHM2.fill(p->M2Hm);
    const QDate date(2026, 3, 5);
    const TideDay day = ComputeDay(*p, date, false, -5.0);
    const QStringList lines = HourlyFileText(QStringLiteral("Port    : Newport"), QStringLiteral("Date   : 5 Mar  2026"),
                                             day.curve, kEnglish)
                                  .split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 147);  // two heading lines, 144 heights, the end of the last line
    EXPECT_EQ(lines[0], QStringLiteral("Port    : Newport"));
    EXPECT_TRUE(lines[146].isEmpty());
    const auto answer = TideTestReference::RunNeaps(QJsonDocument(QJsonObject{
        {"command", "curve"}, {"constituents", TideFixtures::ReferenceConstituents(*p)},
        {"start", QDateTime(date, QTime(0, 0), Qt::UTC).toString(Qt::ISODate)}, {"hours", 24.0}}));
    if (answer.toolMissing)
        QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "the npm packages of tests/reference (npm ci)");
    ASSERT_TRUE(answer.json) << answer.problem.toStdString();
    const QJsonArray ref = answer.json->array();
    ASSERT_GE(ref.size(), 144);
    // The k-th height stands on line k + 1, after the two heading lines, at (k - 1) × 10 minutes:
    // k = 8 gives 70 minutes, "01:10".
    for (int k = 1; k <= 144; ++k) {
        const QStringList cells = lines[k + 1].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 3) << k;
        const int minutes = (k - 1) * 10;
        EXPECT_EQ(cells[1], QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')));
        // The reference's curve leaves out Z0, so it is added here to match the heights in the
        // file.
        const double expected = ref[k - 1].toArray()[1].toDouble() + p->Z0;
        EXPECT_NEAR(cells[2].toDouble(), expected, 0.05 + 0.005) << cells[1].toStdString();
    }
}
