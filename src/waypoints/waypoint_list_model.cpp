/*
 * Presents a window's waypoints as a Qt list model. data builds each row's text on demand through
 * WaypointList::ListLine, in the style fixed at construction. setPoints and both sorts change
 * points_ only between beginResetModel and endResetModel, so attached views drop their rows and
 * ask again.
 */
#include "waypoints/waypoint_list_model.h"

WaypointListModel::WaypointListModel(WaypointList::LineStyle style, QObject* parent)
    : QAbstractListModel(parent), style_(style)
{
}

int WaypointListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(points_.size());
}

QVariant WaypointListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= points_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return WaypointList::ListLine(points_[index.row()], style_);
    return {};
}

void WaypointListModel::setPoints(QVector<GPXWaypoint> points)
{
    // Reset records are removed before the reset, so no view ever sees them as rows.
    points.removeIf([](const GPXWaypoint& w) { return GPXBits::IsResetRecord(w); });
    beginResetModel();
    points_ = std::move(points);
    endResetModel();
}

void WaypointListModel::sortByName()
{
    beginResetModel();
    WaypointList::SortByName(points_);
    endResetModel();
}

void WaypointListModel::sortByDescription()
{
    beginResetModel();
    WaypointList::SortByDescription(points_);
    endResetModel();
}
