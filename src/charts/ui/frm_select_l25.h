#pragma once
// The diamond file chooser: "Load TidalStream (l25)" asks for a .l25 file
// and keeps its path in the program state's DiamondFileName (empty when
// cancelled), starting in the configuration's ChartFolder; the file's
// diamonds are listed (number, position, reference port), and a click on
// one makes it the program state's SelectedSlDiamond (1 for the file's
// first record, 0 none). "Exit" closes the window. The caller then loads
// that file.
#include "core/settings_state.h"

#include <QDialog>

class QListWidget;

class frmSelectL25 : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectL25(SettingsState& settings, QWidget* parent = nullptr);

    void cmdLoadStream_Click();
    void Command1_Click() { accept(); }

    QListWidget* lstDiamonds = nullptr;

private:
    void listDiamonds();

    SettingsState& settings_;
};
