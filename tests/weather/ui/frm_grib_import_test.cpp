// "Read Grib Data" driven as a user would: the sample file imported off the
// window's thread, its records listed, the options stored at Close.
#include "weather/ui/frm_grib_import.h"
#include "core/settings_state.h"
#include "weather/ui/frm_view_smartmet.h"
#include "core/position_text.h"
#include "core/settings_state.h"
#include <QListView>

#include "core/folders.h"
#include "support/gui_app.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"
#include "weather/wind_lookup.h"

#include "core/dates.h"
#include "weather/grib_data_file.h"
#include "weather/ui/frm_view_wind.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSemaphore>
#include <QThreadPool>

namespace {

// Holds the threads of Qt's global pool, so that a job started while it
// lives waits until it is gone.
class HeldThreadPool {
public:
    // The pool's current limit is saved here before it is lowered, so the destructor can restore
    // it.
    HeldThreadPool() : max_(QThreadPool::globalInstance()->maxThreadCount())
    {
        // With only one thread allowed, the blocking job below takes the whole pool, and any job
        // started afterwards is queued behind it.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] {
            started_.release();
            release_.acquire();
        });
        // Waits until the blocking job is actually running on the pool thread. Without this, the
        // constructor could return while the job is still queued, and a later job could take the
        // thread first.
        started_.acquire();
    }
    ~HeldThreadPool()
    {
        // Lets the blocking job end and free the thread for whatever was queued behind it, then
        // restores the old limit.
        release_.release();
        QThreadPool::globalInstance()->setMaxThreadCount(max_);
    }

private:
    int max_;
    // started_ passes a signal from the pool thread to the constructor, and release_ passes one
    // from the destructor to the pool thread. Both start at zero, so each acquire blocks until the
    // matching release.
    QSemaphore started_, release_;
};

class GribImportWindowTest : public UserFoldersTest {
protected:
    // The base SetUp runs first, so the user folders exist before the settings are pointed at them
    // and the configuration is loaded.
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        TestSupport::GuiApp();
        settings_.SetUpUserFolders();
        settings_.LoadConfiguration();
    }
    // The settings the windows read and store.
    SettingsState settings_;
    // The chart's forecast, mapped again after an import.
    WindState wind_;
};

// The sample lies in the source tree, and its file name contains a space.
const QString kSample = QStringLiteral(QUORVEL_SOURCE_DIR "/data/Grib/Sample Outline.grb");

}  // namespace

