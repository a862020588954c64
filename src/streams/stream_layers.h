#pragma once
// The stream layers of the chart: an arrow and a label at every diamond in
// view for the selected time, and at every point of the harmonic stream
// model. They paint into any QPainter (the chart view, an offscreen image).
//
// Labels never print over each other, nor over an arrow or a diamond's
// mark of either layer, nor over a chart name: every arrow's place is marked
// in the repaint's label space before any label is placed. A label whose own
// place (beside its diamond) is taken moves to the first free place round
// its diamond, round its arrow's tip or beside its arrow, within one label
// height of its arrow; else it is left out. The diamonds are labelled before
// the model, so the model's labels give way. The arrow is drawn whatever
// becomes of its label. The model's arrows have a colour of their own
// (ModelStreamColour), so the two layers are told apart.
#include "charts/kept_font.h"
#include "charts/label_prints.h"
#include "charts/label_space.h"
#include "core/navigation.h"
#include "streams/diamond_streams.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPointF>
#include <QStaticText>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QPainter;

namespace Streams {

// What one stream layer keeps from one repaint to the next, held by whoever
// draws the layer (InstallStreamLayers' drawers keep one for each layer):
// - the label texts and their widths, made and measured once for each rate,
//   direction and font rather than on every repaint;
// - the places of the arrows that marking them in the label space worked
//   out, taken again when the arrows are drawn: the drawing of the repaint
//   whose marking left them takes them without looking at the streams'
//   records again, and marks as taken only what the marking had not; and,
//   as a scrolled view places every arrow again, the cosines and sines of
//   the arrows' directions, worked out once for each direction, and each
//   polygon arrow's corners relative to its diamond, once for each
//   direction, rate and size where they are the same wherever the diamond
//   lies;
// - on a raster image at whole pixels, each polygon arrow's pixels (ring
//   included) by its shape, colour and outline, drawn once and copied to
//   every arrow of that shape: filling a polygon cost several times the copy
//   (on an image, the chart window's included, the copy is written straight
//   into its pixels, where the painter's copy of each arrow cost a few
//   thousand instructions);
// - the labels as written, with the pixels they were written over
//   (ChartOverlays::LabelPrints): a label written again over the same
//   pixels is copied from its print.
// Nothing in it can go stale: each is kept with all it was made from (a text
// with the rate and direction it shows, the widths with their font, a cosine
// or an arrow's corners with the very bits of its direction and rate, the
// places with the streams on screen, the window and the arrows' style, the
// arrows' pixels with their corners relative to the diamond and the style, a
// label's print with the pixels under it, its font, pen and painter) and is
// made again when any of that differs; the places a marking leaves for its
// drawing are kept with the label space they were marked in, the records and
// the view's edges, and taken by the first drawing.
class StreamLayerCache {
public:
    StreamLayerCache();
    ~StreamLayerCache();
    StreamLayerCache(const StreamLayerCache&) = delete;
    StreamLayerCache& operator=(const StreamLayerCache&) = delete;

    struct Label {
        QString text;     // StreamLabelText, trimmed
        int widthPx = 0;  // its horizontal advance in the font
        // Its glyphs laid out in the font, for a painter of a kept layer:
        // the layout is most of the cost of writing a label.
        QStaticText glyphs;
    };
    // Readies the labels for `font`: those kept in another font are
    // dropped. A layer's labels share one font, looked at once a repaint.
    void UseFont(const QFont& font);
    // The label of a stream, with its width, in the font last readied.
    const Label& LabelOf(float rateKn, float directionDeg);

