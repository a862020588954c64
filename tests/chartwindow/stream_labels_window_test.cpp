// The chart window's repaint of the sample area: the stream labels it writes
// stay apart and on the chart, clear of every arrow, diamond and chart name
// and near their own arrows, and the View item says how the model's arrows
// are told from the diamonds'.
#include "sample_area_window.h"
#include "charts/arrow.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "streams/diamond_streams.h"
#include "streams/program_streams.h"
#include "streams/stream_layers.h"
#include "streams/tidal_model.h"
#include "support/recorder.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace {

class StreamLabelsWindowTest : public SampleAreaWindowTest {};

}  // namespace

TEST_F(StreamLabelsWindowTest, RepaintWritesLabelsApartAndOnTheChart)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(w.viewer()->hasImage());
    Time.UserTime = true;
    Time.SelDayOfYear = 196;
    Time.SelYear = 2026;
    for (float hour : {3.0f, 9.0f, 15.0f}) {
        SCOPED_TRACE(hour);
        Time.SelTime = hour;
        w.viewer()->grab();  // one repaint of the viewer, overlays and all
        const std::vector<ChartOverlays::PlacedLabel>& labels = w.owners().chartMap.LastLabels();
        const QRect image = w.owners().chartMap.LastView().ImageOnScreen();
        ASSERT_FALSE(image.isEmpty());
        EXPECT_GT(labels.size(), 5u);
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(image.contains(labels[i].rect)) << labels[i].text.toStdString();
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                    << labels[i].text.toStdString() << " over " << labels[j].text.toStdString();
        }
    }
    // The model's arrows are green with the default stream colour, and the
    // View item says so.
    EXPECT_EQ(Streams::LayerSettingsFromConfig(w.owners().settings.Config).modelColour, QColor(0, 140, 0));
    const QString item = w.menuItem(QStringLiteral("mnuShowTidalStreams"))->text();
    EXPECT_TRUE(item.contains(QStringLiteral("model arrows green"))) << item.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

namespace {

// One stream on screen as the test works it out from the layers' inputs:
// its diamond, the box of its arrow and the points along what is drawn.
struct ScreenStream {
    QString text;
    QRect diamond;
    QRect arrow;
    std::vector<QPointF> ink;  // the diamond and points a pixel apart along the arrow's lines
};

void AlongLine(std::vector<QPointF>& ink, QPointF a, QPointF b)
{
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()))));
    for (int i = 0; i <= n; ++i)
        ink.push_back(a + (b - a) * (static_cast<double>(i) / n));
}

ScreenStream StreamOnScreen(QPoint at, float rate, float direction, bool polygon, int widthPx,
                            const Streams::StreamLayerSettings& s)
{
    ScreenStream st;
    st.text = Streams::StreamLabelText(rate, direction).trimmed();
    st.diamond = QRect(at.x() - 2, at.y() - 2, 5, 5);
    st.arrow = st.diamond;
    st.ink.push_back(QPointF(at));
    if (polygon) {
        const QPolygon poly(Streams::StreamPolygon(QPointF(at), direction, rate, s.streamLength));
        st.arrow = st.arrow.united(poly.boundingRect());
        for (int i = 0; i < poly.size(); ++i)
            AlongLine(st.ink, QPointF(poly.at(i)), QPointF(poly.at((i + 1) % poly.size())));
    } else if (rate > 0) {
        const double len = Streams::LineArrowSize(rate, widthPx).lengthPx;
        const double rad = direction * 0.017453293;
        const double x2 = std::nearbyint(at.x() + len * std::sin(rad));
        const double y2 = std::nearbyint(at.y() - len * std::cos(rad));
        for (const QLine& l : ChartOverlays::ArrowLines(at.x(), at.y(), x2, y2, {768.0 / 150.0, true, 0, 0})) {
            st.arrow = st.arrow.united(QRect(l.p1(), l.p2()).normalized());
            AlongLine(st.ink, QPointF(l.p1()), QPointF(l.p2()));
        }
    }
    return st;
}

