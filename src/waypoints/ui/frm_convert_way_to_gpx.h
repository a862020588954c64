#pragma once
// "Convert Existing Quorvel waypoint file to GPX format": a click on an
// older .way waypoint file of the standard waypoint folder shows it as GPX
// waypoint text, which may be edited (typically to fill in descriptions);
// Save writes that text to a file chosen in a save dialog. Changes no
// setting and not the chart's waypoints.
#include <QDialog>

class SettingsState;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmConvertWayToGPX : public QDialog {
    Q_OBJECT
public:
    explicit frmConvertWayToGPX(const SettingsState& settings, QWidget* parent = nullptr);

    // The file converted last; empty until a file has been clicked.
    const QString& SourceFilePath() const { return sourceFilePath_; }
    // The folder fillist shows.
    const QString& ListFolder() const { return folder_; }

    QPlainTextEdit* Text1 = nullptr;
    QListWidget* fillist = nullptr;
    QPlainTextEdit* txtgpx = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    void fillist_Click();
    void cmdSave_Click();

private:
    const SettingsState& settings_;
    QString folder_;
    QString sourceFilePath_;
};
