/*
 * Adds up RangeBearing's range between each pair of neighbouring points to give one path length.
 */
#include "chartwindow/route_length.h"

#include "core/navigation.h"

namespace ChartWindowText {

float PathLengthNm(const QVector<QPointF>& p)
{
    float total = 0;
    // Fewer than two points leave the loop unrun and give zero.
    for (qsizetype i = 0; i + 1 < p.size(); ++i)
        total += CMQuorvel1::RangeBearing(static_cast<float>(p[i].x()), static_cast<float>(p[i].y()),
                                          static_cast<float>(p[i + 1].x()), static_cast<float>(p[i + 1].y()))
                     .rangeNm;
    return total;
}

}  // namespace ChartWindowText
