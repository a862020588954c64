#pragma once
// "Delete Route": pick a GPX file of the routes folder (".gpx" in any letter
// case), see its points, and delete that very file after a question. The
// chart's route is not touched.
#include "routes/ui/route_point_list.h"

#include <QDialog>

class SettingsState;
class QLabel;
class QListWidget;
class QPushButton;

class frmDeleteRoute : public QDialog {
public:
    explicit frmDeleteRoute(const SettingsState& settings, QWidget* parent = nullptr);

    const QString& SelectedRoutePath() const { return selectedRoutePath_; }

    QListWidget* File1 = nullptr;
    RouteDialogs::RoutePointList* List1 = nullptr;
    QLabel* lblFileToUse = nullptr;
    QPushButton* cmdOK = nullptr;     // "Delete"
    QPushButton* Command2 = nullptr;  // "Cancel"

private:
    const SettingsState& settings_;
    void File1_Click();
    void cmdOK_Click();
    QString selectedRoutePath_;
};
