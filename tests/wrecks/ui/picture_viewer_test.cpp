// "Quorvel Image viewer" over a site's picture folder, driven as a user
// drives it: the pictures stepped through (a broken one passed over), the
// turns, a free angle, the thumbnail switch, Copy, Open... and the keys.
// No picture file is ever changed.
#include "ais/instrument_readings.h"
#include "wrecks/ui/frm_image_main.h"
#include "wrecks/ui/frm_user_sites.h"
#include "wrecks/ui/picture_view.h"

#include "charts/sea_area_state.h"
#include "core/chart_view_state.h"
#include "core/dive_sites.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "support/gui_app.h"
#include "support/modal.h"
#include "support/recorder.h"
#include "wrecks/site_pictures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A flat colour with a black block over the top-left quarter of the width and height, so every
// picture has some content to show and turn.
QImage Picture(int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QPainter(&img).fillRect(0, 0, w / 4, h / 4, Qt::black);
    return img;
}

// SHA-1 over each file's name and bytes, in name order. Renaming, adding, removing or rewriting
// any file in the folder changes the result, so comparing digests before and after a test proves
// that no picture file was touched.
QByteArray Digest(const QString& folder)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(f));
        file.open(QIODevice::ReadOnly);
        h.addData(f.toUtf8());
        h.addData(file.readAll());
    }
    return h.result();
}

class PictureViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        ASSERT_TRUE(tmp_.isValid());
        // The viewer's folder is built from this root, so every site folder lands inside the
        // temporary directory.
        settings_.PicturesFolder = tmp_.path();
        folder_ = QDir(tmp_.path()).filePath(QStringLiteral("Dive Sites/Reef"));
    }
    // "a" is 400 x 300, "b.JPG" holds bytes that do not decode as an image, "c" is 2000 x 1500 and
    // larger than any viewport, and "d.bmp" is not in the list because it does not end in .jpg. It
    // is only reachable through Open.
    void makePictures()
    {
        QDir().mkpath(folder_);
        ASSERT_TRUE(Picture(400, 300, Qt::red).save(QDir(folder_).filePath(QStringLiteral("a.jpg"))));
        QFile broken(QDir(folder_).filePath(QStringLiteral("b.JPG")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        ASSERT_TRUE(Picture(2000, 1500, Qt::blue).save(QDir(folder_).filePath(QStringLiteral("c.jpg"))));
        ASSERT_TRUE(Picture(50, 50, Qt::green).save(QDir(folder_).filePath(QStringLiteral("d.bmp"))));
    }
    // Triggers the viewer's action of that name directly, the same path a menu item or button
    // takes.
    void press(frmImageMain& w, const char* name) { w.action(QString::fromLatin1(name))->trigger(); }

    QTemporaryDir tmp_;
    SettingsState settings_;
    // The instruments' GPS switch the windows read.
    InstrumentReadings running_;
    QString folder_;
};

}  // namespace

TEST_F(PictureViewerTest, ASiteWithoutPicturesOpensAnEmptyViewer)
{
    // With no folder for the site, the list is empty and the index stays at -1 even after Next and
    // Previous.
    frmImageMain w(settings_.PicturesFolder, QStringLiteral(" Reef "));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel Image viewer"));
    EXPECT_EQ(w.listFolder(), folder_) << "the name without its blanks";
    EXPECT_TRUE(w.pictureList().isEmpty());
    press(w, "Next");
    press(w, "Previous");
    EXPECT_EQ(w.pictureIndex(), -1);
    EXPECT_FALSE(w.view->hasPicture());
    EXPECT_TRUE(w.txtImageName->text().isEmpty());
}

