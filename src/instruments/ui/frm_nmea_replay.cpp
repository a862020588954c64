/*
 * Lets the user pick an NMEA log and a replay speed, and replays it on a timer behind the GPS and
 * AIS replay menu commands. frmNMEAReplay only picks a name and an interval, and checks that the
 * log is a readable file in the Tracks folder. ReplayRunner, a child named "ReplayCommands" of the
 * shell's dialog parent, owns the LogReplay and its QTimer. Start refuses while any receiver is
 * enabled or has its port open, and stops the shell's clock while the dialog runs. It restarts the
 * clock at once only for an AIS replay; a GPS replay leaves it stopped until Halt. Each tick takes
 * one step from LogReplay and passes its fix, follow and refresh outcomes to InstrumentsState and
 * the shell.
 */
#include "instruments/ui/frm_nmea_replay.h"

#include "ais/instruments_state.h"
#include "core/cursor_panel.h"
#include "core/chart_view_state.h"
#include "core/settings_state.h"
#include "instruments/instrument_loop.h"
#include "instruments/log_replay.h"
#include "instruments/nmea_log.h"
#include "instruments/ui/key_filters.h"
#include "platform/file_names.h"
#include "platform/messages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

frmNMEAReplay::frmNMEAReplay(const SettingsState& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("Replay Log File"));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // Only characters LogNameCharacter accepts can be entered into the name.
    txtFileName->setValidator(
        new InstrumentWindows::CharacterValidator(InstrumentWindows::LogNameCharacter, {}, false, txtFileName));
    trackFileBox = new QListWidget(this);
    trackFileBox->setObjectName(QStringLiteral("trackFileBox"));
    // Lists the *.nmea files of the Tracks folder, sorted by name with case ignored.
    trackFileBox->addItems(QDir(Instruments::TracksFolder(settings.DocumentsFolder)).entryList({QStringLiteral("*.nmea")}, QDir::Files,
                                                                               QDir::Name | QDir::IgnoreCase));
    HScroll1 = new QSlider(Qt::Horizontal, this);
    // The value is the interval in milliseconds per tick, 5 to 150, starting at 40.
    HScroll1->setRange(5, 150);
    HScroll1->setValue(40);
    // Single and page steps are both 1, so each arrow key or click moves the interval by one
    // millisecond.
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    // Right is faster: fewer milliseconds a line.
    HScroll1->setInvertedAppearance(true);
    HScroll1->setInvertedControls(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter file name"), this));
    layout->addWidget(txtFileName);
    layout->addWidget(new QLabel(QStringLiteral("or click on an existing file."), this));
    layout->addWidget(trackFileBox);
    layout->addWidget(new QLabel(QStringLiteral("Replay Speed"), this));
    layout->addWidget(HScroll1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    // The file as listed: a.b.nmea is the log "a.b".
    connect(trackFileBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        QString name = item->text();
        // Only a trailing ".nmea" is cut, in any case, so "Trip.NMEA" becomes "Trip".
        if (name.endsWith(QStringLiteral(".nmea"), Qt::CaseInsensitive))
            name.chop(5);
        txtFileName->setText(name);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Trimmed, so spaces typed around the name are ignored both by Ok and by the runner's Start.
QString frmNMEAReplay::Name() const
{
    return txtFileName->text().trimmed();
}

// Returned unchanged as the timer interval, 5 to 150 ms.
int frmNMEAReplay::IntervalMs() const
{
    return HScroll1->value();
}

// ReplayFileSelected is set only when every check passes. It stays false on Cancel and on each
// failure here, and Start reads it after exec returns.
void frmNMEAReplay::Ok()
{
    const QString name = Name();
    if (name.isEmpty()) {
        Platform::MsgBox(QStringLiteral("No file name selected"));
        return;
    }
    // NmeaLogPath either builds the log's path in the Tracks folder or returns a problem text,
    // which is shown before returning.
    const Instruments::LogPath log = Instruments::NmeaLogPath(Instruments::TracksFolder(settings_.DocumentsFolder), name);
    if (!log.problem.isEmpty()) {
        Platform::MsgBox(log.problem);
        return;
    }
    // A missing, non-regular or unreadable file is refused while the dialog is still open, so
    // another name can be tried.
    if (!QFileInfo(log.path).isFile() || !QFileInfo(log.path).isReadable()) {
        Platform::MsgBox(Instruments::kReplayOpenFailed);
        return;
    }
    ReplayFileSelected = true;
    accept();
}

namespace ReplayCommands {

namespace {

// RunnerOf finds the runner by this object name among the window's direct children.
const QString kRunnerName = QStringLiteral("ReplayCommands");
const QString kPause = QStringLiteral("Pause Log Replay");
const QString kResume = QStringLiteral("Resume Log Replay");

class ReplayRunner : public QObject {
public:
    // The folder lambda captures settings by reference and reads DocumentsFolder when it is
    // called, not when the runner is built.
    ReplayRunner(ChartShell& shell, SettingsState& settings, ChartViewState& chartView, InstrumentsState& instruments,
                 Instruments::InstrumentLoop& loop)
        : shell_(shell),
          settings_(settings),
          chartView_(chartView),
          instruments_(instruments),
          replay_(settings.Config, [&settings] { return Instruments::TracksFolder(settings.DocumentsFolder); },
                  instruments, loop)
    {
        setObjectName(kRunnerName);
        timer_ = new QTimer(this);
        timer_->setObjectName(QStringLiteral("ReplayTimer"));
        // 200 ms is only the starting interval; each successful Start replaces it with the
        // dialog's slider value.
        timer_->setInterval(200);
        connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    }

    QTimer* timer() const { return timer_; }
    Instruments::LogReplay& replay() { return replay_; }

    // The ais flag is true only when the current source is Ais; ReplayMenuStates uses it only
    // while active is true.
    ReplayStatus status() const
    {
        return {replay_.active(), replay_.source() == Instruments::LogReplay::Source::Ais};
    }

    void ShowMenuStates() { shell_.applyMenuStates(ReplayMenuStates(instruments_.Running, status())); }

    void SetPauseCaptions(const QString& caption)
    {
        // Both pause items get the same caption, whichever replay is running.
        for (const char* n : {"mnuGPSReplayPause", "mnuAISReplayPause"})
            if (QAction* a = shell_.menuItem(QString::fromLatin1(n)))
                a->setText(caption);
    }

    void Start(Instruments::LogReplay::Source source)
    {
        const InstrumentReadings& s = instruments_.Running;
        // The same four readings disable the replay menu items in ReplayMenuStates; this check
        // repeats them for a command invoked anyway.
        if (s.GpsEnabled || s.AisEnabled || s.GpsPortOpen || s.AisPortOpen) {
            Platform::MsgBox(QStringLiteral("Disconnect the GPS and AIS receivers before replaying a log."));
            return;
        }
        // The clock is stopped before the modal dialog runs, and every early return below restarts
        // it.
        shell_.stopClock();
        frmNMEAReplay dialog(settings_, shell_.dialogParent());
        dialog.exec();
        auto restartClock = [this] { shell_.startClock(); };
        if (!dialog.ReplayFileSelected) {
            restartClock();
            return;
        }
        // A start that fails changes nothing.
        if (const auto problem = replay_.Start(source, dialog.Name())) {
            Platform::MsgBox(*problem);
            restartClock();
            return;
        }
        // The slider's interval is applied before the timer starts, so the first tick already uses
        // it.
        timer_->setInterval(dialog.IntervalMs());
        SetPauseCaptions(kPause);
        ShowMenuStates();
        // For a GPS replay the clock stays stopped until Halt restarts it.
        if (source == Instruments::LogReplay::Source::Ais)
            restartClock();
        timer_->start();
        shell_.refresh();
    }

    // The timer's interval is handed to LogReplay::Tick. A step that has not ended can announce a
    // track point, ask to follow a position and refresh the display, each independently and in
    // that order.
    void Tick()
    {
        const Instruments::LogReplay::Step step = replay_.Tick(timer_->interval());
        if (step.ended) {
            // The timer stops before the message, so no tick runs under it.
            timer_->stop();
            shell_.refresh();
            Platform::MsgBox(Instruments::kReplayEnded);
            return;
        }
        if (step.fix)
            instruments_.AnnounceTrackPoint();
        if (step.follow) {
            // Overlays are switched on before the follow request is raised.
            chartView_.OverlaysOn = true;
            instruments_.AskToFollow({step.follow->first, step.follow->second});
        }
        if (step.refresh) {
            instruments_.AnnounceFix();
            instruments_.AnnounceTargets();
            shell_.refresh();
        }
    }

    // Does nothing without an active replay; otherwise the timer's running state decides between
    // pausing and resuming, and the captions follow it.
    void PauseOrResume()
    {
        if (!replay_.active())
            return;
        if (timer_->isActive()) {
            timer_->stop();
            SetPauseCaptions(kResume);
        } else {
            timer_->start();
            SetPauseCaptions(kPause);
        }
    }

    // The timer stops first, so no tick reaches a halted replay. The captions go back to Pause,
    // ready for the next replay.
    void Halt()
    {
        timer_->stop();
        replay_.Halt();
        // Nothing feeds the read-out from now on: it says so once, here.
        shell_.showGpsReadout(CMQuorvel1::GpsLabelLines(settings_.Config, GpsReadoutOf(instruments_.Running)));
        SetPauseCaptions(kPause);
        ShowMenuStates();
        shell_.startClock();
        shell_.refresh();
    }

private:
    ChartShell& shell_;
    SettingsState& settings_;
    ChartViewState& chartView_;
    InstrumentsState& instruments_;
    Instruments::LogReplay replay_;
    QTimer* timer_ = nullptr;
};

// Returns null when no runner was installed under this window, or when the child with that name is
// not a ReplayRunner.
ReplayRunner* RunnerOf(const QObject& window)
{
    return dynamic_cast<ReplayRunner*>(window.findChild<QObject*>(kRunnerName, Qt::FindDirectChildrenOnly));
}

}  // namespace

// With a GPS replay active and no NMEA log open, mnuGPSReplay and mnuAISReplay are disabled and
// the GPS pause and halt items enabled. The AIS pause and halt items are disabled, mnuLogGPS is
// enabled and mnuStopGPSDataLog disabled.
MenuStates ReplayMenuStates(const InstrumentReadings& state, const ReplayStatus& replay)
{
    const bool instruments = state.GpsEnabled || state.AisEnabled || state.GpsPortOpen || state.AisPortOpen;
    const bool gpsReplay = replay.active && !replay.ais;
    const bool aisReplay = replay.active && replay.ais;
    // The replay is recorded into the log of the menu that started it.
    const bool logging = aisReplay ? state.AisLogOpen : state.NmeaLogOpen;
    auto item = [](const char* name, bool enabled) {
        return MenuItemState{QString::fromLatin1(name), enabled, {}, {}};
    };
    MenuStates s = {
        item("mnuGPSReplay", !replay.active && !instruments),
        item("mnuGPSReplayPause", gpsReplay),
        item("mnuGPSReplayHalt", gpsReplay),
        item("mnuAISReplay", !replay.active && !instruments),
        item("mnuAISReplayPause", aisReplay),
        item("mnuAISReplayHalt", aisReplay),
    };
    // A replay can be recorded into a new log from the menu that started it.
    if (replay.active) {
        s.push_back(item(gpsReplay ? "mnuLogGPS" : "mnuLogAIS", !logging));
        s.push_back(item(gpsReplay ? "mnuStopGPSDataLog" : "mnuStopAISDataLog", logging));
    }
    // These AIS display items appear in the list only during an AIS replay, and then always
    // enabled.
    if (aisReplay)
        for (const char* n : {"mnuAISTargetList", "mnuShowAISDetails", "mnuShowHistorical", "mnuAISDisplayPredicted",
                              "mnuAISShowHeadVect"})
            s.push_back(item(n, true));
    return s;
}

void Install(ChartShell& shell, SettingsState& settings, ChartViewState& chartView, InstrumentsState& instruments,
             Instruments::InstrumentLoop& loop)
{
    auto* r = new ReplayRunner(shell, settings, chartView, instruments, loop);
    // Parenting to the dialog parent makes the runner a direct child there, which RunnerOf's
    // FindDirectChildrenOnly search requires, and gives ownership of the runner to that parent.
    r->setParent(shell.dialogParent());
    using Source = Instruments::LogReplay::Source;
    shell.bindCommand(QStringLiteral("mnuGPSReplay"), [r] { r->Start(Source::Gps); });
    shell.bindCommand(QStringLiteral("mnuAISReplay"), [r] { r->Start(Source::Ais); });
    for (const char* n : {"mnuGPSReplayPause", "mnuAISReplayPause"})
        shell.bindCommand(QString::fromLatin1(n), [r] { r->PauseOrResume(); });
    for (const char* n : {"mnuGPSReplayHalt", "mnuAISReplayHalt"})
        shell.bindCommand(QString::fromLatin1(n), [r] { r->Halt(); });
    // The target list pauses a running replay, so the list holds still.
    QObject::connect(&instruments, &InstrumentsState::replayPauseWanted, r, [r] {
        // Only a running timer is paused; this signal never resumes a paused replay.
        if (r->timer()->isActive())
            r->PauseOrResume();
    });
    // The menu states are recomputed from the current readings and replay status each time the
    // shell asks.
    shell.addMenuStates([r, &instruments] { return ReplayMenuStates(instruments.Running, r->status()); });
}

}  // namespace ReplayCommands

// Null when the window holds no runner.
QTimer* ReplayTimerOf(const QObject& window)
{
    auto* r = ReplayCommands::RunnerOf(window);
    return r ? r->timer() : nullptr;
}

// Null when the window holds no runner.
Instruments::LogReplay* LogReplayOf(const QObject& window)
{
    auto* r = ReplayCommands::RunnerOf(window);
    return r ? &r->replay() : nullptr;
}

// Does nothing when the window holds no runner; otherwise it runs one tick exactly as a timer
// timeout would.
void ReplayTick(const QObject& window)
{
    if (auto* r = ReplayCommands::RunnerOf(window))
        r->Tick();
}
