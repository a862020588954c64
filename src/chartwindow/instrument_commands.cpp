// The chart window's GPS and AIS commands: connecting and disconnecting the
// receivers, following the vessel (also the G key), the GPS monitor, the
// four data-recording commands, manual fixes, and the comms timer whose
// ticks are the instrument loop. The ports are released when the window
// closes.
//
// The comms timer (75 ms) runs exactly while an instrument is connected;
// otherwise the clock timer runs at 1000 ms. A hold for chart work (the
// instruments owner's pollingHoldWanted) resumes only while an instrument
// is connected. The ports are released when the owner asks
// (portsReleaseWanted: the window's Exit and close).
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/instrument_commands.h"
#include "chartwindow/tide_time_commands.h"

#include "charts/tidal_data_loading.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/config_change.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "instruments/connection.h"
#include "instruments/instrument_loop.h"
#include "instruments/marshall_comms.h"
#include "instruments/track_layer.h"
#include "instruments/ui/frm_gps_detail.h"
#include "instruments/ui/frm_gps_log.h"
#include "instruments/ui/frm_manual_pos.h"
#include "platform/messages.h"
#include "streams/selected_time.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

QString TracksFolder() { return CORE::QuorvelDocumentsFolder() + QStringLiteral("/Tracks"); }

// The instruments of one chart window: the loop, the connection, the comms
// timer and the windows that show what the receivers send.
class InstrumentCommands : public QObject {
public:
    explicit InstrumentCommands(frmChart& window)
        : QObject(nullptr),
          window_(&window),
          loop_(State, Instruments::SystemSerialLayer(), [this] { return clock_.elapsed() / 1000.0; }),
          connection_(State, loop_, [] { return TracksFolder(); })
    {
        clock_.start();
        comms_ = new QTimer(this);
        comms_->setObjectName(QStringLiteral("CommsTimer"));
        comms_->setInterval(kCommsMs);
        // The tick never switches its own timer: connecting and
        // disconnecting do, and nothing else.
        connect(comms_, &QTimer::timeout, this, [this] { loop_.Tick(); });
        InstallLoopHooks();
        Instruments::InstallGpsTrackLayer([this]() -> const std::vector<Instruments::TrackPoint>& {
            return loop_.gpsHandler().trackPoints();
        }, [this]() -> const std::vector<Instruments::TrackComment>& { return connection_.comments(); });
    }
    ~InstrumentCommands() override
    {
        Instruments::InstallGpsTrackLayer({}, {});
        connection_.ReleasePorts();
    }

    static constexpr int kCommsMs = 75;
    static constexpr int kClockMs = 1000;

    Instruments::InstrumentLoop& loop() { return loop_; }
    Instruments::InstrumentConnection& connection() { return connection_; }
    QTimer* commsTimer() const { return comms_; }
    frmgpsdetail* monitor() const { return monitor_; }

    // The window applies a command's outcome (menus, faces, frame).
    std::function<void(const Instruments::ConnectionOutcome&)> apply;

    void SyncTimers()
    {
        QTimer* clock = window_ ? window_->clockTimer() : nullptr;
        if (connection_.CommsTimerShouldRun()) {
            if (!paused_ && !comms_->isActive())
                comms_->start();
            if (clock)
                clock->stop();
        } else {
            comms_->stop();
            if (clock) {
                clock->setInterval(kClockMs);
                if (!clock->isActive())
                    clock->start();
            }
        }
    }

    void PauseForChartWork(bool run)
    {
        paused_ = !run;
        if (paused_)
            comms_->stop();
        else
            SyncTimers();
    }

    // The logging interval of the configuration (seconds, at least 1).
    void TakeLogInterval() { loop_.logIntervalSeconds = std::max<int>(1, Config.GpsRecordInterval); }

    // Runs a port and log dialog modally; the accepted name or nothing.
    std::pair<bool, QString> RunLogDialog(frmGPSLog::Kind kind)
    {
        std::unique_ptr<frmGPSLog> dialog;
        auto held = [this](int port) { return loop_.PortHeld(port); };
        if (kind == frmGPSLog::Kind::Gps)
            dialog = std::make_unique<frmGPSLog>(window_, held);
        else
            dialog = std::make_unique<frmAISLog>(window_, held);
        logDialog_ = dialog.get();
        dialog->exec();
        logDialog_ = nullptr;
        TakeLogInterval();
        return {dialog->OKPressed, dialog->AcceptedName()};
    }

