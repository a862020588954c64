// The chart's mouse on the sample area, driven as a user drives it: a
// double-click opens what lies under the pointer (the tide window only on a
// station, the wreck details over the wreck layers) and nothing on open
// water; every release draws again the layers a held button leaves out.
#include "chartwindow/sample_area_window.h"
#include "charts/chart_database.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/chart_menu_bar.h"
#include "support/recorder.h"
#include "tidewindow/ui/tide_window_opener.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string_view>

using namespace GeoTiffChartDeclares;

namespace {

class ChartMouseWindowTest : public SampleAreaWindowTest {
protected:
    void mouse(frmChart& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), w.viewer()->viewport()->mapToGlobal(QPointF(at)), button, buttons, mods);
        QCoreApplication::sendEvent(w.viewer()->viewport(), &e);
    }
    // The class names of the modal windows `f` opened, each closed as soon
    // as it showed.
    QStringList windowsOpenedBy(const std::function<void()>& f)
    {
        QStringList opened;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&opened] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m->isVisible()) {
                opened << QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        closer.start();
        f();
        QCoreApplication::processEvents();
        return opened;
    }
    // Centres the view on a position of the chart; where it lies on screen.
    QPoint showPosition(frmChart& w, float lat, float lon)
    {
        const QPoint pixel(LonToPixel(owners_.area, lon), LatToPixel(owners_.area, lat));
        EXPECT_TRUE(QRect(0, 0, w.viewer()->imageWidth(), w.viewer()->imageHeight()).contains(pixel));
        w.viewer()->centreOn(QPointF(pixel));
        QCoreApplication::processEvents();
        return w.viewer()->imageToScreen(pixel);
    }
    QStringList doubleClickAt(frmChart& w, QPoint at)
    {
        return windowsOpenedBy([&] { QTest::mouseDClick(w.viewer()->viewport(), Qt::LeftButton, {}, at); });
    }
    // The stream labels ("0.8@189°") the last repaint wrote.
    int streamLabels() const
    {
        static const QRegularExpression rate(QStringLiteral("^\\d+\\.\\d@\\d{3}"));
        int n = 0;
        for (const ChartOverlays::PlacedLabel& l : owners_.chartMap.LastLabels())
            n += rate.match(l.text).hasMatch();
        return n;
    }
};

}  // namespace

TEST_F(ChartMouseWindowTest, ADoubleClickOnOpenWaterOpensNoTideWindow)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    Config.ShowTideHeights = true;
    Config.ShowStreams = 0.0f;  // the diamonds aside
    Config.SearchCircle = 0.5f;
    const QVector<TidePorts::PortHeader>& PortList = owners_.area.PortList;
    // The first usable station inside the chart.
    int port = -1;
    for (int i = 0; i < PortList.size() && port < 0; ++i)
        if (PortList[i].usable && QRect(1, 1, w.viewer()->imageWidth() - 2, w.viewer()->imageHeight() - 2)
                                      .contains(LonToPixel(owners_.area, PortList[i].Lon), LatToPixel(owners_.area, PortList[i].Lat)))
            port = i;
    ASSERT_GE(port, 0);
    const QPoint station = showPosition(w, PortList[port].Lat, PortList[port].Lon);
    EXPECT_EQ(doubleClickAt(w, station), QStringList{QStringLiteral("frmQuorvelTides")});

    // Somewhere in view with no station within the search circle: nothing,
    // not the nearest station's tides.
    std::optional<QPoint> water;
    const QSize view = w.viewer()->viewport()->size();
    for (int y = 20; y < view.height() - 20 && !water; y += 25)
        for (int x = 20; x < view.width() - 20 && !water; x += 25) {
            float lon = 0, lat = 0;
            w.coordsFromPixels(x, y, lon, lat);
            if (TideWindowOpener::FindStationNear(PortList, {lat, lon}, 2 * Config.SearchCircle) < 0)
                water = QPoint(x, y);
        }
    ASSERT_TRUE(water);
    EXPECT_EQ(doubleClickAt(w, *water), QStringList{});
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(ChartMouseWindowTest, ADoubleClickOverTheWreckLayersShowsTheWreckDetails)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    Config.ShowTideHeights = false;
    Config.ShowStreams = 0.0f;
    // The sample wreck in Vineyard Sound.
    const QPoint wreck = showPosition(w, 41.415f, -70.79f);

    Config.ShowWrecksLayer = false;
    Config.ShowObstructionsLayer = false;
    EXPECT_EQ(doubleClickAt(w, wreck), QStringList{}) << "both layers hidden";

    Config.ShowWrecksLayer = true;
    EXPECT_EQ(doubleClickAt(w, wreck), QStringList{QStringLiteral("frmWreckInfo")});
    EXPECT_FALSE(owners_.area.FilterWreckIds.isEmpty()) << "the wreck under the pointer is shown";
    EXPECT_NEAR(View.Highlight.lat, 41.415f, 1e-4);

    // The obstructions layer alone opens the details too, as the pop-up's
    // item does.
    Config.ShowWrecksLayer = false;
    Config.ShowObstructionsLayer = true;
    EXPECT_EQ(doubleClickAt(w, wreck), QStringList{QStringLiteral("frmWreckInfo")});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// A pan with the left button once left the streams, chart boundaries,
