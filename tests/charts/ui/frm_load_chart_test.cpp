// The chart catalogue on copies of the shipped chart databases: areas,
// charts by name, search, preview, OK and Cancel, and the chart list CSV.
#include "support/gui_app.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "charts/ui/frm_load_chart.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>


namespace {

// Makes sure the GUI application exists before any widget is made; SetUp calls it before the user
// folders are set up.
void ensureApp()
{
    TestSupport::GuiApp();
}

// Collects the texts of the list's rows in order, so a whole list can be compared in one check.
QStringList rows(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

class CatalogueTest : public UserFoldersTest {
protected:
    SettingsState settings_;
    void SetUp() override
    {
        ensureApp();
        UserFoldersTest::SetUp();
        const QString from = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Charts/");
        const QString to = programFolder() + QStringLiteral("/Charts/");
        // Each copy must succeed, and the file name is added to the failure message.
        for (const char* f : {"Sample Outline.l35", "Sample Outline.xrf", "English Channel.l35",
                              "English Channel.xrf", "1102.tif", "C10-0.tif", "1102.l55"})
            ASSERT_TRUE(QFile::copy(from + QLatin1String(f), to + QLatin1String(f))) << f;
        makeDover();
        // An empty database file: the areas list is expected to show it as "a", the name up to its
        // first dot.
        QFile dotted(to + QStringLiteral("a.b.l35"));
        ASSERT_TRUE(dotted.open(QIODevice::WriteOnly));
        settings_.Config.ChartName = QStringLiteral("Sample Outline");
        settings_.Config.StreamArea = QStringLiteral("Sample Outline");
        // N11-0 is the chart that later tests expect to stay current when nothing is accepted.
        settings_.Config.ChartFile = to + QStringLiteral("N11-0");
        ReadDataBases::ReadAreaCharts(area_, settings_.Config.ChartName);
        GeoTiffChartDeclares::ReadChartSettings(area_.ChartTable, area_.CurrentChart, settings_.Config.ChartFile);
    }
    void TearDown() override { UserFoldersTest::TearDown(); }
    // An area whose chart names hold commas.
    void makeDover()
    {
        const QString db = programFolder() + QStringLiteral("/Charts/Dover.l35");
        // The test requires CreateChartDatabase to return no value before it fills the charts
        // table.
        ASSERT_FALSE(ReadDataBases::CreateChartDatabase(db).has_value());
        {
            // Uses a named connection, kept apart from Qt's default one. The braces end the query
            // and the handle before removeDatabase, which Qt needs so that the connection is no
            // longer in use when it is dropped.
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dover"));
            c.setDatabaseName(db);
            ASSERT_TRUE(c.open());
            QSqlQuery q(c);
            for (const auto& [id, name, number, scale] :
                 {std::tuple{1, "Dover Strait, Western Part", "D1", 75000}, std::tuple{2, "Dover Strait, Eastern, Part", "D2", 50000}}) {
                // The id, name, number and scale of each row are bound in order. The other columns
                // are fixed and reappear in the CSV test's list lines.
                ASSERT_TRUE(q.prepare(QStringLiteral(
                    "INSERT INTO charts VALUES (?, ?, ?, ?, 2, 'Dover', 2020, 51.2, -0.5, 50.8, 999.5, 1.2, -0.5, "
                    "1.8, 999.5)")));
                q.addBindValue(id);
                q.addBindValue(QString::fromLatin1(name));
                q.addBindValue(QString::fromLatin1(number));
                q.addBindValue(scale);
                ASSERT_TRUE(q.exec());
            }
            q.finish();
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("dover"));
    }
    // Returns the area's row in the areas list, or -1 when the area is absent.
    int areaRow(const frmLoadChart& w, const QString& area)
    {
        return rows(w.lstAreas()).indexOf(area);
    }

    SeaAreaState area_;
};

}  // namespace

TEST_F(CatalogueTest, ListsTheAreasAndChartsAndTheChosenChartBecomesCurrent)
{
    TestSupport::DialogRecorder dialogs;
    frmLoadChart w(area_, settings_.Config);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select Chart"));
    EXPECT_EQ(rows(w.lstAreas()), (QStringList{QStringLiteral("a"), QStringLiteral("Dover"),
                                               QStringLiteral("English Channel"), QStringLiteral("Sample Outline")}));
    EXPECT_EQ(w.lstAreas()->currentItem()->text(), QStringLiteral("Sample Outline"));
    // The chart table's order; the area's charts by name behind it.
    EXPECT_EQ(rows(w.ListResults()),
              (QStringList{QStringLiteral("Sample Outline - Buzzards Bay to Nantucket Sound"),
                           QStringLiteral("Buzzards Bay and Cape Cod Canal"), QStringLiteral("Vineyard Sound"),
                           QStringLiteral("Nantucket Sound approaches")}));
    // ListedCharts holds one entry per row shown, with the table's first chart, 1101, in front.
    EXPECT_EQ(w.ListedCharts().size(), 4);
    EXPECT_EQ(w.ListedCharts().first().chartNumber, QStringLiteral("1101"));
    EXPECT_FALSE(w.cmdOK()->isEnabled());

    // Row 2 is Vineyard Sound. Choosing it enables OK and fills the number and the scale, and the
    // chosen line starts with 3.
    w.selectChart(2);
    EXPECT_TRUE(w.cmdOK()->isEnabled());
    EXPECT_EQ(w.lblChartNumber()->text(), QStringLiteral("1102"));
    EXPECT_EQ(w.txtScale()->text(), QStringLiteral("49000"));
    EXPECT_EQ(w.SelectedChartLine(), QStringLiteral("3,Vineyard Sound,1102"));
    EXPECT_FALSE(w.PreviewImage().isNull());  // PNG bytes behind the .tif name

    // A chart without a preview keeps the last picture, without a message.
    const QImage before = w.PreviewImage();
    // Chart 1101 has no image among the copied files, so the preview must stay exactly as it was.
    w.selectChart(1);
    EXPECT_EQ(w.lblChartNumber()->text(), QStringLiteral("1101"));
    EXPECT_EQ(w.PreviewImage(), before);

    w.selectChart(2);
    // OK on chart 1102 points ChartFile at Charts/1102 without an extension and makes 1102 the
    // current chart. StreamArea keeps Sample Outline.
    w.cmdOK()->click();
    EXPECT_TRUE(w.OKPressed());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(settings_.Config.ChartFile, programFolder() + QStringLiteral("/Charts/1102"));
    EXPECT_EQ(settings_.Config.StreamArea, QStringLiteral("Sample Outline"));
    EXPECT_EQ(area_.CurrentChart.chartNumber, QStringLiteral("1102"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(CatalogueTest, SearchMatchesNamesAndTakesAnyText)
{
    TestSupport::DialogRecorder dialogs;
    frmLoadChart w(area_, settings_.Config);
    w.show();
    struct Case {
        const char* name;
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"letters without regard to case", "VINEYARD", {"Vineyard Sound"}},
        {"inside a name", "sound", {"Nantucket Sound approaches", "Sample Outline - Buzzards Bay to Nantucket Sound",
                                    "Vineyard Sound"}},
        {"empty lists every chart by name",
         "",
         {"Buzzards Bay and Cape Cod Canal", "Nantucket Sound approaches",
          "Sample Outline - Buzzards Bay to Nantucket Sound", "Vineyard Sound"}},
        {"an apostrophe is only a character", "it's", {}},
        {"no match", "wes", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case types the text and clicks btnSearch. The matches ignore case, may lie inside a
        // name and come sorted by name, unlike the opening list, which leads with the table's
        // first chart.
        w.searchTxt()->setText(QString::fromLatin1(c.text));
        w.findChild<QPushButton*>(QStringLiteral("btnSearch"))->click();
        EXPECT_EQ(rows(w.ListResults()), c.expected);
        EXPECT_EQ(w.ListedCharts().size(), c.expected.size());
    }
    EXPECT_FALSE(w.cmdOK()->isEnabled());  // a search chooses nothing
    EXPECT_TRUE(dialogs.texts().isEmpty());

    w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // "Clear Search"
    EXPECT_EQ(w.ListResults()->count(), 4);
    EXPECT_TRUE(w.searchTxt()->text().isEmpty());
}

TEST_F(CatalogueTest, CancelAndTheCloseBoxRestoreTheConfiguration)
{
    for (bool viaCancel : {true, false}) {
        SCOPED_TRACE(viaCancel ? "Cancel" : "close box");
        TestSupport::DialogRecorder dialogs;
        // The copy is taken before the dialog because the dialog edits settings_.Config in place:
        // clicking an area changes ChartName at once.
        const ConfigRecord before = settings_.Config;
        frmLoadChart w(area_, settings_.Config);
        w.show();
        w.selectArea(areaRow(w, QStringLiteral("English Channel")));
        EXPECT_EQ(settings_.Config.ChartName, QStringLiteral("English Channel"));
        EXPECT_EQ(rows(w.ListResults()), QStringList{QStringLiteral("English Channel")});
        w.selectChart(0);
        EXPECT_EQ(w.lblChartNumber()->text(), QStringLiteral("C10-0"));
        if (viaCancel)
            w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(settings_.Config.ChartName, before.ChartName);
        EXPECT_EQ(settings_.Config.ChartFile, before.ChartFile);
        EXPECT_EQ(settings_.Config.StreamArea, before.StreamArea);
        // The chart table is back to Sample Outline's four charts.
        EXPECT_EQ(area_.ChartTable.size(), 4);
        EXPECT_TRUE(dialogs.texts().isEmpty());  // the area's portfolio is sound
    }
}

TEST_F(CatalogueTest, ChartListCsvWritesTheHeaderOnceAndAppendsTheList)
{
    frmLoadChart w(area_, settings_.Config);
    w.show();
    w.selectArea(areaRow(w, QStringLiteral("Dover")));
    // The CSV file is written in the program folder itself and named after the area.
    const QString csv = frmLoadChart::ChartListCsvPath(QStringLiteral("Dover"));
    EXPECT_EQ(csv, programFolder() + QStringLiteral("/Dover.csv"));
    auto* generate = w.findChild<QPushButton*>(QStringLiteral("cmdGenerateCSV"));
    generate->click();
    const QByteArray header =
        "iD,name,number,chartScale,tSArea,issueDate,upperLat,upperPixels,lowerLat,lowerPixels,leftLon,leftPixels,"
        "rightLon,rightPixels\r\n";
    // The rows come sorted by name and numbered from 1, so Eastern, stored with id 2, is written
    // first as 1. Each name loses its first comma, and each line ends in CR LF.
    const QByteArray list = "1,Dover Strait Eastern, Part,D2,50000,Dover,2020,51.2,-0.5,50.8,999.5,1.2,-0.5,1.8,999.5\r\n"
                            "2,Dover Strait Western Part,D1,75000,Dover,2020,51.2,-0.5,50.8,999.5,1.2,-0.5,1.8,999.5\r\n";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), header + list);
    f.close();
    // A second click appends the list again without a second header.
    generate->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), header + list + list);
    EXPECT_EQ(settings_.Config.ChartFile, programFolder() + QStringLiteral("/Charts/N11-0"));  // nothing else changes
}

