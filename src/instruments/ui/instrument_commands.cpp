// The comms timer (75 ms) runs exactly while an instrument is connected;
// otherwise the clock timer runs at 1000 ms. A hold for chart work (the
// instruments owner's pollingHoldWanted) resumes only while an instrument
// is connected. The ports are released when the owner asks
// (portsReleaseWanted: the window's Exit and close).
#include "instruments/ui/instrument_commands.h"

#include "instruments/nmea_log.h"

#include "ais/ais_sentences.h"
#include "ais/instruments_state.h"
#include "charts/sea_area_state.h"
#include "charts/tidal_data_loading.h"
#include "core/area_clock.h"
#include "core/chart_view_state.h"
#include "core/folders.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/waypoints_state.h"
#include "instruments/connection.h"
#include "instruments/instrument_loop.h"
#include "instruments/marshall_comms.h"
#include "instruments/track_layer.h"
#include "instruments/ui/frm_ais_gps_config.h"
#include "instruments/ui/frm_comms_info.h"
#include "instruments/ui/frm_gps_detail.h"
#include "instruments/ui/frm_gps_log.h"
#include "instruments/ui/frm_gps_uploads.h"
#include "instruments/ui/frm_nmea_replay.h"
#include "instruments/ui/frm_track_history.h"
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

namespace InstrumentCommands {

namespace {

// The instruments of one chart window: the loop, the connection, the comms
// timer and the windows that show what the receivers send.
class InstrumentRunner : public QObject {
public:
    InstrumentRunner(ChartShell& shell, ChartOverlays::ChartMap& map, const WaypointsState& waypoints,
                     InstrumentsState& instruments, SettingsState& settings, SelectedTimeState& time,
                     TidalModelState& model, const SeaAreaState& area)
        : QObject(nullptr),
          shell_(shell),
          map_(map),
          waypoints_(waypoints),
          settings_(settings),
          running_(instruments.Running),
          loop_(settings.Config, [&settings] { return Instruments::TracksFolder(settings.DocumentsFolder); }, time,
                instruments, Instruments::SystemSerialLayer(), [this] { return clock_.elapsed() / 1000.0; }),
          connection_(settings.Config, instruments.Running, loop_,
                      [&settings] { return Instruments::TracksFolder(settings.DocumentsFolder); })
    {
        clock_.start();
        comms_ = new QTimer(this);
        comms_->setObjectName(QStringLiteral("CommsTimer"));
        comms_->setInterval(kCommsMs);
        // The tick never switches its own timer: connecting and
        // disconnecting do, and nothing else.
        connect(comms_, &QTimer::timeout, this, [this] { loop_.Tick(); });
        InstallLoopHooks(instruments, time, model, area);
        Instruments::InstallGpsTrackLayer(
            map_, settings.Config, instruments.Running,
            [this]() -> const std::vector<Instruments::TrackPoint>& { return loop_.gpsHandler().trackPoints(); },
            [this]() -> const std::vector<Instruments::TrackComment>& { return connection_.comments(); });
    }
    ~InstrumentRunner() override
    {
        Instruments::RemoveGpsTrackLayer(map_);
        connection_.ReleasePorts();
    }

    static constexpr int kCommsMs = 75;

    Instruments::InstrumentLoop& loop() { return loop_; }
    Instruments::InstrumentConnection& connection() { return connection_; }
    QTimer* commsTimer() const { return comms_; }
    frmgpsdetail* monitor() const { return monitor_; }

    // The items from the connection state.
    void ShowMenuStates() { shell_.applyMenuStates(InstrumentMenuStates(running_, settings_.Config)); }

    // A command's outcome on the window: items, faces, the GPS frame, the
    // monitor, the timers, its message and the repaint.
    void Apply(const Instruments::ConnectionOutcome& o)
    {
        ShowMenuStates();
        for (const auto& [index, key] : o.faces)
            shell_.setToolPicture(ChartShell::ToolGroup::Settings, index, key);
        if (o.gpsFrameShown)
            shell_.setGpsFrameVisible(*o.gpsFrameShown);
        if (o.clearGpsLabel)
            shell_.showGpsReadout({});
        if (o.monitorUnloaded)
            UnloadMonitor();
        SyncTimers();
        if (!o.message.isEmpty())
            Platform::MsgBox(o.message);
        if (o.refresh)
            shell_.refresh();
    }

