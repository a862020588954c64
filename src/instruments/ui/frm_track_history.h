#pragma once
// Comments in the NMEA log and the logs of past passages: the comment entry
// (frmGPSComment), the choice of a log to plot or list (frmTrackSelect), the
// list with its printout (frmhisttrack), the deletion of a file of the
// Tracks folder (frmTrackDelete), and the commands that take a plot off.
#include "core/ui/chart_shell.h"
#include "instruments/gps_sentences.h"
#include "instruments/nmea_log.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class SettingsState;
namespace Instruments {
class InstrumentLoop;
}

// What the track windows change: the settings, the instruments' running
// fields (the fix, the track shown), the chart's track and its comments,
// and the comment sentences waiting for the log.
struct TrackHistoryLink {
    SettingsState& settings;
    InstrumentReadings& running;
    Instruments::InstrumentLoop& loop;
    std::vector<Instruments::TrackComment>& comments;
    // The loaded area's clock, on which the table shows the fixes' times
    // (UT when not given).
    std::function<AreaClock()> areaClock = {};
};

class frmGPSComment : public QDialog {
public:
    frmGPSComment(TrackHistoryLink link, QWidget* parent = nullptr);
    std::array<QLineEdit*, 5> Text1{};
    QLabel* lblInstr1 = nullptr;
    QPushButton* cmdconfigok = nullptr;
    QPushButton* cmdconfigcancel = nullptr;

private:
    void Ok();
    TrackHistoryLink link_;
};

class frmhisttrack : public QDialog {
public:
    // `logName`: the log the lines come from, for the printed header.
    frmhisttrack(const QString& logName, const QStringList& lines, QWidget* parent = nullptr);
    QListWidget* List1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Print all"
    QRadioButton* Option2 = nullptr;  // "Print selected"
    QPushButton* cmdhistprint = nullptr;
    QPushButton* cmdExit = nullptr;
    // The lines printed: four empty lines, the header, two empty lines and
    // the list's lines (the selected ones with "Print selected").
    QStringList PrintedLines() const;

private:
    void Print();
    QString logName_;
};

class frmTrackSelect : public QDialog {
public:
    frmTrackSelect(TrackHistoryLink link, QWidget* parent = nullptr);
    QListWidget* trackFileBox = nullptr;
    QLabel* lblTrack = nullptr;
    QRadioButton* OptTrack = nullptr;
    QRadioButton* optTable = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // After a plot the chart is to be redrawn; after a table this is the
    // list window to show (owned by the caller).
    bool plotted = false;
    frmhisttrack* table = nullptr;

private:
    void Ok();
    TrackHistoryLink link_;
};

class frmTrackDelete : public QDialog {
public:
    frmTrackDelete(const SettingsState& settings, const InstrumentReadings& running, QWidget* parent = nullptr);
    QListWidget* chtFileBox = nullptr;
    QLabel* lblFileToUse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void Ok();
    const SettingsState& settings_;
    const InstrumentReadings& running_;
};

namespace TrackHistoryCommands {

// Binds the comment, plot-or-table, deletion, Remove Plot and Track Plot Off
// items; `showMenuStates` re-applies the instrument items after a change.
void Install(ChartShell& shell, TrackHistoryLink link, std::function<void()> showMenuStates);

// Whether `path` is in use by the program (the instruments' `running`
// fields): the log being recorded, the log being replayed or the current
// track. Deleting it would pull a file from under a writer or the chart.
bool TrackFileInUse(const SettingsState& settings, const InstrumentReadings& running, const QString& path);

}  // namespace TrackHistoryCommands
