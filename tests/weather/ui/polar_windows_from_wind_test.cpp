// The polar viewer and editor opened from "Wind Calculation" on the user's
// own copy of the polar database: picks become the estimate, edits reach
// the next estimate and sqlite3, and the shipped file stays as it was.
#include "weather/ui/frm_wind.h"

#include "charts/sea_area_state.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/number_patterns.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "streams/selected_time.h"
#include "polars/polar_database.h"
#include "polars/ui/frm_edit_plot.h"
#include "polars/ui/frm_polar_plot.h"
#include "support/gui_app.h"
#include "support/modal.h"
#include "support/recorder.h"
#include "support/sqlite3_reference.h"
#include "support/user_folders_fixture.h"
#include "weather/wind_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using TestSupport::RunSqlite3;
using TestSupport::Sqlite3Column;
using TestSupport::WhenModal;

namespace {

// Hashes the file's whole content with SHA-256, so comparing two digests shows whether any byte of
// the shipped database changed between set-up and the end of a test.
QByteArray Digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Each test gets user folders from the base fixture, a copy of the source tree's Polars.mdb placed
// in the program folder and made owner-read-only, and wind settings that select the second polar
// set-up with 12 kn entered. The state objects live here so they outlive every frmWind a test
// builds.
class PolarFromWindTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        // A GUI application must exist before any widget below is built.
        TestSupport::GuiApp();
        settings_.SetUpUserFolders();
        settings_.LoadConfiguration();
        shipped_ = programFolder() + QStringLiteral("/Polars.mdb");
        // QFile::copy does not overwrite an existing file, and the assertion ends the test at once
        // if the copy fails, since every later check depends on it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Polars.mdb"), shipped_));
        // Installed, the program folder is read-only.
        QFile::setPermissions(shipped_, QFile::ReadOwner);
        // The digest is taken after the permissions change and before any form opens, so the
        // editor test's last check covers everything the forms did.
        shippedDigest_ = Digest(shipped_);
        // The tests expect this set-up to show as Racer36 in the form's boat label; the last test
        // moves it past the list instead.
        settings_.WindSettings.PolarSetUp = 2;  // Racer36
        // The load takes the entered wind from the stored texts.
        settings_.WindSettings.TrueWindSpeed = QStringLiteral("12");
        settings_.WindSettings.TrueForceOption = 99;
        settings_.Config.ClosestSailingAngle = 20;
        settings_.Config.UserEnteredWind = true;
    }
    void TearDown() override
    {
        UserFoldersTest::TearDown();
    }
    // The database the program itself opens, a different file from shipped_; the editor test
    // expects it to exist once the wind form is shown.
    QString userCopy() const { return Polars::DatabasePath(); }
    SettingsState settings_;
    SelectedTimeState time_;
    RouteState route_;
    SeaAreaState area_;
    WindState wind_;
    QString shipped_;
    QByteArray shippedDigest_;
};

}  // namespace

