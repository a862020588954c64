#include "reference_process.h"
#include "support/reference_tools.h"
#include "tides/port_record.h"
#include "tides/sun_moon.h"
#include "tides/tide_calendar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <cmath>

using namespace TideHtPrediction;

namespace {
struct EventDef {
    const char* key;
    std::optional<double> SunTimes::*field;
    double altitudeDeg;
};
const EventDef kEvents[] = {
    {"astronomicalDawn", &SunTimes::astronomicalDawn, -18}, {"nauticalDawn", &SunTimes::nauticalDawn, -12},
    {"civilDawn", &SunTimes::civilDawn, -6},                {"sunrise", &SunTimes::sunrise, -0.833},
    {"sunset", &SunTimes::sunset, -0.833},                  {"civilDusk", &SunTimes::civilDusk, -6},
    {"nauticalDusk", &SunTimes::nauticalDusk, -12},         {"astronomicalDusk", &SunTimes::astronomicalDusk, -18},
};
}  // namespace

// Sun events against PyEphem from the equator to 62 N, at 45 S and inside
// the Arctic circle, in every month. Where the Sun's highest or lowest
// altitude of the day lies within a degree of an event's altitude, whether
// the event happens at all is a matter of minutes of arc and is not judged.
TEST(SunTimes, AgreeWithEphemAcrossLatitudesAndMonths)
{
    struct Place {
        double lat, lon;
    };
    const Place places[] = {{0, 10}, {15, -60}, {30, 120}, {45, -1}, {50.8, -1.1}, {55, 8}, {60, 5},
                            {62, -7}, {-45, 170}, {70, 20}};
    QJsonArray cases;
    struct Case {
        Place place;
        int year, month, day;
    };
    QVector<Case> list;
    for (const Place& p : places)
        for (int year : {2024, 2031})
            for (int month = 1; month <= 12; ++month) {
                const int day = year == 2024 ? 21 : 6;
                cases.append(QJsonArray{p.lat, p.lon, year, month, day});
                list.push_back({p, year, month, day});
            }
    const auto answer =
        TideTestReference::RunEphem(QJsonDocument(QJsonObject{{"command", "sun"}, {"cases", cases}}));
    if (answer.toolMissing)
        QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "python3-ephem");
    ASSERT_TRUE(answer.json) << answer.problem.toStdString();
    const QJsonArray ref = answer.json->array();
    ASSERT_EQ(ref.size(), list.size());
    double worst = 0;
    int none = 0, judged = 0;
    for (int i = 0; i < list.size(); ++i) {
        const Case& c = list[i];
        SCOPED_TRACE(QStringLiteral("%1,%2 %3-%4-%5").arg(c.place.lat).arg(c.place.lon).arg(c.year).arg(c.month).arg(c.day)
                         .toStdString());
        const QJsonObject r = ref[i].toObject();
        const SunTimes ours = CalcSunTimes({c.place.lat, c.place.lon}, c.day, c.month, c.year);
        const double maxAlt = r["maxAlt"].toDouble(), minAlt = r["minAlt"].toDouble();
        for (const EventDef& e : kEvents) {
            SCOPED_TRACE(e.key);
            const double margin = std::min(std::fabs(maxAlt - e.altitudeDeg), std::fabs(minAlt - e.altitudeDeg));
            if (margin < 1.0)
                continue;
            ++judged;
            const std::optional<double> mine = ours.*(e.field);
            const QJsonValue theirs = r[e.key];
            ASSERT_EQ(mine.has_value(), !theirs.isNull());
            if (!mine) {
                ++none;
                continue;
            }
            double d = std::fabs(*mine - theirs.toDouble());
            d = std::min(d, 24 - d) * 60;
            worst = std::max(worst, d);
            EXPECT_LT(d, margin < 3 ? 12.0 : 4.0) << "minutes, margin " << margin;
        }
    }
    EXPECT_GT(none, 20);  // polar day and night and the light summer nights were met
    std::printf("sun events judged %d (none %d), worst %.1f min\n", judged, none, worst);
}

