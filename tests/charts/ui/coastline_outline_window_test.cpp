// Loading a coastline outline over the chart in the viewer, and the outline
// editor, driven as the user drives them.
#include "support/gui_app.h"
#include "charts/chart_calibration.h"
#include "charts/coastline_outline.h"
#include "charts/sea_area_state.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/coastline_outline_window.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "platform/program_folder.h"
#include "support/recorder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A record whose latitude lies past the pole; the first test writes it twice in a row and expects
// the loaded outline to hold it only once.
constexpr LatLonPoint M{99.0f, 0.0f};

// Concatenates the encoded record of each point in order, so a test can build an outline file byte
// for byte; an empty list gives an empty array.
QByteArray bytesOf(const QVector<LatLonPoint>& pts)
{
    QByteArray b;
    for (const LatLonPoint& p : pts)
        b += CoastlineOutline::EncodeRecord(p);
    return b;
}

class OutlineWindowTest : public ::testing::Test {
protected:
    SettingsState settings_;
    // Points the program folder at a temporary directory and makes its OutlineData folder, where
    // the load dialog is expected to open. It then calibrates a 200 by 200 pixel chart from 51 N
    // to 49 N and 2 W to 0, clears any outline file name, and shows a white 200 by 200 image as
    // the clean chart in a 300 by 300 viewer.
    void SetUp() override
    {
        TestSupport::GuiApp();
        Platform::SetProgramFolder(program_.path());
        QDir(program_.path()).mkpath(QStringLiteral("OutlineData"));
        auto& c = area_.CurrentChart;
        c = {};
        c.UpperLat = 51.0f;
        c.LowerLat = 49.0f;
        c.LeftLon = -2.0f;
        c.rightLon = 0.0f;
        c.LowerPixels = 200;
        c.RightPixels = 200;
        // The test goes on only if the calibration call returns false.
        ASSERT_FALSE(GeoTiffChartDeclares::DeriveCalibration(c));
        area_.PixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(c);
        area_.SetOutlineFile(QString(), QString());
        clean_ = QImage(200, 200, QImage::Format_RGB32);
        clean_.fill(Qt::white);
        viewerOwner_ = std::make_unique<Charts::ChartViewer>();
        v().resize(300, 300);
        v().setImage(clean_);
    }
    // Clears the program folder again, so later tests do not see this test's temporary directory.
    void TearDown() override { Platform::SetProgramFolder({}); }
    // The route points the editor measures its offsets from.
    QVector<RouteLeg> route_;
    // Writes into the second temporary directory, outside the program folder, and returns the full
    // path. A failed open is recorded as a test failure, but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = elsewhere_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Uses the same calibration and pixels per longitude degree that SetUp stored, so the pixel
    // checks line up with where the outline is drawn.
    QPoint pixelOf(LatLonPoint p) const
    {
        const auto& c = area_.CurrentChart;
        return {GeoTiffChartDeclares::LonToPixel(c, area_.PixelsPerLonDegree, p.Lon),
                GeoTiffChartDeclares::LatToPixel(c, p.Lat)};
    }
    // The pen near the middle of the line from a to b on the shown image.
    bool lineShown(LatLonPoint a, LatLonPoint b) const
    {
        const QImage& shown = v().view().image();
        // Checks the 3 by 3 block around the midpoint rather than one pixel, which allows for
        // rounding where the line is drawn.
        const QPoint m = (pixelOf(a) + pixelOf(b)) / 2;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (shown.pixelColor(m.x() + dx, m.y() + dy) == CoastlineOutline::PenColour())
                    return true;
        return false;
    }
    // Scans every pixel of the shown image for the pen colour; it is true if any one pixel
    // matches.
    bool anyPen() const
    {
        const QImage& shown = v().view().image();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixelColor(x, y) == CoastlineOutline::PenColour())
                    return true;
        return false;
    }

    QTemporaryDir program_;
    QTemporaryDir elsewhere_;
    QImage clean_;
    SeaAreaState area_;
    // Built in SetUp, after the GUI application exists, and destroyed with the fixture.
    std::unique_ptr<Charts::ChartViewer> viewerOwner_;
    Charts::ChartViewer& v() const { return *viewerOwner_; }
};

}  // namespace

