// Moving between the charts of the shipped sample areas as a user does:
// the Zoom menu's chart switches at a cursor position, "Change Chart"
// through the chart catalogue, and the view commands.
#include "chartwindow/sample_area_window.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/frm_load_chart.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/chart_navigation.h"
#include "chartwindow/tide_time_commands.h"
#include "core/config.h"
#include "core/diamond.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "streams/diamond_streams.h"
#include "streams/tidal_model.h"
#include "support/recorder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace GeoTiffChartDeclares;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A first start on a clean machine with the program folder of the source
// tree (the sample areas "Sample Outline" and "English Channel").
class ChartNavigationTest : public SampleAreaWindowTest {
protected:
    void setCursor(float lat, float lon)
    {
        Config.MouseAttached = true;
        View.Cursor.lat = lat;
        View.Cursor.lon = lon;
    }
    // The chart on screen, in every place that holds it.
    void expectChart(frmChart& w, const QString& number, QSize imageSize)
    {
        EXPECT_EQ(owners_.area.CurrentChart.chartNumber, number);
        EXPECT_EQ(QSize(w.viewer()->imageWidth(), w.viewer()->imageHeight()), imageSize);
        const QString file = Platform::ProgramFolder() + QStringLiteral("/Charts/") + number;
        EXPECT_EQ(Config.ChartFile, file);
        const ConfigRecord inMemory = Config;
        ASSERT_TRUE(owners_.settings.ReloadConfiguration());
        EXPECT_EQ(Config.ChartFile, file);  // written through
        Config = inMemory;
        EXPECT_TRUE(View.OverlaysOn);
        EXPECT_TRUE(w.statusPanel(2)->text().contains(number));
    }
    QString configFile() const { return CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder); }

};

const QSize kN110(3000, 1628), k1101(3000, 2469), k1102(3400, 2268);

}  // namespace

