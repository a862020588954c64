// The chart on screen, its calibration, the status bar, the streams and the
// configuration always name one chart of one sea area: through "Change
// Chart" as a user works the catalogue, at a restart, and at a start whose
// configuration names a chart or an area that cannot be shown.
#include "chartwindow/sample_area_window.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/frm_load_chart.h"
#include "core/diamond.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "streams/diamond_streams.h"
#include "support/recorder.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace GeoTiffChartDeclares;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The configuration file once the clicks have settled (its write waits for them).
ConfigRecord fileConfig(SettingsState& settings)
{
    settings.WriteQueuedConfigChanges();
    const auto rec = Records::ReadRecord(CMQuorvel1::ConfigFilePath(settings.AppDataFolder), kConfigRecordBytes, 1);
    return rec ? DecodeConfigRecord(*rec).value_or(ConfigRecord{}) : ConfigRecord{};
}

// Clicks a row of a list as a user does.
void clickRow(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

class ChartInUseTest : public SampleAreaWindowTest {
protected:
    // Opens "Change Chart" and lets `user` work the catalogue; the catalogue
    // must be closed by `user`.
    void changeChart(frmChart& w, std::function<void(frmLoadChart&)> user)
    {
        bool ran = false;
        QTimer::singleShot(0, &w, [&w, &ran, user] {
            auto* cat = w.findChild<frmLoadChart*>();
            ASSERT_NE(cat, nullptr);
            ran = true;
            user(*cat);
            if (cat->isVisible())
                cat->reject();  // a failed assertion must not leave it open
        });
        w.menuItem(QStringLiteral("mnuSelectChartVisually"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }

    // Image, calibration, status bar, streams and configuration (memory and
    // file) all on `chart` of `area`.
    void expectOneChart(frmChart& w, const QString& area, const QString& chart, QSize image, int diamonds)
    {
        SCOPED_TRACE((area + QLatin1Char('/') + chart).toStdString());
        EXPECT_EQ(owners_.area.CurrentChart.chartNumber, chart);
        ASSERT_TRUE(FindChart(owners_.area.ChartTable, Config.ChartFile).has_value());
        EXPECT_EQ(owners_.area.ChartTable[*FindChart(owners_.area.ChartTable, Config.ChartFile)].chartNumber, chart);
        EXPECT_EQ(QSize(w.viewer()->imageWidth(), w.viewer()->imageHeight()), image);
        EXPECT_TRUE(w.statusPanel(2)->text().endsWith(QStringLiteral(" : ") + chart));
        EXPECT_EQ(owners_.model.Area.Diamonds().size(), diamonds);
        if (diamonds > 0)
            EXPECT_FALSE(owners_.model.Area.Results().isEmpty());
        const QString file = Platform::ProgramFolder() + QStringLiteral("/Charts/") + chart;
        for (const ConfigRecord& c : {Config, fileConfig(owners_.settings)}) {
            EXPECT_EQ(c.ChartName, area);
            EXPECT_EQ(c.StreamArea, area);
            EXPECT_EQ(c.ChartFile, file);
        }
        // The cursor read-out is a position on this chart, not the corner of
        // a calibration that belongs to another one.
        EXPECT_GT(View.Cursor.lat, owners_.area.CurrentChart.LowerLat);
        EXPECT_LT(View.Cursor.lat, owners_.area.CurrentChart.UpperLat);
        EXPECT_GT(View.Cursor.lon, owners_.area.CurrentChart.LeftLon);
        EXPECT_LT(View.Cursor.lon, owners_.area.CurrentChart.rightLon);
        EXPECT_FALSE(w.cursorPanelLines().join(QLatin1Char(' ')).contains(QStringLiteral("000.00.00E")));
    }

    void writeConfig(const std::function<void(ConfigRecord&)>& set)
    {
        Config = DefaultConfig(ConfigRecord{}, Platform::ProgramFolder(), DocumentsFolder);
        set(Config);
        ASSERT_TRUE(CMQuorvel1::SaveConfiguration(owners_.settings.AppDataFolder, owners_.settings.Config));
        Config = ConfigRecord{};
    }
};

const QSize kN110(3000, 1628), k1102(3400, 2268), kC100(3600, 2182);

}  // namespace

// Once: pick "Vineyard Sound", click the other sea area, OK. The old area's
// chart image opened under another area's calibration, the status bar named
// another chart, no streams were drawn, positions were miles off, and the
// mix was saved for every later start.
TEST_F(ChartInUseTest, ChangeChartOkOnlyForAChartOfTheAreaShownAndARestartOpensIt)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    expectOneChart(w, QStringLiteral("Sample Outline"), QStringLiteral("N11-0"), kN110, 99);

    changeChart(w, [](frmLoadChart& cat) {
        clickRow(cat.lstAreas(), QStringLiteral("Sample Outline"));
        clickRow(cat.ListResults(), QStringLiteral("Vineyard Sound"));
        EXPECT_TRUE(cat.cmdOK()->isEnabled());
        clickRow(cat.lstAreas(), QStringLiteral("English Channel"));
        EXPECT_FALSE(cat.cmdOK()->isEnabled());
        QTest::mouseClick(cat.cmdOK(), Qt::LeftButton);  // a disabled button does nothing
        EXPECT_TRUE(cat.isVisible());
        clickRow(cat.ListResults(), QStringLiteral("English Channel"));
        ASSERT_TRUE(cat.cmdOK()->isEnabled());
        QTest::mouseClick(cat.cmdOK(), Qt::LeftButton);
    });
    expectOneChart(w, QStringLiteral("English Channel"), QStringLiteral("C10-0"), kC100, 0);

    // And back: the chart chosen in the area left behind does not travel.
    changeChart(w, [](frmLoadChart& cat) {
        clickRow(cat.ListResults(), QStringLiteral("English Channel"));
        clickRow(cat.lstAreas(), QStringLiteral("Sample Outline"));
        EXPECT_FALSE(cat.cmdOK()->isEnabled());
        clickRow(cat.ListResults(), QStringLiteral("Vineyard Sound"));
        QTest::mouseClick(cat.cmdOK(), Qt::LeftButton);
    });
    expectOneChart(w, QStringLiteral("Sample Outline"), QStringLiteral("1102"), k1102, 99);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // A restart on the same user folders opens the same chart of the same
    // area, with nothing to say.
    window_.reset();
    Config = ConfigRecord{};
    owners_.area.ChartTable.clear();
    owners_.area.CurrentChart = {};
    owners_.settings.SetUpUserFolders();  // as the start-up window does
    frmChart& again = open();
    expectOneChart(again, QStringLiteral("Sample Outline"), QStringLiteral("1102"), k1102, 99);
    EXPECT_TRUE(again.LoadFailures().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ChartInUseTest, CancelKeepsTheChartItsDataAndTheSettings)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    const QByteArray before = fileBytes(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder));
    const QRect view = w.viewer()->visibleArea();
    const QString status = w.statusPanel(2)->text();
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        changeChart(w, [closeBox](frmLoadChart& cat) {
            clickRow(cat.lstAreas(), QStringLiteral("English Channel"));
            clickRow(cat.ListResults(), QStringLiteral("English Channel"));
            if (closeBox)
                cat.close();
            else
                QTest::mouseClick(cat.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        expectOneChart(w, QStringLiteral("Sample Outline"), QStringLiteral("N11-0"), kN110, 99);
        EXPECT_EQ(owners_.area.ChartTable.size(), 4);
        EXPECT_EQ(w.viewer()->visibleArea(), view);
        EXPECT_EQ(w.statusPanel(2)->text(), status);
        EXPECT_EQ(fileBytes(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder)), before);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ChartInUseTest, AStartFallsBackToAChartThatCanBeShownWithOneMessage)
{
    struct Case {
        const char* name;
        std::function<void(ConfigRecord&)> set;
        const char* area;   // opened
        const char* chart;
        QSize image;
        int diamonds;
        QStringList named;  // in the one message
    };
    const QString charts = Platform::ProgramFolder() + QStringLiteral("/Charts/");
    const Case cases[] = {
        {"a chart of another area: the area's lowest-rank chart",
         [&](ConfigRecord& c) { c.ChartFile = charts + QStringLiteral("C10-0"); },
         "Sample Outline", "N11-0", kN110, 99,
         {QStringLiteral("C10-0"), QStringLiteral("Sample Outline"), QStringLiteral("N11-0")}},
        {"a chart its area does not hold: the area's only chart",
         [&](ConfigRecord& c) {
             c.ChartName = QStringLiteral("English Channel");
             c.StreamArea = QStringLiteral("English Channel");
             c.ChartFile = charts + QStringLiteral("1102");
         },
         "English Channel", "C10-0", kC100, 0,
         {QStringLiteral("1102"), QStringLiteral("English Channel"), QStringLiteral("C10-0")}},
        {"an area without a chart database: the default area's overview",
         [&](ConfigRecord& c) {
             c.ChartName = QStringLiteral("Atlantis");
             c.StreamArea = QStringLiteral("Atlantis");
             c.ChartFile = charts + QStringLiteral("A1");
         },
         "Sample Outline", "N11-0", kN110, 99,
         {QStringLiteral("Atlantis"), QStringLiteral("Sample Outline"), QStringLiteral("N11-0")}},
        {"an image path outside the program's Charts folder: the settings are kept aside, the default chart",
         [](ConfigRecord& c) { c.ChartFile = QStringLiteral("C:\\Program Files\\Quorvel\\Charts\\1102"); },
         "Sample Outline", "N11-0", kN110, 99, {QStringLiteral("ChartFile")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_.reset();
        writeConfig(c.set);
        TestSupport::DialogRecorder dialogs;
        frmChart& w = open();
        expectOneChart(w, QString::fromLatin1(c.area), QString::fromLatin1(c.chart), c.image, c.diamonds);
        EXPECT_TRUE(w.ChartDrawn());
        if (c.named.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        for (const QString& n : c.named)
            EXPECT_TRUE(dialogs.texts().first().contains(n)) << n.toStdString();
    }
}

TEST_F(ChartInUseTest, AFailingLoadStepIsListedInTheOneMessageAfterTheLoad)
{
    TestSupport::DialogRecorder dialogs;
    // The window is opened as open() does, with a waypoint reader that
    // fails in between.
    window_ = std::make_unique<frmChart>(owners_);
    owners_.waypoints.ReadFile = [](const QString&) -> std::optional<QString> {
        throw std::runtime_error("the waypoint file is locked");
    };
    window_->Form_Load();
    owners_.waypoints.ReadFile = {};
    TideTimeCommands::AddCommands(*window_, window_->owners());
    window_->show();
    QCoreApplication::processEvents();
    frmChart& w = *window_;
    EXPECT_EQ(w.LoadFailures(), QStringList{QStringLiteral("LoadWaypoints: the waypoint file is locked")});
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("LoadWaypoints: the waypoint file is locked")));
    // The load went on past it.
    EXPECT_EQ(w.LoadTrace().last(), QStringLiteral("refresh"));
    EXPECT_TRUE(w.ChartDrawn());
    expectOneChart(w, QStringLiteral("Sample Outline"), QStringLiteral("N11-0"), kN110, 99);
}
