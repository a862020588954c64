// The configured magnetic variation follows the sea area opened unless the
// user has set one, and the shipped sample areas state the variation of the
// World Magnetic Model 2025 (npm geomagnetism, run at test time) at the
// centre of their overview charts, and their charts' issue as month.year.
#include "charts/chart_in_use.h"
#include "charts/sea_area_state.h"
#include "support/reference_tools.h"
#include "chart_fixtures.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/magnetic_variation.h"
#include "core/settings_state.h"
#include "support/recorder.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <string_view>

using namespace GeoTiffChartDeclares;

namespace {

const QString kVariationTable =
    QStringLiteral("CREATE TABLE variation (Degrees REAL, Year INTEGER, AnnualChange REAL)");

// Two areas with one chart each: "West" states 13.97°W in 2026 easing
// 0.07° a year, the default area 0.67°E growing 0.17° a year; "Plain"
// states none and "Broken" states two rows.
class AreaVariationTest : public ::testing::Test {
protected:
    SettingsState settings_;
    void SetUp() override
    {
        settings_.Config = ConfigRecord{};
        Platform::ResetReportOnce();
        add(QStringLiteral("West"), {QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026, 0.07)")});
        add(ConfigDefaults::kChartName, {QStringLiteral("INSERT INTO variation VALUES (0.67, 2026, 0.17)")});
        add(QStringLiteral("Plain"), {});
        add(QStringLiteral("Broken"), {QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026, 0.07)"),
                                       QStringLiteral("INSERT INTO variation VALUES (-14.04, 2025, 0.07)")});
    }
    void TearDown() override
    {
        settings_.Config = ConfigRecord{};
        Platform::ResetReportOnce();
    }
    void add(const QString& area, const QStringList& rows)
    {
        const QString path = program_.chartsPath(area + QStringLiteral(".l35"));
        ASSERT_FALSE(ReadDataBases::CreateChartDatabase(path).has_value());
        ChartFixtures::Db db(path);
        db.addChart({1, QStringLiteral("Chart of ") + area, QStringLiteral("N11-0"), 50000, 1, area, 12.2026, 51,
                     100, 50, 1100, -2, 50, -1, 700});
        if (area != QLatin1String("Plain"))
            db.exec(kVariationTable);
        for (const QString& r : rows)
            db.exec(r);
    }

    ChartFixtures::ProgramFolder program_;
    SeaAreaState area_;
};

}  // namespace

TEST_F(AreaVariationTest, TheConfiguredVariationFollowsTheAreaUnlessTheUserSetIt)
{
    const QDate date(2026, 12, 13);
    struct Case {
        std::string_view name;
        const char* area;
        bool setByUser;
        float expected;
        bool changed;
        bool reported;
    } cases[] = {
        {"an area that states one", "West", false, -13.9f, true, false},
        {"another area", "Sample Outline", false, 0.8f, true, false},
        {"the user's own variation stays", "West", true, -2.0f, false, false},
        {"an area that states none leaves it", "Plain", false, -2.0f, false, false},
        {"a table that cannot be used is reported and leaves it", "Broken", false, -2.0f, false, true},
        {"a name that cannot name a file leaves it", "../West", false, -2.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        TestSupport::DialogRecorder dialogs;
        Platform::ResetReportOnce();
        settings_.Config.Variation = -2.0f;
        settings_.Config.VariationSetByUser = c.setByUser;
        EXPECT_EQ(FollowAreaVariation(settings_.Config, QLatin1String(c.area), date), c.changed);
        EXPECT_FLOAT_EQ(settings_.Config.Variation, c.expected);
        EXPECT_EQ(settings_.Config.VariationSetByUser, c.setByUser);
        ASSERT_EQ(dialogs.texts().size(), c.reported ? 1 : 0) << dialogs.texts().join('|').toStdString();
        if (c.reported) {
            EXPECT_TRUE(dialogs.texts().first().contains(QLatin1String(c.area)));
            EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("2W is kept")));
        }
    }
}

