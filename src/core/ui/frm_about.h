#pragma once
// The About window: the program's icon, title and version. Opened modally
// from the chart window's Help menu; it reads and changes no data.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Shows the window modally over `parent`; returns when it closes.
    static void Open(QWidget* parent);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QFrame* Line1 = nullptr;
    QPushButton* cmdOK = nullptr;
};
