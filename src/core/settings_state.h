#pragma once
// The settings' owner: the configuration record, the wind settings and the
// hand-entered wind, and what the start-up learned of the machine (the
// user's folders, the screen height, the short-date pattern). One is made
// at start-up and handed by reference to the windows, commands and
// calculations that read or change them; it announces a change to whoever
// shows them. The configuration file is still
// written through the configuration writer (CMQuorvel1::WriteConfiguration
// and the chart window's keep-in-step), which re-reads, sets and writes whole.

#include "core/config.h"
#include "core/cursor_panel_text.h"
#include "core/folders.h"
#include "core/startup.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class SettingsState : public QObject {
    Q_OBJECT
public:
    explicit SettingsState(QObject* parent = nullptr);
    // Writes the display switches still waiting for their write.
    ~SettingsState() override;

    ConfigRecord Config;
    WindSettingsRecord WindSettings;
    float ManualWindSpeed = 0;  // knots, from WindSettings.TrueWindSpeed
    float ManualWindDir = 0;    // degrees true, from WindSettings.TrueWindDir
    QString AppDataFolder;    // the user's application data; holds QuorvelFiles
    QString DocumentsFolder;  // the root folder when the desktop gives none
    QString PicturesFolder;   // the program folder when the desktop gives none
    // Inside height in pixels of a window sized to the whole screen.
    int32_t ScreenHeight = 0;
    // The regional short-date pattern (core/startup.h); never empty after
    // start-up.
    QString ShortDateFormat;

    // A display switch takes effect at once; its write to the configuration
    // file waits until the clicks settle (kConfigWriteDelayMs after the last
    // one), so a click never waits on the disk. The queued changes are
    // written through the configuration writer (re-read, set, write
    // atomically) when the delay ends, by any other change of the
    // configuration, and at the latest when the settings are destroyed at
    // exit.
    static constexpr int kConfigWriteDelayMs = 300;
    // A change of the record alone: it is applied again to the record the
    // writer reads back, so it must not reach anything that may be gone by
    // then (a window).
    using ConfigChange = std::function<void(ConfigRecord&)>;
    void QueueConfigChange(ConfigChange set);
    // The queued changes, in the order they were made, the delay stopped.
    std::vector<ConfigChange> TakeQueuedConfigChanges();
    const std::vector<ConfigChange>& QueuedConfigChanges() const { return queuedChanges_; }
    // The delay's timer: its timeout writes the queued changes.
    const QTimer& ConfigWriteTimer() const { return configWriteTimer_; }
    // Writes the queued changes now; what the delay's timeout does.
    void WriteQueuedConfigChanges();

    // The maintenance tools (the Tools menu, the diamond keys, "Add Entry"),
    // once shown from the general settings, stay shown for this run; the
    // configuration does not keep them. Showing them announces.
    bool MaintenanceToolsShown() const { return maintenanceToolsShown_; }
    void ShowMaintenanceTools(bool shown = true);

    // Tells the listeners that a setting changed.
    void Announce() { emit changed(); }
    // Tells the chart window's read-outs what to show for the cursor.
    void ShowCursorReadout(const CMQuorvel1::CursorPanelText& text) { emit cursorReadoutChanged(text); }

signals:
    void changed();
    void cursorReadoutChanged(const CMQuorvel1::CursorPanelText& text);

private:
    std::vector<ConfigChange> queuedChanges_;
    bool maintenanceToolsShown_ = false;
    QTimer configWriteTimer_;
};

