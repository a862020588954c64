#pragma once
// The diamond editor's hour graphs: the selected diamond's spring and neap
// rates over the hours HW-6 to HW+6, both on the spring graph's scale. Each
// is drawn once into a pixmap through a transform from its own units. (Its
// day graph is the stream-rate window's DiamondRateGraph.)
#include "core/diamond.h"

#include <QPixmap>
#include <QWidget>
#include <array>

namespace DiamondGraphs {

// The hour graphs' top: the largest spring rate plus 1 (at least 1).
float SlotScaleTop(const Diamond& d);

}  // namespace DiamondGraphs

// Rates over the thirteen hours, on a given top.
class SlotRateGraph : public QWidget {
    Q_OBJECT
public:
    explicit SlotRateGraph(QWidget* parent = nullptr);
    // rates[k] for k = 1..13; top in knots.
    void setRates(const std::array<float, 14>& rates, float top);
    void clearRates();
    bool hasCurve() const { return hasCurve_; }
    float scaleTop() const { return top_; }
    QSize sizeHint() const override { return {410, 130}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void redrawPixmap();
    std::array<float, 14> rates_{};
    float top_ = 1;
    bool hasCurve_ = false;
    QPixmap picture_;
};
