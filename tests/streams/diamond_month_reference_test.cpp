// The month reports of the sample area's diamonds made from NOAA harmonic
// current stations, against those stations predicted in full by
// @neaps/tide-predictor (tests/reference/current_events.mjs): on days whose
// reference-port range is near the mean spring range, where the diamond's
// table is meant to hold, each slack and each strongest stream of our
// report lies near one of the station's own.
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "support/reference_tools.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "platform/program_folder.h"
#include "streams/diamond_reports.h"
#include "streams/program_streams.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A turn of the report's rate counts as a slack when it is below this share
// of the station's peak rate, and as a strongest stream when above this one;
// the turns between (a dip at the top of a canal stream where the table's
// hourly rates wobble) are neither.
constexpr double kSlackShare = 0.25;
constexpr double kMaxShare = 0.5;

// Measured over all twenty stations in March 2026 (892 slacks and as many
// maxima on days near springs; DIAMOND_REFERENCE_DEBUG=1 prints them again):
// the worst slack time and maximum rate of each station, and its tolerance
// just above. Overall the slack lies within 17 min (median), 38 min (90 %)
// and the maximum within 0.05 kn or 5 % of its peak (median), 0.13 (90 %).
// The far ones are the diamond's own: a table of hourly means (Providence
// River's weak double-peaked stream, 0.4 kn, worst of all) interpolated in
// straight lines between the hours.
struct StationTolerance {
    const char* id;
    int worstSlackMin;
    int slackMin;
    double worstMaxKn;
    double maxKn;
};
const StationTolerance kStations[] = {
    {"noaa/nb0101", 162, 180, 0.09, 0.10},
    {"noaa/COD0902", 43, 50, 0.95, 1.05},
    {"noaa/COD0901", 51, 60, 0.82, 0.95},
    {"noaa/COD0903", 39, 45, 0.84, 0.95},
    {"noaa/COD0904", 45, 50, 1.19, 1.35},
    {"noaa/ca0101", 32, 40, 1.10, 1.25},
    {"noaa/COD0905", 45, 50, 0.75, 0.85},
    {"noaa/nb0201", 36, 40, 0.25, 0.30},
    {"noaa/COD0906", 44, 50, 0.37, 0.45},
    {"noaa/COD0907", 66, 75, 0.14, 0.20},
    {"noaa/COD0909", 130, 145, 0.19, 0.25},
    {"noaa/nb0301", 70, 80, 0.09, 0.10},
    {"noaa/COD0908", 66, 75, 0.27, 0.30},
    {"noaa/ACT1616", 38, 45, 0.51, 0.60},
    {"noaa/COD0910", 38, 45, 0.30, 0.35},
    {"noaa/COD0911", 54, 60, 0.78, 0.90},
    {"noaa/COD0912", 48, 55, 0.40, 0.45},
    {"noaa/COD0913", 46, 55, 0.48, 0.55},
    {"noaa/COD0914", 45, 50, 0.53, 0.60},
    {"noaa/COD0915", 30, 35, 0.46, 0.55},
};
constexpr double kSlackMedianH = 20.0 / 60.0;
constexpr double kSlackP90H = 40.0 / 60.0;
constexpr double kMaxMedian = 0.06;  // knots, or the fraction of the peak when smaller
constexpr double kMaxP90 = 0.15;

