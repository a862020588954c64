// The text import window driven as a user drives it: a click on a text
// file lists its lines, Import writes the .rte or .way file where the
// converters look and, when asked, makes the route current.
#include "route_dialog_fixture.h"

#include "core/settings_state.h"
#include "core/route_point_record.h"
#include "core/waypoint_record.h"
#include "routes/ui/frm_txt_file_import.h"
#include "waypoints/waypoint_files.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds a CSV route with a header row and one row per point. Minutes are k % 60, zero-padded, so
// row k = 0 reads "Point 1,50.00.00N,001.10.00W,6.5" and counts above 60 still give valid minutes.
// The second point's speed field is left empty.
QByteArray routeText(int points)
{
    QByteArray text = "name,latitude,longitude,speed\r\n";
    for (int k = 0; k < points; ++k)
        text += QStringLiteral("Point %1,50.%2.00N,001.10.00W,%3\r\n")
                    .arg(k + 1)
                    .arg(k % 60, 2, 10, QLatin1Char('0'))
                    .arg(k == 1 ? QString() : QStringLiteral("6.5"))
                    .toUtf8();
    return text;
}

}  // namespace

class TxtFileImportTest : public RouteDialogTest {
protected:
    void SetUp() override
    {
        RouteDialogTest::SetUp();
        // Each test gets its own Texts folder, set as the text folder, so the dialog lists only
        // the files that test writes.
        source_ = path(QStringLiteral("Texts"));
        QDir().mkpath(source_);
        settings_.Config.TextFileFolder = source_;
        // 4.5 differs from the 6.5 in the generated rows, so a point that falls back to the boat
        // speed can be told apart.
        settings_.Config.BoatSpeed = 4.5f;
    }
    void writeText(const QString& name, const QByteArray& bytes) const
    {
        QFile f(QDir(source_).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static void click(QListWidget* list, const QString& text, frmTxtFileImport& dialog)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        // Requires exactly one exact match, so an absent or duplicated file name fails here with
        // the name in the message.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());
        // The handler is called directly after the item becomes current; this is what fills List1.
        dialog.fillist_Click();
    }
    QString source_;
};

TEST_F(TxtFileImportTest, RouteOfFiveBecomesCurrentWithItsSpeeds)
{
    TestSupport::DialogRecorder recorder;
    writeText(QStringLiteral("passage.txt"), routeText(5));
    frmTxtFileImport dialog(route_, settings_, chartView_);
    EXPECT_EQ(dialog.fillist->count(), 1);
    click(dialog.fillist, QStringLiteral("passage.txt"), dialog);
    ASSERT_EQ(dialog.List1->count(), 5);  // the header is not listed
    EXPECT_EQ(dialog.List1->item(0)->text(), QStringLiteral("Point 1 ,50.00.00N,001.10.00W,6.5"));
    // The destination name defaults to the text file's name without its extension.
    EXPECT_EQ(dialog.txtDestFileName->text(), QStringLiteral("passage"));
    // Ticking Check1 asks for the saved route to become the current route.
    dialog.Check1->setChecked(true);
    QTest::mouseClick(dialog.Save, Qt::LeftButton);
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(recorder.texts()[0], QStringLiteral("Route saved - Press 'Exit' when finished"));

    const LegacyRouteFile::Contents file = LegacyRouteFile::Read(inRoutes(QStringLiteral("passage.rte")));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.points.size(), 5);
    // Point 2 had an empty speed field, so the file holds the configured 4.5.
    EXPECT_FLOAT_EQ(file.points[1].Speed, 4.5f);  // no speed: the boat speed
    EXPECT_TRUE(dialog.RouteCommitted());
    ASSERT_EQ(route_.Route.size(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(route_.Route[k].StartName, QStringLiteral("Point %1").arg(k + 1));
        EXPECT_FLOAT_EQ(route_.Route[k].Speed, k == 1 ? 4.5f : 6.5f);
        // Compared against the position read back from the file, showing the current route matches
        // what was written.
        EXPECT_FLOAT_EQ(route_.Route[k].Start.lat, file.points[k].Pos.Lat);
    }
    // Each leg ends at the next point's name, and the last leg has no end name.
    EXPECT_EQ(route_.Route[0].EndName, QStringLiteral("Point 2"));
    EXPECT_TRUE(route_.Route[4].EndName.isEmpty());
    EXPECT_EQ(dialog.File1->count(), 1);
}

TEST_F(TxtFileImportTest, RouteOfTooManyPointsIsWrittenButNotMadeCurrent)
{
    TestSupport::DialogRecorder recorder;
    writeText(QStringLiteral("long.txt"), routeText(kMaxRoutePoints + 1));
    // The route is emptied first, so an empty route afterwards shows nothing was committed.
    route_.Route.clear();
    frmTxtFileImport dialog(route_, settings_, chartView_);
    click(dialog.fillist, QStringLiteral("long.txt"), dialog);
    dialog.Check1->setChecked(true);
    QTest::mouseClick(dialog.Save, Qt::LeftButton);
    // The file is still written with every point, even though the count is one over the limit.
    EXPECT_EQ(LegacyRouteFile::Read(inRoutes(QStringLiteral("long.rte"))).points.size(), kMaxRoutePoints + 1);
    EXPECT_FALSE(dialog.RouteCommitted());
    EXPECT_TRUE(route_.Route.isEmpty());
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].contains(RouteCommit::TooManyPointsText(kMaxRoutePoints + 1)));
}

