// The streams of the running program: the area loaded at start, the stream
// layer drawn by the chart's overlays for the selected time, the loaders of
// the area's files.
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "core/chart_view_state.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "platform/program_folder.h"
#include "stream_fixtures.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "support/recorder.h"
#include "tides/port_record.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include "charts/sea_area_state.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Streams;

namespace {

// SetUp points the program folder at a fresh temporary folder with a TS subfolder, and writes a
// reference port file there. It sets the stream area to "Area" and selects 09:30 on day 160 of
// 2026. TearDown restores the previous folder and loads an empty diamond list into the model, so
// later tests start from no area.
class ProgramStreams : public ::testing::Test {
protected:
    SettingsState settings_;
    ChartViewState chartView_;
    void SetUp() override
    {
        oldFolder_ = Platform::ProgramFolder();
        Platform::SetProgramFolder(dir_.path());
        QDir(dir_.path()).mkpath(QStringLiteral("TS"));
        TidePorts::PortRecord port;
        port.PortNo = QStringLiteral("0001");
        port.PortName = QStringLiteral("PORT");
        port.Z0 = 2.8f;
        port.M2g = 320;
        port.M2Hm = 1.4f;
        port.S2g = 10;
        port.S2Hm = 0.5f;
        port.MonthHM2.fill(1.4f);
        // The same port is written twice so that both port numbers 1 and 2 exist; the arrow test
        // points its diamonds at port 2.
        ASSERT_FALSE(TidePorts::WritePortFile(QDir(dir_.path()).filePath(QStringLiteral("Refports.hc")), {port, port})
                         .has_value());
        // Both folders of the default configuration are the temporary folder, so nothing outside
        // it is read or written.
        settings_.Config = DefaultConfig(ConfigRecord{}, dir_.path(), dir_.path());
        settings_.Config.StreamArea = QStringLiteral("Area");
        time_.SelDayOfYear = 160;
        time_.SelYear = 2026;
        time_.SelTime = 9.5f;
    }
    void TearDown() override
    {
        Platform::SetProgramFolder(oldFolder_);
        LoadAreaDiamonds(model_, {}, settings_.Config);
    }
    QTemporaryDir dir_;
    QString oldFolder_;
    ChartOverlays::ChartMap map_;  // the test's own
    SelectedTimeState time_;
    SeaAreaState area_;
    RouteState route_;
    TidalModelState model_;
};

}  // namespace

// The 15 random diamonds come from a fixed seed, so every run draws the same field. Each refers to
// the second port of the file.
TEST_F(ProgramStreams, ArrowsOnAnOffscreenChartMatchTheStreams)
{
    std::mt19937 rng(11);
    QVector<Diamond> diamonds = StreamFixtures::RandomField(rng, 15, 50.05f, -1.95f, 0.5f, 3.0f);
    for (Diamond& d : diamonds)
        d.RefPort = 2;
    area_.Diamonds = diamonds;
    StartStreams(map_, area_, model_, settings_.Config, time_.Selected());
    ASSERT_EQ(model_.Area.Results().size(), 15);

    // A 1200 x 900 chart of 50.0..50.6 N, 2..1 W shown at natural size.
    GeoTiffChartDeclares::ChartCalibration c;
    c.UpperLat = 50.6f;
    c.LowerLat = 50.0f;
    c.UpperPixels = 0;
    c.LowerPixels = 900;
    c.LeftLon = -2.0f;
    c.rightLon = -1.0f;
    c.LeftPixels = 0;
    c.RightPixels = 1200;
    // DeriveCalibration returns an error only on failure. This chart has 0.6 degrees of latitude
    // over 900 pixels and 1 degree of longitude over 1200 pixels.
    ASSERT_FALSE(GeoTiffChartDeclares::DeriveCalibration(c).has_value());
    ChartOverlays::ViewGeometry view;
    view.chart = c;
    view.pixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(c);
    view.W = 1200;
    view.H = 900;
    view.visibleArea = QRect(0, 0, 1200, 900);
    view.imageWidth = 1200;
    view.imageHeight = 900;
    // No stream labels and line arrows rather than shapes, so the only magenta near a diamond is
    // its arrow.
    settings_.Config.HideStreamId = true;
    settings_.Config.StreamAsShape = false;
    chartView_.OverlaysOn = true;

    const auto paint = [&] {
        QImage img(view.W, view.H, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        map_.Paint(p, view, settings_, chartView_);
        p.end();
        return img;
    };
    // A 3 × 3 block around the rounded point counts as magenta when red and blue are both above
    // 200 and green is below 80. The block allows for a pixel of anti-aliasing or rounding.
    const auto magentaNear = [](const QImage& img, double x, double y) {
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                const QColor col = img.pixelColor(static_cast<int>(std::lround(x)) + ox, static_cast<int>(std::lround(y)) + oy);
                if (col.red() > 200 && col.blue() > 200 && col.green() < 80)
                    return true;
            }
        return false;
    };
    // Each diamond's stream is computed on its own and checked against the picture. Magenta must
    // lie 0.6 of the arrow length along the set and none at the same distance on the opposite
    // side, which fixes the arrow's direction. Screen y grows downward, so north is -cos. A set of
    // 90 puts the check point to the right of the diamond.
    const auto checkArrows = [&](const QImage& img) {
        int arrows = 0;
        for (int i = 0; i < diamonds.size(); ++i) {
            // The stream of each diamond computed on its own for the selected time.
            const std::optional<DiamondStream> s =
                ProgramStreamField(model_, settings_.Config).DiamondAt(i, time_.Selected());
            ASSERT_TRUE(s.has_value());
            // The rate is rounded to a tenth of a knot, as drawn. A rate of 0.04 rounds to 0 and
            // draws no arrow, so it is skipped.
            const float rate = std::round(s->rateKn * 10.0f) / 10.0f;
            if (rate <= 0)
                continue;
            ++arrows;
            const QPoint at = view.PositionToScreen({diamonds[i].lat, diamonds[i].Lon});
            const double len = LineArrowSize(rate, view.W).lengthPx;
            const double a = std::round(s->setTrueDeg) * M_PI / 180;
            EXPECT_TRUE(magentaNear(img, at.x() + std::sin(a) * len * 0.6, at.y() - std::cos(a) * len * 0.6))
                << "diamond " << i;
            EXPECT_FALSE(magentaNear(img, at.x() - std::sin(a) * len * 0.6, at.y() + std::cos(a) * len * 0.6))
                << "diamond " << i;
        }
        // More than five drawn arrows keep the test from passing on an empty field.
        EXPECT_GT(arrows, 5);
    };
    checkArrows(paint());

    // Two hours later by "Tides >>": the arrows follow the new time.
    time_.UserTime = true;
    // The results are copied before the roll, so the count below compares old and new values
    // diamond by diamond.
    const QVector<StreamResult> before = model_.Area.Results();
    for (int i = 0; i < 4; ++i)
        SelectedTime::TideRollMinus(time_, model_, settings_.Config, chartView_, route_, QDateTime::currentDateTime());
    // Each TideRollMinus moves the selected time back half an hour, so four take 9.5 to 7.5.
    EXPECT_FLOAT_EQ(time_.SelTime, 7.5f);
    int changed = 0;
    for (int i = 0; i < before.size(); ++i)
        changed += before[i].Rate != model_.Area.Results()[i].Rate || before[i].Direction != model_.Area.Results()[i].Direction;
    EXPECT_GT(changed, 5) << "the results follow the new time";
    checkArrows(paint());
    chartView_.OverlaysOn = false;
}

