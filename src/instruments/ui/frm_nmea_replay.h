#pragma once
// The replay of a recorded NMEA log from the GPS and AIS menus: the chooser
// frmNMEAReplay (a log of the Tracks folder and the speed, one line every
// 5 to 150 ms) and the commands Replay, Pause/Resume and Halt of both
// menus, the replay timer driving Instruments::LogReplay. Pause and Halt run
// between ticks: nothing runs the event loop inside a tick.
#include "core/ui/chart_shell.h"

#include <QDialog>

class ChartViewState;
class InstrumentsState;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTimer;
class SettingsState;
struct InstrumentReadings;
namespace Instruments {
class InstrumentLoop;
class LogReplay;
}

class frmNMEAReplay : public QDialog {
public:
    frmNMEAReplay(const SettingsState& settings, QWidget* parent = nullptr);
    QLineEdit* txtFileName = nullptr;
    QListWidget* trackFileBox = nullptr;
    QSlider* HScroll1 = nullptr;  // ms per line: 150 at the left, 5 at the right
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool ReplayFileSelected = false;
    // The accepted log name and interval (ms).
    QString Name() const;
    int IntervalMs() const;

private:
    void Ok();
    const SettingsState& settings_;
};

namespace ReplayCommands {

// Binds the six replay items on `shell`; the replay runs lines through
// `loop` (which must outlive the window's commands).
void Install(ChartShell& shell, SettingsState& settings, ChartViewState& chartView, InstrumentsState& instruments,
             Instruments::InstrumentLoop& loop);

// Which replay items are offered: a replay only while no receiver is
// connected; Pause and Halt of the menu that started it while it runs; that
// menu's recording items during it, and the AIS display items during an
// AIS replay.
struct ReplayStatus {
    bool active = false;
    bool ais = false;  // started from the AIS menu
};
MenuStates ReplayMenuStates(const InstrumentReadings& running, const ReplayStatus& replay);

}  // namespace ReplayCommands

// For tests: the replay timer and the replay of a window.
QTimer* ReplayTimerOf(const QObject& window);
Instruments::LogReplay* LogReplayOf(const QObject& window);
// One tick of a window's replay timer, as the timer runs it (tests drive it).
void ReplayTick(const QObject& window);
