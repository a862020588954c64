// The sample area shipped in data/: its diamonds and harmonic stream model
// drawn by the chart's overlays for a given time agree with the streams
// computed for that time.
#include "charts/chart_calibration.h"
#include "support/reference_tools.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "charts/chart_view.h"
#include "charts/overlay_pipeline.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "platform/program_folder.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "stream_fixtures.h"
#include "support/recorder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Streams;

namespace {

const QString kArea = QStringLiteral("Sample Outline");

// Returns true if any pixel of the 3 x 3 block around the rounded point is strongly magenta. The
// one-pixel margin absorbs rounding of the sampled point and the edges of a drawn line. Nothing
// checks bounds, so callers must keep the block inside the image.
bool MagentaNear(const QImage& img, double x, double y)
{
    for (int ox = -1; ox <= 1; ++ox)
        for (int oy = -1; oy <= 1; ++oy) {
            const QColor c = img.pixelColor(static_cast<int>(std::lround(x)) + ox, static_cast<int>(std::lround(y)) + oy);
            // Magenta here means red and blue both above 200 and green below 80. The whole-image
            // comparison further down uses the same thresholds, so both checks agree on which
            // pixels belong to arrows.
            if (c.red() > 200 && c.blue() > 200 && c.green() < 80)
                return true;
        }
    return false;
}

}  // namespace