TEST_F(ChartNavigationTest, ZoomMenuSwitchesAmongTheChartsAtTheCursor)
{
    struct Step {
        const char* item;
        const char* chart;  // expected afterwards
        QSize image;
        bool switches;      // the configuration file is rewritten
    };
    struct Case {
        const char* name;
        float lat, lon;
        std::vector<Step> steps;
        bool touch = false;  // the cursor is the touch cursor's screen point
    };
    const Case cases[] = {
        {"In a Chart in Vineyard Sound, then Out a Chart",
         41.38f, -70.88f,
         {{"mnuPUZoomNextScale", "1102", k1102, true}, {"mnuPUZoomNextScale", "1102", k1102, false},
          {"mnuPUPrevChart", "N11-0", kN110, true}, {"mnuPUZoomNextScale", "1102", k1102, true}}},
        {"To Chart in Vineyard Sound", 41.38f, -70.88f, {{"mnuPUZoomToChart", "1102", k1102, true}}},
        {"To Chart where Buzzards Bay and Vineyard Sound overlap takes the larger scale",
         41.50f, -70.90f,
         {{"mnuPUZoomToChart", "1102", k1102, true}}},
        {"In a Chart goes on from Buzzards Bay at 1:64,000 to Vineyard Sound at 1:49,000, Out a Chart back",
         41.50f, -70.90f,
         {{"mnuPUZoomNextScale", "1101", k1101, true}, {"mnuPUZoomNextScale", "1102", k1102, true},
          {"mnuPUZoomNextScale", "1102", k1102, false}, {"mnuPUPrevChart", "1101", k1101, true},
          {"mnuPUPrevChart", "N11-0", kN110, true}}},
        {"outside every larger chart nothing changes",
         41.25f, -71.35f,
         {{"mnuPUZoomNextScale", "N11-0", kN110, false}, {"mnuPUPrevChart", "N11-0", kN110, false}}},
        {"outside every chart nothing changes", 40.0f, -60.0f, {{"mnuPUZoomToChart", "N11-0", kN110, false}}},
        {"To Chart with touch input takes the touch cursor",
         41.38f, -70.88f,
         {{"mnuPUZoomToChart", "1102", k1102, true}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(configFile());
        TestSupport::DialogRecorder dialogs;
        frmChart& w = open();
        ASSERT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("N11-0"));
        setCursor(c.lat, c.lon);
        if (c.touch) {
            Config.MouseAttached = false;
            const QPoint screen = w.viewer()->imageToScreen(QPoint(LonToPixel(owners_.area, c.lon), LatToPixel(owners_.area, c.lat)));
            Config.CursorX = screen.x();
            Config.CursorY = screen.y();
            View.Cursor.lat = 0;
            View.Cursor.lon = 0;
        }
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.item);
            const QByteArray before = fileBytes(configFile());
            w.menuItem(QString::fromLatin1(s.item))->trigger();
            QCoreApplication::processEvents();
            expectChart(w, QString::fromLatin1(s.chart), s.image);
            EXPECT_EQ(fileBytes(configFile()) != before, s.switches);
            if (s.switches)  // kept with the chart shown, for the next "In a Chart"
                EXPECT_EQ(Config.ChartFileName, QString::fromLatin1(s.chart));
            if (s.switches && owners_.area.CurrentChart.LowerLat < c.lat && c.lat < owners_.area.CurrentChart.UpperLat) {
                // The cursor stays in view on the new chart (a step that
                // changes nothing leaves the view as it was).
                const QPoint cursor(LonToPixel(owners_.area, c.lon), LatToPixel(owners_.area, c.lat));
                EXPECT_TRUE(w.viewer()->visibleArea().contains(cursor));
            }
        }
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ChartNavigationTest, StreamArrowsFollowTheChartSwitchedTo)
{
    frmChart& w = open();
    setCursor(41.38f, -70.88f);
    w.menuItem(QStringLiteral("mnuPUZoomNextScale"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("1102"));

    // A diamond in view: the stream layer draws at its place on the new
    // chart's image.
    ASSERT_FALSE(owners_.model.Area.Results().isEmpty());
    const QRect view = w.viewer()->visibleArea();
    std::optional<QPoint> at;
    for (const Diamond& d : owners_.model.Area.Diamonds()) {
        const QPoint px(LonToPixel(owners_.area, d.Lon), LatToPixel(owners_.area, d.lat));
        if (view.adjusted(40, 40, -40, -40).contains(px)) {
            at = w.viewer()->imageToScreen(px);
            break;
        }
    }
    ASSERT_TRUE(at.has_value());
    const QRect box(*at - QPoint(12, 12), QSize(25, 25));
    const QImage withStreams = w.viewer()->viewport()->grab().toImage().copy(box);
    Config.ShowStreams = 0;
    const QImage without = w.viewer()->viewport()->grab().toImage().copy(box);
    Config.ShowStreams = 1;
    EXPECT_NE(withStreams, without);
}

TEST_F(ChartNavigationTest, ChangeChartLoadsTheChosenAreaAndItsData)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_EQ(owners_.model.Area.Diamonds().size(), 99);
    ASSERT_TRUE(owners_.model.HarmonicModelLoaded);

    // The user picks an area and a chart in the catalogue, then OK or Cancel.
    auto choose = [&](const QString& area, const QString& chart, bool ok) {
        QTimer::singleShot(0, &w, [&w, area, chart, ok] {
            auto* cat = w.findChild<frmLoadChart*>();
            ASSERT_NE(cat, nullptr);
            ASSERT_TRUE(cat->isVisible());
            const auto areas = cat->lstAreas()->findItems(area, Qt::MatchExactly);
            ASSERT_EQ(areas.size(), 1);
            cat->selectArea(cat->lstAreas()->row(areas.first()));
            const auto charts = cat->ListResults()->findItems(chart, Qt::MatchExactly);
            ASSERT_EQ(charts.size(), 1);
            cat->selectChart(cat->ListResults()->row(charts.first()));
            cat->findChild<QPushButton*>(ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))->click();
        });
        w.menuItem(QStringLiteral("mnuSelectChartVisually"))->trigger();
        QCoreApplication::processEvents();
    };

    choose(QStringLiteral("English Channel"), QStringLiteral("English Channel"), true);
    expectChart(w, QStringLiteral("C10-0"), QSize(3600, 2182));
    EXPECT_EQ(Config.ChartName, QStringLiteral("English Channel"));
    EXPECT_EQ(Config.StreamArea, QStringLiteral("English Channel"));
    EXPECT_EQ(Config.ChartFileName, QStringLiteral("C10-0"));
    EXPECT_EQ(owners_.area.ChartTable.size(), 1);
    EXPECT_TRUE(owners_.model.Area.Diamonds().isEmpty());
    EXPECT_TRUE(owners_.model.Area.Results().isEmpty());
    EXPECT_FALSE(owners_.model.HarmonicModelLoaded);
    EXPECT_TRUE(owners_.model.ModelPoints.isEmpty());
    // The cursor is on the new chart.
    EXPECT_GT(View.Cursor.lat, owners_.area.CurrentChart.LowerLat);
    EXPECT_LT(View.Cursor.lat, owners_.area.CurrentChart.UpperLat);

    // Cancel leaves the area and chart as they were.
    choose(QStringLiteral("Sample Outline"), QStringLiteral("Vineyard Sound"), false);
    expectChart(w, QStringLiteral("C10-0"), QSize(3600, 2182));
    EXPECT_EQ(Config.ChartName, QStringLiteral("English Channel"));

    choose(QStringLiteral("Sample Outline"), QStringLiteral("Vineyard Sound"), true);
    expectChart(w, QStringLiteral("1102"), k1102);
    EXPECT_EQ(Config.ChartName, QStringLiteral("Sample Outline"));
    EXPECT_EQ(owners_.area.ChartTable.size(), 4);
    EXPECT_EQ(owners_.model.Area.Diamonds().size(), 99);
    EXPECT_FALSE(owners_.model.Area.Results().isEmpty());
    EXPECT_TRUE(owners_.model.HarmonicModelLoaded);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ChartNavigationTest, LocatePointAndScrollStepsMoveTheView)
{
    frmChart& w = open();
    Charts::ChartViewer* v = w.viewer();
    v->setZoomPercent(100);
    const QRect start = v->visibleArea();

    // Centred on a position of the chart, at the same zoom.
    float lat = 41.5f, lon = -70.6f;
    w.navigation().LocatePoint(lat, lon);
    const QRect a = v->visibleArea();
    EXPECT_EQ(a.size(), start.size());
    EXPECT_NEAR(a.center().x(), LonToPixel(owners_.area, lon), 2);
    EXPECT_NEAR(a.center().y(), LatToPixel(owners_.area, lat), 2);
    // A point right of the image is not located.
    float east = owners_.area.CurrentChart.rightLon + 1.0f;
    w.navigation().LocatePoint(lat, east);
    EXPECT_EQ(v->visibleArea(), a);

    // One step moves four fifths of the view; a jump goes to the edge.
    int16_t step = 0, jump = 1;
    w.navigation().ScrollChartLeft(step);
    EXPECT_EQ(v->visibleArea().left(), std::max(0, a.left() - static_cast<int>(std::nearbyint(a.width() * 0.8))));
    w.navigation().ScrollChartRight(jump);
    EXPECT_EQ(v->horizontalScrollBar()->value(), v->horizontalScrollBar()->maximum());
    EXPECT_EQ(v->visibleArea().right(), v->imageWidth() - 1);
    w.navigation().ScrollChartRight(step);  // at the edge it stays there
    EXPECT_EQ(v->visibleArea().right(), v->imageWidth() - 1);
    w.navigation().ScrollChartUp(jump);
    EXPECT_EQ(v->visibleArea().top(), 0);
    w.navigation().ScrollChartDown(step);
    EXPECT_EQ(v->visibleArea().top(), static_cast<int>(std::nearbyint(a.height() * 0.8)));
}

