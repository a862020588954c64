#pragma once
// "Hazard Area Edit": one hazard area, a closed polygon of positions, typed
// into a list, opened from and saved to the ".haz" files of the waypoint
// folder, printed and copied; "Set Hazard Area" makes it the chart's hazard
// area for the run and closes. Edits stay in memory until "Save as ".
#include "waypoints/hazard_file.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SettingsState;
class WaypointsState;

class frmHazardEdit : public QDialog {
    Q_OBJECT
public:
    frmHazardEdit(WaypointsState& waypoints, SettingsState& settings, QWidget* parent = nullptr);

    // Commands.
    void openHazardFile();          // open dialog: an existing file or a new empty one
    void fileClicked(const QString& name);
    void saveAs();
    void showSelected();            // the selected point into the name and position boxes
    void addPoint();
    void changeSelected();
    void deleteSelected();
    void setHazardArea();
    void copyAll();
    void copySelected();
    void print(int blankLines);
    void exportText(bool decimal);
    void importText();

    const HazardFile::Points& points() const { return points_; }
    bool changesPending() const;
    QAction* action(const QString& name) const;

    QListWidget* File1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblNumPoints = nullptr;
    QLabel* lblChangesMade = nullptr;
    QLineEdit* txtWayName = nullptr;
    QLineEdit* txtLat = nullptr;
    QLineEdit* txtLong = nullptr;
    QPushButton* cmdChangeSelected = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSet = nullptr;
    QPushButton* cmdOpenWayFile = nullptr;
    QPushButton* cmdDeleteSelected = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void refreshPointList();
    void fillFileList();
    void readFile(const QString& path);
    // Before a file click, Open or Import replaces the list: with edits not
    // yet saved, offers to save them. False when the user's save was
    // cancelled or failed (the list is then kept).
    bool offerToSaveEdits();
    bool writeTo(const QString& chosenPath);
    void markChanged(bool changed);
    // The position boxes read by the checked readers (0 is a latitude like
    // any other), with the name typed; nothing, after the message, when
    // either position does not read.
    std::optional<HazardPoint> readBoxes();

    WaypointsState& waypoints_;
    SettingsState& settings_;
    HazardFile::Points points_;
};
