#pragma once
// The diamond file chooser: "Load TidalStream (l25)" asks for a .l25 file
// and keeps its path in State.DiamondFileName (empty when cancelled);
// "Exit" closes the window. The caller then loads that file.
#include <QDialog>

class frmSelectL25 : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectL25(QWidget* parent = nullptr);

    void cmdLoadStream_Click();
    void Command1_Click() { accept(); }
};