TEST(SunTimes, ZoneAndSummerTime)
{
    const SunTimes ut = CalcSunTimes({50.8, -1.1}, 21, 6, 2024);
    const SunTimes summer = CalcSunTimes({50.8, -1.1}, 21, 6, 2024, 0.0, true);
    const SunTimes east = CalcSunTimes({50.8, -1.1}, 21, 6, 2024, 1.0, false);   // UT+1
    const SunTimes west = CalcSunTimes({50.8, -1.1}, 21, 6, 2024, -1.0, false);  // UT-1
    ASSERT_TRUE(ut.sunrise && ut.sunset);
    EXPECT_NEAR(*summer.sunrise, *ut.sunrise + 1, 1e-12);
    EXPECT_NEAR(*summer.sunset, *ut.sunset + 1, 1e-12);
    EXPECT_NEAR(*east.sunrise, *ut.sunrise + 1, 1e-12);
    EXPECT_NEAR(*west.sunrise, *ut.sunrise - 1, 1e-12);
    // The time wraps into the day: a sunset after 03:00 UT shows before
    // midnight on a clock four hours behind.
    const SunTimes far = CalcSunTimes({50.0, -110.0}, 21, 6, 2024);
    const SunTimes farOnItsClock = CalcSunTimes({50.0, -110.0}, 21, 6, 2024, -4.0, false);
    ASSERT_TRUE(far.sunset && farOnItsClock.sunset);
    EXPECT_GT(*far.sunset, 3.0);
    EXPECT_LT(*far.sunset, 4.0);
    EXPECT_NEAR(*farOnItsClock.sunset, *far.sunset - 4 + 24, 1e-9);
    // A half-hour clock and one far east wrap the other way.
    EXPECT_NEAR(*CalcSunTimes({50.8, -1.1}, 21, 6, 2024, 5.5, false).sunrise, *ut.sunrise + 5.5, 1e-9);
    EXPECT_NEAR(*CalcSunTimes({50.0, -110.0}, 21, 6, 2024, 13.0, false).sunrise,
                std::fmod(*CalcSunTimes({50.0, -110.0}, 21, 6, 2024).sunrise + 13.0, 24.0), 1e-9);
    // No sunrise in the polar night is "none", never a time.
    EXPECT_FALSE(CalcSunTimes({75.0, 15.0}, 21, 12, 2024).sunrise);
    EXPECT_FALSE(CalcSunTimes({75.0, 15.0}, 21, 6, 2024).sunset);
}

// Sunrise and sunset at two shipped ports on the port's own clock: Woods
// Hole (Sample Outline, whose port file is on UT-5; letter "L") and
// Cherbourg (English Channel, on UT; letter "K", UT+1), with summer time off
// and on, within two minutes of PyEphem. The zone letter once moved the
// times the wrong way and the area's clock was left out: sunrise came out
// five hours off at Woods Hole and two hours off at Cherbourg.
TEST(SunTimes, PortsShowSunTimesOnTheirOwnClock)
{
    struct Port {
        const char* file;
        const char* name;
        double areaHoursFromUT;  // the clock of the area's port file
        double clockHoursFromUT; // the port's own clock, summer time off
    };
    const Port ports[] = {
        {"Sample Outline.hc", "Woods Hole", -5.0, -5.0},
        {"UK.hc", "Cherbourg", 0.0, 1.0},
    };
    struct Case {
        const Port* port;
        TidePorts::PortHeader header;
        int year, month, day;
    };
    QVector<Case> list;
    QJsonArray cases;
    for (const Port& p : ports) {
        const QString path = QStringLiteral(QUORVEL_SOURCE_DIR "/data/TS/") + QLatin1String(p.file);
        std::optional<TidePorts::PortHeader> found;
        for (const TidePorts::PortHeader& h : TidePorts::ReadPortHeaders(path))
            if (h.PortName == QLatin1String(p.name))
                found = h;
        ASSERT_TRUE(found) << p.name;
        EXPECT_DOUBLE_EQ(PortClockHoursFromUT(p.areaHoursFromUT, found->TimeZone), p.clockHoursFromUT);
        for (int month = 1; month <= 12; ++month) {
            const int day = 1 + (month * 7) % 28;
            list.push_back({&p, *found, 2026, month, day});
            cases.append(QJsonArray{found->Lat, found->Lon, 2026, month, day});
        }
    }
    const auto answer =
        TideTestReference::RunEphem(QJsonDocument(QJsonObject{{"command", "sun"}, {"cases", cases}}));
    if (answer.toolMissing)
        QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "python3-ephem");
    ASSERT_TRUE(answer.json) << answer.problem.toStdString();
    const QJsonArray ref = answer.json->array();
    ASSERT_EQ(ref.size(), list.size());
    double worst = 0;
    for (int i = 0; i < list.size(); ++i) {
        const Case& c = list[i];
        const QJsonObject r = ref[i].toObject();
        for (bool summer : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2-%3-%4 summer %5")
                             .arg(QLatin1String(c.port->name))
                             .arg(c.year)
                             .arg(c.month)
                             .arg(c.day)
                             .arg(summer)
                             .toStdString());
            const SunTimes ours = CalcPortSunTimes(c.header, c.day, c.month, c.year, c.port->areaHoursFromUT, summer);
            const double clock = c.port->clockHoursFromUT + (summer ? 1 : 0);
            for (auto [key, mine] : {std::pair{"sunrise", ours.sunrise}, std::pair{"sunset", ours.sunset}}) {
                SCOPED_TRACE(key);
                ASSERT_TRUE(mine.has_value());
                // PyEphem gives UT; on the port's clock the same instant.
                const double expected = std::fmod(r[key].toDouble() + clock + 48.0, 24.0);
                double d = std::fabs(std::fmod(*mine - expected + 48.0, 24.0));
                d = std::min(d, 24 - d) * 60;
                worst = std::max(worst, d);
                EXPECT_LT(d, 2.0) << "minutes: ours " << *mine << " h, expected " << expected << " h";
            }
            // Plainly on the port's clock: daylight lies around local noon.
            ASSERT_TRUE(ours.sunrise && ours.sunset);
            const double noon = std::fmod((*ours.sunrise + *ours.sunset) / 2.0 + 24.0, 24.0);
            const double expectedNoon = 12.0 - c.header.Lon / 15.0 + clock;
            EXPECT_NEAR(noon, expectedNoon, 0.35);
        }
    }
    std::printf("port sun times, worst %.2f min\n", worst);
}

