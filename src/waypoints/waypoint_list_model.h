#pragma once
// The point list of a waypoint window as one list model: row i is point i
// of the file, in file order, and a list view draws only the rows it shows
// (a file of thousands of points opens at once). The model holds exactly
// the points: a reset record (null texts at 0, 0) is never a row.
#include "exchange/gpx_waypoint.h"
#include "waypoints/waypoint_list.h"

#include <QAbstractListModel>
#include <QVector>

class WaypointListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit WaypointListModel(WaypointList::LineStyle style, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QVector<GPXWaypoint>& points() const { return points_; }
    const GPXWaypoint& point(int row) const { return points_.at(row); }
    // Replaces the whole list; reset records are left out.
    void setPoints(QVector<GPXWaypoint> points);
    void sortByName();
    void sortByDescription();
    // "N Waypoints".
    QString countText() const { return WaypointList::CountText(int(points_.size())); }
    WaypointList::LineStyle lineStyle() const { return style_; }

private:
    WaypointList::LineStyle style_;
    QVector<GPXWaypoint> points_;
};
