#pragma once
// A stream layer's view of 50..51 N, 2..1 W laid out linearly over a
// window of `width` x `height` pixels and moved by `shift`. A position
// falls on the pixel below it, or on the nearest with `Placing::Nearest`.
#include "core/navigation.h"
#include "streams/stream_layers.h"

#include <QPoint>
#include <QPointF>
#include <cmath>

namespace TestStreams {

enum class Placing { Below, Nearest };

inline Streams::StreamLayerView LinearWindow(int width, int height, QPoint shift = {},
                                             Placing placing = Placing::Below)
{
    Streams::StreamLayerView v;
    v.widthPx = width;
    v.heightPx = height;
    v.southLat = v.chartLowerLat = 50.0;
    v.northLat = v.chartUpperLat = 51.0;
    v.westLon = v.chartLeftLon = -2.0;
    v.eastLon = v.chartRightLon = -1.0;
    v.toWindow = [width, height, shift, placing](const CMQuorvel1::Position& at) {
        const double x = (at.lon + 2.0) * width, y = (51.0 - at.lat) * height;
        const bool nearest = placing == Placing::Nearest;
        return QPointF((nearest ? std::round(x) : std::floor(x)) + shift.x(),
                       (nearest ? std::round(y) : std::floor(y)) + shift.y());
    };
    return v;
}

}  // namespace TestStreams