TEST_F(AreaVariationTest, OpeningAnotherAreaBringsItsVariation)
{
    // The area's value moves with the present year: compare with the same
    // reckoning for today's date on the area's clock.
    TestSupport::DialogRecorder dialogs;
    settings_.Config.ChartName = QStringLiteral("West");
    settings_.Config.ChartFile = program_.chartsPath(QStringLiteral("N11-0"));
    settings_.Config.Variation = -2.0f;
    ASSERT_FALSE(OpenChartInUse(area_, settings_.Config).fellBack());
    const QDate today = CMQuorvel1::AreaClockNow(area_.LoadedAreaClock, settings_.Config.SummerTime).date();
    EXPECT_FLOAT_EQ(settings_.Config.Variation, CMQuorvel1::VariationOnDate({-13.97, 2026, 0.07}, today));

    // An area the configuration cannot open falls back to the default area,
    // whose variation comes with it.
    settings_.Config.ChartName = QStringLiteral("Atlantis");
    ASSERT_TRUE(OpenChartInUse(area_, settings_.Config).fellBack());
    EXPECT_EQ(settings_.Config.ChartName, ConfigDefaults::kChartName);
    const QDate todayThere = CMQuorvel1::AreaClockNow(area_.LoadedAreaClock, settings_.Config.SummerTime).date();
    EXPECT_FLOAT_EQ(settings_.Config.Variation, CMQuorvel1::VariationOnDate({0.67, 2026, 0.17}, todayThere));

    // Once the user has set one, no area changes it.
    settings_.Config.VariationSetByUser = true;
    settings_.Config.Variation = -5.5f;
    settings_.Config.ChartName = QStringLiteral("West");
    OpenChartInUse(area_, settings_.Config);
    EXPECT_EQ(settings_.Config.ChartName, QStringLiteral("West"));
    EXPECT_FLOAT_EQ(settings_.Config.Variation, -5.5f);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

namespace {

const QString kData = QStringLiteral(QUORVEL_SOURCE_DIR "/data");

// The World Magnetic Model's declination at each place on 00:00 UTC of its
// date, from the pinned npm package; nothing, with the reason, when it
// cannot run.
std::optional<QVector<double>> ReferenceDeclinations(const QJsonArray& places, QString& why)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString dir = QStringLiteral(QUORVEL_TEST_REFERENCE_DIR);
    if (node.isEmpty() || !QFileInfo(dir + QStringLiteral("/node_modules/geomagnetism")).isDir()) {
        why = QStringLiteral("node or the npm package geomagnetism (tests/reference, npm ci) is not installed");
        return std::nullopt;
    }
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(node, {dir + QStringLiteral("/magnetic_reference.mjs")});
    if (!p.waitForStarted(20000)) {
        why = QStringLiteral("cannot start node");
        return std::nullopt;
    }
    p.write(QJsonDocument(places).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        why = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    QVector<double> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        out << v.toDouble();
    return out;
}

}  // namespace

TEST(SampleAreaVariation, EachAreaStatesTheWorldMagneticModelsVariationAtItsCentre)
{
    SeaAreaState area;
    Platform::SetProgramFolder(kData);
    TestSupport::DialogRecorder dialogs;
    struct Area {
        const char* name;
        double lat = 0, lon = 0;
        AreaVariation stated;
    };
    Area areas[] = {{"Sample Outline"}, {"English Channel"}};
    QJsonArray places;
    for (Area& a : areas) {
        SCOPED_TRACE(a.name);
        // The centre of the overview chart (rank 1).
        ReadDataBases::ReadAreaCharts(area, QLatin1String(a.name));
        const ChartCalibration* overview = nullptr;
        for (const ChartCalibration& c : area.ChartTable)
            if (c.rank == 1)
                overview = &c;
        ASSERT_NE(overview, nullptr);
        a.lat = (double(overview->UpperLat) + overview->LowerLat) / 2;
        a.lon = (double(overview->LeftLon) + overview->rightLon) / 2;
        const CMQuorvel1::AreaVariationRead read = CMQuorvel1::ReadAreaVariationFile(
            *ReadDataBases::ChartDatabasePath(QLatin1String(a.name)));
        ASSERT_TRUE(read.variation.has_value()) << read.problem.toStdString();
        a.stated = *read.variation;
        for (int year : {a.stated.Year, a.stated.Year + 1})
            places.append(QJsonObject{{QStringLiteral("lat"), a.lat},
                                      {QStringLiteral("lon"), a.lon},
                                      {QStringLiteral("date"), QDate(year, 1, 1).toString(Qt::ISODate)}});
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
    Platform::SetProgramFolder({});

    QString why;
    const auto reference = ReferenceDeclinations(places, why);
    if (!reference)
        QUORVEL_REFERENCE_MISSING(why.toStdString(), "the npm package geomagnetism (npm ci in tests/reference)");
    ASSERT_EQ(reference->size(), 4);
    for (int i = 0; i < 2; ++i) {
        const Area& a = areas[i];
        SCOPED_TRACE(a.name);
        const double model = (*reference)[2 * i], nextYear = (*reference)[2 * i + 1];
        EXPECT_NEAR(a.stated.Degrees, model, 0.2);
        EXPECT_NEAR(a.stated.AnnualChangeDeg, nextYear - model, 0.2);
        // Moved on by its annual change, the stated value still gives the
        // model's a year later.
        EXPECT_NEAR(CMQuorvel1::VariationOnDate(a.stated, QDate(a.stated.Year + 1, 1, 1)), nextYear, 0.2);
    }
    // Vineyard Sound, at the centre of the Sample Outline: 13.9°W in December 2026.
    EXPECT_FLOAT_EQ(CMQuorvel1::VariationOnDate(areas[0].stated, QDate(2026, 12, 13)), -13.9f);
}

TEST(SampleAreaVariation, EveryChartIsIssuedAsMonthAndYear)
{
    SeaAreaState area;
    Platform::SetProgramFolder(kData);
    TestSupport::DialogRecorder dialogs;
    for (const char* name : {"Sample Outline", "English Channel"}) {
        SCOPED_TRACE(name);
        ReadDataBases::ReadAreaCharts(area, QLatin1String(name));
        ASSERT_FALSE(area.ChartTable.isEmpty());
        for (const ChartCalibration& c : area.ChartTable) {
            SCOPED_TRACE(c.chartNumber.toStdString());
            // As the status bar reads it: the whole part the month, the
            // four-digit fraction the year.
            const int month = static_cast<int>(c.issueDate);
            const int year = static_cast<int>(std::lround((double(c.issueDate) - month) * 10000.0));
            EXPECT_EQ(month, 12);
            EXPECT_EQ(year, 2026);
        }
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
    Platform::SetProgramFolder({});
}
