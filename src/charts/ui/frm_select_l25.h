#pragma once
// The diamond file chooser: "Load TidalStream (l25)" asks for a .l25 file
// and keeps its path in the program state's DiamondFileName (empty when
// cancelled), starting in the configuration's ChartFolder;
// "Exit" closes the window. The caller then loads that file.
#include "core/settings_state.h"

#include <QDialog>

class frmSelectL25 : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectL25(SettingsState& settings, QWidget* parent = nullptr);

    void cmdLoadStream_Click();
    void Command1_Click() { accept(); }

private:
    SettingsState& settings_;
};