TEST_F(CatalogueTest, OkRefusesAChartWhoseImageCannotBeRead)
{
    TestSupport::DialogRecorder dialogs;
    const ConfigRecord before = settings_.Config;
    frmLoadChart w(area_, settings_.Config);
    w.show();
    w.selectArea(areaRow(w, QStringLiteral("Dover")));
    // Row 0 of Dover is D2, first by name. Dover's charts have no image in Charts, so OK is
    // enabled but then refused.
    w.selectChart(0);
    ASSERT_TRUE(w.cmdOK()->isEnabled());
    w.cmdOK()->click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(QStringLiteral("The image of chart D2 cannot be opened")));
    EXPECT_TRUE(w.isVisible());  // the user can choose another chart
    EXPECT_FALSE(w.OKPressed());
    EXPECT_EQ(settings_.Config.ChartFile, before.ChartFile);
    EXPECT_EQ(area_.CurrentChart.chartNumber, QStringLiteral("N11-0"));
}

// A chart chosen in one area and OK pressed after clicking another area
// once paired the first area's chart image with the second area's chart
// table. OK now waits for a chart of the area shown.
TEST_F(CatalogueTest, OkWaitsForAChartOfTheAreaShown)
{
    TestSupport::DialogRecorder dialogs;
    const ConfigRecord before = settings_.Config;
    frmLoadChart w(area_, settings_.Config);
    w.show();
    w.selectChart(rows(w.ListResults()).indexOf(QStringLiteral("Vineyard Sound")));
    ASSERT_TRUE(w.cmdOK()->isEnabled());
    EXPECT_EQ(w.SelectedArea(), QStringLiteral("Sample Outline"));
    // GdViewer1 is the label that shows the chosen chart's thumbnail.
    const auto* thumbnail = w.findChild<QLabel*>(QStringLiteral("GdViewer1"));
    ASSERT_TRUE(thumbnail);
    EXPECT_FALSE(thumbnail->pixmap().isNull());
    EXPECT_FALSE(w.PreviewImage().isNull());

    // Another area clicked: the old area's chart is no longer shown.
    w.selectArea(areaRow(w, QStringLiteral("English Channel")));
    EXPECT_TRUE(thumbnail->pixmap().isNull());
    EXPECT_TRUE(w.PreviewImage().isNull());
    EXPECT_FALSE(w.cmdOK()->isEnabled());
    EXPECT_TRUE(w.SelectedArea().isEmpty());
    EXPECT_TRUE(w.SelectedChartPath().isEmpty());
    EXPECT_TRUE(w.lblChartNumber()->text().isEmpty());
    // Calls the slot directly, since the disabled button cannot be clicked.
    w.cmdOK_Click();  // as a double click would, without a chart of this area
    EXPECT_FALSE(w.OKPressed());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(settings_.Config.ChartFile, before.ChartFile);
    EXPECT_EQ(area_.CurrentChart.chartNumber, QStringLiteral("N11-0"));

    // A search in the area shown keeps the chart chosen there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Charts/C10-0.l55"),
                            programFolder() + QStringLiteral("/Charts/C10-0.l55")));
    w.selectChart(0);
    ASSERT_TRUE(w.cmdOK()->isEnabled());
    // "english" matches the chosen chart, so OK stays enabled after the search.
    w.searchTxt()->setText(QStringLiteral("english"));
    w.findChild<QPushButton*>(QStringLiteral("btnSearch"))->click();
    EXPECT_TRUE(w.cmdOK()->isEnabled());
    w.cmdOK()->click();
    EXPECT_TRUE(w.OKPressed());
    EXPECT_EQ(settings_.Config.ChartName, QStringLiteral("English Channel"));
    EXPECT_EQ(settings_.Config.StreamArea, QStringLiteral("English Channel"));
    EXPECT_EQ(settings_.Config.ChartFile, programFolder() + QStringLiteral("/Charts/C10-0"));
    EXPECT_EQ(settings_.Config.ChartFileName, QStringLiteral("C10-0"));
    EXPECT_EQ(area_.CurrentChart.chartNumber, QStringLiteral("C10-0"));
    // The chart table now holds English Channel's single chart.
    EXPECT_EQ(area_.ChartTable.size(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// "Clear Search" once took a new copy of the configuration, so an area
// clicked before it stayed after Cancel.
TEST_F(CatalogueTest, CancelAfterClearSearchKeepsTheAreaInUse)
{
    TestSupport::DialogRecorder dialogs;
    const ConfigRecord before = settings_.Config;
    frmLoadChart w(area_, settings_.Config);
    w.show();
    w.selectArea(areaRow(w, QStringLiteral("Dover")));
    // Command1 is the Clear Search button.
    w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // "Clear Search"
    EXPECT_EQ(w.lstAreas()->currentItem()->text(), QStringLiteral("Dover"));
    // The list shows the area shown, and its rows are charts OK can take.
    EXPECT_EQ(rows(w.ListResults()), (QStringList{QStringLiteral("Dover Strait, Eastern, Part"),
                                                  QStringLiteral("Dover Strait, Western Part")}));
    // The rows shown are Dover's, sorted by name, but none is chosen, so OK stays disabled.
    EXPECT_FALSE(w.cmdOK()->isEnabled());
    w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    EXPECT_EQ(settings_.Config.ChartName, before.ChartName);
    EXPECT_EQ(settings_.Config.ChartFile, before.ChartFile);
    EXPECT_EQ(settings_.Config.StreamArea, before.StreamArea);
    EXPECT_EQ(area_.CurrentChart.chartNumber, QStringLiteral("N11-0"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A faulty portfolio met on Cancel once reset the configuration to its
// defaults and ended the program from inside the chart library.
TEST_F(CatalogueTest, AFaultyPortfolioOnCancelIsReportedAndChangesNothing)
{
    QFile xrf(programFolder() + QStringLiteral("/Charts/Sample Outline.xrf"));
    // Truncating empties the portfolio of Sample Outline, the area that Cancel returns to.
    ASSERT_TRUE(xrf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    xrf.close();
    // A value the defaults lack shows whether the configuration was reset.
    settings_.Config.Variation = -14.5f;  // a setting the defaults do not have
    const ConfigRecord before = settings_.Config;
    TestSupport::DialogRecorder dialogs;
    bool quit = false;
    // The flag records whether the application was asked to quit.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&] { quit = true; });
    {
        frmLoadChart w(area_, settings_.Config);
        w.show();
        w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    }
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("the chart and settings in use are kept")));
    EXPECT_EQ(settings_.Config.ChartName, before.ChartName);
    EXPECT_EQ(settings_.Config.ChartFile, before.ChartFile);
    EXPECT_EQ(settings_.Config.Variation, -14.5f);
    EXPECT_EQ(area_.CurrentChart.chartNumber, QStringLiteral("N11-0"));
    // Lets any queued quit be delivered before the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(quit);
}