    void LoadMonitor()
    {
        if (monitor_)
            return;
        monitor_ = new frmgpsdetail(window_);
        monitor_->reloadWaypoints = [w = window_, &config = window_->owners().settings.Config] {
            GeoTiffChartDeclares::LoadWaypoints(config);
            if (w)
                w->RefreshView();
        };
    }
    void UnloadMonitor()
    {
        if (monitor_)
            monitor_->deleteLater();
        monitor_ = nullptr;
    }

private:
    void InstallLoopHooks()
    {
        Instruments::LoopHooks& h = loop_.hooks;
        QPointer<frmChart> w = window_;
        SelectedTimeState& time = window_->owners().time;
        SettingsState& settings = window_->owners().settings;
        h.followClock = [&time, &settings] { SelectedTime::FollowClock(time, settings, CMQuorvel1::AreaClockNow()); };
        h.timer1Routine = [w] {
            TideTimeCommands::Timer1Routine();
            if (w)
                w->UpdateCaption();
        };
        h.trackPointAdded = [w] {
            if (w)
                w->ShowCursorPosition();
        };
        h.follow = [w](float lat, float lon) {
            if (w)
                w->LocateGPS(lat, lon);
        };
        // The loop's cycle: the fix and the targets have moved; the chart
        // repaints on the owner's announcement.
        InstrumentsState& instruments = window_->owners().instruments;
        h.refresh = [&instruments] {
            instruments.AnnounceFix();
            instruments.AnnounceTargets();
        };
        h.minimised = [w] { return w && w->isMinimized(); };
        h.logPath = [this] { return connection_.LogPath(State.NmeaLogFile); };
        // A message box shown from the tick would hold the comms timer, whose
        // tick has not returned, until the user closes it: the read-out, the
        // other receiver, the fix's lapse, the log and the caption clock
        // would all stop. It is shown after the tick, the loop running on.
        h.report = [this](const QString& key, const QString& text) {
            QTimer::singleShot(0, this, [key, text] { Platform::ReportOnce(key, text); });
        };
        h.portText = [this](int port, const QByteArray& text) {
            if (logDialog_)
                logDialog_->ShowInstrumentText(port, text);
        };
        h.gpsRead = [this](const QByteArray& monitorText) {
            if (!monitor_)
                return;
            // The line queries only while the window is seen: a silent
            // receiver costs nothing.
            const QString lines =
                monitor_->isVisible() && loop_.gps.open ? Instruments::PortLinesText(loop_.gps.port) : QString();
            if (monitorText.isEmpty() && !monitor_->isVisible())
                return;
            monitor_->ShowGpsData(State, loop_.gpsHandler().waypoint(), monitorText, lines);
        };
    }

    QPointer<frmChart> window_;
    QElapsedTimer clock_;
    Instruments::InstrumentLoop loop_;
    Instruments::InstrumentConnection connection_;
    QTimer* comms_ = nullptr;
    bool paused_ = false;
    QPointer<frmgpsdetail> monitor_;
    QPointer<frmGPSLog> logDialog_;
};

InstrumentCommands* CommandsOf(const frmChart& w)
{
    return dynamic_cast<InstrumentCommands*>(
        w.findChild<QObject*>(QStringLiteral("InstrumentCommands"), Qt::FindDirectChildrenOnly));
}

}  // namespace

