#pragma once
// The day graph of the stream at one tidal diamond: the rate of each
// ten-minute sample, sample k drawn at its own time (x = k - 1). Used by
// the stream-rate window and by the diamond editor. User scale 0..144
// across (ten minutes a unit) and T..0 down (knots); drawn once into a
// pixmap, a pointer move adds only its line.
#include "streams/diamond_reports.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

class DiamondRateGraph : public QWidget {
    Q_OBJECT
public:
    explicit DiamondRateGraph(QWidget* parent = nullptr);
    // The day's samples on the top scaleTop (knots), with a threshold line
    // when one is given.
    void setDay(const DiamondReports::DaySteps& steps, int scaleTop, std::optional<float> thresholdKn = std::nullopt);
    // No curve: a day without a stream shows an empty graph, never the
    // samples of another day or diamond.
    void clearDay();
    bool hasCurve() const { return hasCurve_; }
    int scaleTop() const { return top_; }
    const DiamondReports::DaySteps& steps() const { return steps_; }
    // Graph units of a widget position, and back.
    QPointF toGraph(QPointF widgetPos) const;
    QPointF toWidget(QPointF graphPos) const;
    std::optional<double> cursorX() const { return cursorX_; }
    // The captions that go with the graph: the time scale under it and the
    // explanation of what it shows.
    static QString TimeScaleText();
    static QString ExplanationText();

    // Moves the cursor line to graph position x (held to the day), as the
    // pointer does; nothing without a curve.
    void ShowStreamAtCursor(double x);

signals:
    void cursorMoved(double x);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QTransform scale() const;
    void renderBackground();

    DiamondReports::DaySteps steps_{};
    bool hasCurve_ = false;
    int top_ = 1;
    std::optional<float> threshold_;
    std::optional<double> cursorX_;
    QPixmap background_;
};
