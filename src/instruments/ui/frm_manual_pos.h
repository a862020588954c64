#pragma once
// Track files kept by hand: the track-name dialog ("Select track name") and
// the manual entry window ("Manual Entry"), which appends one typed fix to
// the current track file.
#include "core/route_records.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

class SettingsState;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmNewTrackName : public QDialog {
public:
    // The tracks offered are in the Tracks folder of `settings`; `now` is the
    // present moment on the area's clock: the default name is of its date.
    explicit frmNewTrackName(const SettingsState& settings, const QDateTime& now, QWidget* parent = nullptr);
    // The path OK accepted (in the Tracks folder); empty when cancelled.
    QString AcceptedPath() const { return acceptedPath_; }

    QLineEdit* txtNewTrackName = nullptr;
    QListWidget* trackFileBox = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void cmdOK_Click();
    const SettingsState& settings_;
    QString acceptedPath_;
};

class frmmanualpos : public QDialog {
public:
    // `trackPath` is the current track file (created empty when missing).
    // The route's start (`route`, may be empty) is the position offered, at
    // `now`, the present moment on the area's clock.
    explicit frmmanualpos(const QString& trackPath, const QVector<RouteLeg>& route, const QDateTime& now,
                          QWidget* parent = nullptr);

    QLineEdit* txtLat = nullptr;
    QLineEdit* txtLong = nullptr;
    QLineEdit* txttime = nullptr;
    QLineEdit* txtdate = nullptr;
    QLineEdit* txtcomment = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Cmdfrmmanok = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Cmdfrmmanok_Click();
    QString trackPath_;
};
