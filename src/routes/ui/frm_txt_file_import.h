#pragma once
// "Text File Import": a comma-separated text file of points (name,
// latitude, longitude and, for a route, speed) becomes an older waypoint
// file (".way", in the waypoint folder) or route file (".rte", in the
// routes folder), where the converters to GPX look. An imported route may
// at once become the chart's current route.
#include "core/chart_view_state.h"
#include "waypoints/text_import.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class RouteState;
class SettingsState;

class frmTxtFileImport : public QDialog {
public:
    frmTxtFileImport(RouteState& route, SettingsState& settings, ChartViewState& chartView, QWidget* parent = nullptr);

    // True once an import made its route the current route.
    bool RouteCommitted() const { return routeCommitted_; }
    // The folder whose text files fillist shows, and where File1 looks.
    QString SourceFolder() const;
    QString DestinationFolder() const;

    QLabel* lblInstructions = nullptr;
    QListWidget* fillist = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* lblPath = nullptr;
    QRadioButton* optRoute = nullptr;
    QRadioButton* optWaypoint = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* lblDestName = nullptr;
    QLineEdit* txtDestFileName = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* Select = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* cmdExit = nullptr;

    // A click on a file of fillist (also what Select Source does with the
    // file chosen).
    void fillist_Click();

private:
    void modeChanged();
    void listSourceFolder();
    void listDestinationFiles();
    void Select_Click();
    void Save_Click();

    RouteState& route_;
    SettingsState& settings_;
    ChartViewState& chartView_;
    QVector<TextImport::Item> items_;  // what List1 shows, one item per row
    bool routeCommitted_ = false;
};
