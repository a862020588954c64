#pragma once
// The Waypoint Manager ("Waypoint Edit"): edits the points of one GPX
// waypoint file, the current one when it opens. Every add, change and
// delete rewrites the file at once, and the list changes only once the file
// is written, so the file on disk always equals the list shown. It reads
// files without touching the chart's list; the chart window reloads the
// current file when it closes.
#include "exchange/gpx_waypoint.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class WaypointListModel;
class SettingsState;

class frmWayEdit : public QDialog {
    Q_OBJECT
public:
    // Opens the current waypoint file of the settings' Config; files are
    // chosen from their standard waypoint folder.
    explicit frmWayEdit(const SettingsState& settings, QWidget* parent = nullptr);

    // Opens the current waypoint file (the constructor runs it).
    void Form_Load();
    // The file every edit rewrites; empty when the file opened could not be
    // read and another must be chosen first.
    const QString& WayFilePath() const { return wayFilePath_; }
    WaypointListModel* model() const { return model_; }
    QListView* list() const { return list1_; }
    // The selected row, or -1.
    int selectedRow() const;

    void cmdAdd_Click();
    void cmdChangeSelected_Click();
    void cmdDelete_Click();
    void OpenWaypointFile();
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void cmdCopy_Click();
    void mnuCopyAll_Click();
    void mnuCopy_Click();
    void mnuEditSelected_Click();
    // Ctrl+C in the list: the list's lines.
    void CopyListLines();
    // The point list as comma-separated text, degrees and minutes or decimal
    // degrees, opened in the user's text editor once written.
    void mnuExport1_Click();
    void mnuExportAsDecimal_Click();
    void ExportTextFile(bool decimal);
    // Replaces the list with the points of a text file, whole or not at all.
    // Nothing is written: the list is unsaved until the next add, change,
    // delete or Save as writes it.
    void mnuImport_Click();
    bool ChangesPending() const { return changesPending_; }

    // Closing with unsaved changes asks whether to save them first.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SettingsState& settings_;
    void build();
    // Reads a file into the list; on failure says why and keeps the file
    // and list it had. True when it was read.
    bool openFile(const QString& path);
    void setEditedFile(const QString& path, const QVector<GPXWaypoint>& points);
    void showSelected();
    // Writes `points` to the edited file; only then do they replace the
    // list. False (and said) when the file could not be written.
    bool save(const QVector<GPXWaypoint>& points);
    // A point changed in place, from fields typed in this window or in the
    // single waypoint window.
    bool changePoint(int row, const GPXWaypoint& point);
    // "Changes have been made, do you wish to Save" when the list is
    // unsaved; Yes runs Save as. The list is no longer unsaved afterwards
    // whatever the answer: the caller goes on to close or replace it.
    void askToSaveChanges();
    // Writes the list to a file chosen in the save dialog; true when written.
    bool saveListAs();
    bool changesPending_ = false;

    QString folder_;
    QString wayFilePath_;
    WaypointListModel* model_ = nullptr;
    QListWidget* file1_ = nullptr;
    QListView* list1_ = nullptr;
    QLabel* lblFileName_ = nullptr;
    QLabel* lblNumPoints_ = nullptr;
    QLineEdit* txtWayName_ = nullptr;
    QLineEdit* txtLat_ = nullptr;
    QLineEdit* txtLong_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QLineEdit* txtSymbol_ = nullptr;
};