void frmChart::installInstrumentCommands()
{
    auto* c = new InstrumentCommands(*this);
    c->setObjectName(QStringLiteral("InstrumentCommands"));
    c->setParent(this);
    c->apply = [this](const Instruments::ConnectionOutcome& o) {
        for (const auto& [name, on] : o.menus)
            setEnabled(name, on);  // an item without its command stays greyed
        if (o.followMark)
            setChecked(QStringLiteral("mnuGPSCentre"), *o.followMark);
        for (const auto& [index, key] : o.faces)
            setToolPicture(ToolGroup::Settings, index, key);
        if (o.gpsFrameShown)
            frame1_->setVisible(*o.gpsFrameShown);
        if (o.clearGpsLabel)
            lblGPS_->clear();
        if (auto* cmds = CommandsOf(*this)) {
            if (o.monitorUnloaded)
                cmds->UnloadMonitor();
            cmds->SyncTimers();
        }
        if (!o.message.isEmpty())
            Platform::MsgBox(o.message);
        if (o.refresh)
            RefreshView();
    };
    InstrumentsState& instruments = owners().instruments;
    connect(&instruments, &InstrumentsState::pollingHoldWanted, c, [c](bool run) { c->PauseForChartWork(run); });
    connect(&instruments, &InstrumentsState::portsReleaseWanted, c, [c] {
        c->commsTimer()->stop();
        c->connection().ReleasePorts();
    });

    if (QAction* a = menuItem(QStringLiteral("mnuGPSCentre")))
        a->setCheckable(true);
    bindCommand(QStringLiteral("mnuGPSattach"), [this, c] {
        const auto [ok, name] = c->RunLogDialog(frmGPSLog::Kind::Gps);
        const Instruments::ConnectionOutcome o = c->connection().GpsEnable(ok, name);
        if (o.connected)
            c->LoadMonitor();  // hidden; it takes the receiver's data from now on
        c->apply(o);
    });
    bindCommand(QStringLiteral("mnuPosGpsDisconnect"), [c] { c->apply(c->connection().GpsDisable()); });
    bindCommand(QStringLiteral("mnuAISEnable"), [c] {
        const auto [ok, name] = c->RunLogDialog(frmGPSLog::Kind::Ais);
        c->apply(c->connection().AisEnable(ok, name));
    });
    bindCommand(QStringLiteral("mnuAISDisable"), [c] {
        if (Platform::MsgBox(QStringLiteral("Disable AIS link?"), Platform::MsgButtons::OkCancel, Platform::kTitle,
                             Platform::MsgIcon::Question) != Platform::MsgResult::Ok)
            return;
        c->apply(c->connection().AisDisable());
    });
    bindCommand(QStringLiteral("mnuGPSCentre"), [this] {
        const bool follow = !Config.FollowVessel;
        if (const auto saved = CMQuorvel1::ChangeConfiguration([follow] { Config.FollowVessel = follow; }); !saved)
            Platform::ReportOnce(QStringLiteral("follow vessel setting"),
                                 QStringLiteral("The configuration file could not be written (%1); following the "
                                                "vessel is changed for this session only.")
                                     .arg(saved.reason()));
        // The mark tells what the loop will do.
        setChecked(QStringLiteral("mnuGPSCentre"), Config.FollowVessel);
        RefreshView();
    });
    bindCommand(QStringLiteral("mnugpsdisplay"), [c] {
        c->LoadMonitor();
        c->monitor()->show();
        c->monitor()->raise();
    });
    for (const bool ais : {false, true}) {
        bindCommand(ais ? QStringLiteral("mnuLogAIS") : QStringLiteral("mnuLogGPS"), [c, ais] {
            const auto [ok, name] = c->RunLogDialog(ais ? frmGPSLog::Kind::Ais : frmGPSLog::Kind::Gps);
            c->apply(c->connection().StartRecording(ais, ok, name));
        });
        bindCommand(ais ? QStringLiteral("mnuStopAISDataLog") : QStringLiteral("mnuStopGPSDataLog"),
                    [c, ais] { c->apply(c->connection().StopRecording(ais)); });
    }
    bindCommand(QStringLiteral("mnuposmanual"), [this] {
        if (State.GpsEnabled) {
            Platform::MsgBox(QStringLiteral(
                "GPS is configured to write data to file  - Disable GPS (from GPS menu) then use this option"));
            return;
        }
        if (State.TrackPlotOn) {
            State.TrackPlotOn = false;
            State.TrackName.clear();
        }
        if (State.TrackName.isEmpty()) {
            frmNewTrackName names(this);
            const bool accepted = names.exec() == QDialog::Accepted;
            // The name dialog sets the GPS menu as it leaves.
            for (const char* n : {"mnuPosGpsDisconnect", "mnugpscomment", "mnuGPSUpload", "mnugpsdisplay"})
                setEnabled(QString::fromLatin1(n), accepted);
            setEnabled(QStringLiteral("mnuGPSCentre"), false);
            if (!accepted)
                return;
            State.TrackName = names.AcceptedPath();
        }
        State.OwnVesselShown = true;
        setEnabled(QStringLiteral("mnutrackoff"), true);
        frmmanualpos entry(State.TrackName, owners().route.Route, this);
        if (entry.exec() == QDialog::Accepted) {
            State.OwnVesselShown = true;
            RefreshView();
        }
    });
}

// For tests: the comms timer of a window, its loop and its monitor.
QTimer* InstrumentCommsTimer(const frmChart& w)
{
    auto* c = CommandsOf(w);
    return c ? c->commsTimer() : nullptr;
}
Instruments::InstrumentLoop* InstrumentLoopOf(const frmChart& w)
{
    auto* c = CommandsOf(w);
    return c ? &c->loop() : nullptr;
}
frmgpsdetail* GpsMonitorOf(const frmChart& w)
{
    auto* c = CommandsOf(w);
    return c ? c->monitor() : nullptr;
}
