#pragma once
// "Read Grib Data": picks a GRIB edition 1 file, imports it off the window's
// thread (halving its grid spacing when asked, and writing the GRIB data
// file beside the wind file) with its progress shown and a Cancel that
// leaves the old wind data file in place, maps the new file into the
// loaded forecast, lists its records, shows the GRIB data file,
// and keeps the two wind options (wind source, wind layer), which are
// stored when the window closes.
#include "weather/wind_file.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <atomic>

class QCheckBox;
class QLabel;
class QListView;
class QPushButton;
class QStringListModel;
class SettingsState;
class WindState;

class frmGribImport : public QDialog {
    Q_OBJECT
public:
    // Reads and stores the wind options of `settings`; a new wind data file
    // is mapped into `wind`.
    explicit frmGribImport(SettingsState& settings, WindState& wind, QWidget* parent = nullptr);
    ~frmGribImport() override;

    QString GribFileName;  // the file chosen last

    // Imports `path` (as "Open Grib File" does once a file is chosen).
    void ImportFile(const QString& path);
    bool Importing() const;
    // Waits for a running import to end (tests).
    void WaitForImport();

    QCheckBox* chkUseGrib() const { return chkUseGrib_; }
    QCheckBox* chkShowwind() const { return chkShowwind_; }
    QPushButton* cmdOpen() const { return cmdOpen_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    QCheckBox* chkHalveGrid() const { return chkHalveGrid_; }
    QPushButton* cmdViewData() const { return cmdViewData_; }
    QStringListModel* records() const { return model_; }
    // The import's progress, in thousandths of the work; its Cancel stops
    // the import. There while an import runs.
    QProgressDialog* progress() const { return progress_; }

signals:
    // The window has stored its options: the chart follows them.
    void optionsStored();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int result) override;

private:
    void cmdOpen_Click();
    void importFinished();
    void showProgress(int thousandths);
    void storeOptions();
    void cmdViewData_Click();

    QLabel* label2_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QCheckBox* chkUseGrib_ = nullptr;
    QCheckBox* chkShowwind_ = nullptr;
    QCheckBox* chkHalveGrid_ = nullptr;  // not stored: asked of each import
    QPushButton* cmdViewData_ = nullptr;
    QListView* list1_ = nullptr;
    QStringListModel* model_ = nullptr;
    QPointer<QProgressDialog> progress_;
    QFutureWatcher<Weather::GribImport> watcher_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> shown_{-1};  // the thousandths last posted to the window
    SettingsState& settings_;
    WindState& wind_;
};
