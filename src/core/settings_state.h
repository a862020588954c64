#pragma once
// The settings' owner: the configuration record, the wind settings and the
// hand-entered wind, the program state and its saved copy, and what the
// start-up learned of the machine (the user's folders, the screen height,
// the short-date pattern). One is made at start-up and handed by reference
// to the windows, commands and calculations that read or change them; it
// announces a change to whoever shows them. The configuration file is still
// written through the configuration writer (CMQuorvel1::WriteConfiguration
// and the chart window's keep-in-step), which re-reads, sets and writes whole.

#include "core/config.h"
#include "core/cursor_panel_text.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "core/startup.h"

#include <QObject>
#include <QString>
#include <cstdint>

class SettingsState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    ConfigRecord Config;
    WindSettingsRecord WindSettings;
    float ManualWindSpeed = 0;  // knots, from WindSettings.TrueWindSpeed
    float ManualWindDir = 0;    // degrees true, from WindSettings.TrueWindDir
    ProgramState State;
    // A whole copy of State taken before a passage calculation.
    ProgramState SavedState;
    QString DocumentsFolder;  // the root folder when the desktop gives none
    QString PicturesFolder;   // the program folder when the desktop gives none
    // Inside height in pixels of a window sized to the whole screen.
    int32_t ScreenHeight = 0;
    // The regional short-date pattern (core/startup.h); never empty after
    // start-up.
    QString ShortDateFormat;

    // Tells the listeners that a setting changed.
    void Announce() { emit changed(); }
    // Tells the chart window's read-outs what to show for the cursor.
    void ShowCursorReadout(const CMQuorvel1::CursorPanelText& text) { emit cursorReadoutChanged(text); }

signals:
    void changed();
    void cursorReadoutChanged(const CMQuorvel1::CursorPanelText& text);
};

