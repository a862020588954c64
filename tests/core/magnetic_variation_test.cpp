// The magnetic variation of a sea area: the value for a date from the
// stated one and its annual change, its text, the table of a chart database
// that states it, and a new configuration taking the default area's.
#include "core/magnetic_variation.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <string_view>

using namespace CMQuorvel1;

namespace {

// A chart database file holding only what `statements` make.
void makeDatabase(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("variation-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE charts (iD INTEGER)")));
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << " in " << s.toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

const QString kTable = QStringLiteral("CREATE TABLE variation (Degrees REAL, Year INTEGER, AnnualChange REAL)");

}  // namespace

TEST(MagneticVariation, TheValueOnADateMovesByItsAnnualChange)
{
    // Vineyard Sound by the World Magnetic Model 2025: 13.97°W on 1 January
    // 2026, easing 0.07° a year.
    const AreaVariation vineyard{-13.97, 2026, 0.07};
    struct Case {
        std::string_view name;
        AreaVariation v;
        QDate date;
        float expected;
    } cases[] = {
        {"on 1 January of its year: rounded to a tenth", vineyard, QDate(2026, 1, 1), -14.0f},
        {"late in the year", vineyard, QDate(2026, 12, 13), -13.9f},
        {"three years on", vineyard, QDate(2029, 1, 1), -13.8f},
        {"before its year it runs backwards", vineyard, QDate(2016, 1, 1), -14.7f},
        {"an easterly variation growing", {0.67, 2026, 0.17}, QDate(2027, 1, 1), 0.8f},
        {"a westerly variation easing through zero: never -0", {-0.12, 2026, 0.1}, QDate(2027, 1, 1), 0.0f},
        {"an invalid date keeps the stated value", vineyard, QDate(), -14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const float v = VariationOnDate(c.v, c.date);
        EXPECT_FLOAT_EQ(v, c.expected);
        EXPECT_FALSE(std::signbit(v) && v == 0.0f);
    }
}

TEST(MagneticVariation, TextNamesTheSideOfTheVariation)
{
    const std::pair<float, const char*> cases[] = {
        {-13.9f, "13.9W"}, {0.8f, "0.8E"}, {0.0f, "0E"}, {-2.0f, "2W"}, {12.5f, "12.5E"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(VariationText(v), QLatin1String(text)) << v;
}

TEST(MagneticVariation, TheTableOfAChartDatabase)
{
    struct Case {
        std::string_view name;
        QStringList statements;  // beside a charts table
        std::optional<AreaVariation> expected;
        bool problem;
    } cases[] = {
        {"no table: an area that states none", {}, std::nullopt, false},
        {"one row", {kTable, QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026, 0.07)")},
         AreaVariation{-13.97, 2026, 0.07}, false},
        {"whole numbers stored as integers", {kTable, QStringLiteral("INSERT INTO variation VALUES (-14, 2026, 0)")},
         AreaVariation{-14, 2026, 0}, false},
        {"an empty table", {kTable}, std::nullopt, true},
        {"two rows",
         {kTable, QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026, 0.07)"),
          QStringLiteral("INSERT INTO variation VALUES (-14.04, 2025, 0.07)")},
         std::nullopt, true},
        {"a text for a number", {kTable, QStringLiteral("INSERT INTO variation VALUES ('14W', 2026, 0.07)")},
         std::nullopt, true},
        {"an empty annual change", {kTable, QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026, NULL)")},
         std::nullopt, true},
        {"beyond a half turn", {kTable, QStringLiteral("INSERT INTO variation VALUES (-190, 2026, 0.07)")},
         std::nullopt, true},
        {"a part year", {kTable, QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026.5, 0.07)")},
         std::nullopt, true},
        {"a year of no chart", {kTable, QStringLiteral("INSERT INTO variation VALUES (-13.97, 20026, 0.07)")},
         std::nullopt, true},
        {"an annual change of no model", {kTable, QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026, 7)")},
         std::nullopt, true},
        {"a column missing",
         {QStringLiteral("CREATE TABLE variation (Degrees REAL, Year INTEGER)"),
          QStringLiteral("INSERT INTO variation VALUES (-13.97, 2026)")},
         std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Area.l35"));
        makeDatabase(path, c.statements);
        const AreaVariationRead read = ReadAreaVariationFile(path);
        EXPECT_EQ(read.variation, c.expected);
        EXPECT_EQ(!read.problem.isEmpty(), c.problem) << read.problem.toStdString();
    }
    // A file that is not there states nothing, and says nothing: the chart
    // table's read reports a missing database.
    const AreaVariationRead none = ReadAreaVariationFile(QStringLiteral("/nonexistent/Area.l35"));
    EXPECT_FALSE(none.variation.has_value());
    EXPECT_TRUE(none.problem.isEmpty());
}

namespace {

class NewConfigurationVariation : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        settings.SetUpUserFolders();
    }
    QString defaultArea() const
    {
        return programFolder() + QStringLiteral("/Charts/") + ConfigDefaults::kChartName + QStringLiteral(".l35");
    }
    float storedVariation() const
    {
        QFile f(CMQuorvel1::ConfigFilePath(settings.AppDataFolder));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        return DecodeConfigRecord(b)->Variation;
    }

    SettingsState settings;
};

}  // namespace

TEST_F(NewConfigurationVariation, ANewConfigurationTakesTheDefaultAreasVariation)
{
    // No change a year: the value holds whatever the date.
    makeDatabase(defaultArea(), {kTable, QStringLiteral("INSERT INTO variation VALUES (-13.94, 2026, 0)")});
    TestSupport::DialogRecorder dialogs;
    settings.LoadConfiguration();
    EXPECT_FLOAT_EQ(settings.Config.Variation, -13.9f);
    EXPECT_FALSE(settings.Config.VariationSetByUser);
    EXPECT_FLOAT_EQ(storedVariation(), -13.9f);
    // The defaults written again take it too.
    settings.Config.Variation = 4;
    ASSERT_TRUE(settings.CreateDefaultConfig());
    EXPECT_FLOAT_EQ(storedVariation(), -13.9f);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(NewConfigurationVariation, WithoutAStatedVariationTheDefaultStays)
{
    makeDatabase(defaultArea(), {});
    settings.LoadConfiguration();
    EXPECT_FLOAT_EQ(settings.Config.Variation,
                    DefaultConfig(ConfigRecord{}, programFolder(), documents()).Variation);
}
