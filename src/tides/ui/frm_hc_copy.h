#pragma once
// " Ports Copy Utility": copies whole port records from one area file of
// the TS folder to another, or to a new one. A source file click lists its
// ports, each port click takes a copy of its record (held in memory until
// Save), a destination click or a typed name names the destination, and
// Save appends every port taken since the window opened, in the order
// clicked. The records are copied byte for byte.
//
// Controls carry their conventional names as object names ("fillist",
// "List1", "List2", "fileDestName", "txtname", "cmdcopy", "cmdcancel").
#include "tides/port_editing.h"

#include <QByteArray>
#include <QDialog>
#include <QVector>

class QLineEdit;
class QListWidget;

class frmHCcopy : public QDialog {
    Q_OBJECT
public:
    frmHCcopy(const QString& tsFolder, QWidget* parent = nullptr);

    // The destination written by Save, for the tide window to follow.
    const QVector<PortEditing::PortFileEdit>& Edits() const { return edits_; }
    int PortsTaken() const { return int(taken_.size()); }

    // The handlers, as the controls call them.
    void ChooseSource(const QString& fileName);
    void TakePort(int row);
    void ChooseDestination(const QString& fileName);
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString tsFolder_;
    QString sourcePath_;
    QVector<QByteArray> sourceRecords_;
    QVector<QByteArray> taken_;
    QVector<PortEditing::PortFileEdit> edits_;
    QListWidget *fillist = nullptr, *List1 = nullptr, *List2 = nullptr, *fileDestName = nullptr;
    QLineEdit* txtname = nullptr;
};
