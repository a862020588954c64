#pragma once
// The day graph of the stream at one tidal diamond ("Graph of Time versus
// Rate"): the rate every ten minutes, read out under the pointer, printed
// as a one-page report and exported as CSV. It draws what the information
// window computed (State.DiamondSteps, State.DiamondDetail,
// State.DiamondTitle); it computes no stream itself.
#include "core/diamond.h"
#include "streams/diamond_reports.h"

#include <QDialog>
#include <QPixmap>
#include <optional>

class QLabel;
class QPushButton;

// The graph: user scale 0..144 across (ten minutes a unit) and T..0 down
// (knots), drawn once into a pixmap; a pointer move adds only its line.
class DiamondRateGraph : public QWidget {
    Q_OBJECT
public:
    explicit DiamondRateGraph(QWidget* parent = nullptr);
    void setDay(const DiamondReports::DaySteps& steps, int scaleTop, std::optional<float> thresholdKn);
    // Graph units of a widget position, and back.
    QPointF toGraph(QPointF widgetPos) const;
    QPointF toWidget(QPointF graphPos) const;
    std::optional<double> cursorX() const { return cursorX_; }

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
    int top_ = 1;
    std::optional<float> threshold_;
    std::optional<double> cursorX_;
    QPixmap background_;
};

class frmDiaRate : public QDialog {
    Q_OBJECT
public:
    struct Input {
        DiamondReports::DaySteps steps{};
        QString dayText;         // the day line chosen
        Diamond diamond;
        float lat = 0, lon = 0;  // the highlighted diamond's position
        QString refPortName;
        bool aboveBelowShown = false;  // the information window's "Times above and below"
        float thresholdKn = 0;         // its rate box
    };
    // From the program state that the information window filled.
    static Input FromState(const QString& refPortName, bool aboveBelowShown, float thresholdKn);

    explicit frmDiaRate(const Input& in, QWidget* parent = nullptr);

    int ScaleTop() const { return top_; }
    DiamondRateGraph* Graph() const { return graph_; }
    QString ReadOutText() const;

    // The pointer at graph position x.
    void ShowStreamAtCursor(double x);
    void PrintDiamondReport();
    void ExportCsv();

private:
    Input in_;
    int top_ = 1;
    DiamondRateGraph* graph_ = nullptr;
    QLabel* lblstrTime_ = nullptr;
};
