#pragma once
// Quick instructions: a fixed, printable summary of the chart window's mouse
// and keyboard commands. Opened modally from the chart window's Help menu;
// it reads and changes no data of the program.
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class frmQuickInstructions : public QDialog {
    Q_OBJECT
public:
    explicit frmQuickInstructions(QWidget* parent = nullptr);

    // Shows the window modally over `parent`; returns when it closes.
    static void Open(QWidget* parent);

    // The instructions, one list line each, tabs included.
    static QStringList Lines();
    // Empty lines printed before the instructions.
    static constexpr int kBlankLinesBeforePrint = 6;

    QListWidget* List = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void cmdPrint_Click();
};
