#include "polars/ui/polar_window_parts.h"

#include "platform/messages.h"
#include "polars/polar_database.h"
#include "polars/polar_plot.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Polars {

// The scale strip's share of a graph box: 315 of 2310 twips.
constexpr double kScaleShare = 315.0 / 2310.0;

void Tell(const QString& text) { Platform::MsgBox(text, Platform::MsgButtons::Ok, QStringLiteral("Quorvel")); }

QButtonGroup* AddWindOptions(QGroupBox* frame, QObject* owner)
{
    auto* group = new QButtonGroup(owner);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    for (int i = 0; i < 16; ++i) {
        auto* b = new QRadioButton(OptionCaption(i), frame);
        b->setObjectName(QStringLiteral("optWindPlot_%1").arg(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch();
    return group;
}

PolarCanvas* NewDiagramCanvas(const PolarDatabase& db, QWidget* parent)
{
    auto* c = new PolarCanvas({}, 0, parent);
    // The pointer is read on the diagram as it is drawn: for the table shown,
    // in the box's font.
    c->setTransformFor([c, &db](const QRectF& r) { return DiagramTransform(r, db.Table(), QFontMetricsF(c->font(), c)); });
    c->setObjectName(QStringLiteral("Picture1"));
    c->setMinimumSize(160, 280);
    return c;
}

PolarCanvas* NewGraphCanvas(double right, QWidget* parent)
{
    auto* c = new PolarCanvas([right](const QRectF& r) { return GraphTransform(r, right, 10); }, kScaleShare, parent);
    c->setMinimumSize(269, 154);
    return c;
}

void SetGraphTop(PolarCanvas& canvas, double right, int top)
{
    canvas.setTransformFor([right, top](const QRectF& r) { return GraphTransform(r, right, top); });
}

PolarCanvas::Draw DiagramDrawing(const PolarDatabase& db, QVector<int> windSpeeds)
{
    return [&db, windSpeeds](QPainter& p, const QRectF& graph, const QRectF&) {
        DrawPolarDiagram(p, graph, db.Table(), windSpeeds);
    };
}

PolarCanvas::Draw SpeedVsAngleDrawing(const PolarDatabase& db, int windSpeedKn)
{
    return [&db, windSpeedKn](QPainter& p, const QRectF& graph, const QRectF& scale) {
        DrawSpeedVsAngleGraph(p, graph, scale, db.Table(), windSpeedKn);
    };
}

PolarCanvas::Draw SpeedVsWindDrawing(const PolarDatabase& db, float angle)
{
    return [&db, angle](QPainter& p, const QRectF& graph, const QRectF& scale) {
        DrawSpeedVsWindGraph(p, graph, scale, db.Table(), angle);
    };
}

}  // namespace Polars