TEST(SampleArea, ArrowsDrawnForATimeMatchTheStreams)
{
    SettingsState settings;
    SelectedTimeState time;
    ChartViewState viewState;
    TidalModelState streams;
    const QString data = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
    if (!QFile::exists(data + QStringLiteral("/Charts/") + kArea + QStringLiteral(".l35")))
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    // The program folder is global, so the old one is kept and put back at the end of the test.
    const QString oldFolder = Platform::ProgramFolder();
    Platform::SetProgramFolder(data);
    TestSupport::DialogRecorder rec;
    settings.Config = DefaultConfig(ConfigRecord{}, data, data);
    // The overlay drawing and the reference DrawStreams drawing below both take their layer
    // settings from this same Config. The pixel-for-pixel comparison depends on both being drawn
    // with the same settings.
    settings.Config.HideStreamId = true;
    settings.Config.StreamAsShape = false;
    // Day 172 of 2026 at 14.5 h, i.e. 14:30. UserTime marks this as a chosen time rather than the
    // clock's.
    time.SelDayOfYear = 172;
    time.SelYear = 2026;
    time.SelTime = 14.5f;
    time.UserTime = true;

    SeaAreaState area;
    ReadDataBases::ReadAreaCharts(area, kArea);
    ASSERT_FALSE(area.ChartTable.isEmpty());
    // The first chart of the table becomes the current one. Its calibration gives the pixels per
    // degree of longitude that PositionToScreen needs.
    area.CurrentChart = area.ChartTable[0];
    const GeoTiffChartDeclares::ChartCalibration& c = area.CurrentChart;
    area.PixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(c);
    ReadDataBases::ReadDiamonds(area, kArea);
    // The order matters: the diamonds go into the streams state, the stream layers are installed
    // on the map, and then KeepStreamsCurrent fills the Results that are read back for the
    // selected moment.
    LoadAreaDiamonds(streams, area.Diamonds, settings.Config);
    ChartOverlays::ChartMap map;
    InstallStreamLayers(map, streams, settings.Config);
    KeepStreamsCurrent(streams, settings.Config, time.Selected());  // as the owners do when the time is set
    // At least ten diamonds, so that enough arrows remain after the edge and crowding filters.
    ASSERT_GE(streams.Area.Diamonds().size(), 10);

    ChartOverlays::ViewGeometry view;
    view.chart = c;
    view.pixelsPerLonDegree = area.PixelsPerLonDegree;
    // The view spans the whole chart image: its width is LeftPixels + RightPixels and its height
    // is UpperPixels + LowerPixels.
    view.W = static_cast<int>(std::lround(c.RightPixels + c.LeftPixels));
    view.H = static_cast<int>(std::lround(c.LowerPixels + c.UpperPixels));
    view.visibleArea = QRect(0, 0, view.W, view.H);
    view.imageWidth = view.W;
    view.imageHeight = view.H;
    viewState.OverlaysOn = true;
    QImage img(view.W, view.H, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // This records the view's lat/lon extent in viewState.Visible, which the reference
        // StreamLayerView reads below. It must run before the reference image is drawn.
        ChartOverlays::StoreViewExtent(viewState, view);
        map.Paint(p, view, settings, viewState);
    }
    // OverlaysOn is true only while the map paints. The same pattern is used for the model
    // repaint.
    viewState.OverlaysOn = false;

    int checked = 0;
    float fastest = 0;
    // The expected results start as a copy of the computed ones. Only the diamonds that pass the
    // edge filter get their rate and direction recomputed and overwritten below.
    QVector<StreamResult> expected = streams.Area.Results();
    for (int i = 0; i < streams.Area.Diamonds().size(); ++i) {
        const Diamond& d = streams.Area.Diamonds()[i];
        const QPoint at = view.PositionToScreen({d.lat, d.Lon});
        // Diamonds within 40 px of any edge are skipped, which keeps the sampled points away from
        // the image border.
        if (at.x() < 40 || at.y() < 40 || at.x() > view.W - 40 || at.y() > view.H - 40)
            continue;
        // Each diamond's stream is computed on its own here, independently of the Results that
        // KeepStreamsCurrent filled.
        const std::optional<DiamondStream> s =
            ProgramStreamField(streams, settings.Config).DiamondAt(i, time.Selected());
        ASSERT_TRUE(s.has_value()) << "diamond " << i;
        // The rate is rounded to 0.1 kn; for example, 1.26 kn becomes 12.6, rounds to 13, and ends
        // as 1.3. The stored Result must already carry this rounded value.
        const float rate = std::round(s->rateKn * 10.0f) / 10.0f;
        EXPECT_FLOAT_EQ(streams.Area.Results()[i].Rate, rate);
        expected[i].Rate = rate;
        expected[i].Direction = std::round(s->setTrueDeg);
        // 0.017453293 is pi/180, so a set of 90 degrees gives about 1.5707964 rad.
        expected[i].DirectionRad = expected[i].Direction * 0.017453293f;
        fastest = std::max(fastest, rate);
        // A zero rate draws no arrow, so there is nothing to sample. It still took part in fastest
        // above.
        if (rate <= 0)
            continue;
        // Skip arrows that another diamond's arrow may cross.
        const double len = LineArrowSize(rate, view.W).lengthPx;
        const double a = std::round(s->setTrueDeg) * M_PI / 180;
        bool crowded = false;
        // Any other diamond whose screen position lies within 2.2 arrow lengths marks this one as
        // crowded. For example, a 30 px arrow gives a 66 px radius. A neighbour's arrow could then
        // put magenta on the sample points.
        for (int j = 0; j < streams.Area.Diamonds().size(); ++j) {
            const QPoint o = view.PositionToScreen({streams.Area.Diamonds()[j].lat, streams.Area.Diamonds()[j].Lon});
            crowded = crowded || (j != i && std::hypot(o.x() - at.x(), o.y() - at.y()) < 2.2 * len);
        }
        if (crowded)
            continue;
        ++checked;
        // The set is measured clockwise from north and screen y grows downward. So the point 0.6
        // of the arrow length downstream is (x + sin a * 0.6 len, y - cos a * 0.6 len); a set of
        // 90 degrees samples 0.6 len to the right. Magenta must be found downstream and must be
        // absent upstream, which shows the arrow points the way the stream sets.
        EXPECT_TRUE(MagentaNear(img, at.x() + std::sin(a) * len * 0.6, at.y() - std::cos(a) * len * 0.6)) << i;
        EXPECT_FALSE(MagentaNear(img, at.x() - std::sin(a) * len * 0.6, at.y() + std::cos(a) * len * 0.6)) << i;
    }
    // More than two uncrowded diamonds must have been checked, so the direction checks actually
    // ran.
    EXPECT_GT(checked, 2);

    // Every magenta pixel of the overlays is one of the arrows of the
    // streams computed diamond by diamond, and every arrow pixel is there.
    QImage mine(view.W, view.H, QImage::Format_RGB32);
    mine.fill(Qt::white);
    {
        QPainter p(&mine);
        // The reference drawing uses the same size, lat/lon extent and projection as the overlay.
        // toWindow captures view by reference, so view must outlive the DrawStreams call.
        StreamLayerView lv;
        lv.widthPx = view.W;
        lv.heightPx = view.H;
        lv.southLat = viewState.Visible.BottomLat;
        lv.northLat = viewState.Visible.TopLat;
        lv.westLon = viewState.Visible.LeftLon;
        lv.eastLon = viewState.Visible.RightLon;
        lv.toWindow = [&](const CMQuorvel1::Position& at) { return QPointF(view.PositionToScreen(at)); };
        DrawStreams(p, expected, lv, LayerSettingsFromConfig(settings.Config));
    }
    int differing = 0, arrowPixels = 0;
    const auto magenta = [](QRgb c) { return qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 80; };
    for (int y = 0; y < view.H; ++y)
        for (int x = 0; x < view.W; ++x) {
            // A pixel counts as differing when it is magenta in exactly one of the two images. The
            // harmonic model is not loaded yet, so the overlay's magenta should come from the
            // diamond arrows alone.
            const bool a = magenta(img.pixel(x, y)), b = magenta(mine.pixel(x, y));
            arrowPixels += b;
            differing += a != b;
        }
    EXPECT_GT(arrowPixels, 100);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(fastest, 0.3f) << "the sample area has real streams at this time";

    // The harmonic model of the area: its streams for the selected time, on
    // the chart.
    ASSERT_TRUE(TidalModelBits::LoadAreaHarmonicModel(streams, time.Selected(), kArea));
    ASSERT_EQ(streams.ModelStreams.size(), streams.ModelPoints.size());
    ASSERT_GE(streams.ModelPoints.size(), 10);
    float fastestModel = 0;
    for (int i = 0; i < streams.ModelPoints.size(); ++i) {
        // Each model point's stream is recomputed for the selected moment and must match the
        // stored one to within FLOAT_EQ's four ulps.
        const ModelStreamResult m = TidalModelBits::ModelStreamAt(streams.ModelPoints[i], time.Selected());
        EXPECT_FLOAT_EQ(streams.ModelStreams[i].Rate, m.Rate);
        fastestModel = std::max(fastestModel, m.Rate);
    }
    EXPECT_GT(fastestModel, 0.3f);
    QImage model(view.W, view.H, QImage::Format_RGB32);
    model.fill(Qt::white);
    viewState.OverlaysOn = true;
    {
        QPainter p(&model);
        // Same map, view and settings as img. Only the loaded model differs, so any changed pixel
        // comes from the model's layers.
        map.Paint(p, view, settings, viewState);
    }
    viewState.OverlaysOn = false;
    int added = 0;
    for (int y = 0; y < view.H; ++y)
        for (int x = 0; x < view.W; ++x)
            added += model.pixel(x, y) != img.pixel(x, y);
    EXPECT_GT(added, 50) << "the model's arrows are drawn over the diamonds' ones";

    // An empty diamond list clears the streams state before the program folder is restored.
    LoadAreaDiamonds(streams, {}, settings.Config);
    Platform::SetProgramFolder(oldFolder);
}

