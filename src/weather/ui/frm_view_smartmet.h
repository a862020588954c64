#pragma once
// "View Wind Data": the records of the wind data file, one line each. The
// file is mapped when the window opens; records are decoded and their lines
// made as they are shown.
#include "weather/wind_data.h"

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
    Weather::WindData data_;
    int rows_ = 0;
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
