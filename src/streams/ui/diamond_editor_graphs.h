#pragma once
// The diamond editor's three graphs: the selected diamond's predicted rate
// over the selected day in ten-minute samples (with a read-out under the
// mouse), and its spring and neap rates over the hours HW-6 to HW+6 on the
// spring graph's scale. Each graph is drawn once into a pixmap through a
// transform from its own units (the day graph: 0 to 144 ten-minute steps
// across, 0 to T knots up); a mouse move only adds the cursor line.
#include "core/program_state.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;

namespace DiamondGraphs {

// The day graph's top: the largest rate rounded to whole knots (halves to
// the even neighbour) plus 1: 2.4 and 2.5 kn give 3, 2.6 gives 4, 3.5 gives 5.
int DayScaleTop(const std::array<DiamondStep, kDiamondStepCount>& samples);
// The hour graphs' top: the largest spring rate plus 1 (at least 1).
float SlotScaleTop(const Diamond& d);
// The time and the sample under a cursor at x (ten-minute units): sample
// k (1..144), computed at (k - 1) x 10 min, lies at x = k - 1.
struct CursorReading {
    QString timeText;  // "13:20"
    int sample = 1;
};
CursorReading ReadingAt(double x);
// "Time: 13:20     Rate: 1.2Kn.    Dir: 045 °T"
QString ReadOutText(const CursorReading& r, const DiamondStep& s);

}  // namespace DiamondGraphs

// The predicted stream over a day.
class DayRateGraph : public QWidget {
    Q_OBJECT
public:
    explicit DayRateGraph(QWidget* parent = nullptr);
    // The samples of State.DiamondSteps (1 to 144); `none` draws no curve.
    void setSamples(const std::array<DiamondStep, kDiamondStepCount>& samples);
    void clearSamples();
    bool hasCurve() const { return hasCurve_; }
    int scaleTop() const { return top_; }
    // Called with the read-out at every mouse move over a curve.
    std::function<void(const QString&)> onReadOut;
    // The cursor's position in graph units (tests); nothing when none.
    std::optional<double> cursorX() const { return cursorX_; }
    // Moves the cursor as the mouse does, at x in graph units.
    void ShowStreamAtCursor(double x);
    QSize sizeHint() const override { return {410, 130}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    QTransform toWidget() const;
    void redrawPixmap();
    std::array<DiamondStep, kDiamondStepCount> samples_{};
    bool hasCurve_ = false;
    int top_ = 1;
    QPixmap picture_;
    std::optional<double> cursorX_;
};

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
