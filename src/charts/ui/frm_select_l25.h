#pragma once
// The diamond file chooser: "Load TidalStream (l25)" asks for a .l25 file
// and keeps its path as the area's SlDiamondFile (empty when cancelled),
// starting in the configuration's ChartFolder; the file's diamonds are
// listed (number, position, reference port), and a click on one makes it
// the area's SelectedSlDiamond (0 for the file's first record). "Exit"
// closes the window. The caller then loads that file.
#include "charts/sea_area_state.h"
#include "core/settings_state.h"

#include <QDialog>

class QListWidget;

class frmSelectL25 : public QDialog {
    Q_OBJECT
public:
    frmSelectL25(SettingsState& settings, SeaAreaState& area, QWidget* parent = nullptr);

    void cmdLoadStream_Click();
    void Command1_Click() { accept(); }

    QListWidget* lstDiamonds = nullptr;

private:
    void listDiamonds();

    SettingsState& settings_;
    SeaAreaState& area_;
};