// Where the streams matter most (Woods Hole, the Holes, the Canal) the
// labels of the diamonds and of the model used to print over each other and
// off the chart's edge. Charts 1101 and 1102 in a 1920 x 1080 view centred
// on 41°31'N 70°40'W, every hour of 15 July 2026 on the area's clock
// (UT-5), as the program shows them at 100 % and with the chart's edge in
// view at 50 %.
TEST(SampleArea, StreamLabelsNeverOverprintNorLeaveTheChart)
{
    SettingsState settings;
    SelectedTimeState time;
    ChartViewState viewState;
    TidalModelState streams;
    const QString data = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
    if (!QFile::exists(data + QStringLiteral("/Charts/") + kArea + QStringLiteral(".l35")))
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    // It is called before any Charts::ChartView is created in this test.
    StreamFixtures::EnsureGuiApp();
    const QString oldFolder = Platform::ProgramFolder();
    Platform::SetProgramFolder(data);
    TestSupport::DialogRecorder rec;
    settings.Config = DefaultConfig(ConfigRecord{}, data, data);
    settings.Config.SummerTime = false;  // the area keeps UT-5
    time.SelDayOfYear = 196;  // 15 July 2026
    time.SelYear = 2026;
    time.UserTime = true;
    SeaAreaState area;
    ReadDataBases::ReadAreaCharts(area, kArea);
    ReadDataBases::ReadDiamonds(area, kArea);
    LoadAreaDiamonds(streams, area.Diamonds, settings.Config);
    ChartOverlays::ChartMap map;
    InstallStreamLayers(map, streams, settings.Config);
    // The model is loaded once, before the loops, so every repaint places both the diamonds'
    // labels and the model's labels.
    ASSERT_TRUE(TidalModelBits::LoadAreaHarmonicModel(streams, time.Selected(), kArea));

    // 41 deg 31' N is 41.5167 and 70 deg 40' W is -70.6667; west longitudes are negative.
    const double centreLat = 41.0 + 31.0 / 60, centreLon = -(70.0 + 40.0 / 60);
    int repaints = 0;
    // fewest starts at SIZE_MAX and drops to the smallest label count seen over all repaints.
    size_t fewest = SIZE_MAX;
    for (const char* number : {"1101", "1102"}) {
        const auto& table = area.ChartTable;
        // The chart is found by its number in the area's table; ASSERT_NE stops the test if it is
        // absent.
        const auto chart = std::find_if(table.cbegin(), table.cend(),
                                        [&](const auto& c) { return c.chartNumber == QLatin1String(number); });
        ASSERT_NE(chart, table.cend()) << number;
        area.CurrentChart = *chart;
        area.PixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(*chart);
        Charts::ChartView chartView;
        const QString imageFile = data + QStringLiteral("/Charts/") + QLatin1String(number) + QStringLiteral(".l55");
        ASSERT_EQ(chartView.openImage(imageFile), Charts::ChartView::Ok);
        chartView.setViewSize(QSize(1920, 1080));
        for (double zoom : {100.0, 50.0}) {
            chartView.setZoomPercent(zoom);
            // The centre position is converted to image pixel coordinates, and 0.5 is added to aim
            // at the middle of that pixel.
            chartView.centreOn(
                QPointF(GeoTiffChartDeclares::LonToImageX(area.CurrentChart, area.PixelsPerLonDegree, centreLon) + 0.5,
                        GeoTiffChartDeclares::LatToImageY(area.CurrentChart, centreLat) + 0.5));
            // The overlay geometry is copied from the chart view after zoom and centring, so the
            // overlays and the chart image share one mapping.
            ChartOverlays::ViewGeometry view;
            view.W = 1920;
            view.H = 1080;
            view.visibleArea = chartView.visibleArea();
            view.imageWidth = chartView.imageWidth();
            view.imageHeight = chartView.imageHeight();
            view.origin = chartView.origin();
            view.zoom = chartView.zoom();
            view.chart = area.CurrentChart;
            view.pixelsPerLonDegree = area.PixelsPerLonDegree;
            // This is the screen rectangle the chart image covers; every label must lie inside it.
            const QRect image = view.ImageOnScreen();
            // At 50 % the chart's right edge must fall short of the 1920 px view, so the
            // containment check has an edge that labels could cross.
            if (zoom == 50.0)
                ASSERT_LT(image.right(), 1919) << number << ": the chart's edge is in view";
            for (int hour = 0; hour < 24; ++hour) {
                SCOPED_TRACE(QStringLiteral("chart %1 at %2 %, %3:00")
                                 .arg(QLatin1String(number))
                                 .arg(zoom)
                                 .arg(hour)
                                 .toStdString());
                // Whole hours 0 to 23 of the selected day, each followed by KeepStreamsCurrent so
                // the streams match the new time.
                time.SelTime = static_cast<float>(hour);
                KeepStreamsCurrent(streams, settings.Config, time.Selected());  // as the owners do when the time moves
                QImage img(1920, 1080, QImage::Format_RGB32);
                viewState.OverlaysOn = true;
                {
                    QPainter p(&img);
                    // The chart is painted first and the overlays over it. Every layer must paint
                    // without reported failures.
                    chartView.paint(p);
                    const ChartOverlays::PaintResult r = map.Paint(p, view, settings, viewState);
                    EXPECT_TRUE(r.failures.empty());
                }
                viewState.OverlaysOn = false;
                ++repaints;
                // These are the labels placed by the Paint just above.
                const std::vector<ChartOverlays::PlacedLabel>& labels = map.LastLabels();
                fewest = std::min(fewest, labels.size());
                for (size_t i = 0; i < labels.size(); ++i) {
                    EXPECT_TRUE(image.contains(labels[i].rect)) << labels[i].text.toStdString();
                    // Each pair is tested once, since j starts after i: n labels give n(n-1)/2
                    // overlap checks.
                    for (size_t j = i + 1; j < labels.size(); ++j)
                        EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                            << labels[i].text.toStdString() << " over " << labels[j].text.toStdString();
                }
            }
        }
    }
    // 2 charts x 2 zooms x 24 hours = 96 repaints.
    EXPECT_EQ(repaints, 96);
    EXPECT_GT(fewest, 10u) << "the streams of the view are labelled";

    LoadAreaDiamonds(streams, {}, settings.Config);
    Platform::SetProgramFolder(oldFolder);
}