    // The arrows' places, kept by the layers.
    struct Arrows;
    Arrows& KeptArrows() { return *arrows_; }
    // The polygon arrows as drawn, one image for each shape and style.
    struct Sprites;
    Sprites& KeptSprites() { return *sprites_; }
    // Room for a look at where labels may go, kept for the next repaint.
    ChartOverlays::FreeColumns& Columns() { return columns_; }
    // The labels as written.
    ChartOverlays::LabelPrints& Prints() { return prints_; }

private:
    // More kinds of label than a chart shows start the texts afresh.
    static constexpr size_t kMaxLabels = 20000;
    ChartOverlays::KeptFont keptFont_;
    QFont font_;
    std::optional<QFontMetrics> metrics_;  // of font_
    std::unordered_map<quint64, Label> labels_;
    std::unique_ptr<Arrows> arrows_;
    std::unique_ptr<Sprites> sprites_;
    ChartOverlays::FreeColumns columns_;
    ChartOverlays::LabelPrints prints_;
};

// What the layers need of the chart view.
struct StreamLayerView {
    int widthPx = 0;
    int heightPx = 0;
    // The visible part of the chart (the diamond layer culls against it).
    double southLat = 0, northLat = 0, westLon = 0, eastLon = 0;
    // The current chart's calibrated bounds (the harmonic layer culls
    // against them).
    double chartLowerLat = 0, chartUpperLat = 0, chartLeftLon = 0, chartRightLon = 0;
    // Window position of a position of the chart (through the chart's
    // image pixels).
    std::function<QPointF(const CMQuorvel1::Position& at)> toWindow;
    // The labels of the repaint, shared by both layers; when none is given
    // each layer keeps its own, bounded by the window.
    ChartOverlays::LabelSpace* labels = nullptr;
    // What the layer keeps between repaints (the same for its marking and
    // its drawing); when none is given each call works everything out.
    StreamLayerCache* cache = nullptr;
    // True when the arrows are already marked in `labels` (BlockStreamArrows,
    // BlockHarmonicArrows) before any label of the repaint was placed.
    bool arrowsBlocked = false;
};

struct StreamLayerSettings {
    bool useTides = true;
    float showStreams = 1.0f;    // the layer switch: on only when exactly 1.0
    bool streamAsShape = false;  // diamond layer: polygon arrows; harmonic layer: the reverse
    int streamLength = 2;        // polygon size factor
    int streamFilled = 1;        // filled when exactly 1
    int streamLineWidth = 2;     // outline of unfilled polygons
    QColor streamColour = QColor(255, 0, 255);  // the diamonds' arrows
    QColor modelColour = QColor(0, 140, 0);     // the model's arrows
    int streamFontSize = 16;     // label font height, pixels
    QColor streamFontColour = Qt::black;
    QColor textColour = Qt::black;  // harmonic layer labels
    bool hideStreamId = false;

    bool LayersOn() const { return useTides && showStreams == 1.0f; }
};

// One point of the harmonic stream model with its stream.
struct ModelStreamResult {
    QString Label;
    CMQuorvel1::Position Pos;  // the model point's, as its record holds it (32-bit values)
    float East = 0;   // knots
    float North = 0;  // knots
    float Direction = 0;
    float Rate = 0;
    float DirectionRad = 0;
    bool Valid = true;  // false: a refused model point, no stream
};

// The colour of the harmonic model's arrows for a given colour of the
// diamonds' arrows: green, or, when the diamonds' colour is itself close to
// that green, its complement.
QColor ModelStreamColour(const QColor& streamColour);

// "1.2@045°", or "SLACK" at rate 0.
QString StreamLabelText(float rateKn, float directionDeg);

// Line-arrow length (pixels) and pen width for a rate on a view `widthPx` wide.
struct ArrowSize {
    double lengthPx = 0;
    int penWidth = 1;
};
ArrowSize LineArrowSize(float rateKn, int widthPx);

// The polygon arrow of a stream at window point `at`: eight corners
// (diamond, base, shoulder, barb, tip, barb, shoulder, base), 4s long with
// s = streamLength x rate (at least 4). A rate above RecordLimits'
// kMaxStreamRateKn is drawn at that rate; a point that is no number or lies
// far off the window gives eight corners at the origin.
QVector<QPoint> StreamPolygon(QPointF at, float directionDeg, float rateKn, int streamLength);
// In the diamonds' colour, or in `colour`.
void DrawStreamPoly(QPainter& p, QPointF at, float directionDeg, float rateKn, const StreamLayerSettings& s);
void DrawStreamPoly(QPainter& p, QPointF at, float directionDeg, float rateKn, const StreamLayerSettings& s,
                    const QColor& colour);

// The diamond layer: returns the number of arrows drawn. The labels it
// writes are those placed in `view.labels`.
int DrawStreams(QPainter& p, const QVector<StreamResult>& results, const StreamLayerView& view,
                const StreamLayerSettings& settings);
// The harmonic model layer.
int DrawHarmonicStreams(QPainter& p, const QVector<ModelStreamResult>& streams, const StreamLayerView& view,
                        const StreamLayerSettings& settings);
// Mark the diamonds' and the model's arrows in `view.labels` without
// drawing them, so that every label of the repaint, placed before or after,
// keeps clear of them.
void BlockStreamArrows(const QVector<StreamResult>& results, const StreamLayerView& view,
                       const StreamLayerSettings& settings);
void BlockHarmonicArrows(const QVector<ModelStreamResult>& streams, const StreamLayerView& view,
                         const StreamLayerSettings& settings);

}  // namespace Streams
