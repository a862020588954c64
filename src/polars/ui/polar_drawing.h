#pragma once
// The polar diagram and the two boat speed graphs drawn with a QPainter
// into a target rectangle. Each drawing works in its own user coordinates
// through a QTransform:
// - the diagram: 10 units a knot, the centre on the left, y growing
//   downwards; the half disc out to its outer ring, the ring and angle
//   labels and the caption are fitted inside the target at any size;
// - the speed-against-angle graph: (0, T) top left to (180, 0) bottom right;
// - the speed-against-wind graph: (0, T) to (30, 0);
// each graph with a scale strip under it, (0, 100) to (R, 0).
// Labels are written at mapped points in the painter's font, never scaled.
// PolarCanvas shows one drawing from a cached image and paints the pointer's
// cross-hair over it.
#include "polars/polar_math.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <optional>

namespace Polars {

// The background of the drawing boxes: the white curves stay visible on it.
inline const QColor kBoxBackground(160, 160, 160);

// The diagram's place in a target, for an outer ring of `outerKn` and
// labels in the font of `fm`: user coordinates to the target's pixels (the
// unit equal on both axes), the outer ring (`outerKn` rounded up to a
// ring), the knots between rings and between ring labels, and whether the
// labels have room (not in a target too small to hold them beside the disc).
struct DiagramFrame {
    QTransform toTarget;
    int outerKn = 10;
    int ringStepKn = 1;
    int labelStepKn = 1;
    bool labelled = true;
};
DiagramFrame FitDiagram(const QRectF& target, int outerKn, const QFontMetricsF& fm);
// The transform of the table's diagram in a target (DiagramOuterKn).
QTransform DiagramTransform(const QRectF& target, const PolarTable* table, const QFontMetricsF& fm);
// A graph from (0, top) to (right, 0) filling the target.
QTransform GraphTransform(const QRectF& target, double right, double top);

// The diagram: rings labelled in knots, radial lines every 10 degrees from
// 0 to 180, angle labels, the caption and the curves of `windSpeeds`, each
// in its colour, in the order given; all of it inside `target`.
void DrawPolarDiagram(QPainter& p, const QRectF& target, const PolarTable* table, const QVector<int>& windSpeeds);
// Boat speed against true wind angle for a wind speed, in `graph` with its
// angle scale in `scale`; returns the scale top.
int DrawSpeedVsAngleGraph(QPainter& p, const QRectF& graph, const QRectF& scale, const PolarTable* table,
                          int windSpeedKn);
// Boat speed against true wind speed at an angle; returns the scale top.
int DrawSpeedVsWindGraph(QPainter& p, const QRectF& graph, const QRectF& scale, const PolarTable* table,
                         float angle);

// A drawing box: the drawing is made once into an image at the device pixel
// ratio and shown from it; the cross-hair is painted over it. Mouse events
// arrive in the drawing's user coordinates.
class PolarCanvas : public QWidget {
public:
    // `scaleHeight`: the part of the box under the graph given to its scale
    // strip, as a fraction of the whole height (0 for the diagram).
    using Draw = std::function<void(QPainter&, const QRectF& graph, const QRectF& scale)>;
    using ToUser = std::function<QTransform(const QRectF& graph)>;
    PolarCanvas(ToUser transform, double scaleHeight, QWidget* parent = nullptr);

    // What the box shows; an empty function shows the background only.
    void setDrawing(Draw draw);
    // Draws the image again from the drawing.
    void redraw();
    // The cross-hair through a user point: a horizontal line from `left` to
    // `right` and a vertical one from `top` to `bottom`, in user
    // coordinates, painted over the image; none removes it.
    struct CrossHair {
        QPointF at;
        double left, right, top, bottom;
    };
    void setCrossHair(std::optional<CrossHair> c);
    void setTransformFor(ToUser transform) { toUser_ = std::move(transform); }

    // The user point under a widget point.
    QPointF toUser(const QPointF& widgetPoint) const;
    // The whole drawing box in user coordinates.
    QRectF userRect() const;
    QPointF toWidget(const QPointF& userPoint) const;
    QRectF graphRect() const;
    const QImage& image() const { return image_; }
    QSize sizeHint() const override { return {270, 180}; }

    std::function<void(QPointF user)> onMove;
    std::function<void(QPointF user, Qt::MouseButton button)> onPress;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QRectF scaleRect() const;
    ToUser toUser_;
    double scaleHeight_;
    Draw draw_;
    QImage image_;
    std::optional<CrossHair> crossHair_;
};

}  // namespace Polars
