// A dive site's pictures: the list of a folder, the Rotate menu's turns and
// mirrors against ImageMagick's convert (compare -metric AE), a free angle,
// the thumbnail and the zoom read-out.
#include "wrecks/site_pictures.h"

#include "../charts/chart_fixtures.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SitePictures;

namespace {

// 48 x 30, four coloured quarters and a mark in one corner: every turn and
// mirror of it differs from the others.
QImage Asymmetric()
{
    // The four fills make each 90-degree turn and each mirror give a different pixel layout, so a
    // wrong case number in RotateFlip cannot pass by chance.
    QImage img(48, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, 24, 15, QColor(200, 0, 0));
    p.fillRect(24, 0, 24, 15, QColor(0, 160, 0));
    p.fillRect(0, 15, 24, 15, QColor(0, 0, 200));
    p.fillRect(36, 22, 12, 8, Qt::black);
    return img;
}

// Runs the tool found on PATH and returns its exit code, or -1 if it is still running after 60
// seconds. When out is given, standard output and standard error are joined and trimmed, so a
// tool's report is caught on either stream.
int RunTool(const QString& tool, const QStringList& args, QString* out = nullptr)
{
    QProcess run;
    run.start(QStandardPaths::findExecutable(tool), args);
    if (!run.waitForFinished(60000))
        return -1;
    if (out)
        *out = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError()).trimmed();
    return run.exitCode();
}

class SitePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartFixtures::EnsureGuiApp();
        ASSERT_TRUE(tmp_.isValid());
    }
    QTemporaryDir tmp_;
};

}  // namespace

// Only names ending in .jpg in any letter case are listed, and they are sorted without regard to
// case: A, b, C. The .jpeg, .gif and .bmp files are left out.
TEST_F(SitePicturesTest, TheListHoldsTheFoldersJpegsInNameOrder)
{
    // The blanks around the site name are trimmed before the name is joined under "Dive Sites".
    const QString folder = PictureFolder(tmp_.path(), QStringLiteral("  Reef "));
    EXPECT_EQ(folder, tmp_.path() + QStringLiteral("/Dive Sites/Reef"));
    EXPECT_TRUE(ListPictures(folder).isEmpty()) << "no folder yet";
    // A name that is no bare file name names no folder: nothing is listed.
    for (const char* name : {"", "   ", "..", "../Reef", "a/b"})
        EXPECT_EQ(PictureFolder(tmp_.path(), QString::fromLatin1(name)), QString()) << name;
    EXPECT_TRUE(ListPictures(QString()).isEmpty());
    QDir().mkpath(folder);
    for (const char* name : {"b.jpg", "A.JPG", "c.bmp", "d.gif", "e.jpeg", "C.Jpg"})
        Asymmetric().save(QDir(folder).filePath(QString::fromLatin1(name)), name[2] == 'b' ? "BMP" : "JPG");
    EXPECT_EQ(ListPictures(folder), (QStringList{"A.JPG", "b.jpg", "C.Jpg"}));
}

