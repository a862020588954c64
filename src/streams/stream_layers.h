#pragma once
// The stream layers of the chart: an arrow and a label at every diamond in
// view for the selected time, and at every point of the harmonic stream
// model. They paint into any QPainter (the chart view, an offscreen image).
#include "streams/diamond_streams.h"

#include <QColor>
#include <QPointF>
#include <QVector>
#include <functional>

class QPainter;

namespace Streams {

// What the layers need of the chart view.
struct StreamLayerView {
    int widthPx = 0;
    int heightPx = 0;
    // The visible part of the chart (the diamond layer culls against it).
    double southLat = 0, northLat = 0, westLon = 0, eastLon = 0;
    // The current chart's calibrated bounds (the harmonic layer culls
    // against them).
    double chartLowerLat = 0, chartUpperLat = 0, chartLeftLon = 0, chartRightLon = 0;
    // Window position of a latitude and longitude (through the chart's
    // image pixels).
    std::function<QPointF(double lat, double lon)> toWindow;
};

struct StreamLayerSettings {
    bool useTides = true;
    float showStreams = 1.0f;    // the layer switch: on only when exactly 1.0
    bool streamAsShape = false;  // diamond layer: polygon arrows; harmonic layer: the reverse
    int streamLength = 2;        // polygon size factor
    int streamFilled = 1;        // filled when exactly 1
    int streamLineWidth = 2;     // outline of unfilled polygons
    QColor streamColour = QColor(255, 0, 255);
    int streamFontSize = 16;     // label font height, pixels
    QColor streamFontColour = Qt::black;
    QColor textColour = Qt::black;  // harmonic layer labels
    bool hideStreamId = false;

    bool LayersOn() const { return useTides && showStreams == 1.0f; }
};

// One point of the harmonic stream model with its stream.
struct ModelStreamResult {
    QString Label;
    float Lat = 0;
    float Lon = 0;
    float East = 0;   // knots
    float North = 0;  // knots
    float Direction = 0;
    float Rate = 0;
    float DirectionRad = 0;
    bool Valid = true;  // false: a refused model point, no stream
};

// "1.2@045°", or "SLACK" at rate 0.
QString StreamLabelText(float rateKn, float directionDeg);

// Line-arrow length (pixels) and pen width for a rate on a view `widthPx` wide.
struct ArrowSize {
    double lengthPx = 0;
    int penWidth = 1;
};
ArrowSize LineArrowSize(float rateKn, int widthPx);

// A line from (x1, y1) to (x2, y2) with an arrow head at its end: two barbs
// headSize x sqrt(2) long at 45 degrees either side. Nothing when the ends
// coincide; widths below 2 or above 5 are drawn 1 wide.
void DrawArrow(QPainter& p, double x1, double y1, double x2, double y2, double headSize, const QColor& colour,
               int width);

// The polygon arrow of a stream at window point `at`: eight corners
// (diamond, base, shoulder, barb, tip, barb, shoulder, base), 4s long with
// s = streamLength x rate (at least 4). A rate above RecordLimits'
// kMaxStreamRateKn is drawn at that rate; a point that is no number or lies
// far off the window gives eight corners at the origin.
QVector<QPoint> StreamPolygon(QPointF at, float directionDeg, float rateKn, int streamLength);
void DrawStreamPoly(QPainter& p, QPointF at, float directionDeg, float rateKn, const StreamLayerSettings& s);

// The diamond layer: returns the number of arrows drawn.
int DrawStreams(QPainter& p, const QVector<StreamResult>& results, const StreamLayerView& view,
                const StreamLayerSettings& settings);
// The harmonic model layer.
int DrawHarmonicStreams(QPainter& p, const QVector<ModelStreamResult>& streams, const StreamLayerView& view,
                        const StreamLayerSettings& settings);

}  // namespace Streams
