#pragma once
// "Save COG to Waypoint File": the last calculated course over ground as
// waypoints, shown as an editable plain list (one waypoint a line, degrees
// and minutes) or as the GPX waypoint document made from it, saved as a
// GPX file or copied to the clipboard.
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class RouteState;
class SettingsState;

class frmCOGToWayExport : public QDialog {
public:
    frmCOGToWayExport(const RouteState& route, const SettingsState& settings, QWidget* parent = nullptr);

    void Form_Load();
    void chkAsGPX_Click();
    void cmdExit_Click();
    void cmdClipboardCopy_Click();

    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* txtResults = nullptr;
    QPlainTextEdit* txtgpx = nullptr;
    QCheckBox* chkAsGPX = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdClipboardCopy = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    const RouteState& route_;
    const SettingsState& settings_;
};
