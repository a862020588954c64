#pragma once
// The dialogs that manage waypoint files as files: choose the current file
// (frmLoadWay), create one (frmNewWay), save the chart's list under a new
// name (frmWaySave) and delete a file (frmdeleteWay). A failed read, write
// or configuration write is said, changes no setting and keeps the dialog
// open.
#include "exchange/waypoints_state.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class WaypointListModel;
class SettingsState;

// "Select Waypoint File": the file dialog opens once the window is shown; a
// new name is created as the empty waypoint document. The chosen file
// becomes current (folder and name stored in the configuration file) and
// the chart's list is reloaded from it.
class frmLoadWay : public QDialog {
    Q_OBJECT
public:
    // The chart's list `waypoints` is read again through its reader.
    frmLoadWay(const WaypointsState& waypoints, SettingsState& settings, QWidget* parent = nullptr);
    void ChooseWaypointFile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const WaypointsState& waypoints_;
    SettingsState& settings_;
    bool chosen_ = false;
};

// "Create A New Waypoint File": an empty waypoint document of the typed
// name in the current waypoint folder becomes the current file.
class frmNewWay : public QDialog {
    Q_OBJECT
public:
    frmNewWay(const WaypointsState& waypoints, SettingsState& settings, QWidget* parent = nullptr);
    void cmdOK_Click();

private:
    const WaypointsState& waypoints_;
    SettingsState& settings_;
    QLineEdit* txtNewWayName_ = nullptr;
    QListWidget* wayFileBox_ = nullptr;
};

// "Save the current waypoint file as....": writes the chart's waypoint list
// under a new name beside the current file; the current file stays current.
class frmWaySave : public QDialog {
    Q_OBJECT
public:
    frmWaySave(const WaypointsState& waypoints, const SettingsState& settings, QWidget* parent = nullptr);
    void cmdOK_Click();

private:
    const WaypointsState& waypoints_;
    const SettingsState& settings_;
    QLineEdit* txtNewRouteName_ = nullptr;
    QListWidget* routeFileBox_ = nullptr;
};

// "Delete Waypoint file": lists the GPX files of the standard waypoint
// folder, shows the points of the clicked one and deletes it once
// confirmed.
class frmdeleteWay : public QDialog {
    Q_OBJECT
public:
    explicit frmdeleteWay(const SettingsState& settings, QWidget* parent = nullptr);
    void cmdOK_Click();
    WaypointListModel* model() const { return model_; }

private:
    void showFile(const QString& name);

    QString folder_;
    QString path_;
    QListWidget* file1_ = nullptr;
    QListView* list1_ = nullptr;
    QLabel* lblFileToUse_ = nullptr;
    WaypointListModel* model_ = nullptr;
};