TEST_F(PictureViewerTest, SteppingShowsEachPictureAtFullScaleAndPassesOverABrokenOne)
{
    makePictures();
    const QByteArray before = Digest(folder_);
    frmImageMain w(settings_.PicturesFolder, QStringLiteral(" Reef "));
    w.show();
    EXPECT_EQ(w.pictureList(), (QStringList{"a.jpg", "b.JPG", "c.jpg"}));
    EXPECT_EQ(w.pictureIndex(), 0);
    EXPECT_EQ(w.txtImageName->text(), QStringLiteral("a.jpg"));
    EXPECT_EQ(w.view->zoomMode(), PictureView::ZoomMode::FitHeight);
    EXPECT_EQ(w.view->picture().size(), QSize(400, 300));
    EXPECT_FALSE(w.thumbnail->pixmap().isNull());

    // Each step gives the button pressed and then the list index, the name shown and the picture
    // size expected afterwards.
    struct Step { const char* button; int index; const char* name; QSize shown; };
    const Step steps[] = {
        {"Previous", 0, "a.jpg", {400, 300}},   // at the first: shown again
        {"Next", 1, "a.jpg", {400, 300}},       // the broken one: passed over quietly
        {"Next", 2, "c.jpg", {2000, 1500}},
        {"Next", 2, "c.jpg", {2000, 1500}},     // at the last: no wrap
        {"Previous", 1, "c.jpg", {2000, 1500}},
        {"Previous", 0, "a.jpg", {400, 300}},
    };
    // When the index moves onto the broken file, the picture and the name box keep the last good
    // picture, but the index still advances, so the next Next reaches c.
    for (const Step& s : steps) {
        press(w, s.button);
        EXPECT_EQ(w.pictureIndex(), s.index) << s.button;
        EXPECT_EQ(w.txtImageName->text(), QString::fromLatin1(s.name)) << s.button;
        EXPECT_EQ(w.view->picture().size(), s.shown) << s.button;
    }
    // After stepping, the view is at full scale (zoom 1.0) rather than fit-to-height, and the zoom
    // text says so.
    EXPECT_EQ(w.view->zoomMode(), PictureView::ZoomMode::FullScale);
    EXPECT_EQ(w.txtZoomLevel->text(), SitePictures::ZoomText(1.0));
    EXPECT_EQ(Digest(folder_), before);
}

TEST_F(PictureViewerTest, TurnsAddUpOnThePictureInMemoryAndNoFileChanges)
{
    makePictures();
    const QByteArray before = Digest(folder_);
    TestSupport::DialogRecorder dialogs;
    frmImageMain w(settings_.PicturesFolder, QStringLiteral(" Reef "));
    const QImage first = w.currentPicture();
    // Turns apply to the picture held in memory, one after another: two 90-degree turns give the
    // 180-degree result, and code 7 (turn 270 and mirror) is then applied on top of that.
    press(w, "mnRotation90");
    press(w, "mnRotation90");
    EXPECT_EQ(w.currentPicture(), SitePictures::RotateFlip(first, 2));
    EXPECT_EQ(w.view->picture(), w.currentPicture()) << "the view shows the picture held";
    press(w, "mnrot270flipx");
    EXPECT_EQ(w.currentPicture(), SitePictures::RotateFlip(SitePictures::RotateFlip(first, 2), 7));

    // Define Angle...: cancelled or no number leaves the picture alone.
    const QImage held = w.currentPicture();
    // The first answer is a cancelled dialog and the second is text that does not read as a
    // number. Neither may change the held picture.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QStringLiteral("x"))}) {
        dialogs.queueInput(answer);
        press(w, "mnrotateangle");
        EXPECT_EQ(w.currentPicture(), held);
    }
    ASSERT_EQ(dialogs.inputs().size(), 2u);
    EXPECT_EQ(dialogs.inputs()[0].prompt, QStringLiteral("Angle : "));
    dialogs.queueInput(QStringLiteral("30.0"));
    press(w, "mnrotateangle");
    // A 30-degree turn is drawn on a larger canvas, so the width grows; compare the free-angle
    // test in the site pictures tests.
    EXPECT_GT(w.currentPicture().width(), held.width());

    // Copy puts the turned in-memory picture on the clipboard, not the file on disk.
    press(w, "mnSetclipboard");
    EXPECT_EQ(QApplication::clipboard()->image().size(), w.currentPicture().size());
    EXPECT_EQ(Digest(folder_), before);
}