TEST(SunTimes, CenturyYearsAreNotLeapYears)
{
    // 1 March 2100 must be computed as day 60, not 61.
    const SunTimes march1 = CalcSunTimes({45, 0}, 1, 3, 2100);
    const SunTimes feb28 = CalcSunTimes({45, 0}, 28, 2, 2100);
    ASSERT_TRUE(march1.sunrise && feb28.sunrise);
    EXPECT_NEAR(*feb28.sunrise - *march1.sunrise, 1.8 / 60, 0.6 / 60);  // one day's change only
    const SunTimes march1in2096 = CalcSunTimes({45, 0}, 1, 3, 2096);
    ASSERT_TRUE(march1in2096.sunrise);
    EXPECT_NEAR(*march1.sunrise, *march1in2096.sunrise, 2.0 / 60);
}

TEST(MoonPhases, AgreeWithEphemInTimeOrder)
{
    QJsonArray months;
    QVector<QPair<int, int>> list;
    for (int year = 1980; year <= 2050; year += 7)
        for (int month = 1; month <= 12; month += (year % 2 ? 1 : 5)) {
            months.append(QJsonArray{year, month});
            list.push_back({year, month});
        }
    const auto answer =
        TideTestReference::RunEphem(QJsonDocument(QJsonObject{{"command", "moon"}, {"months", months}}));
    if (answer.toolMissing)
        QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "python3-ephem");
    ASSERT_TRUE(answer.json) << answer.problem.toStdString();
    const QJsonArray ref = answer.json->array();
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    double worst = 0;
    for (int i = 0; i < list.size(); ++i) {
        const auto [year, month] = list[i];
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(year).arg(month).toStdString());
        const MoonPhases phases = CalcMoonPhases(year, month);
        ASSERT_EQ(phases.count(), 4);  // exactly the four lines, the first at 0
        ASSERT_EQ(phases.julianDays.size(), 4);
        QString expectedText = QStringLiteral("    \r");
        for (int k = 0; k < 4; ++k) {
            const QString& line = phases.texts[k];
            expectedText += line + QLatin1Char('\r');
            if (k > 0)
                EXPECT_LT(phases.julianDays[k - 1], phases.julianDays[k]);
            const QString name = line.mid(21).trimmed();
            const QString refName = name.startsWith(QStringLiteral("NEW"))     ? QStringLiteral("NEW")
                                    : name.startsWith(QStringLiteral("FIRST")) ? QStringLiteral("FIRST")
                                    : name.startsWith(QStringLiteral("FULL"))  ? QStringLiteral("FULL")
                                                                                : QStringLiteral("LAST");
            double nearest = 1e9, nearestJd = 0;
            for (const QJsonValue& v : ref[i].toArray()) {
                if (v.toArray()[0].toString() != refName)
                    continue;
                const double jd = v.toArray()[1].toDouble();
                if (std::fabs(jd - phases.julianDays[k]) < nearest) {
                    nearest = std::fabs(jd - phases.julianDays[k]);
                    nearestJd = jd;
                }
            }
            worst = std::max(worst, nearest);
            EXPECT_LT(nearest * 24 * 60, 10.0) << line.toStdString();
            // The date of the line is the reference's date of the instant,
            // unless that lies within half an hour of midnight.
            const double dayFraction = std::fmod(nearestJd + 0.5, 1.0);
            if (dayFraction > 0.03 && dayFraction < 0.97) {
                const long z = long(std::floor(nearestJd + 0.5));
                const QDate d = QDate::fromJulianDay(z);
                const QString expected = QStringLiteral("   %1 %2 %3       ")
                                             .arg(d.day(), 2, 10, QLatin1Char('0'))
                                             .arg(QLatin1String(kMonths[d.month() - 1]))
                                             .arg(d.year());
                EXPECT_EQ(line.left(expected.size()), expected);
            }
        }
        EXPECT_EQ(phases.moonText, expectedText);
    }
    std::printf("moon phases worst %.1f min\n", worst * 24 * 60);
}

