#pragma once
// "Harmonic Constants": the port-constants editor of the area port files in
// the TS folder. A file click lists its ports, a port click fills the boxes
// (number, name, position, time zone in hours and the 37 constants), and
// the buttons rewrite the file: Accept Changes (the selected port, its user
// depth kept), Add Port (at the end), Delete Port, Insert Port (after the
// selected port, with its user depth). Nothing is written until a button
// is pressed, and a refused command writes nothing.
//
// Controls carry their conventional names as object names ("portlist",
// "FileList", "txtportlat", "txtm2hm", "txtjanm2", "chartok", ...).
#include "tides/port_editing.h"

#include <QDialog>
#include <QHash>
#include <QVector>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmharmedit : public QDialog {
    Q_OBJECT
public:
    // `tsFolder`: the folder of the area files.
    frmharmedit(const QString& tsFolder, QWidget* parent = nullptr);

    // What the buttons changed, in order, for the tide window to follow.
    const QVector<PortEditing::PortFileEdit>& Edits() const { return edits_; }
    QString AreaFilePath() const { return areaFilePath_; }

    // The handlers, as the controls call them.
    void ChooseArea(const QString& fileName);
    void ChoosePort(int row);
    void ClearData();
    void AcceptChanges();
    void AddNewPort();
    void DeleteSelectedPort();
    void InsertNewPort();

    PortEditing::PortBoxes Boxes() const;
    void ShowBoxes(const PortEditing::PortBoxes& boxes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Filter { None, Number, Latitude, Longitude };
    QLineEdit* Box(const QString& name, Filter filter);
    void BuildControls();
    // The selected record number, or 0 after "Error - No port selected".
    int SelectedPort();
    bool AreaChosen();
    void ListNumbered(const QVector<QByteArray>& records);
    void Follow(const PortEditing::EditOutcome& outcome, PortEditing::PortFileEdit::Kind kind, int number);

    QString tsFolder_;
    QString areaFilePath_;
    QVector<PortEditing::PortFileEdit> edits_;
    QListWidget* portlist = nullptr;
    QListWidget* FileList = nullptr;
    QLineEdit *txtportno = nullptr, *txtportname = nullptr, *txtportlat = nullptr, *txtportlong = nullptr;
    QLineEdit* txtTimeZone = nullptr;
    std::array<QLineEdit*, PortEditing::kValueCount> values_{};
    QHash<QObject*, Filter> filters_;
};
