#pragma once
// The owner of the loaded forecast: the wind data file mapped at start and
// again after each import (never per repaint or lookup). The chart's wind
// layer, the route points' wind and the passage windows read it;
// `changed` says that a new file is in place.
#include "weather/wind_data.h"

#include <QObject>
#include <QString>

class WindState : public QObject {
    Q_OBJECT
public:
    explicit WindState(QObject* parent = nullptr) : QObject(parent) {}

    const Weather::WindData& data() const { return data_; }

    // Maps the file at `path` in place of the loaded one and announces it.
    // The reason when it was refused or ends in a part-record (what was
    // read is kept), empty when all was read or there is no file.
    QString Reload(const QString& path);
    // Takes `data` as the loaded forecast and announces it (tests, and
    // forecasts made in memory).
    void Replace(Weather::WindData data);

signals:
    void changed();

private:
    Weather::WindData data_;
};