TEST_F(PictureViewerTest, TheThumbnailSwitchOpenAndTheKeys)
{
    makePictures();
    TestSupport::DialogRecorder dialogs;
    frmImageMain w(settings_.PicturesFolder, QStringLiteral(" Reef "));
    w.show();
    // The thumbnail is shown by default. The menu item and the "Thumbnail" button both toggle it,
    // and the menu's check mark follows whichever of the two was used last.
    EXPECT_TRUE(w.thumbnailShown());
    EXPECT_TRUE(w.action(QStringLiteral("mnuShowThumbnail"))->isChecked());
    press(w, "mnuShowThumbnail");
    EXPECT_FALSE(w.thumbnail->isVisible());
    press(w, "Thumbnail");
    EXPECT_TRUE(w.thumbnail->isVisible());
    EXPECT_TRUE(w.action(QStringLiteral("mnuShowThumbnail"))->isChecked());

    // At full scale the big picture scrolls by 20 pixels a key.
    press(w, "Next");
    press(w, "Next");
    // At full scale the 2000-pixel width is wider than the viewport, so the horizontal scroll bar
    // has room to move.
    ASSERT_EQ(w.view->picture().width(), 2000);
    const int x = w.view->horizontalScrollBar()->value();
    QTest::keyClick(w.view, Qt::Key_Right);
    EXPECT_EQ(w.view->horizontalScrollBar()->value(), x + 20);
    // Home does not move the horizontal scroll bar; only the arrow keys scroll, by 20 pixels each.
    QTest::keyClick(w.view, Qt::Key_Home);
    EXPECT_EQ(w.view->horizontalScrollBar()->value(), x + 20);

    press(w, "mnZoom50");
    EXPECT_EQ(w.txtZoomLevel->text(), SitePictures::ZoomText(0.5));

    // Open...: the pictures shown go first; after Cancel the views are empty.
    dialogs.queueFile(std::nullopt);
    press(w, "mnopen");
    EXPECT_FALSE(w.view->hasPicture());
    EXPECT_TRUE(w.thumbnail->pixmap().isNull());
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, QStringLiteral("Graphic Files (*.bmp *.gif *.jpg);;All Files (*)"));
    EXPECT_EQ(dialogs.fileDialogs()[0].folder, folder_);
    // A picture the list does not hold shows; the list and its place stay.
    dialogs.queueFile(QDir(folder_).filePath(QStringLiteral("d.bmp")));
    press(w, "Open");
    EXPECT_EQ(w.view->picture().size(), QSize(50, 50));
    EXPECT_EQ(w.pictureIndex(), 2);
    EXPECT_EQ(w.txtImageName->text(), QStringLiteral("c.jpg"));
}

TEST_F(PictureViewerTest, TheEditorOpensTheViewerOnTheSiteShown)
{
    makePictures();
    settings_.DocumentsFolder = tmp_.filePath(QStringLiteral("Documents"));
    QDir().mkpath(settings_.DocumentsFolder);
    // The editor opens its own user-sites database, so the folder and database are made before it
    // is built.
    WrecksModule::MakeMyDiveSitesFolder(settings_.DocumentsFolder);
    ASSERT_TRUE(WrecksModule::CreateUserDatabase(CORE::UserSitesDatabasePath(settings_.DocumentsFolder), QStringLiteral("D")));
    SeaAreaState area;
    ChartViewState chartView;
    frmUserSites editor(area, settings_, running_, chartView);
    editor.txtName->setText(QStringLiteral("  Reef "));
    bool seen = false;
    // Runs the check on the viewer once it is shown, then closes it, and sets seen so the test can
    // prove the window appeared.
    TestSupport::WhenShownThenClose<frmImageMain>([this](frmImageMain& v) {
        EXPECT_EQ(v.listFolder(), folder_);
        EXPECT_EQ(v.pictureList().size(), 3);
    }, &seen);
    // OpenFolder uses the trimmed name from the editor's Name box, opens the viewer on that site's
    // folder and records the name on the sea area state.
    editor.action(QStringLiteral("OpenFolder"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(area.PictureSiteName(), QStringLiteral("Reef"));
}

// The first picture opened at 2 to 5 %: it was fitted to the view in the
// constructor, before the window had its size. It opens fitted to the
// height of the view shown, as "Height" then gives.
TEST_F(PictureViewerTest, TheFirstPictureOpensFittedToTheHeight)
{
    makePictures();
    frmImageMain w(settings_.PicturesFolder, QStringLiteral(" Reef "));
    w.show();
    // Processes the pending show and resize events, so the viewport has its final height before
    // the zoom is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.view->picture().size(), QSize(400, 300));
    const double opened = w.view->zoom();
    // A fit to height means zoom times the picture's 300-pixel height equals the viewport height,
    // to within one pixel.
    EXPECT_NEAR(opened * 300, w.view->viewport()->height(), 1.0);
    EXPECT_EQ(w.txtZoomLevel->text(), SitePictures::ZoomText(opened));
    // Pressing Height after opening must give the same zoom, because the first picture was already
    // fitted to the same height.
    press(w, "ZoomHeight");
    EXPECT_NEAR(w.view->zoom(), opened, 1e-9);
}
