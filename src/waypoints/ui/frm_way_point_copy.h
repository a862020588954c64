#pragma once
// "Copy Waypoints Between Files": builds a GPX waypoint file from points
// picked out of others. The source is a file of the waypoint folder (the
// current one at first), read without touching the chart's list; the
// destination starts empty or is read from a file, grows by ">" and
// ">>>>", and is saved, printed or copied as text. Every point of a file is
// listed and can be copied, south of the equator too. Closing with changes
// not written asks whether to save them.
#include "exchange/gpx_waypoint.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class SettingsState;
class WaypointListModel;

class frmWayPointCopy : public QDialog {
    Q_OBJECT
public:
    explicit frmWayPointCopy(const SettingsState& settings, QWidget* parent = nullptr);

    const QVector<GPXWaypoint>& SourcePoints() const;
    const QVector<GPXWaypoint>& DestPoints() const;
    bool DestChanged() const { return destChanged_; }
    QListView* sourceList() const { return list1_; }
    QListView* destList() const { return lstNewPoints_; }
    // The selected source or destination line, -1 when none.
    int selectedSource() const;
    int selectedDest() const;

    void File1_Click(const QString& fileName);
    void cmdAdd_Click();
    void cmdAddAll_Click();
    void RemoveDestPoint();
    void cmdClearList_Click();
    void OpenDestFile();
    // True when the destination was written.
    bool SaveDestAs();
    void Print();
    void CopyAll();
    void CopySelected();
    // Ctrl+C in the source list: every line, the last one left selected.
    void CopySourceLines();
    void DeleteSelectedSource();

    // Closing with unsaved changes asks whether to save them first.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setSource(const QString& path, const QVector<GPXWaypoint>& points);
    void setDest(const QVector<GPXWaypoint>& points, int select = -1);
    void showDetails();
    void askToSaveChanges();
    void putOnClipboard(const QString& text);

    const SettingsState& settings_;
    QString folder_;
    QString lastDestPath_;  // the destination opened or saved last; proposed by Save As
    bool destChanged_ = false;
    WaypointListModel* source_ = nullptr;
    WaypointListModel* dest_ = nullptr;
    QListWidget* file1_ = nullptr;
    QListView* list1_ = nullptr;
    QListView* lstNewPoints_ = nullptr;
    QLabel* lblFileName_ = nullptr;
    QLabel* lblNumPoints_ = nullptr;
    QLineEdit* txtWayName_ = nullptr;
    QLineEdit* txtLat_ = nullptr;
    QLineEdit* txtLong_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QLineEdit* txtSymbol_ = nullptr;
};
