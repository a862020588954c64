#pragma once
// The GPS monitor ("GPS Details"): own position, course and speed, the
// steering data of the receiver's active waypoint (RMB), the raw NMEA text
// as it arrives and the GPS port's line states. Modeless; it stays loaded
// and keeps receiving while hidden. "Save Waypoint to Current File" writes
// the active waypoint into the current waypoint file.
//
// Positions of the designed layout are in twips (1/1440 inch, 15 to a
// pixel at 96 dpi).
#include "instruments/gps_sentences.h"

#include <QWidget>
#include <array>
#include <functional>

class SettingsState;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmgpsdetail : public QWidget {
public:
    // The waypoint file is `settings`', the RMB flag the instruments'
    // `running` fields; both outlive the window.
    explicit frmgpsdetail(SettingsState& settings, const InstrumentReadings& running, QWidget* parent = nullptr);

    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kDesignedHeight = 8040;  // twips, NMEA section shown
    static constexpr int kExitTop = 7080;
    static constexpr int kMonitorMax = 4096;  // characters kept in the raw text box

    // The handling of one tick's GPS text: position rows, the waypoint
    // labels, the raw text and the port lines.
    void ShowGpsData(const InstrumentReadings& running, const Instruments::WaypointLabels& waypoint,
                     const QByteArray& monitorText, const QString& portLines);

    void ShowGPSMonWaySetails();
    void HideGPSMonWaySetails();
    // Row tops in twips, for tests.
    int RowOneTop() const;
    int RowTwoTop() const;

    // Reloads the displayed waypoints and redraws the chart (Close and a
    // saved waypoint).
    std::function<void()> reloadWaypoints;

    QLabel *lbllat = nullptr, *lblCourseCap = nullptr, *lblcourse = nullptr, *Label15 = nullptr;
    QLabel *lbllong = nullptr, *lblSpeedCap = nullptr, *lblspeed = nullptr, *Label16 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel *Label5 = nullptr, *lblxte = nullptr, *Label4 = nullptr, *lblsteerdir = nullptr, *Label8 = nullptr,
           *lblwaydist = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Command1 = nullptr;
    QCheckBox* chkHideNmea = nullptr;
    QLabel *Label12 = nullptr, *lblwaylat = nullptr, *Label13 = nullptr, *lblwaylong = nullptr, *Label11 = nullptr,
           *lblwayname = nullptr, *Label14 = nullptr, *lblwaybearing = nullptr;
    QLabel *Label17 = nullptr, *Label9 = nullptr;
    QPlainTextEdit* txtNMEA = nullptr;
    QPlainTextEdit* txtCommsDetails = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    void chkHideNmea_Click();
    void cmdExit_Click();
    void Command1_Click();
    QLabel* Place(QLabel* label, int left, int top, int width);
    void MoveRow(const std::array<QWidget*, 4>& row, int top);
    std::array<QWidget*, 17> WaypointGroup() const;

    SettingsState& settings_;
    const InstrumentReadings& running_;
};