// A user who opens the program and points at Vineyard Sound with the mouse
// can go in to the larger chart there: the pointer is the chart cursor, and
// the cursor starts at the centre of the view the user sees.
TEST_F(ChartNavigationTest, PointerMovesTheCursorAndToChartFollowsIt)
{
    frmChart& w = open();
    const QPoint centre(w.viewer()->viewport()->width() / 2, w.viewer()->viewport()->height() / 2);
    float lon = 0, lat = 0;
    w.coordsFromPixels(centre.x(), centre.y(), lon, lat);
    EXPECT_FLOAT_EQ(View.Cursor.lat, lat);
    EXPECT_FLOAT_EQ(View.Cursor.lon, lon);

    Config.MouseAttached = true;
    const QPoint at = w.viewer()->imageToScreen(QPoint(LonToPixel(owners_.area, -70.88f), LatToPixel(owners_.area, 41.38f)));
    ASSERT_TRUE(w.viewer()->viewport()->rect().contains(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.viewer()->viewport()->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.viewer()->viewport(), &move);
    EXPECT_NEAR(View.Cursor.lat, 41.38f, 0.01f);
    EXPECT_NEAR(View.Cursor.lon, -70.88f, 0.01f);

    w.findChild<QAction*>(QStringLiteral("mnuPUZoomToChart"))->trigger();
    EXPECT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("1102"));
}
