#pragma once
// The settings' owner: the configuration record, the wind settings and the
// hand-entered wind, and what the start-up learned of the machine (the
// user's folders, the screen height, the short-date pattern). One is made
// at start-up and handed by reference to the windows and commands that read
// or change them (a calculation takes the values it reads: the record, a
// folder); it announces a change to whoever shows them. It reads and writes
// the configuration file (ChangeConfiguration re-reads, sets and writes
// whole); a settings file on its own is written by
// CMQuorvel1::SaveConfiguration and SaveWindSettings.

#include "core/config.h"
#include "core/cursor_panel_text.h"
#include "core/folders.h"
#include "core/startup.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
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

    // Start-up: finds the user's folders, makes the program's data folder
    // tree (CORE::SetUpUserFolders) and keeps the folders in DocumentsFolder,
    // PicturesFolder and AppDataFolder.
    void SetUpUserFolders();

    // Start-up: makes the configuration file when it is absent (and the
    // sample waypoint file and dive-site database when they are absent),
    // reads record 1 into Config, makes or reads the wind settings and
    // fills ManualWindSpeed and ManualWindDir (the route's winds follow
    // through CMQuorvel1::StartingLegWinds). A configuration or wind file of
    // the wrong size or that cannot be read, or a configuration holding
    // impossible settings (ImpossibleConfigFields), is renamed aside
    // (".bad"), the user is told once (naming the first impossible fields),
    // and the defaults are used; nothing is deleted.
    void LoadConfiguration();

    // Writes the default configuration and wind settings (both files) and
    // leaves the same values in Config and WindSettings. The variation is the
    // default area's for the present year when its chart database states one
    // (magnetic_variation.h), else DefaultConfig's. On failure shows
    // "Unable to create a configuration file." with the reason and returns
    // false.
    bool CreateDefaultConfig();

    // Re-reads record 1 of the configuration file into Config (the base of
    // every change a dialog makes), with the display switches still queued
    // for their write made on it again; false, and Config unchanged, when
    // the file cannot be read as one whole record or holds impossible
    // settings.
    bool ReloadConfiguration();
    // Record 1 of the configuration file as it stands with the queued
    // display switches made on it, Config left alone; nothing under the same
    // conditions as ReloadConfiguration.
    std::optional<ConfigRecord> ReadConfiguration() const;

    // One setting changed the way every dialog changes it: `set` changes
    // fields of Config; it runs before and, when the file could be read
    // again (another window may have written it since it was read), after
    // the re-read; the whole record is then written back atomically. False,
    // with the reason, when the file could not be written: Config then
    // holds the change in memory only.
    CMQuorvel1::SaveResult ChangeConfiguration(const std::function<void()>& set);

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
    // A display switch's change: made in Config at once, the listeners told,
    // and the file written through ChangeConfiguration once the clicks
    // settle (QueueConfigChange). When the file cannot be written the user
    // is told once; the switch holds until the program ends.
    void KeepConfigInStep(const ConfigChange& set);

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

