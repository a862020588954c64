/*
 * Exercises the chart viewer widget, its thumbnail and the diamond-file chooser under a GUI
 * application. The viewer tests show the widget and fix the zoom at 100 %, so one image pixel is
 * one screen pixel, then grab the viewport to check what was painted. The chooser test feeds a
 * file through the dialog recorder and checks the path kept in the sea area.
 */
#include "support/gui_app.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/frm_select_l25.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "support/recorder.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include "charts/sea_area_state.h"

#include <gtest/gtest.h>

namespace {
void ensureApp()
{
    TestSupport::GuiApp();
}
}  // namespace

TEST(ChartViewer, AfterPaintHookDrawsOverTheChartAndScrollBarsMoveTheView)
{
    ensureApp();
    Charts::ChartViewer v;
    QImage img(3000, 2000, QImage::Format_RGB32);
    img.fill(Qt::white);
    v.setImage(img);
    v.resize(400, 300);
    int paints = 0;
    // The hook runs after the chart is painted and draws in viewport coordinates, so the red
    // square lands on viewport pixel 12, 12 over the white image.
    v.setAfterPaint([&](QPainter& p) {
        ++paints;
        p.fillRect(QRect(10, 10, 5, 5), Qt::red);
    });
    v.show();
    v.setZoomPercent(100);
    const QImage shot = v.viewport()->grab().toImage();
    EXPECT_GT(paints, 0);
    EXPECT_EQ(shot.pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(100, 100), qRgb(255, 255, 255));

    // Scrolling by the scroll bar moves the visible area by as many image
    // pixels at 100 %.
    const QRect before = v.visibleArea();
    // At 100 % one scroll-bar step is one image pixel, so 50 steps move the left edge by 50.
    v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->value() + 50);
    EXPECT_EQ(v.visibleArea().left(), before.left() + 50);
    // A viewer point maps to the image pixel under it and back.
    const QPoint px = v.screenToImage(QPoint(30, 40));
    EXPECT_EQ(px, QPoint(v.visibleArea().left() + 30, v.visibleArea().top() + 40));
    EXPECT_EQ(v.imageToScreen(px), QPoint(30, 40));
    v.zoomIn();
    EXPECT_GT(v.zoomPercent(), 100);
}

TEST(ChartViewer, ThumbnailOutlinesTheVisibleArea)
{
    ensureApp();
    Charts::ChartViewer v;
    QImage img(1500, 1500, QImage::Format_RGB32);
    img.fill(Qt::white);
    v.setImage(img);
    v.resize(300, 300);
    Charts::ChartThumbnail t(&v, &v);
    t.remake();
    v.show();
    v.setZoomPercent(100);
    v.centreOn(QPointF(750, 750));
    // The 1500 x 1500 image is shown at one tenth of its size, giving 150 x 150.
    ASSERT_EQ(t.picture().size(), QSize(150, 150));
    // The centre 750 maps to 75, so the 30-pixel outline runs from 60 to 90: pixel 60, 75 lies on
    // its red edge and pixel 75, 75 inside it.
    const QImage shot = t.grab().toImage();
    // The visible 300 x 300 of 1500 x 1500 is a 30 x 30 square in the middle.
    EXPECT_EQ(shot.pixel(60, 75), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(75, 75), qRgb(255, 255, 255));
}

TEST(SelectDiamondFile, ChosenPathIsKeptWholeAndLoadedFromItsFolder)
{
    SettingsState settings;
    ensureApp();
    TestSupport::DialogRecorder dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Elsewhere.l25"));
    // An empty result means the record was written.
    ASSERT_FALSE(DiamondCodec::WriteRecord(path, 1, Diamond{}).has_value());
    SeaAreaState area;
    frmSelectL25 w(settings, area);
    dialogs.queueFile(path);
    // The queued path is returned by the dialog. The second click finds nothing queued, which
    // counts as a cancel and clears the chosen file.
    w.cmdLoadStream_Click();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, QStringLiteral("*.l25"));
    EXPECT_EQ(area.SlDiamondFile(), path);
    GeoTiffChartDeclares::LoadSlDiamonds(area, area.SlDiamondFile());
    EXPECT_EQ(area.SlDiamond.size(), 1);
    EXPECT_TRUE(dialogs.messages().empty());
    w.cmdLoadStream_Click();  // cancelled
    EXPECT_TRUE(area.SlDiamondFile().isEmpty());
}