TEST_F(OutlineWindowTest, LoadReadsTheChosenFileAndDrawsOnTheShownCopy)
{
    const LatLonPoint a{50.0f, -1.0f}, b{50.1f, -1.6f}, d{50.8f, -1.2f};
    // The two M records in a row load as one, so the expected outline below holds four points.
    const QString path = write(QStringLiteral("first.l40"), bytesOf({a, b, M, M, d}));
    TestSupport::DialogRecorder dialogs;
    dialogs.queueFile(path);
    // The queued path answers the file dialog. Exactly one dialog is expected, opening in
    // OutlineData with the *.l40 pattern and giving no message.
    ASSERT_TRUE(CoastlineOutline::LoadOutlineFile(area_, v()));
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(QDir::cleanPath(dialogs.fileDialogs()[0].folder), QDir(program_.path()).filePath(QStringLiteral("OutlineData")));
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, QStringLiteral("*.l40"));
    EXPECT_TRUE(dialogs.messages().empty());
    // The chosen file itself, outside the program folder, and its own folder.
    EXPECT_EQ(area_.OutlineFileName(), QStringLiteral("first.l40"));
    EXPECT_EQ(area_.OutlineFolder(), QFileInfo(path).absolutePath());
    EXPECT_EQ(area_.OutlinePoints, (QVector<LatLonPoint>{a, b, M, d}));
    EXPECT_TRUE(lineShown(a, b));
    // The chart's image itself is not drawn on.
    EXPECT_EQ(CoastlineOutline::CleanImage(v()), clean_);

    // The next load starts in that folder, from the clean image: the first
    // outline's lines are gone.
    const LatLonPoint e{49.5f, -0.5f}, f{49.6f, -0.2f};
    dialogs.queueFile(write(QStringLiteral("second.l40"), bytesOf({e, f})));
    ASSERT_TRUE(CoastlineOutline::LoadOutlineFile(area_, v()));
    // The second dialog opens in the folder of the first file chosen, not in OutlineData.
    EXPECT_EQ(dialogs.fileDialogs()[1].folder, QFileInfo(path).absolutePath());
    EXPECT_FALSE(lineShown(a, b));
    EXPECT_TRUE(lineShown(e, f));

    // A cancelled dialog changes nothing.
    ASSERT_FALSE(CoastlineOutline::LoadOutlineFile(area_, v()));
    EXPECT_EQ(area_.OutlineFileName(), QStringLiteral("second.l40"));
    EXPECT_TRUE(lineShown(e, f));

    // Another chart opened in the viewer becomes the clean image.
    QImage other(200, 200, QImage::Format_RGB32);
    other.fill(Qt::yellow);
    v().setImage(other);
    // Redrawing takes the viewer's current image, the yellow one, as the new clean image and draws
    // on a copy of it. Pixel (5, 5), away from the lines, therefore stays yellow.
    CoastlineOutline::DrawOutline(area_, v());
    EXPECT_EQ(CoastlineOutline::CleanImage(v()), other);
    EXPECT_TRUE(lineShown(e, f));
    EXPECT_EQ(v().view().image().pixelColor(5, 5), QColor(Qt::yellow));
}

TEST_F(OutlineWindowTest, APartRecordIsReportedAndAnUnreadableFileDrawsNothing)
{
    TestSupport::DialogRecorder dialogs;
    const LatLonPoint a{50.0f, -1.0f}, b{50.1f, -1.6f};
    // Five zero bytes after two whole records make a part record. The two points still load, and
    // one message names the file and the 5 leftover bytes.
    dialogs.queueFile(write(QStringLiteral("tail.l40"), bytesOf({a, b}) + QByteArray(5, '\0')));
    ASSERT_TRUE(CoastlineOutline::LoadOutlineFile(area_, v()));
    EXPECT_EQ(area_.OutlinePoints, (QVector<LatLonPoint>{a, b}));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("tail.l40")));
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("5 bytes")));

    dialogs.clear();
    // This file is never written, so the dialog is answered but no points are read. One message is
    // given, and the shown image keeps no pen pixel, not even from the earlier outline.
    dialogs.queueFile(elsewhere_.filePath(QStringLiteral("missing.l40")));
    ASSERT_TRUE(CoastlineOutline::LoadOutlineFile(area_, v()));
    EXPECT_TRUE(area_.OutlinePoints.isEmpty());
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_FALSE(anyPen());
}

