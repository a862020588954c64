#pragma once
// Length of a polyline of positions by mid-latitude sailing, nautical miles.
#include <QPointF>
#include <QVector>

namespace ChartWindowText {
// Points as (latitude, longitude).
float PathLengthNm(const QVector<QPointF>& latLon);
}