TEST_F(GribImportWindowTest, ImportsTheSampleAndListsItsRecords)
{
    TestSupport::DialogRecorder dialogs;
    dialogs.queueFile(kSample);
    frmGribImport w(settings_, wind_);
    w.show();
    // The recorder answers the file dialog with the sample, so the import starts straight from
    // this click.
    QTest::mouseClick(w.cmdOpen(), Qt::LeftButton);
    // These two checks run right after the click, before the worker can report back, so they see
    // the import still running.
    EXPECT_FALSE(w.cmdExit()->isEnabled()) << "Close waits for the import";
    EXPECT_NE(w.progress(), nullptr) << "the import shows its progress";
    // The QTRY checks that follow keep processing events until the window has taken the result,
    // re-enabled Close and dropped its progress dialog.
    w.WaitForImport();
    QTRY_VERIFY(w.cmdExit()->isEnabled());
    QTRY_VERIFY(w.progress() == nullptr);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, QStringLiteral("GRIB file (*.grb)"));
    // The folder of the chosen file is stored, including its trailing slash.
    EXPECT_EQ(settings_.Config.GribFolder, QStringLiteral(QUORVEL_SOURCE_DIR "/data/Grib/"));
    // 82 records are listed, and the first one reads as three tab-separated fields.
    EXPECT_EQ(w.records()->rowCount(), 82);
    EXPECT_EQ(w.records()->stringList().first(), QStringLiteral("0\t0\t33"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File Imported")});
    // The chart's wind was read again.
    EXPECT_EQ(wind_.data().steps().size(), 41u);
    // The import also leaves the wind file in the app data folder.
    EXPECT_TRUE(QFile::exists(Weather::WindFilePath(settings_.AppDataFolder)));
}

TEST_F(GribImportWindowTest, OptionsAreStoredAtClose)
{
    // A true UserEnteredWind shows as an unchecked Use GRIB box, and a false ShowWind as an
    // unchecked show-wind box, as the checks below confirm.
    settings_.Config.UserEnteredWind = true;
    settings_.Config.ShowWind = false;
    frmGribImport w(settings_, wind_);
    w.show();
    EXPECT_FALSE(w.chkUseGrib()->isChecked());
    EXPECT_FALSE(w.chkShowwind()->isChecked());
    // Counts how often the window reports that it stored the options.
    QSignalSpy stored(&w, &frmGribImport::optionsStored);
    QTest::mouseClick(w.chkUseGrib(), Qt::LeftButton);
    QTest::mouseClick(w.chkShowwind(), Qt::LeftButton);
    // Clicking only changes the boxes; the settings are written at Close.
    EXPECT_TRUE(settings_.Config.UserEnteredWind) << "nothing changes before Close";
    QTest::mouseClick(w.cmdExit(), Qt::LeftButton);
    EXPECT_EQ(stored.count(), 1);
    EXPECT_FALSE(settings_.Config.UserEnteredWind);
    EXPECT_TRUE(settings_.Config.ShowWind);
    // The in-memory record is wiped and reloaded, so the checks below prove the values reached the
    // stored configuration.
    settings_.Config = ConfigRecord{};
    ASSERT_TRUE(settings_.ReloadConfiguration());
    EXPECT_FALSE(settings_.Config.UserEnteredWind);
    EXPECT_TRUE(settings_.Config.ShowWind);
}

TEST_F(GribImportWindowTest, CancellingTheDialogChangesNothing)
{
    TestSupport::DialogRecorder dialogs;
    // nullopt makes the recorder cancel the file dialog.
    dialogs.queueFile(std::nullopt);
    settings_.Config.GribFolder = QStringLiteral("/somewhere/");
    frmGribImport w(settings_, wind_);
    w.show();
    QTest::mouseClick(w.cmdOpen(), Qt::LeftButton);
    EXPECT_FALSE(w.Importing());
    EXPECT_EQ(settings_.Config.GribFolder, QStringLiteral("/somewhere/"));
    // The file dialog opened in the stored GRIB folder.
    EXPECT_EQ(dialogs.fileDialogs()[0].folder, QStringLiteral("/somewhere/"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(GribImportWindowTest, DataListShowsEveryDataRecord)
{
    // No file: an empty list, and no file is made.
    {
        // The view is built before any import, so there is no wind file, and the view must not
        // create one.
        frmViewSmartMet empty(settings_);
        EXPECT_EQ(empty.list()->model()->rowCount(), 0);
        EXPECT_FALSE(QFile::exists(Weather::WindFilePath(settings_.AppDataFolder)));
    }
    // The import is called directly, without the window, to write the wind file the view reads.
    const auto import = Weather::ImportGribFile(kSample, Weather::WindFilePath(settings_.AppDataFolder));
    ASSERT_TRUE(import.written);
    frmViewSmartMet w(settings_);
    w.show();
    const QAbstractItemModel* m = w.list()->model();
    // There is one row per grid point per time: 41 times of a 15 by 9 grid gives 5535 rows.
    EXPECT_EQ(m->rowCount(), 41 * 15 * 9);
    // 2026-06-01 00:00 UTC at the grid's first point, 42.5 N 288 E (72 W).
    const QString first = m->index(0, 0).data().toString();
    EXPECT_TRUE(first.startsWith(QStringLiteral("1/6/2026\t00:00\t"))) << first.toStdString();
    // 288 E is written as -72, that is 288 minus 360.
    EXPECT_TRUE(first.endsWith(CMQuorvel1::LatitudeToText(42.5f) + QStringLiteral(", ") +
                               CMQuorvel1::LongitudeToText(-72.0f)))
        << first.toStdString();
    EXPECT_TRUE(m->index(m->rowCount() - 1, 0).data().toString().startsWith(QStringLiteral("6/6/2026\t00:00\t")));
    QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
    // OK hides the view.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(GribImportWindowTest, HalveGridSpacingRefinesTheWindAndViewGribDataListsIt)
{
    TestSupport::DialogRecorder dialogs;
    frmGribImport w(settings_, wind_);
    w.show();
    EXPECT_FALSE(w.chkHalveGrid()->isChecked());
    // Halving is switched on before the import. ImportFile is called directly, so no file dialog
    // appears.
    QTest::mouseClick(w.chkHalveGrid(), Qt::LeftButton);
    w.ImportFile(kSample);
    w.WaitForImport();
    QTRY_VERIFY(w.cmdExit()->isEnabled());
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The grid of 15 by 9 points becomes 2×15−1 = 29 by 2×9−1 = 17, with one new point between
    // each pair of old ones.
    EXPECT_EQ(dialogs.texts()[0],
              QStringLiteral("File Imported\nGrid spacing halved: 29 x 17 points at each of 41 times."));
    ASSERT_EQ(wind_.data().steps().size(), 41u);
    // Each time step now holds 29 × 17 = 493 points.
    EXPECT_EQ(wind_.data().steps()[0].count, 29 * 17);
    // The chart's wind now has points between the old ones (0.25° apart).
    std::vector<Weather::WindRecord> cells;
    wind_.data().forEachRecord(wind_.data().steps()[0], [&cells](const Weather::WindRecord& r) { cells.push_back(r); });
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const Weather::WindRecord& r) {
        // A point at a new position between the old ones must carry real wind, below the kNoWind
        // mark.
        return std::fabs(r.Lon - 288.125f) < 1e-4f && std::fabs(r.Lat - 42.375f) < 1e-4f && r.Speed < Weather::kNoWind;
    }));

    // View GRIB Data opens the list of the data file the import wrote.
    QTest::mouseClick(w.cmdViewData(), Qt::LeftButton);
    // The view is made as a child of the import window, which is how it is found here.
    auto* view = w.findChild<frmViewWind*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("GRIB Data"));
    // There is one line per point per time: 41 × 493 = 20213 lines.
    EXPECT_EQ(view->List1->count(), 41 * 29 * 17);
    EXPECT_TRUE(view->List1->item(0)->text().contains(QStringLiteral("°T\t0.0\t0000")))
        << view->List1->item(0)->text().toStdString();
    QTest::mouseClick(view->cmdOK, Qt::LeftButton);
    // QTRY is needed because the view goes away through event processing after OK, not at once.
    QTRY_VERIFY(w.findChild<frmViewWind*>() == nullptr);
}

TEST_F(GribImportWindowTest, GribDataOfAPartRecordIsSaidAndListedToItsLastWholeRecord)
{
    TestSupport::DialogRecorder dialogs;
    const QString path = Weather::GribDataFilePathBeside(Weather::WindFilePath(settings_.AppDataFolder));
    // Of the three records, the first two stay default-built and only the third is filled.
    QVector<Weather::GribDataRecord> records(3);
    records[2] = {DecodeGrib::JulianDay(1, 1, 2000, 12, 0, 0), 50.5f, -1.25f, 12.34f, 45, 0, 7};
    ASSERT_FALSE(Weather::WriteGribDataFile(path, records).has_value());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Three stray bytes after the last record leave a part record at the file's end.
        f.write("abc");
    }
    frmViewWind view(path);
    view.ShowNotice();
    // The stray bytes add no line to the list.
    ASSERT_EQ(view.List1->count(), 2);
    EXPECT_EQ(view.List1->item(1)->text(),
              QStringLiteral("1/1/2000\t12:00\t12.3 @ 045°T\t0.0\t000007\t50.30.00N, 001.15.00W"));
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The notice names how many stray bytes there are.
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("3 bytes"))) << dialogs.texts()[0].toStdString();
}

