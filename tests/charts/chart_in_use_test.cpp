// The chart in use agrees with its area's chart table, or is replaced by one
// that can be shown, and the reading says what was asked and what opened.
#include "charts/chart_in_use.h"
#include "charts/sea_area_state.h"
#include "chart_fixtures.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "support/recorder.h"

using namespace GeoTiffChartDeclares;

namespace {

// Before each test a temporary program folder is set up with two area chart databases, and the
// configuration is reset before and after. Members are built in declaration order, so `program_`
// sets the program folder before `SetUp` runs. They are destroyed in reverse, so `area_` goes
// before `program_` clears the folder again.
class ChartInUseLibrary : public ::testing::Test {
protected:
    SettingsState settings_;
    void SetUp() override
    {
        // A fresh record keeps one test's chosen area and chart file from reaching the next.
        settings_.Config = ConfigRecord{};
        // Two areas: "North" with charts of ranks 3, 1, 1 and 2 in table
        // order, and the default area with its overview and a larger chart.
        for (const auto& [area, charts] :
             {std::pair{QStringLiteral("North"),
                        QList<std::pair<const char*, int>>{{"N3", 3}, {"N1a", 1}, {"N1b", 1}, {"N2", 2}}},
              std::pair{ConfigDefaults::kChartName,
                        QList<std::pair<const char*, int>>{{"1102", 2}, {"N11-0", 1}}}}) {
            // Each database is the file `<area>.l35` in the temporary Charts folder, for example
            // `North.l35`.
            const QString path = program_.chartsPath(area + QStringLiteral(".l35"));
            // An empty optional means the database and its table were made; any value stops the
            // setup.
            ASSERT_FALSE(ReadDataBases::CreateChartDatabase(path).has_value());
            // The connection is opened after the file is created and closed at the end of this
            // loop body, before the test reads the file.
            ChartFixtures::Db db(path);
            int id = 0;
            // Ids count up from 1 in table order, so "N3" has id 1 and "N1a" id 3. Every chart
            // gets the same scale and the calibration of `ExactChart`, so only number and rank
            // tell them apart.
            for (const auto& [number, rank] : charts)
                db.addChart({++id, QStringLiteral("Chart ") + QLatin1String(number), QLatin1String(number), 50000,
                             rank, area, 2024, 51, 100, 50, 1100, -2, 50, -1, 700});
        }
    }
    // The configuration is reset here too, so nothing a case wrote stays behind after the fixture.
    void TearDown() override { settings_.Config = ConfigRecord{}; }
    // The chart file is given under a different folder, so a case passes only if the chart is
    // found by its file name and the path is rewritten into the program folder.
    void ask(const QString& area, const QString& chart)
    {
        settings_.Config.ChartName = area;
        settings_.Config.StreamArea = area;
        settings_.Config.ChartFile = QStringLiteral("C:\\Old\\Charts\\") + chart;
    }

    ChartFixtures::ProgramFolder program_;
    SeaAreaState area_;
};

}  // namespace

TEST_F(ChartInUseLibrary, OpensTheAskedChartOrOneThatCanBeShown)
{
    struct Case {
        const char* name;
        const char* area;
        const char* chart;
        const char* openedArea;
        const char* openedChart;
        bool fellBack;
    };
    // In "North" table order is N3, N1a, N1b, N2. The fallback therefore skips N3 and takes N1a,
    // the first of the two rank-1 charts. The default area's overview is N11-0, its rank-1 chart.
    // "../North" must not reach North's database.
    const Case cases[] = {
        {"a chart of the table opens, from the program folder of today", "North", "N2", "North", "N2", false},
        {"a chart the table does not hold: the first of the lowest rank", "North", "1102", "North", "N1a", true},
        {"an area without a database: the default area's overview", "Atlantis", "N2", "Sample Outline", "N11-0",
         true},
        {"an area name that cannot name a file: the default area's overview", "../North", "N2", "Sample Outline",
         "N11-0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder collects any dialog shown while it lives; the check at the end of each case
        // needs it to stay empty.
        TestSupport::DialogRecorder dialogs;
        ask(QString::fromLatin1(c.area), QString::fromLatin1(c.chart));
        const ChartInUse r = OpenChartInUse(area_, settings_.Config);
        EXPECT_EQ(r.fellBack(), c.fellBack);
        EXPECT_EQ(r.area, QString::fromLatin1(c.openedArea));
        EXPECT_EQ(r.chartNumber, QString::fromLatin1(c.openedChart));
        // The opened chart has to appear in four places: the result, the area's current chart, the
        // configuration's area names and the chart file that is found in the loaded table.
        EXPECT_EQ(area_.CurrentChart.chartNumber, QString::fromLatin1(c.openedChart));
        EXPECT_EQ(settings_.Config.ChartName, QString::fromLatin1(c.openedArea));
        EXPECT_EQ(settings_.Config.StreamArea, QString::fromLatin1(c.openedArea));
        EXPECT_EQ(settings_.Config.ChartFile, program_.chartsPath(QString::fromLatin1(c.openedChart)));
        EXPECT_TRUE(FindChart(area_.ChartTable, settings_.Config.ChartFile).has_value());
        if (c.fellBack) {
            // A fallback message names the area that was asked for, the area that opened and the
            // chart that opened.
            const QString m = r.message();
            for (const char* named : {c.area, c.openedArea, c.openedChart})
                EXPECT_TRUE(m.contains(QLatin1String(named))) << named << " in " << m.toStdString();
        }
        EXPECT_TRUE(dialogs.texts().isEmpty());  // the library shows nothing
    }
}

TEST_F(ChartInUseLibrary, WithoutAnyChartDatabaseNothingChangesAndTheMessageSaysSo)
{
    // With the default area's database gone, an unknown area has nowhere to fall back to, even
    // though North's database remains.
    QFile::remove(program_.chartsPath(ConfigDefaults::kChartName + QStringLiteral(".l35")));
    ask(QStringLiteral("Atlantis"), QStringLiteral("A1"));
    // The copy is taken after `ask`, so "unchanged" means the asked-for area and old chart file
    // stay in the configuration.
    const ConfigRecord before = settings_.Config;
    const ChartInUse r = OpenChartInUse(area_, settings_.Config);
    EXPECT_TRUE(r.fellBack());
    EXPECT_TRUE(r.chartNumber.isEmpty());
    EXPECT_EQ(settings_.Config.ChartName, before.ChartName);
    EXPECT_EQ(settings_.Config.ChartFile, before.ChartFile);
    EXPECT_TRUE(r.message().contains(QStringLiteral("No other chart can be shown")));
}
