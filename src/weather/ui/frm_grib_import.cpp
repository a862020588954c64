/*
 * A dialog that picks a GRIB file, runs Weather::ImportGribFile on a pool thread through a
 * QFutureWatcher, and lists the decoded records when the import finishes. The worker reports
 * through hooks that post progress back to the window and read an atomic cancel flag, which the
 * progress window's Cancel sets. While an import runs, the buttons are disabled, closeEvent and
 * done refuse to close, and the destructor waits, because the hooks hold this window. Every close
 * goes through done, which stores the two wind options into the configuration.
 */
#include "weather/ui/frm_grib_import.h"

#include "core/config.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "weather/ui/frm_view_wind.h"
#include "platform/ui/tab_stop_list.h"
#include "weather/wind_lookup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The record list and its heading: TAB-separated columns on stops 80
// pixels apart.
constexpr Platform::TabStopLayout kRecordColumns{.stopPx = 80, .leftInsetPx = 4};

}  // namespace

frmGribImport::frmGribImport(SettingsState& settings, WindState& wind, QWidget* parent)
    : QDialog(parent), settings_(settings), wind_(wind)
{
    setWindowTitle(QStringLiteral("Read Grib Data"));
    setObjectName(QStringLiteral("frmGribImport"));
    label2_ = new QLabel(QStringLiteral(
        "Press the 'OpenGrib File' button and from the window that appears navigate to where you have stored your "
        "Grib Files.\nNote :  GRIB files are complex and take some time to read, this program imports the data into a "
        "temporary file and\nuses this file to obtain the forecasts, the file is used between successive program "
        "sessions and only needs to be refreshed whenever a new forecast is downloaded."));
    label2_->setWordWrap(true);
    auto* frame1 = new QGroupBox(QStringLiteral("Select GRIB Data"));
    cmdOpen_ = new QPushButton(QStringLiteral("Open Grib File"));
    cmdOpen_->setObjectName(QStringLiteral("cmdOpen"));
    chkHalveGrid_ = new QCheckBox(QStringLiteral("Halve Grid Spacing"));
    chkHalveGrid_->setObjectName(QStringLiteral("chkHalveGrid"));
    cmdViewData_ = new QPushButton(QStringLiteral("View GRIB Data"));
    cmdViewData_->setObjectName(QStringLiteral("cmdViewData"));
    auto* frame2 = new QGroupBox(QStringLiteral("Wind Configuration Options"));
    chkUseGrib_ = new QCheckBox(QStringLiteral("Use Imported GRIB Wind"));
    chkShowwind_ = new QCheckBox(QStringLiteral("Show Wind"));
    auto* f2 = new QVBoxLayout(frame2);
    f2->addWidget(chkUseGrib_);
    f2->addWidget(chkShowwind_);
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(cmdOpen_, 0, Qt::AlignHCenter);
    f1->addWidget(chkHalveGrid_);
    f1->addWidget(frame2);
    f1->addStretch();
    f1->addWidget(cmdViewData_, 0, Qt::AlignHCenter);
    // The list's column heading, on the list's tab stops.
    auto* heading = new QListView;
    auto* headingModel = new QStringListModel({QStringLiteral("Rec No\tTime\tParam Number")}, heading);
    heading->setModel(headingModel);
    // Heading and list share one tab-stop layout, so the heading's columns line up over the record
    // columns.
    Platform::ShowTabsAtStops(heading, kRecordColumns);
    heading->setEditTriggers(QAbstractItemView::NoEditTriggers);
    heading->setSelectionMode(QAbstractItemView::NoSelection);
    heading->setFocusPolicy(Qt::NoFocus);
    // The heading is sized to exactly one row plus its frame, so it stays a fixed header above the
    // scrolling list.
    heading->setFixedHeight(heading->sizeHintForRow(0) + 2 * heading->frameWidth() + 4);
    heading->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    model_ = new QStringListModel(this);
    list1_ = new QListView;
    list1_->setModel(model_);
    Platform::ShowTabsAtStops(list1_, kRecordColumns);
    list1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list1_->setUniformItemSizes(true);
    cmdExit_ = new QPushButton(QStringLiteral("Close"));
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(label2_, 0, 0, 1, 2);
    grid->addWidget(frame1, 1, 0, 2, 1);
    grid->addWidget(heading, 1, 1);
    grid->addWidget(list1_, 2, 1);
    grid->addWidget(cmdExit_, 3, 1, Qt::AlignRight);
    resize(613, 485);

    // Use Imported GRIB Wind is the inverse of the stored UserEnteredWind flag.
    chkUseGrib_->setChecked(!settings_.Config.UserEnteredWind);
    chkShowwind_->setChecked(settings_.Config.ShowWind);
    connect(cmdOpen_, &QPushButton::clicked, this, &frmGribImport::cmdOpen_Click);
    connect(cmdExit_, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdViewData_, &QPushButton::clicked, this, &frmGribImport::cmdViewData_Click);
    connect(&watcher_, &QFutureWatcher<Weather::GribImport>::finished, this, &frmGribImport::importFinished);
}

// The worker's hooks capture this window, so it must not be destroyed while they can still run.
frmGribImport::~frmGribImport() { WaitForImport(); }

bool frmGribImport::Importing() const { return watcher_.isRunning(); }

void frmGribImport::WaitForImport()
{
    if (watcher_.isRunning())
        watcher_.waitForFinished();
}

