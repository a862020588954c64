#pragma once
// The geometry of the optimum departure graph: one bar per departure,
// x from 0 to n (one unit per departure) and y from 0 to 1.25 x the
// longest passage time; the longest and shortest times marked, their
// labels kept inside the graph, the hour labels of the time scale and the
// bar under the pointer.
#include <QString>
#include <QVector>

namespace Passage {

struct ScaleLabel {
    double x = 0;  // graph units, the label's left edge
    QString text;  // "06:00"
};

struct OptimumGraph {
    QVector<float> times;  // as the search left them: n departures and a trailing 0
    float startHour = 0;
    int n = 0;             // departures
    float maxTime = 0;
    float minTime = 0;
    int maxIndex = 0;      // the first of equally long
    int minIndex = 0;      // the first of equally short (the trailing 0 excluded)
    double maxLabelX = 0;  // left edge of the labels, graph units
    double minLabelX = 0;
    double top = 0;        // y of the graph's top edge: 1.25 x maxTime
    QVector<ScaleLabel> scale;
    // Every departure took no time (no legs): nothing to draw but a note.
    bool Empty() const { return !(maxTime > 0); }
    QString MaxLabel() const;  // "05Hrs 30Min  (Max. time) "
    QString MinLabel() const;
};

OptimumGraph MakeOptimumGraph(const QVector<float>& times, float startHour);

// The departure of the bar under graph x: clamped to the departures, so a
// pointer held beyond either edge reads the bar at that edge.
int BarAt(const OptimumGraph& g, double x);
// "Time taken 05Hrs 30Min  departing at 08:00".
QString ReadOut(const OptimumGraph& g, int bar);
// The departure hour of a bar (whole hours from midnight).
int DepartureHourOf(const OptimumGraph& g, int bar);

}  // namespace Passage