std::optional<QJsonObject> Reference(const QStringList& ids, const QString& startUtc, int hours, QString& why)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString dir = QStringLiteral(QUORVEL_TEST_REFERENCE_DIR);
    if (node.isEmpty() || !QFileInfo(dir + QStringLiteral("/node_modules/@neaps/tide-database")).isDir()) {
        why = QStringLiteral("node or @neaps/tide-database is not installed (npm ci in tests/reference)");
        return std::nullopt;
    }
    QJsonObject req;
    req[QStringLiteral("stations")] = QJsonArray::fromStringList(ids);
    req[QStringLiteral("start")] = startUtc;
    req[QStringLiteral("hours")] = hours;
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(node, {dir + QStringLiteral("/current_events.mjs")});
    if (!p.waitForStarted(20000)) {
        why = QStringLiteral("cannot start node");
        return std::nullopt;
    }
    p.write(QJsonDocument(req).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        why = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

struct Event {
    double t = 0;  // hours from the month's first local midnight
    double rate = 0;
};

// The events of a month report with one report chosen: each event line
// under its day line.
std::vector<Event> EventsOf(const QStringList& lines)
{
    static const QRegularExpression event(QStringLiteral("^(\\d\\d):(\\d\\d)      ([0-9.]+)kn\\.$"));
    std::vector<Event> out;
    int day = 0;
    for (const QString& l : lines) {
        if (const auto d = DiamondReports::DateOfDayLine(l)) {
            day = d->day();
            continue;
        }
        const auto m = event.match(l);
        if (m.hasMatch() && day > 0)
            out.push_back({(day - 1) * 24.0 + m.captured(1).toInt() + m.captured(2).toInt() / 60.0,
                           m.captured(3).toDouble()});
    }
    return out;
}

}  // namespace