TEST_F(TxtFileImportTest, WaypointsGoToTheWaypointFolderAndAnExistingFileIsReplacedOnlyOnYes)
{
    TestSupport::DialogRecorder recorder;
    // The first line carries no position and is not listed, leaving one line.
    writeText(QStringLiteral("marks.txt"), "Solent marks\r\nNeedles Fairway,50.38.20N,001.38.90W\r\n");
    frmTxtFileImport dialog(route_, settings_, chartView_);
    QTest::mouseClick(dialog.optWaypoint, Qt::LeftButton);
    // The make-current box applies only to routes and is hidden in waypoint mode.
    EXPECT_FALSE(dialog.Check1->isVisibleTo(&dialog));
    click(dialog.fillist, QStringLiteral("marks.txt"), dialog);
    ASSERT_EQ(dialog.List1->count(), 1);
    const QString way = QDir(WaypointFiles::StandardFolder(settings_.DocumentsFolder)).filePath(QStringLiteral("marks.way"));
    {
        QFile old(way);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 430 bytes is ten records of 43 bytes each ('<35sff'), so an untouched file keeps exactly
        // this size.
        old.write(QByteArray(43 * 10, ' '));
    }
    recorder.queueAnswer(Platform::MsgResult::No);
    QTest::mouseClick(dialog.Save, Qt::LeftButton);
    EXPECT_EQ(recorder.texts().value(0), QStringLiteral("File exist - Overwrite?"));
    // Answering No leaves the old file in place, as its unchanged size shows.
    EXPECT_EQ(QFileInfo(way).size(), 430);
    recorder.clear();
    recorder.queueAnswer(Platform::MsgResult::Yes);
    QTest::mouseClick(dialog.Save, Qt::LeftButton);
    const LegacyWaypointFile::Contents read = LegacyWaypointFile::Read(way);
    ASSERT_EQ(read.points.size(), 1);
    EXPECT_EQ(read.points[0].Name, QStringLiteral("Needles Fairway"));
    // 38.20 minutes is 0.636667 degrees, giving 50.636667. West longitudes are stored negative.
    EXPECT_NEAR(read.points[0].Pos.Lat, 50 + 38.20 / 60, 1e-5);
    EXPECT_NEAR(read.points[0].Pos.Lon, -(1 + 38.90 / 60), 1e-5);
    // Index 1, because the overwrite question is recorded again before the saved message.
    EXPECT_EQ(recorder.texts().value(1), QStringLiteral("Waypoints saved - Press 'Exit' when finished"));
}

TEST_F(TxtFileImportTest, RefusedDestinationsAndListsWriteNothing)
{
    TestSupport::DialogRecorder recorder;
    writeText(QStringLiteral("bad.txt"), "Good Point,50.30.00N,001.00.00W\r\nA,50,001.00.00W and more text\r\n");
    writeText(QStringLiteral("good.txt"), "Good Point,50.30.00N,001.00.00W\r\n");
    frmTxtFileImport dialog(route_, settings_, chartView_);
    // Nothing is selected yet, so the first message is the refusal to import.
    QTest::mouseClick(dialog.Save, Qt::LeftButton);
    click(dialog.fillist, QStringLiteral("bad.txt"), dialog);
    EXPECT_EQ(dialog.List1->count(), 0);
    click(dialog.fillist, QStringLiteral("good.txt"), dialog);
    // A name that leads out of the routes folder must be refused before anything is written.
    dialog.txtDestFileName->setText(QStringLiteral("../escape"));
    QTest::mouseClick(dialog.Save, Qt::LeftButton);
    const QStringList texts = recorder.texts();
    // Exactly three messages, one per refusal, in the order the actions were taken.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Nothing to Import"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("File contains invalid lines\nLine 2")));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Select valid name for destination file.")));
    EXPECT_TRUE(RouteDialogs::FilesEndingIn(routes(), QStringLiteral(".rte")).isEmpty());
    // Nothing was written at the parent-level path the ".." name points to either.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Documents/QuorvelFiles/escape.rte"))));
}

TEST_F(TxtFileImportTest, SelectSourceStoresTheFolderAndListsTheChosenFile)
{
    TestSupport::DialogRecorder recorder;
    const QString other = path(QStringLiteral("Elsewhere"));
    QDir().mkpath(other);
    QFile f(QDir(other).filePath(QStringLiteral("trip.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Needles Fairway,50.38.20N,001.38.90W,6.5\r\n");
    f.close();
    frmTxtFileImport dialog(route_, settings_, chartView_);
    recorder.queueFile(f.fileName());
    // The recorder supplies the chosen file to the open-file prompt.
    QTest::mouseClick(dialog.Select, Qt::LeftButton);
    EXPECT_EQ(QDir(settings_.Config.TextFileFolder), QDir(other));
    SettingsState reread;
    reread.AppDataFolder = settings_.AppDataFolder;
    // A fresh settings object reloaded from the same app data folder proves the folder was saved,
    // not only kept in memory.
    reread.LoadConfiguration();
    EXPECT_EQ(QDir(reread.Config.TextFileFolder.trimmed()), QDir(other));
    ASSERT_EQ(dialog.List1->count(), 1);
    // Choosing the file also lists its one line and names the destination after it.
    EXPECT_EQ(dialog.txtDestFileName->text(), QStringLiteral("trip"));
}