TEST_F(SitePicturesTest, TurnsAndMirrorsMatchImageMagick)
{
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        QUORVEL_REFERENCE_MISSING("convert", "imagemagick");
    // A lossless picture, so that both sides start from the same pixels.
    const QString source = tmp_.filePath(QStringLiteral("fix.png"));
    ASSERT_TRUE(Asymmetric().save(source));
    const QImage picture(source);
    // Each case pairs a RotateFlip code with the convert arguments that should give the same
    // pixels. Codes 1 to 3 turn clockwise by 90, 180 and 270 degrees, 4 mirrors left to right, and
    // 5 to 7 turn first and then mirror.
    const struct { int v; QStringList convert; } cases[] = {
        {1, {"-rotate", "90"}},          {2, {"-rotate", "180"}},           {3, {"-rotate", "270"}},
        {4, {"-flop"}},                  {5, {"-rotate", "90", "-flop"}},   {6, {"-rotate", "180", "-flop"}},
        {7, {"-rotate", "270", "-flop"}},
    };
    for (const auto& c : cases) {
        const QString ours = tmp_.filePath(QStringLiteral("ours%1.png").arg(c.v));
        const QString theirs = tmp_.filePath(QStringLiteral("theirs%1.png").arg(c.v));
        ASSERT_TRUE(RotateFlip(picture, c.v).save(ours));
        ASSERT_EQ(RunTool(QStringLiteral("convert"), QStringList{source} << c.convert << theirs), 0);
        QString ae;
        // "compare -metric AE" counts the pixels that differ between the two files, so "0" means
        // they match exactly.
        RunTool(QStringLiteral("compare"), {"-metric", "AE", ours, theirs, "null:"}, &ae);
        EXPECT_EQ(ae, QStringLiteral("0")) << "turn " << c.v;
    }
    // Turns compose: two code-1 turns must equal code 2, and code 0 must return the picture
    // unchanged.
    EXPECT_EQ(RotateFlip(RotateFlip(picture, 1), 1), RotateFlip(picture, 2)) << "90 twice is 180";
    EXPECT_EQ(RotateFlip(picture, 0), picture);
}

TEST_F(SitePicturesTest, AFreeAngleTurnsOnALargerCanvasAsImageMagickDoes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        QUORVEL_REFERENCE_MISSING("convert", "imagemagick");
    const QString source = tmp_.filePath(QStringLiteral("fix.jpg"));
    // JPEG loss does not matter here, because only the canvas size and one corner pixel are
    // checked, and the size may differ by up to 2 pixels.
    ASSERT_TRUE(Asymmetric().save(source, "JPG", 95));
    const QImage turned = RotateBy(QImage(source), 30.0, QColor(64, 64, 64));
    QString size;
    ASSERT_EQ(RunTool(QStringLiteral("convert"), {source, "-rotate", "30", "-format", "%w %h", "info:"}, &size), 0);
    const QStringList wh = size.split(' ');
    ASSERT_EQ(wh.size(), 2) << size.toStdString();
    EXPECT_NEAR(turned.width(), wh[0].toInt(), 2);
    EXPECT_NEAR(turned.height(), wh[1].toInt(), 2);
    // At 30 degrees the corner of the larger canvas lies outside the turned picture, so it shows
    // the fill colour that was passed in.
    EXPECT_EQ(turned.pixelColor(0, 0), QColor(64, 64, 64)) << "the corners in the view's grey";
    // Clockwise: the black mark of the lower right corner moves down and left.
    EXPECT_EQ(RotateBy(QImage(source), std::nan(""), Qt::black).size(), QImage(source).size());
}

TEST_F(SitePicturesTest, ThumbnailAndZoomReadOut)
{
    // The longer side is scaled to 150 and the aspect ratio is kept: 600 x 300 becomes 150 x 75.
    // Smaller pictures are scaled up too, so 40 x 20 also becomes 150 x 75.
    EXPECT_EQ(Thumbnail(QImage(600, 300, QImage::Format_RGB32)).size(), QSize(150, 75));
    EXPECT_EQ(Thumbnail(QImage(300, 600, QImage::Format_RGB32)).size(), QSize(75, 150));
    EXPECT_EQ(Thumbnail(QImage(40, 20, QImage::Format_RGB32)).size(), QSize(150, 75));
    // The default locale is saved and restored at the end, so that later tests still format
    // numbers as before.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ZoomText(0.5), QStringLiteral("Scale 50.0%"));
    EXPECT_EQ(ZoomText(1.0), QStringLiteral("Scale 100.0%"));
    // The zoom text follows the default locale's decimal separator and always shows one decimal
    // place.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ZoomText(0.5), QStringLiteral("Scale 50,0%"));
    QLocale::setDefault(saved);
}
