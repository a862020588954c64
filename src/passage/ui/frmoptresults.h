#pragma once
// "Optimum Results": the passage time of every departure of the last
// optimum departure search as a bar graph, the longest and shortest marked,
// a time scale, a read-out of the bar under the pointer and the search's
// results text. Copies the text or the graph, prints the text, or opens the
// route calculator departing at a chosen hour.
#include "core/chart_view_state.h"
#include "passage/ui/passage_windows.h"
#include "passage/optimum_graph.h"

#include <QDialog>
#include <QFont>
#include <QRectF>
#include <QVector>
#include <QImage>
#include <optional>

class RouteState;
class SeaAreaState;
class SelectedTimeState;
class SettingsState;
struct InstrumentReadings;
class TidalModelState;

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;

namespace PassageWindows {

// The graph: the bars, lines and labels painted once into an image, the
// pointer line drawn over it.
class OptimumGraphView : public QWidget {
public:
    static constexpr int kWidth = 561, kHeight = 137;
    OptimumGraphView(const Passage::OptimumGraph& graph, QWidget* parent);
    const QImage& Image() const { return image_; }
    // The image with the pointer line where it was last drawn.
    QImage ImageWithPointer() const;
    double GraphX(int pixelX) const;
    std::optional<int> pointerX;  // pixels


protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
};

// The hour labels under the bars.
QImage PaintTimeScale(const Passage::OptimumGraph& graph, const QColor& text);
// The graph's picture without the pointer.
QImage PaintOptimumGraph(const Passage::OptimumGraph& graph);

// Where the graph's parts go in its picture, in pixels, for text of `font`.
// The bars leave a band at the top for two lines of text: the longest
// time's label on the first and the shortest time's on the second, each
// kept whole inside the picture and clear of every bar.
struct OptimumGraphPlaces {
    int bandPx = 0;                // the band's height; the longest bar reaches it
    QVector<QRectF> bars;          // bar i, departures 0 to n - 1
    QRectF maxLabel, minLabel;     // the labels' text boxes
};
OptimumGraphPlaces PlaceOptimumGraph(const Passage::OptimumGraph& graph, const QFont& font);

}  // namespace PassageWindows

class frmOptResults : public QDialog {
public:
    // Shows the search's results (`route`'s departures); the calculator it
    // opens works on the streams of `model`, reads the GPS fix of the
    // instruments' `running` fields and the present time on the clock of
    // `area`, and makes its departure the selected time of `time`.
    explicit frmOptResults(RouteState& route, SettingsState& settings, TidalModelState& model,
                           InstrumentReadings& running, ChartViewState& chartView, SelectedTimeState& time,
                           const SeaAreaState& area, QWidget* parent = nullptr);

    void CopyAll();
    void CopySelected();
    void CopyGraph();
    void Print();
    // Opens the route calculator departing at `bar`'s hour.
    void CalculateCourseToSteer(int bar);
    // The toolbar's Calculate: the bar last pointed at, else the shortest.
    void CalculateFromToolbar();
    // A pointer move over the graph at pixel x.
    void PointerAt(int pixelX);

    const Passage::OptimumGraph& Graph() const { return graph_; }
    QListWidget* lstResults = nullptr;
    QLabel* lblCursor = nullptr;
    PassageWindows::OptimumGraphView* pctResults = nullptr;
    QLabel* pctScale = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QMenu* mnuPopUp = nullptr;
    QAction* mnuGraphCopy = nullptr;
    QAction* mnuPopUpCopyAsText = nullptr;
    QAction* mnuPopUpCTS = nullptr;
    std::optional<int> lastBar;  // the bar last pointed at

    // What the window reaches of the chart window (and hands on to the
    // windows it opens).
    void setServices(PassageWindows::Services services) { services_ = std::move(services); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    PassageWindows::Services services_;
    Passage::OptimumGraph graph_;
    std::optional<int> popUpBar_;
    RouteState& route_;
    SettingsState& settings_;
    TidalModelState& model_;
    InstrumentReadings& running_;
    ChartViewState& chartView_;
    SelectedTimeState& time_;
    const SeaAreaState& area_;
};