TEST_F(ProgramStreams, FindRefPortsReadsTheAreasDiamondFile)
{
    area_.DiamondRefPorts = {9};
    // The name is padded with spaces and still finds TS/Area.l25. Without the file, the call
    // returns false and leaves the earlier list of {9} as it was.
    EXPECT_FALSE(FindRefPorts(area_, QStringLiteral("Area   "))) << "no file yet: the list stays";
    EXPECT_EQ(area_.DiamondRefPorts, (QVector<int16_t>{9}));
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("TS/Area.l25")))) << "reading creates nothing";
    QVector<Diamond> ds;
    for (float p : {3.0f, 1.0f, 3.0f, 2.0f}) {
        Diamond d = StreamFixtures::ConstantDiamond(50, 0, 0, 1);
        d.RefPort = p;
        ds << d;
    }
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("TS/Area.l25"));
    ASSERT_FALSE(DiamondCodec::WriteFile(path, ds).has_value());
    EXPECT_TRUE(FindRefPorts(area_, QStringLiteral("Area   ")));
    // Ports 3, 1, 3, 2 become {3, 1, 2}: each port once, in the order of its first diamond.
    EXPECT_EQ(area_.DiamondRefPorts, (QVector<int16_t>{3, 1, 2}));
}

// With no HarmTS/Area.l27, loading fails quietly. The flag stays false, no file is created and no
// dialog message is recorded.
TEST_F(ProgramStreams, HarmonicModelLoadsOnlyWhenItsFileExists)
{
    TestSupport::DialogRecorder rec;
    EXPECT_FALSE(TidalModelBits::LoadAreaHarmonicModel(model_, time_.Selected(), QStringLiteral("Area")));
    EXPECT_FALSE(model_.HarmonicModelLoaded);
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("HarmTS/Area.l27"))));
    EXPECT_TRUE(rec.messages().empty()) << "an area without a model is no error";
}

// The one diamond gives a constant stream of 1 knot setting east. The leg runs 0.1 degrees north,
// which is 6 nm.
TEST_F(ProgramStreams, ZeroSpeedIsRefusedBeforeAnyCalculation)
{
    TestSupport::DialogRecorder rec;
    area_.Diamonds = {StreamFixtures::ConstantDiamond(50, -1, 90, 1)};
    StartStreams(map_, area_, model_, settings_.Config, time_.Selected());
    GeoTiffChartDeclares::LegRequest leg;
    leg.start = {50, -1};
    leg.end = {50.1f, -1};
    leg.speedKn = 0;
    RouteState route;
    // At zero speed the request is refused with one message, and the route's current leg keeps its
    // zero speed.
    const auto r = GeoTiffChartDeclares::CalculateRouteWithStreams(route, model_, settings_.Config, leg);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(route.CurrentLeg.Speed, 0.0f) << "nothing was written";

    leg.speedKn = 5;
    // The same leg at 5 knots is calculated and written into the route, together with more than
    // ten course-over-ground points.
    const auto ok = GeoTiffChartDeclares::CalculateRouteWithStreams(route, model_, settings_.Config, leg);
    EXPECT_TRUE(ok.destinationReached);
    EXPECT_TRUE(route.CurrentLeg.DestinationReached);
    EXPECT_GT(route.CogPoints.size(), 10) << "the shared course-over-ground points";
}
