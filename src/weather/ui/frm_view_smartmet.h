#pragma once
// "View Wind Data": the records of the wind data file, one line each. The
// file is read once when the window opens; lines are made as they are shown.
#include "weather/wind_file.h"

#include <QAbstractListModel>
#include <QDialog>

class QListView;
class QPushButton;
class SettingsState;

class WindListModel : public QAbstractListModel {
public:
    explicit WindListModel(Weather::WindData data, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<const Weather::WindRecord*> rows_;
    Weather::WindData data_;
};

class frmViewSmartMet : public QDialog {
public:
    // Lists the wind file of `settings`' application data folder.
    explicit frmViewSmartMet(const SettingsState& settings, QWidget* parent = nullptr);
    QListView* list() const { return list_; }
    QPushButton* cmdOK() const { return cmdOK_; }

private:
    QListView* list_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};