TEST(DiamondMonthReference, SlackAndStrongestStreamAgreeWithTheNoaaStations)
{
    SettingsState settings;
    TidalModelState model;
    const QString data = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
    Platform::SetProgramFolder(data);
    settings.Config.SummerTime = false;
    SeaAreaState area;
    ReadDataBases::ReadDiamonds(area, QStringLiteral("Sample Outline"));
    Streams::LoadAreaDiamonds(model, area.Diamonds, settings.Config);
    const QVector<Diamond>& diamonds = model.Area.Diamonds();
    ASSERT_EQ(diamonds.size(), 99);

    // Each diamond's station, by row (the rows are the diamonds in order).
    QStringList ids;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("diamond_reference"));
        db.setDatabaseName(data + QStringLiteral("/Charts/Sample Outline.l35"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT StationId FROM diamonds ORDER BY iD")));
        while (q.next())
            ids << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("diamond_reference"));
    ASSERT_EQ(ids.size(), diamonds.size());

    // March 2026 on the area's clock (UTC-5), a day either side for events
    // near midnight.
    QString why;
    const auto ref = Reference(ids, QStringLiteral("2026-02-28T05:00:00Z"), 33 * 24, why);
    if (!ref)
        QUORVEL_REFERENCE_MISSING(why.toStdString(), "the npm packages of tests/reference (npm ci)");

    const QString refPorts = data + QStringLiteral("/Refports.hc");
    int stations = 0;
    double worstSlackH = 0, worstMaxKn = 0, worstMaxOfPeak = 0;
    std::vector<double> slackErrors, maxErrors;
    for (int i = 0; i < diamonds.size(); ++i) {
        const QJsonObject st = ref->value(ids[i]).toObject();
        if (!st.value(QStringLiteral("harmonic")).toBool())
            continue;
        ++stations;
        const Diamond& d = diamonds[i];
        SCOPED_TRACE(ids[i].toStdString());
        // Days near springs at the reference port.
        const auto tides = DiamondReports::MonthOfTides(refPorts, int(d.RefPort), 2026, 3, false, QLocale());
        std::vector<bool> springDay(32, false);
        {
            int day = 0;
            static const QRegularExpression range(QStringLiteral("^Days Range = ([0-9.]+)M$"));
            for (const QString& l : tides.lines) {
                if (const auto dt = DiamondReports::DateOfDayLine(l))
                    day = dt->day();
                const auto m = range.match(l);
                if (m.hasMatch() && day > 0)
                    springDay[size_t(day)] = std::abs(m.captured(1).toDouble() - d.Sprange) <= 0.1 * d.Sprange;
            }
        }
        std::vector<double> slacks;
        for (const auto& v : st.value(QStringLiteral("slacks")).toArray())
            slacks.push_back(v.toDouble() - 24.0);  // from 1 March 00:00 local
        std::vector<Event> maxima;
        for (const auto& v : st.value(QStringLiteral("maxima")).toArray())
            maxima.push_back({v.toArray()[0].toDouble() - 24.0, v.toArray()[1].toDouble()});
        ASSERT_FALSE(slacks.empty());

        DiamondReports::ReportOptions slackOnly;
        slackOnly.slack = true;
        DiamondReports::ReportOptions maxOnly;
        maxOnly.maxFlood = true;
        const auto sampler = DiamondReports::ProgramSampler(model, settings.Config, d);
        const auto ourSlacks = EventsOf(DiamondReports::MonthOfStreams(sampler, 2026, 3, slackOnly, QLocale()).lines);
        const auto ourMaxima = EventsOf(DiamondReports::MonthOfStreams(sampler, 2026, 3, maxOnly, QLocale()).lines);
        double peak = 0;
        for (const Event& m : maxima)
            peak = std::max(peak, m.rate);
        int matched = 0;
        double stationSlackH = 0, stationMaxKn = 0;
        for (const Event& e : ourSlacks) {
            if (!springDay[size_t(int(e.t / 24) + 1)] || e.rate > kSlackShare * peak)
                continue;
            double best = 1e9;
            for (double s : slacks)
                best = std::min(best, std::abs(s - e.t));
            worstSlackH = std::max(worstSlackH, best);
            slackErrors.push_back(best);
            stationSlackH = std::max(stationSlackH, best);
            ++matched;
        }
        for (const Event& e : ourMaxima) {
            if (!springDay[size_t(int(e.t / 24) + 1)] || e.rate < kMaxShare * peak)
                continue;
            const Event* best = nullptr;
            for (const Event& m : maxima)
                if (!best || std::abs(m.t - e.t) < std::abs(best->t - e.t))
                    best = &m;
            ASSERT_TRUE(best);
            const double diff = std::abs(best->rate - e.rate);
            worstMaxKn = std::max(worstMaxKn, diff);
            worstMaxOfPeak = std::max(worstMaxOfPeak, diff / best->rate);
            maxErrors.push_back(std::min(diff, diff / best->rate));
            stationMaxKn = std::max(stationMaxKn, diff);
            ++matched;
        }
        EXPECT_GT(matched, 0) << "no day near springs";
        const StationTolerance* tol = nullptr;
        for (const StationTolerance& t : kStations)
            if (ids[i] == QLatin1String(t.id))
                tol = &t;
        ASSERT_TRUE(tol) << "a harmonic station with no measured tolerance";
        EXPECT_LE(stationSlackH * 60, tol->slackMin);
        EXPECT_LE(stationMaxKn, tol->maxKn);
        if (qEnvironmentVariableIsSet("DIAMOND_REFERENCE_DEBUG"))
            std::printf("STATION {\"%s\", %.0f, %.2f, %.2f},\n", qPrintable(ids[i]), stationSlackH * 60, stationMaxKn, peak);
    }
    EXPECT_EQ(stations, 20);
    std::sort(slackErrors.begin(), slackErrors.end());
    std::sort(maxErrors.begin(), maxErrors.end());
    auto pct = [](const std::vector<double>& v, double p) { return v.empty() ? 0.0 : v[size_t(p * (v.size() - 1))]; };
    std::printf("slack median %.0f p90 %.0f p95 %.0f min (n %zu); max median %.2f p90 %.2f p95 %.2f\n", pct(slackErrors, 0.5) * 60,
                pct(slackErrors, 0.9) * 60, pct(slackErrors, 0.95) * 60, slackErrors.size(), pct(maxErrors, 0.5),
                pct(maxErrors, 0.9), pct(maxErrors, 0.95));
    EXPECT_LE(pct(slackErrors, 0.5), kSlackMedianH);
    EXPECT_LE(pct(slackErrors, 0.9), kSlackP90H);
    EXPECT_LE(pct(maxErrors, 0.5), kMaxMedian);
    EXPECT_LE(pct(maxErrors, 0.9), kMaxP90);
    EXPECT_GT(slackErrors.size(), 500u);
    std::printf("worst slack %.0f min, worst maximum %.2f kn (%.0f %% of its peak)\n", worstSlackH * 60, worstMaxKn,
                worstMaxOfPeak * 100);
}
