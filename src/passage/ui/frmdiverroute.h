#pragma once
// The dive boat's trip along the current route: each leg with its dive at
// the end listed, one leg corrected (positions, names, speed and dive,
// written into the route at once), the departure time; Calculate times the
// trip with its dives, records the streams met, makes the departure the
// selected time and opens the results.
#include "passage/ui/passage_windows.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
class TidalModelState;

class frmDiverRoute : public QDialog {
public:
    // Calculate makes the departure the selected time of `time`; the
    // present time is read on the clock of `area`.
    frmDiverRoute(RouteState& route, SettingsState& settings, TidalModelState& model, SelectedTimeState& time,
                  const SeaAreaState& area, QWidget* parent = nullptr);
    void setServices(PassageWindows::Services services) { services_ = std::move(services); }

    // The window's load, also its refresh after Accept.
    void Form_Load();
    void List1_Click();
    void cmdmodify_Click();
    void cmdCopy_Click();
    void lsthrs_Click();
    void lstmins_Click();
    void Cmdrteok_Click();

    std::optional<int> SelectedLeg;  // from 0; nothing before a selection

    QListWidget* List1 = nullptr;
    QGroupBox* frmModifyRoute = nullptr;
    QLineEdit* txtroutestartlat = nullptr;
    QLineEdit* txtroutestartlong = nullptr;
    QLineEdit* txtroutestartname = nullptr;
    QLineEdit* txtroutedestlat = nullptr;
    QLineEdit* txtroutedestlong = nullptr;
    QLineEdit* txtroutedestname = nullptr;
    QLineEdit* txtroutespeed = nullptr;
    QLineEdit* txtDiveTime = nullptr;
    QLabel* lbllegno = nullptr;
    QPushButton* cmdmodify = nullptr;
    QLineEdit* rtedeptime = nullptr;
    QListWidget* lsthrs = nullptr;
    QListWidget* lstmins = nullptr;
    QLabel* lblroutedist = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdrtecancel = nullptr;
    QPushButton* Cmdrteok = nullptr;

private:
    RouteState& route_;
    SettingsState& settings_;
    TidalModelState& model_;
    SelectedTimeState& time_;
    const SeaAreaState& area_;
    PassageWindows::Services services_;
};