double Distance(const QRect& r, const std::vector<QPointF>& ink)
{
    double best = 1e9;
    for (const QPointF& q : ink) {
        const double dx = std::max({r.left() - q.x(), 0.0, q.x() - (r.left() + r.width())});
        const double dy = std::max({r.top() - q.y(), 0.0, q.y() - (r.top() + r.height())});
        best = std::min(best, std::hypot(dx, dy));
    }
    return best;
}

QImage PaintLayers(ChartOverlays::ChartMap& map, const SettingsState& settings, const ChartViewState& chartView,
                   const ChartOverlays::ViewGeometry& view)
{
    QImage img(view.W, view.H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    map.Paint(p, view, settings, chartView);
    p.end();
    return img;
}

// Checks every stream label of the repaints of the view on screen at a few
// times of the day, for both arrow shapes; returns the number of stream
// labels and of chart names seen.
std::pair<size_t, size_t> CheckStreamLabels(frmChart& w, const char* where)
{
    using namespace GeoTiffChartDeclares;
    ConfigRecord& Config = w.owners().settings.Config;
    const ChartViewState& View = w.owners().chartView;
    const QRegularExpression streamText(QStringLiteral("^(\\d+\\.\\d@\\d{3}\u00B0|SLACK)$"));
    size_t streamLabels = 0, chartNames = 0;
    for (bool shapes : {true, false}) {
        Config.StreamAsShape = shapes;
        for (float hour : {3.0f, 7.5f, 11.0f, 15.0f, 19.5f}) {
            SCOPED_TRACE(testing::Message() << where << ", " << (shapes ? "polygon" : "line")
                                            << " arrows at the diamonds, " << hour << " h");
            w.owners().time.SelTime = hour;
            w.owners().time.Announce();  // as every step of the selected time does
            w.viewer()->grab();  // the viewer's own repaint sets the view and the streams
            ChartOverlays::ChartMap& map = w.owners().chartMap;
            const ChartOverlays::ViewGeometry view = map.LastView();
            const ChartCalibration& chart = w.owners().area.CurrentChart;
            EXPECT_GT(view.W, 0);
            Config.HideStreamId = true;
            const QImage bare = PaintLayers(map, w.owners().settings, View, view);
            Config.HideStreamId = false;
            const QImage img = PaintLayers(map, w.owners().settings, View, view);
            const std::vector<ChartOverlays::PlacedLabel> labels = map.LastLabels();

            // Every stream in view, as the layers cull them.
            const Streams::StreamLayerSettings s = Streams::LayerSettingsFromConfig(w.owners().settings.Config);
            std::vector<ScreenStream> streams;
            for (const Streams::StreamResult& r : w.owners().model.Area.Results()) {
                const float lat = static_cast<float>(r.Pos.lat), lon = static_cast<float>(r.Pos.lon);
                if (r.Valid && View.Visible.BottomLat < lat && lat < View.Visible.TopLat && View.Visible.LeftLon < lon &&
                    lon < View.Visible.RightLon)
                    streams.push_back(StreamOnScreen(view.PositionToScreen({lat, lon}), r.Rate, r.Direction,
                                                     s.streamAsShape, view.W, s));
            }
            const size_t diamonds = streams.size();
            for (const Streams::ModelStreamResult& m : w.owners().model.ModelStreams)
                if (m.Valid && chart.LeftLon < m.Pos.lon && m.Pos.lon < chart.rightLon && chart.LowerLat < m.Pos.lat &&
                    m.Pos.lat < chart.UpperLat)
                    streams.push_back(StreamOnScreen(view.PositionToScreen(m.Pos), m.Rate, m.Direction,
                                                     !s.streamAsShape, view.W, s));
            EXPECT_GT(diamonds, 5u);
            EXPECT_GT(streams.size(), diamonds) << "model points on the chart";
            // The tide stations' diamonds, with their outline.
            std::vector<QRect> stations;
            for (qsizetype i = 0; i < w.owners().area.PortList.size(); ++i) {
                const TidePorts::PortHeader& port = w.owners().area.PortList[i];
                if (port.usable && chart.LeftLon < port.Lon && port.Lon < chart.rightLon && chart.LowerLat < port.Lat &&
                    port.Lat < chart.UpperLat)
                    stations.push_back(
                        QRect(view.PositionToScreen({port.Lat, port.Lon}) - QPoint(9, 9), QSize(19, 19)));
            }

            std::vector<QRect> names;
            for (const ChartOverlays::PlacedLabel& l : labels)
                if (l.text.contains(QStringLiteral(" - ")))
                    names.push_back(l.rect);
            chartNames += names.size();
            for (const ChartOverlays::PlacedLabel& l : labels) {
                if (!streamText.match(l.text).hasMatch())
                    continue;
                ++streamLabels;
                const std::string t = l.text.toStdString();
                double own = 1e9;
                for (const ScreenStream& st : streams) {
                    EXPECT_FALSE(l.rect.intersects(st.arrow)) << t << " over the arrow of " << st.text.toStdString();
                    EXPECT_FALSE(l.rect.intersects(st.diamond)) << t << " over the diamond of " << st.text.toStdString();
                    if (st.text == l.text)
                        own = std::min(own, Distance(l.rect, st.ink));
                }
                EXPECT_LE(own, l.rect.height()) << t << " far from its arrow";
                for (const QRect& n : names)
                    EXPECT_FALSE(l.rect.intersects(n)) << t << " over a chart name";
                for (const QRect& d : stations)
                    EXPECT_FALSE(l.rect.intersects(d)) << t << " over a tide station";
                // And on the picture: no arrow's colour under the label.
                const QRect inside = l.rect & bare.rect();
                int arrowPixels = 0;
                for (int y = inside.top(); y <= inside.bottom(); ++y)
                    for (int x = inside.left(); x <= inside.right(); ++x) {
                        const QColor c = bare.pixelColor(x, y);
                        arrowPixels += c == s.streamColour || c == s.modelColour;
                    }
                EXPECT_EQ(arrowPixels, 0) << t << " over an arrow";
            }
            if (qEnvironmentVariableIsSet("QUORVEL_SAVE_PICTURES"))
                img.save(QStringLiteral("/tmp/%1-%2-%3.png").arg(QString::fromLatin1(where)).arg(shapes).arg(hour));
        }
    }
    return {streamLabels, chartNames};
}

}  // namespace