TEST_F(PolarFromWindTest, TheViewerPicksIntoTheEstimate)
{
    TestSupport::DialogRecorder dialogs;
    frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    w.show();
    ASSERT_EQ(w.lblBoat->text(), QStringLiteral("Racer36"));
    bool seen = false;
    // The handler must be registered before the click that opens the viewer, because the viewer
    // runs modally and the click does not return until it closes.
    WhenModal<frmPolarPlot>([&seen](frmPolarPlot& viewer) {
        seen = true;
        // The editor below uses id 6 for 12 kn, so id 5 here is the 10 kn curve.
        EXPECT_EQ(viewer.optWindPlot->checkedId(), 5);  // 12 kn opens on 10 kn
        // toWidget maps the plot point (0, 64) to widget pixels, so the click lands on the same
        // plot point whatever size the picture has.
        QTest::mouseClick(viewer.Picture1, Qt::LeftButton, {},
                          viewer.Picture1->toWidget(QPointF(0, 64)).toPoint());
        EXPECT_EQ(viewer.txtEstBoatSpeed->text(), QStringLiteral("6.4"));
        viewer.close();
    });
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // seen proves the handler ran; without it the expectations inside could silently never
    // execute.
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.txtResult->text(), QStringLiteral("6.4"));  // kept after the viewer closed
    // The File menu's item opens the same viewer.
    seen = false;
    WhenModal<frmPolarPlot>([&seen](frmPolarPlot& viewer) {
        seen = true;
        viewer.close();
    });
    w.mnuFileDisplay->trigger();
    EXPECT_TRUE(seen);
    // The recorder collects message box texts; an empty list means neither opening raised a
    // message.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(PolarFromWindTest, TheEditorWritesTheUserCopyWhichEstimatesAndSqlite3Read)
{
    REQUIRE_SQLITE3();
    TestSupport::DialogRecorder dialogs;
    frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    w.show();
    ASSERT_TRUE(QFile::exists(userCopy()));
    // Read before the edit, this is the first row's 14 kn speed; the estimate below needs the
    // unedited value.
    const double wind14At30 = Sqlite3Column(userCopy(), QStringLiteral("SELECT wind14kn FROM Racer36 ORDER BY rowid"))[0];
    bool seen = false;
    WhenModal<frmEditPlot>([&](frmEditPlot& editor) {
        seen = true;
        // Switching to 12 kn refills the editor's boxes from that column, which are then compared,
        // row by row, with sqlite3's reading of the same column.
        editor.optWindPlot->button(6)->click();  // 12 kn
        QVector<double> boxes;
        for (const QString& b : editor.boxes())
            boxes << b.toDouble();
        EXPECT_EQ(boxes, Sqlite3Column(userCopy(), QStringLiteral("SELECT \"Wind12kn\" FROM Racer36 ORDER BY rowid")));
        // The first box is the first row by rowid, the row the later estimate calls the 30-degree
        // row.
        editor.txtEditSpeed[0]->setText(QStringLiteral("4.2"));
        QTest::mouseClick(editor.Command1, Qt::LeftButton);
        editor.close();
    });
    w.mnuEditPolar->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // After the editor closes, sqlite3 finds 4.2 in that cell, so the Command1 click's write
    // reached the user copy on disk.
    EXPECT_EQ(Sqlite3Column(userCopy(), QStringLiteral("SELECT \"Wind12kn\" FROM Racer36 ORDER BY rowid"))[0], 4.2);
    // Wind from 30 degrees at 13 kn, heading north: halfway between the 12
    // and 14 kn cells of the 30-degree row.
    w.txtWindSpeed->setText(QStringLiteral("13"));
    w.txtWindDir->setText(QStringLiteral("30"));
    w.txtHeading->setText(QStringLiteral("0"));
    QTest::mouseClick(w.cmdCalc, Qt::LeftButton);
    // At 13 kn the estimate is the mean of the edited 12 kn cell and the stored 14 kn cell: with
    // 4.6 stored, (4.2 + 4.6) / 2 = 4.4, formatted to tenths like the form's text.
    EXPECT_EQ(w.txtResult->text(), CMQuorvel1::FormatTenths(static_cast<float>((4.2 + wind14At30) / 2)));
    EXPECT_EQ(Digest(shipped_), shippedDigest_);  // the shipped file is only read
}

TEST_F(PolarFromWindTest, WithoutASetUpNoPolarWindowOpens)
{
    settings_.WindSettings.PolarSetUp = 9;  // past the list
    TestSupport::DialogRecorder dialogs;
    frmWind w(route_, settings_, time_, area_, wind_, nullptr, frmWind::Caller::ChartMenu);
    w.show();
    // Each of the three ways to open a polar window is tried once.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    w.mnuFileDisplay->trigger();
    w.mnuEditPolar->trigger();
    // One identical message per attempt, so three in all and no other.
    EXPECT_EQ(dialogs.texts(), QStringList(3, QStringLiteral("Select a set up")));
    // The wind form is still the active modal widget, so no polar window was left open.
    EXPECT_EQ(QApplication::activeModalWidget(), &w);
}