void frmGribImport::cmdOpen_Click()
{
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Open;
    request.folder = settings_.Config.GribFolder;
    request.filter = QStringLiteral("GRIB file (*.grb)");
    const auto chosen = Platform::FileDialog(request);
    // A cancelled dialog or a blank file name leaves everything as it was.
    if (!chosen || QFileInfo(*chosen).fileName().trimmed().isEmpty())
        return;
    ImportFile(*chosen);
}

void frmGribImport::ImportFile(const QString& path)
{
    // A second import while one is running is ignored.
    if (Importing())
        return;
    GribFileName = path;
    // The folder of the chosen file, whatever its name repeats.
    settings_.Config.GribFolder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    // The old record list is cleared at once; it is refilled only when the import finishes.
    model_->setStringList({});
    // The import runs off this thread; Open and Close wait for it.
    cmdOpen_->setEnabled(false);
    cmdExit_->setEnabled(false);
    cmdViewData_->setEnabled(false);
    const QString wind = Weather::WindFilePath(settings_.AppDataFolder);
    Weather::GribImportOptions options;
    options.halveGrid = chkHalveGrid_->isChecked();
    options.dataPath = Weather::GribDataFilePathBeside(wind);
    // Not modal: a modal progress window would run the event loop at each
    // step. Its Cancel asks the import to stop at its next step.
    cancel_ = false;
    // -1 matches no thousandth, so the first report, even 0, is posted.
    shown_ = -1;
    progress_ = new QProgressDialog(QStringLiteral("Importing %1").arg(QFileInfo(path).fileName()),
                                    QStringLiteral("Cancel"), 0, 1000, this);
    progress_->setObjectName(QStringLiteral("importProgress"));
    progress_->setWindowTitle(windowTitle());
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->setValue(0);
    progress_->show();
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancel_ = true; });
    DecodeGrib::GribReadHooks hooks;
    // Runs on the import's thread: posts each new thousandth to the window.
    hooks.progress = [this](qint64 done, qint64 total) {
        // For example, 3 of 7 units done gives 3 * 1000 / 7 = 428; a zero total reports 0 instead
        // of dividing by zero.
        const int thousandths = total > 0 ? int(done * 1000 / total) : 0;
        // exchange returns the value posted before, so only a changed thousandth is queued to the
        // window's thread, where showProgress touches the dialog.
        if (shown_.exchange(thousandths) != thousandths)
            QMetaObject::invokeMethod(this, [this, thousandths] { showProgress(thousandths); }, Qt::QueuedConnection);
        // Returning false is how the import learns of a Cancel.
        return !cancel_.load();
    };
    // The lambda copies path, wind, options and hooks, so the task does not depend on this call's
    // locals.
    watcher_.setFuture(QtConcurrent::run(
        [path, wind, options, hooks] { return Weather::ImportGribFile(path, wind, options, hooks); }));
}

void frmGribImport::showProgress(int thousandths)
{
    // The QPointer is null once the progress window is deleted, and a post that arrives after the
    // import has ended is dropped.
    if (progress_ && Importing())
        progress_->setValue(thousandths);
}

void frmGribImport::importFinished()
{
    // Runs on the window's thread once the future has finished, so result() does not block.
    const Weather::GribImport import = watcher_.result();
    QStringList lines;
    lines.reserve(qsizetype(import.read.records.size()));
    for (size_t k = 0; k < import.read.records.size(); ++k)
        lines << DecodeGrib::GribListLine(int(k), import.read.records[k]);
    model_->setStringList(lines);
    if (progress_) {
        progress_->close();
        progress_->deleteLater();
    }
    // Only a written file is mapped into the loaded forecast; a cancelled or failed import keeps
    // the old wind data.
    if (import.written)
        SmartMet::ReloadWind(wind_, settings_.AppDataFolder);
    cmdOpen_->setEnabled(true);
    cmdExit_->setEnabled(true);
    cmdViewData_->setEnabled(true);
    // The import's own message is shown whatever the outcome, after the buttons are enabled again.
    Platform::MsgBox(import.message);
}

void frmGribImport::cmdViewData_Click()
{
    // Modal over this window, closed by its OK.
    auto* view = new frmViewWind(Weather::GribDataFilePathBeside(Weather::WindFilePath(settings_.AppDataFolder)), this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->open();
    view->ShowNotice();
}

void frmGribImport::storeOptions()
{
    const bool manual = !chkUseGrib_->isChecked(), show = chkShowwind_->isChecked();
    // The folder is captured by value, so the lambda applies the folder held before the change
    // even if Config is altered before the lambda runs.
    const QString folder = settings_.Config.GribFolder;
    // This window's fields only: the rest of the file is as other windows left it.
    ConfigRecord& config = settings_.Config;
    const CMQuorvel1::SaveResult saved = settings_.ChangeConfiguration([&config, manual, show, folder] {
        config.UserEnteredWind = manual;
        config.ShowWind = show;
        config.GribFolder = folder;
    });
    // A failed save is reported, and optionsStored is emitted either way.
    if (!saved)
        Platform::MsgBox(QStringLiteral("The wind options could not be stored in the configuration file.\n") +
                         saved.reason());
    emit optionsStored();
}

void frmGribImport::closeEvent(QCloseEvent* e)
{
    if (Importing()) {
        // The close box is refused while the import runs.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmGribImport::done(int result)
{
    // Close, the close box and Escape all end here; an import has to end first.
    if (Importing())
        return;
    // storeOptions runs before QDialog::done, so optionsStored is emitted while the dialog is
    // still open.
    storeOptions();
    QDialog::done(result);
}