// wrecks and wind off the chart until the next time step.
TEST_F(ChartMouseWindowTest, EveryReleaseDrawsTheStreamsAgain)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    ASSERT_EQ(Config.ShowStreams, 1.0f);
    Time.UserTime = true;
    Time.SelDayOfYear = 196;
    Time.SelYear = 2026;
    Time.SelTime = 9.0f;
    w.viewer()->grab();
    ASSERT_GT(streamLabels(), 0);
    const QPoint centre(w.viewer()->viewport()->width() / 2, w.viewer()->viewport()->height() / 2);

    // A plain left drag pans; while the button is held the streams are left
    // out, after the release they are drawn without any time step.
    const QRect before = w.viewer()->visibleArea();
    mouse(w, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(w, QEvent::MouseMove, centre + step * QPoint(-15, -10), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_NE(w.viewer()->visibleArea(), before) << "the drag panned";
    EXPECT_EQ(streamLabels(), 0) << "a held button leaves the streams out";
    mouse(w, QEvent::MouseButtonRelease, centre + QPoint(-60, -40), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_GT(streamLabels(), 0) << "drawn again by the release";

    // A Shift+click adds a route point; its release draws the streams too.
    owners_.route.Route.clear();
    mouse(w, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    mouse(w, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(owners_.route.Route.size(), 1);
    EXPECT_EQ(streamLabels(), 0);
    mouse(w, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_GT(streamLabels(), 0);
    owners_.route.Route.clear();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(ChartMouseWindowTest, FullScaleFromThePopUpCentresOnThePointRightClicked)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Charts::ChartViewer* viewer = w.viewer();
    viewer->setZoomPercent(40.0);
    QCoreApplication::processEvents();
    const QSize size = viewer->viewport()->size();
    const struct Case {
        std::string_view name;
        QPoint at;  // where the pop-up is opened, from the viewer's top left
    } cases[] = {
        {"left of the centre and up", QPoint(size.width() / 4, size.height() / 3)},
        {"right of the centre and down", QPoint(size.width() * 3 / 4, size.height() * 2 / 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer->setZoomPercent(40.0);
        viewer->centreOn(QPointF(viewer->imageWidth() / 2.0, viewer->imageHeight() / 2.0));
        QCoreApplication::processEvents();
        const QPointF clicked = viewer->view().viewToImage(QPointF(c.at));
        mouse(w, QEvent::MouseButtonPress, c.at, Qt::RightButton, Qt::RightButton);
        mouse(w, QEvent::MouseButtonRelease, c.at, Qt::RightButton, Qt::NoButton);
        QMenu* popUp = w.menus().menuNamed(QStringLiteral("mnuPopUp"));
        ASSERT_TRUE(popUp && popUp->isVisible());
        w.menuItem(QStringLiteral("mnuZoom10"))->trigger();
        popUp->hide();
        EXPECT_NEAR(viewer->zoomPercent(), 100.0, 0.01);
        const QPointF centre = viewer->view().viewToImage(QPointF(size.width() / 2.0, size.height() / 2.0));
        EXPECT_NEAR(centre.x(), clicked.x(), 1.0);
        EXPECT_NEAR(centre.y(), clicked.y(), 1.0);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(ChartMouseWindowTest, AModalWindowOpenedDuringAPressTakesItsRelease)
{
    // A modal window that opens while a button is held on the chart takes
    // the release: the streams are drawn again at once, not only after the
    // next click.
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    Time.UserTime = true;
    Time.SelDayOfYear = 196;
    Time.SelYear = 2026;
    Time.SelTime = 9.0f;
    const QPoint centre(w.viewer()->viewport()->width() / 2, w.viewer()->viewport()->height() / 2);
    mouse(w, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    w.viewer()->grab();
    ASSERT_EQ(streamLabels(), 0) << "a held button leaves the streams out";
    QDialog box(&w);
    QTimer::singleShot(0, &box, &QDialog::accept);
    box.exec();
    w.viewer()->grab();
    EXPECT_GT(streamLabels(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// What the pointer hands over to the subsystems: a double-click runs the
// tide-station, diamond, AIS and wreck searches in that order with the
// chart cursor at the clicked point; a Shift+click runs the waypoint entry
// only while waypoints are entered by mouse, and adds a route point
// otherwise.
TEST_F(ChartMouseWindowTest, ThePointerHandsOverInOrderAtTheClickedPoint)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.MouseAttached = true;
    using Action = ChartShell::PointerAction;
    QStringList ran;
    float lat = 0, lon = 0;
    const auto record = [&](Action a, const char* name) {
        w.handOver(a, [&, name] {
            ran << QString::fromLatin1(name);
            lat = static_cast<float>(w.cursorPosition().lat);
            lon = static_cast<float>(w.cursorPosition().lon);
        });
    };
    record(Action::WrecksAt, "wrecks");
    record(Action::AisTargetAt, "ais");
    record(Action::TideStationAt, "tide");
    record(Action::WaypointEntry, "waypoint");
    record(Action::TidalDiamondAt, "diamond");

    const QPoint at(w.viewer()->viewport()->width() / 3, w.viewer()->viewport()->height() / 4);
    float atLon = 0, atLat = 0;
    w.coordsFromPixels(at.x(), at.y(), atLon, atLat);
    QTest::mouseDClick(w.viewer()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(ran, (QStringList{"tide", "diamond", "ais", "wrecks"}));
    EXPECT_FLOAT_EQ(lat, atLat);
    EXPECT_FLOAT_EQ(lon, atLon);

    owners_.route.Route.clear();
    const QPoint other = at + QPoint(40, 30);
    const auto shiftClick = [&] {
        ran.clear();
        mouse(w, QEvent::MouseMove, other, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
        mouse(w, QEvent::MouseButtonPress, other, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        mouse(w, QEvent::MouseButtonRelease, other, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    };
    w.setWaypointEntryByMouse(true);
    EXPECT_EQ(w.routeInteraction().MouseMode, 2);
    shiftClick();
    EXPECT_EQ(ran, QStringList{"waypoint"});
    EXPECT_TRUE(owners_.route.Route.isEmpty());
    float otherLon = 0, otherLat = 0;
    w.coordsFromPixels(other.x(), other.y(), otherLon, otherLat);
    EXPECT_FLOAT_EQ(lat, otherLat);
    EXPECT_FLOAT_EQ(lon, otherLon);

    w.setWaypointEntryByMouse(false);
    EXPECT_EQ(w.routeInteraction().MouseMode, 3);
    shiftClick();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(owners_.route.Route.size(), 1);
    owners_.route.Route.clear();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}