TEST_F(GribImportWindowTest, CancelShowsAndStopsTheImportAndKeepsTheOldWindFile)
{
    TestSupport::DialogRecorder dialogs;
    const QString path = Weather::WindFilePath(settings_.AppDataFolder);
    // A first import makes the old wind file, whose bytes are kept for comparison at the end.
    ASSERT_TRUE(Weather::ImportGribFile(kSample, path).written);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // The forecast is loaded before the spy starts, so this reload is not counted as a
    // replacement.
    wind_.Reload(path);
    QSignalSpy replaced(&wind_, &WindState::changed);

    frmGribImport w(settings_, wind_);
    w.show();
    {
        // The import waits for a thread while the navigator sees its
        // progress and presses Cancel.
        HeldThreadPool held;
        // held occupies the pool's only thread, so the import job waits in the queue and does no
        // work before Cancel is pressed; that is why the progress still reads 0.
        w.ImportFile(kSample);
        ASSERT_NE(w.progress(), nullptr);
        EXPECT_TRUE(w.progress()->isVisible());
        EXPECT_EQ(w.progress()->value(), 0);
        EXPECT_FALSE(w.cmdExit()->isEnabled());
        // The progress dialog's own Cancel button, found as its push-button child.
        QAbstractButton* cancel = w.progress()->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    // By this line held has been destroyed, so the queued job can run and end.
    w.WaitForImport();
    QTRY_VERIFY(w.cmdExit()->isEnabled());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Import stopped. The wind data file was not changed.")});
    QTRY_VERIFY(w.progress() == nullptr);
    EXPECT_EQ(replaced.count(), 0) << "the loaded forecast stays";
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    // Hidden is included so that dot files would also be seen.
    const QStringList left = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
    // No file carrying the save marker may be left beside the wind file.
    EXPECT_FALSE(std::any_of(left.begin(), left.end(), [](const QString& f) { return f.contains(QStringLiteral(".quorvel-save-")); }))
        << left.join(' ').toStdString();
}