TEST(MoonPhases, NamesAndTheFirstNewMoon)
{
    const MoonPhases p = CalcMoonPhases(2024, 1);
    ASSERT_EQ(p.count(), 4);
    EXPECT_EQ(p.texts[0], QStringLiteral("   11 Jan 2024       NEW MOON     "));  // the first phase at 0
    EXPECT_TRUE(p.texts[1].endsWith(QStringLiteral("FIRST QUARTER")));
    EXPECT_TRUE(p.texts[2].endsWith(QStringLiteral("FULL MOON    ")));
    EXPECT_TRUE(p.texts[3].startsWith(QStringLiteral("   02 Feb 2024")));  // next month, listed last
    EXPECT_TRUE(p.texts[3].endsWith(QStringLiteral("LAST QUARTER ")));
    const MoonPhases old = CalcMoonPhases(1899, 6);  // negative lunation numbers: 14-character names
    EXPECT_TRUE(old.texts[0].endsWith(QStringLiteral("NEW MOON      ")));
}

TEST(MonthCalendar, LengthsDaysBeforeAndNames)
{
    int days = -1, before = -1;
    QString name = QStringLiteral("unchanged");
    GetMonthInfo(2000, 3, days, before, name);
    EXPECT_EQ(days, 31);
    EXPECT_EQ(before, 60);
    EXPECT_FALSE(name.isEmpty());
    GetMonthInfo(1900, 3, days, before, name);
    EXPECT_EQ(before, 59);
    GetMonthInfo(2024, 2, days, before, name);
    EXPECT_EQ(days, 29);
    GetMonthInfo(2100, 2, days, before, name);
    EXPECT_EQ(days, 28);
    days = -1;
    name = QStringLiteral("unchanged");
    GetMonthInfo(2023, 13, days, before, name);
    EXPECT_EQ(days, -1);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    EXPECT_EQ(before, 365);
    EXPECT_EQ(DaysInSelectedMonth(2023, 0, 7), 7);
    EXPECT_EQ(DaysInSelectedMonth(2023, 4), 30);

    MonthTable table;
    for (auto& d : table)
        for (auto& f : d)
            for (auto& k : f)
                k = QStringLiteral("x");
    ClearMonthTable(table);
    // The first day's first turning point is at [0][0][0]; nothing is kept.
    for (const auto& d : table)
        for (const auto& f : d)
            for (const QString& k : f)
                ASSERT_TRUE(k.isEmpty());
    EXPECT_EQ(table.size(), 32u);
    EXPECT_EQ(table[0].size(), 3u);
    EXPECT_EQ(table[0][0].size(), 15u);
}
