#pragma once
// "Locate a waypoint": finds a point of a waypoint file by letters of its
// name and hands its position back in the chart view's Locate
// (a latitude of 90 means none was chosen). OK is enabled only with a line
// selected.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;
class ChartViewState;
class SettingsState;
class WaypointListModel;

class frmWayFileLocate : public QDialog {
    Q_OBJECT
public:
    frmWayFileLocate(SettingsState& settings, ChartViewState& chartView, QWidget* parent = nullptr);

    WaypointListModel* model() const { return model_; }
    QListView* list() const { return list1_; }
    int selectedRow() const;
    // The index the next "Search Again" starts after (-1: from the start).
    int searchPosition() const { return searchPosition_; }

    void txtSearch_Change();
    void cmdSearch_Click();
    void cmdArrange_Click();
    void cmdOK_Click();

private:
    void showFile(const QString& path);
    void select(int row);

    SettingsState& settings_;
    ChartViewState& chartView_;
    QString folder_;
    QString path_;
    int searchPosition_ = 0;
    WaypointListModel* model_ = nullptr;
    QListWidget* file1_ = nullptr;
    QListView* list1_ = nullptr;
    QLineEdit* txtSearch_ = nullptr;
    QRadioButton* optByWayName_ = nullptr;
    QRadioButton* optByWayDescription_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QLabel* lblFileName_ = nullptr;
    QLabel* lblNumPoints_ = nullptr;
};