TEST_F(OutlineWindowTest, EditorOffsetsStartFromTheRouteOrAtZero)
{
    struct Case {
        const char* name;
        int routePoints;
        QString lat, lon;
    };
    // The route holds exactly its points: the first two measure the offsets.
    const Case cases[] = {{"no route", 0, QStringLiteral("0"), QStringLiteral("0")},
                          {"one route point", 1, QStringLiteral("0"), QStringLiteral("0")},
                          {"two route points", 2, QStringLiteral("0.25"), QStringLiteral("-0.5")},
                          {"a third point does not count", 3, QStringLiteral("0.25"), QStringLiteral("-0.5")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        route_ = QVector<RouteLeg>(c.routePoints);
        // The offsets are the first route start minus the second: 50.5 - 50.25 = 0.25 and -1.5 -
        // (-1.0) = -0.5.
        if (c.routePoints >= 2) {
            route_[0].Start = {50.5f, -1.5f};
            route_[1].Start = {50.25f, -1.0f};
        }
        if (c.routePoints >= 3)
            route_[2].Start = {40.0f, 10.0f};
        // A fresh window is made for each case, and its fields are checked right after
        // construction.
        frmOutlineEdit w(area_, v(), route_);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit Outline"));
        EXPECT_EQ(w.txtLatDiff->text(), c.lat);
        EXPECT_EQ(w.txtLonDiff->text(), c.lon);
    }
}

TEST_F(OutlineWindowTest, ApplyToFileAsksThenShiftsTheWholeFileSafely)
{
    const LatLonPoint a{50.5f, -1.5f}, b{50.6f, -1.0f}, off{60.0f, 5.0f}, marker{89.5f, 3.0f};
    // The loaded outline keeps a and b, leaves off out, and holds one kMarker for the last two
    // records.
    const QVector<LatLonPoint> recs{a, b, off, marker, {88.5f, 1.0f}};
    const QString path = write(QStringLiteral("edit.l40"), bytesOf(recs));
    TestSupport::DialogRecorder dialogs;
    dialogs.queueFile(path);
    ASSERT_TRUE(CoastlineOutline::LoadOutlineFile(area_, v()));
    ASSERT_EQ(area_.OutlinePoints, (QVector<LatLonPoint>{a, b, CoastlineOutline::kMarker}));
    ASSERT_TRUE(lineShown(a, b));

    frmOutlineEdit w(area_, v(), route_);
    w.show();
    w.txtLatDiff->clear();
    // The fields are cleared first because the window fills them when it is built; keyClicks then
    // types as a user would.
    QTest::keyClicks(w.txtLatDiff, QStringLiteral("0.2"));
    w.txtLonDiff->clear();
    QTest::keyClicks(w.txtLonDiff, QStringLiteral("-0.3"));

    // No: nothing is written.
    dialogs.queueAnswer(Platform::MsgResult::No);
    // A No answer to the Yes/No question that names the file leaves the file byte for byte as
    // written.
    QTest::mouseClick(w.cmdAdjust, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].buttons, Platform::MsgButtons::YesNo);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("edit.l40")));
    EXPECT_EQ(CoastlineOutline::ReadOutlineFile(path).records, recs);

    // Yes: every point of the file moves, those off the chart too; the
    // marker never.
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    QTest::mouseClick(w.cmdAdjust, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().size(), 2u);
    const auto back = CoastlineOutline::ReadOutlineFile(path).records;
    ASSERT_EQ(back.size(), recs.size());
    // The typed offsets are subtracted: 50.5 - 0.2 = 50.3 and -1.5 - (-0.3) = -1.2. Index 3 is
    // skipped because the marker record is written back unchanged.
    for (int i : {0, 1, 2, 4}) {
        EXPECT_FLOAT_EQ(back[i].Lat, recs[i].Lat - 0.2f) << i;
        EXPECT_FLOAT_EQ(back[i].Lon, recs[i].Lon + 0.3f) << i;
    }
    EXPECT_EQ(back[3], marker);
    const LatLonPoint a2 = back[0], b2 = back[1];
    // The loaded points follow the rewritten file and still leave off out.
    EXPECT_EQ(area_.OutlinePoints, (QVector<LatLonPoint>{a2, b2, CoastlineOutline::kMarker}));
    // Applying redraws nothing and the window stays open.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(lineShown(a, b));
    EXPECT_FALSE(lineShown(a2, b2));

    // Close draws the outline as it now is, on the clean image.
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(lineShown(a2, b2));
    EXPECT_FALSE(lineShown(a, b));
    // The clean image stays the untouched white chart; only the shown copy carries the new lines.
    EXPECT_EQ(CoastlineOutline::CleanImage(v()), clean_);
}

TEST_F(OutlineWindowTest, ApplyWithoutALoadedFileWritesNothing)
{
    TestSupport::DialogRecorder dialogs;
    frmOutlineEdit w(area_, v(), route_);
    w.show();
    // With no outline file loaded, Apply gives a single Ok message, and nothing appears in
    // OutlineData.
    QTest::mouseClick(w.cmdAdjust, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].buttons, Platform::MsgButtons::Ok);
    EXPECT_TRUE(QDir(program_.path() + QStringLiteral("/OutlineData")).isEmpty());
}
