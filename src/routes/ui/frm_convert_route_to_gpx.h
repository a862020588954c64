#pragma once
// "Convert Existing Quorvel Route File to GPX format": a click on an older
// .rte route file of the routes folder shows it as GPX route text, which may
// be edited; Save writes that text to a file chosen in a save dialog.
#include <QDialog>

class SettingsState;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmConvertRouteToGPX : public QDialog {
public:
    explicit frmConvertRouteToGPX(const SettingsState& settings, QWidget* parent = nullptr);

    const QString& SourceFilePath() const { return sourceFilePath_; }

    QPlainTextEdit* Text1 = nullptr;
    QListWidget* fillist = nullptr;
    QPlainTextEdit* txtgpx = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    const SettingsState& settings_;
    void fillist_Click();
    void cmdSave_Click();
    QString sourceFilePath_;
};