    void SyncTimers()
    {
        if (connection_.CommsTimerShouldRun()) {
            if (!paused_ && !comms_->isActive())
                comms_->start();
            shell_.stopClock();
        } else {
            comms_->stop();
            if (!shell_.clockRunning())
                shell_.startClock();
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
    void TakeLogInterval() { loop_.logIntervalSeconds = std::max<int>(1, settings_.Config.GpsRecordInterval); }

    // Runs a port and log dialog modally; the accepted name or nothing.
    std::pair<bool, QString> RunLogDialog(frmGPSLog::Kind kind)
    {
        std::unique_ptr<frmGPSLog> dialog;
        auto held = [this](int port) { return loop_.PortHeld(port); };
        if (kind == frmGPSLog::Kind::Gps)
            dialog = std::make_unique<frmGPSLog>(settings_, running_, shell_.dialogParent(), held);
        else
            dialog = std::make_unique<frmAISLog>(settings_, running_, shell_.dialogParent(), held);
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
        monitor_ = new frmgpsdetail(settings_, running_, shell_.dialogParent());
        monitor_->reloadWaypoints = [&shell = shell_, &config = settings_.Config, &waypoints = waypoints_] {
            GeoTiffChartDeclares::LoadWaypoints(config, waypoints.ReadFile);
            shell.refresh();
        };
    }
    void UnloadMonitor()
    {
        if (monitor_)
            monitor_->deleteLater();
        monitor_ = nullptr;
    }

private:
    void InstallLoopHooks(InstrumentsState& instruments, SelectedTimeState& time, TidalModelState& model,
                          const SeaAreaState& area)
    {
        // The loop's clock step, its track points and its wish to follow
        // the vessel come through the instruments owner; its cycle's end
        // announces the fix and the targets there, on which the chart
        // repaints.
        Instruments::LoopHooks& h = loop_.hooks;
        ChartShell& shell = shell_;
        connect(&instruments, &InstrumentsState::followClockWanted, this,
                [&time, &model, &area, &settings = settings_] {
                    SelectedTime::FollowClock(
                        time, model, settings.Config,
                        CMQuorvel1::AreaClockNow(area.LoadedAreaClock, settings.Config.SummerTime));
                });
        connect(&instruments, &InstrumentsState::clockRoutineWanted, this, [&shell] { shell.runClockRoutine(); });
        connect(&instruments, &InstrumentsState::trackPointAdded, this, [&shell] { shell.ShowCursorPosition(); });
        connect(&instruments, &InstrumentsState::followWanted, this,
                [&shell](const CMQuorvel1::Position& at) { shell.LocateGPS(at); });
        h.minimised = [&shell] { return shell.dialogParent()->isMinimized(); };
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
            monitor_->ShowGpsData(running_, loop_.gpsHandler().waypoint(), monitorText, lines);
        };
    }

    ChartShell& shell_;
    ChartOverlays::ChartMap& map_;
    const WaypointsState& waypoints_;
    SettingsState& settings_;
    InstrumentReadings& running_;
    QElapsedTimer clock_;
    Instruments::InstrumentLoop loop_;
    Instruments::InstrumentConnection connection_;
    QTimer* comms_ = nullptr;
    bool paused_ = false;
    QPointer<frmgpsdetail> monitor_;
    QPointer<frmGPSLog> logDialog_;
};

const QString kRunnerName = QStringLiteral("InstrumentCommands");

InstrumentRunner* RunnerOf(const QObject& window)
{
    return dynamic_cast<InstrumentRunner*>(window.findChild<QObject*>(kRunnerName, Qt::FindDirectChildrenOnly));
}

// "Instruments (GPS & AIS)" and "Comms Ports Diagnostics".
void InstallSettingsAndDiagnostics(ChartShell& shell, InstrumentsState& instruments, SettingsState& settings,
                                   InstrumentRunner* c)
{
    shell.bindCommand(QStringLiteral("mnuGPSAISConfig"), [&shell, &instruments, &settings, c] {
        frmAISGPSConfig dialog(settings, instruments.Running, shell.dialogParent());
        if (dialog.exec() != QDialog::Accepted)
            return;  // the targets keep the flags the keys gave them
        // Every target shows what the settings now ask for.
        const ConfigRecord& config = settings.Config;
        instruments.SetEveryTarget(&AIS::AISTarget::ShowDetails, config.ShowAisDetails);
        instruments.SetEveryTarget(&AIS::AISTarget::ShowHistory, config.AisHistoricalTrack);
        instruments.SetEveryTarget(&AIS::AISTarget::ShowPredicted, config.AisPredictedTrack);
        instruments.SetEveryTarget(&AIS::AISTarget::ShowHeadingVector, config.AisHeadingVector);
        // The loop logs at the new interval from now; port, type and speed
        // apply at the next Enable.
        c->TakeLogInterval();
        c->ShowMenuStates();
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuCommsMonitor"), [&shell, &settings, c] {
        if (Platform::MsgBox(QStringLiteral("This action will release any instruments you have connected to the PC and "
                                            "will enable you to analyse the PC Comm Ports\r\nDo you wish to continue?"),
                             Platform::MsgButtons::OkCancel, Platform::kTitle,
                             Platform::MsgIcon::Question) != Platform::MsgResult::Ok)
            return;
        // The connection's own Disables: loop, comms timer, monitor window
        // and menus agree that nothing is connected.
        c->Apply(c->connection().GpsDisable());
        c->Apply(c->connection().AisDisable());
        shell.stopClock();
        {
            frmCommsInfo window(settings, shell.dialogParent(), [c](int port) { return c->loop().PortHeld(port); });
            window.exec();
        }
        c->SyncTimers();  // the clock runs again
    });
}

}  // namespace

MenuStates InstrumentMenuStates(const InstrumentReadings& state, const ConfigRecord& config)
{
    // The GPS on its own port, the AIS receiver (which in GPS-through-AIS
    // mode brings the GPS too), and a track of fixes entered by hand.
    const bool gps = state.GpsPortOpen;
    const bool ais = state.AisPortOpen;
    const bool gpsLogging = state.NmeaLogOpen;
    const bool aisLogging = state.AisLogOpen;
    const bool manualTrack = !state.GpsEnabled && !state.TrackName.isEmpty();
    const bool gpsOrTrack = gps || manualTrack;
    auto item = [](const char* name, bool enabled) {
        return MenuItemState{QString::fromLatin1(name), enabled, {}, {}};
    };
    MenuStates s = {
        item("mnuGPSattach", !gps),
        item("mnuCommsMonitor", !gps),
        item("mnuPosGpsDisconnect", gpsOrTrack),
        item("mnugpscomment", gpsOrTrack),
        item("mnuGPSUpload", gpsOrTrack),
        item("mnugpsdisplay", gpsOrTrack),
        {QStringLiteral("mnuGPSCentre"), gps, config.FollowVessel, {}},
        // A replay never runs beside a receiver.
        item("mnuGPSReplay", !gps && !ais),
        item("mnuGPSReplayPause", false),
        item("mnuGPSReplayHalt", false),
        // Each receiver's pair records that receiver's own log.
        item("mnuLogGPS", gps && !gpsLogging),
        item("mnuStopGPSDataLog", gps && gpsLogging),
        item("mnuAISEnable", !ais),
        item("mnuAISDisable", ais),
        item("mnuLogAIS", ais && !aisLogging),
        item("mnuStopAISDataLog", ais && aisLogging),
        item("mnuAISReplay", !gps && !ais),
        item("mnuAISReplayPause", false),
        item("mnuAISReplayHalt", false),
        item("mnutrackoff", manualTrack),
    };
    // The switches of the targets while the AIS receiver is connected.
    for (const char* n : {"mnuAISTargetList", "mnuShowAISDetails", "mnuShowHistorical", "mnuAISDisplayPredicted",
                          "mnuAISShowHeadVect"})
        s.push_back(item(n, state.AisEnabled));
    // During a replay its own items, recording included, follow the replay.
    if (state.ReplayActive)
        std::erase_if(s, [](const MenuItemState& m) {
            static const QStringList replays = {
                "mnuGPSReplay",     "mnuGPSReplayPause", "mnuGPSReplayHalt",  "mnuAISReplay",
                "mnuAISReplayPause", "mnuAISReplayHalt", "mnuLogGPS",         "mnuStopGPSDataLog",
                "mnuLogAIS",        "mnuStopAISDataLog", "mnuAISTargetList",  "mnuShowAISDetails",
                "mnuShowHistorical", "mnuAISDisplayPredicted", "mnuAISShowHeadVect"};
            return replays.contains(m.name);
        });
    return s;
}

void Install(ChartShell& shell, ChartOverlays::ChartMap& map, const WaypointsState& waypoints,
             InstrumentsState& instruments, SettingsState& settings, ChartViewState& chartView, RouteState& route,
             SelectedTimeState& time, TidalModelState& model, const SeaAreaState& area)
{
    auto* c = new InstrumentRunner(shell, map, waypoints, instruments, settings, time, model, area);
    c->loop().hooks.overlaysWanted = [&chartView] { chartView.OverlaysOn = true; };
    c->setObjectName(kRunnerName);
    c->setParent(shell.dialogParent());
    QObject::connect(&instruments, &InstrumentsState::pollingHoldWanted, c,
                     [c](bool run) { c->PauseForChartWork(run); });
    QObject::connect(&instruments, &InstrumentsState::portsReleaseWanted, c, [c] {
        c->commsTimer()->stop();
        c->connection().ReleasePorts();
    });

    QWidget* parent = shell.dialogParent();
    // A receiver never runs beside a replay: its fixes would join the
    // replayed track and its targets be alarmed against the replayed fix.
    auto replaying = [&instruments] {
        if (!instruments.Running.ReplayActive)
            return false;
        Platform::MsgBox(QStringLiteral("Halt the log replay first"));
        return true;
    };
    shell.bindCommand(QStringLiteral("mnuGPSattach"), [c, replaying] {
        if (replaying())
            return;
        const auto [ok, name] = c->RunLogDialog(frmGPSLog::Kind::Gps);
        const Instruments::ConnectionOutcome o = c->connection().GpsEnable(ok, name);
        if (o.connected)
            c->LoadMonitor();  // hidden; it takes the receiver's data from now on
        c->Apply(o);
    });
    shell.bindCommand(QStringLiteral("mnuPosGpsDisconnect"), [c] { c->Apply(c->connection().GpsDisable()); });
    shell.bindCommand(QStringLiteral("mnuAISEnable"), [c, replaying] {
        if (replaying())
            return;
        const auto [ok, name] = c->RunLogDialog(frmGPSLog::Kind::Ais);
        c->Apply(c->connection().AisEnable(ok, name));
    });
    shell.bindCommand(QStringLiteral("mnuAISDisable"), [c] {
        if (Platform::MsgBox(QStringLiteral("Disable AIS link?"), Platform::MsgButtons::OkCancel, Platform::kTitle,
                             Platform::MsgIcon::Question) != Platform::MsgResult::Ok)
            return;
        c->Apply(c->connection().AisDisable());
    });
    if (QAction* a = shell.bindCommand(QStringLiteral("mnuGPSCentre"), [&shell, &settings, c] {
            const bool follow = !settings.Config.FollowVessel;
            if (const auto saved =
                    settings.ChangeConfiguration([&settings, follow] { settings.Config.FollowVessel = follow; });
                !saved)
                Platform::ReportOnce(QStringLiteral("follow vessel setting"),
                                     QStringLiteral("The configuration file could not be written (%1); following the "
                                                    "vessel is changed for this session only.")
                                         .arg(saved.reason()));
            // The mark tells what the loop will do.
            c->ShowMenuStates();
            shell.refresh();
        }))
        a->setCheckable(true);
    shell.bindCommand(QStringLiteral("mnugpsdisplay"), [c] {
        c->LoadMonitor();
        c->monitor()->show();
        c->monitor()->raise();
    });
    for (const bool ais : {false, true}) {
        shell.bindCommand(ais ? QStringLiteral("mnuLogAIS") : QStringLiteral("mnuLogGPS"), [c, ais] {
            const auto [ok, name] = c->RunLogDialog(ais ? frmGPSLog::Kind::Ais : frmGPSLog::Kind::Gps);
            c->Apply(c->connection().StartRecording(ais, ok, name));
        });
        shell.bindCommand(ais ? QStringLiteral("mnuStopAISDataLog") : QStringLiteral("mnuStopGPSDataLog"),
                          [c, ais] { c->Apply(c->connection().StopRecording(ais)); });
    }
    shell.bindCommand(QStringLiteral("mnuposmanual"), [&shell, &settings, &instruments, &route, &area, c, parent] {
        InstrumentReadings& state = instruments.Running;
        if (state.GpsEnabled) {
            Platform::MsgBox(QStringLiteral(
                "GPS is configured to write data to file  - Disable GPS (from GPS menu) then use this option"));
            return;
        }
        if (state.TrackPlotOn) {
            state.TrackPlotOn = false;
            state.TrackName.clear();
        }
        if (state.TrackName.isEmpty()) {
            frmNewTrackName names(settings, CMQuorvel1::AreaClockNow(area.LoadedAreaClock, settings.Config.SummerTime),
                                  parent);
            const bool accepted = names.exec() == QDialog::Accepted;
            if (accepted)
                state.TrackName = names.AcceptedPath();
            // The GPS menu offers the named track's commands.
            c->ShowMenuStates();
            if (!accepted)
                return;
        }
        state.OwnVesselShown = true;
        c->ShowMenuStates();
        frmmanualpos entry(state.TrackName, route.Route,
                           CMQuorvel1::AreaClockNow(area.LoadedAreaClock, settings.Config.SummerTime), parent);
        if (entry.exec() == QDialog::Accepted) {
            state.OwnVesselShown = true;
            shell.refresh();
        }
    });
    shell.addMenuStates([&instruments, &settings] { return InstrumentMenuStates(instruments.Running, settings.Config); });
    InstallSettingsAndDiagnostics(shell, instruments, settings, c);

    // The uploads write to the port the connected GPS holds, never to a
    // Config.GpsPort changed since.
    auto* link = new GpsUploadLink(
        settings,
        [c]() -> std::optional<int> {
            const Instruments::InstrumentLoop& l = c->loop();
            if (l.gps.enabled && l.gps.open && !l.gpsThroughAis)
                return l.gps.port;
            return std::nullopt;
        },
        parent);
    shell.bindCommand(QStringLiteral("mnugpswaypointupload"), [link, parent] {
        frmWayFileUpload w(*link, parent);
        w.exec();
    });
    shell.bindCommand(QStringLiteral("mnurtegpsupload"), [link, parent] {
        frmRouteFileUpload w(*link, parent);
        w.exec();
    });
    ReplayCommands::Install(shell, settings, chartView, instruments, c->loop());
    TrackHistoryCommands::Install(
        shell,
        {settings, instruments.Running, c->loop(), c->connection().comments(), [&area] { return area.LoadedAreaClock; }},
        [c] { c->ShowMenuStates(); });
}

}  // namespace InstrumentCommands

// For tests: the comms timer of a window, its loop and its monitor.
QTimer* InstrumentCommsTimer(const QObject& window)
{
    auto* c = InstrumentCommands::RunnerOf(window);
    return c ? c->commsTimer() : nullptr;
}
Instruments::InstrumentLoop* InstrumentLoopOf(const QObject& window)
{
    auto* c = InstrumentCommands::RunnerOf(window);
    return c ? &c->loop() : nullptr;
}
frmgpsdetail* GpsMonitorOf(const QObject& window)
{
    auto* c = InstrumentCommands::RunnerOf(window);
    return c ? c->monitor() : nullptr;
}
