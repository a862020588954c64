#pragma once
// The tide window: one port's predicted heights for one day, with the high
// and low waters, sun lines, springs/neaps bar, a time cursor and a
// readout under the pointer; day steps, the month table, and the port,
// area, date and display dialogs. The window holds its own port (file and
// record) and its own day: only the port chooser's O.K. changes the port,
// and stepping or choosing a day never changes the chart's selected date.
//
// Controls carry their conventional names as object names ("Picture1",
// "daystide1", "Nextday", ...), so that tests and the dialogs find them.
#include "core/moment.h"
#include "tidewindow/tide_day.h"
#include "tidewindow/tide_outputs.h"
#include "tidewindow/tide_plot.h"
#include "tides/port_editing.h"

#include <QDate>
#include <QHash>
#include <QDialog>
#include <QImage>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTimer;
class TidePicture;
class SeaAreaState;
class SettingsState;

class frmQuorvelTides : public QDialog {
    Q_OBJECT
public:
    // "Sea Area" reloads the port list of `area`; the port, display options
    // and summer time come from `settings`, which the dialogs change. The
    // day shown first is that of the chart's selected time `selected`.
    frmQuorvelTides(SeaAreaState& area, SettingsState& settings, const Moment& selected, QWidget* parent = nullptr);

    SettingsState& Settings() const { return settings_; }

    // The day shown and the port; PortRecordNumber 0 while no port could be read.
    QDate Day() const { return day_; }
    int PortRecordNumber() const { return port_ ? port_->record : 0; }
    QString PortFilePath() const { return port_ ? port_->path : QString(); }
    QString PortName() const { return port_ ? port_->port.PortName : QString(); }
    const std::optional<TideWindow::TideDay>& Shown() const { return shown_; }
    const TideWindow::PlotScale& Scale() const { return scale_; }
    const TideWindow::MonthListing& Month() const { return month_; }
    bool LayersShown() const { return layersShown_; }
    double CursorTime() const { return cursorTime_; }

    // Day and port changes, each recomputing the day (PredictHeights).
    void ShowDay(const QDate& day);
    void SetPort(const QString& portFilePath, int record);
    void PredictHeights();

    // Menu commands.
    void NextDay();
    void PreviousDay();
    void MonthsTide();
    void CopyMonthsTides();
    void ToggleConstituents();
    void SelectDate();
    void PortByName();
    void SeaArea();
    void DisplayOptions();
    // Maintenance: the port-constants editor and the ports copy utility;
    // afterwards the window follows what they changed (FollowPortEdits).
    void CorrectPortConstants();
    void CopyPorts();
    // Re-opens the window's port (moved with ports deleted or inserted before
    // it) and redraws; when the configured port file changed, the configured
    // port number moves the same way and the chart's stations are read again.
    void FollowPortEdits(const QVector<PortEditing::PortFileEdit>& edits);

    // Copies, exports and printouts of the day, the month and the sun table.
    void CopyDaysTides();
    void CopySunTimes();
    void SaveDay();
    void SaveSunTimes();
    void SaveMonth();
    void PrintCurve();
    void PrintHourly();
    void PrintMonth();
    void PrintSunTable();
    // "Sunrise/Lunar phases": the sun dialog for the window's port and month.
    void SunriseLunarPhases();
    // The month of sun times last calculated; empty until then, and again
    // after a new date is chosen.
    const TideWindow::SunMonth& SunTable() const { return sun_; }

    // Pointer over the picture at a time of day (hours); press toggles the
    // freeze of the readout.
    void PointerAt(double timeH);
    void PointerPressed();
    void RefreshCaption();

    // The picture as drawn on screen (plot and the one red line), for tests.
    QImage PictureImage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SeaAreaState& area_;
    SettingsState& settings_;
    Moment selected_;
    void Form_Load();
    void BuildControls();
    void BuildMenus();
    void PlaceControls();
    // The width each one-line read-out's longest text needs, in twips.
    QHash<QString, double> TextWidthsTwips() const;
    // The disclaimer for the summer-time setting, all its lines shown.
    void ShowDisclaimer();
    void RenderPlot();
    void ShowLevelControls(bool on);
    void ShowLayerValues(int point);
    void SaveText(const QString& caption, const QString& proposedName, const QString& text);
    bool Ask(const QString& question, const QString& title);
    void Printed(const std::optional<QString>& failure);

    std::optional<TideWindow::PortChoice> port_;
    QDate day_;
    std::optional<TideWindow::TideDay> shown_;
    TideWindow::PlotScale scale_;
    TideWindow::MonthListing month_;
    TideWindow::SunMonth sun_;
    QImage plot_;
    double cursorTime_ = 0;
    std::optional<double> readoutTime_;
    bool frozen_ = false;
    bool layersShown_ = false;

    friend class TidePicture;
    QMenuBar* menu_ = nullptr;
    QWidget* body_ = nullptr;
    TidePicture* Picture1 = nullptr;
    QLabel *daystide1 = nullptr, *portbox = nullptr, *tidedatebox = nullptr, *disclaimer = nullptr;
    QLabel *timelabel = nullptr, *timeval = nullptr, *hitelabel = nullptr, *hiteval = nullptr;
    QLabel *lblrate = nullptr, *lblmousestatus = nullptr, *lblSprings = nullptr, *lblNeap = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton *Previousday = nullptr, *Nextday = nullptr;
    QListWidget* monthspredictions = nullptr;
    QList<QWidget*> levelControls_;
    QCheckBox* layerBoxes_[7] = {};
    QLabel* layerValues_[7] = {};
    QLabel* lblSumHt = nullptr;
    QList<QLabel*> hourLabels_;
    QAction* mnuLayersShow = nullptr;
    QAction* maintenance_ = nullptr;
    static QString TsFolder();
    QTimer* Timer2 = nullptr;
};
