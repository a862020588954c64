#pragma once
// "Export Course Over Ground": the points of the last calculated course
// over ground listed, and written as a text file (one numbered position a
// line) to a file the navigator names.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class RouteState;
class SettingsState;

class frmCOGexport : public QDialog {
public:
    frmCOGexport(const RouteState& route, const SettingsState& settings, QWidget* parent = nullptr);

    void Form_Activate();
    void cmdSelect_Click();
    void cmdSaveAsRoute_Click();

    QLabel* lblInstructions = nullptr;
    QListWidget* lstCOG = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblSaveTo = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdSaveAsRoute = nullptr;

    QString ExportFolder;
    QString ExportFileName;

private:
    QString DefaultFolder() const;

    const RouteState& route_;
    const SettingsState& settings_;
};