// At Woods Hole and the Holes the labels sat on other arrows, diamonds and
// chart names, and the model's labels landed far from their arrows ("0.8@189°"
// over Nonamesset).
TEST_F(StreamLabelsWindowTest, LabelsKeepOffArrowsDiamondsAndChartNamesAndNearTheirOwn)
{
    using namespace GeoTiffChartDeclares;
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(owners_.model.HarmonicModelLoaded);
    Config.ShowChartBoundaries = true;
    Config.ShowChartName = true;
    Time.UserTime = true;
    Time.SelDayOfYear = 196;
    Time.SelYear = 2026;

    // The whole overview chart: every chart's name is on it.
    ASSERT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("N11-0"));
    w.viewer()->fitToWidth();
    QCoreApplication::processEvents();
    const auto [overviewLabels, names] = CheckStreamLabels(w, "overview");
    EXPECT_GT(overviewLabels, 20u) << "labels are still written";
    EXPECT_GT(names, 0u) << "chart names in view";

    // Vineyard Sound at Woods Hole, between the Holes and Nonamesset.
    Config.MouseAttached = true;
    View.Cursor.lat = 41.515f;
    View.Cursor.lon = -70.68f;
    w.menuItem(QStringLiteral("mnuPUZoomToChart"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("1102"));
    w.viewer()->centreOn(QPointF(LonToPixel(owners_.area, -70.68), LatToPixel(owners_.area, 41.515)));
    QCoreApplication::processEvents();
    EXPECT_GT(CheckStreamLabels(w, "woods-hole").first, 20u) << "labels are still written";
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}
