/*
 * Builds the geometry of the optimum departure graph from the search's passage times, and maps a
 * pointer position to a bar and its read-out text.
 */
#include "passage/optimum_graph.h"

#include "core/position_text.h"
#include "passage/passage_texts.h"

#include <algorithm>
#include <cmath>

namespace Passage {

QString OptimumGraph::MaxLabel() const
{
    return CMQuorvel1::HoursToHrsMin(maxTime) + QStringLiteral(" (Max. time) ");
}

QString OptimumGraph::MinLabel() const
{
    return CMQuorvel1::HoursToHrsMin(minTime) + QStringLiteral(" (Min. time)");
}

OptimumGraph MakeOptimumGraph(const QVector<float>& times, float startHour)
{
    OptimumGraph g;
    g.times = times;
    g.startHour = startHour;
    // n drops the trailing 0, so 9 entries give 8 departures; an empty vector gives 0.
    g.n = std::max<int>(0, static_cast<int>(times.size()) - 1);
    g.maxTime = -9999;
    for (int i = 0; i <= g.n && i < times.size(); ++i)
        if (times[i] > g.maxTime) {
            g.maxTime = times[i];
            g.maxIndex = i;
        }
    g.minTime = 9999;
    // The search stops before index n, so the trailing 0 is never taken as the shortest time.
    for (int i = 0; i < g.n; ++i)
        if (times[i] < g.minTime) {
            g.minTime = times[i];
            g.minIndex = i;
        }
    if (g.n == 0) {
        g.maxTime = 0;
        g.minTime = 0;
    }
    // A label starting past three quarters of the width is pulled back to keep its text inside:
    // with n = 8, index 7 starts at 6.0; index 0 moves to 0.01.
    const auto clampLabel = [&](double x) {
        if (0.75 * g.n < x)
            x = 0.75 * g.n;
        if (x == 0)
            x = 0.01;
        return x;
    };
    g.maxLabelX = clampLabel(g.maxIndex);
    g.minLabelX = clampLabel(g.minIndex);
    g.top = 1.25 * g.maxTime;
    // Nine or more departures get a label at every third bar, named by the bar index alone: n = 24
    // gives 00:00, 03:00 and so on to 21:00.
    if (g.n >= 9) {
        for (int i = 0; i <= g.n - 1; i += 3)
            g.scale.push_back({static_cast<double>(i), TwoDigits(i) + QStringLiteral(":00")});
    } else {
        // The label of i = n starts at the right edge and is not seen.
        for (int i = 0; i <= g.n; ++i)
            g.scale.push_back(
                {static_cast<double>(i), TwoDigits(static_cast<int>(startHour) + i) + QStringLiteral(":00")});
    }
    return g;
}

int BarAt(const OptimumGraph& g, double x)
{
    if (g.n <= 0)
        return 0;
    // x = 3.7 gives bar 3; a negative or NaN x gives 0, and any x past the last bar gives n - 1.
    const double k = std::floor(x);
    if (!(k >= 0))
        return 0;
    return static_cast<int>(std::min<double>(k, g.n - 1));
}

int DepartureHourOf(const OptimumGraph& g, int bar)
{
    return static_cast<int>(g.startHour) + bar;
}

QString ReadOut(const OptimumGraph& g, int bar)
{
    if (bar < 0 || bar >= g.n)
        return {};
    return QStringLiteral("Time taken ") + CMQuorvel1::HoursToHrsMin(g.times[bar]) + QStringLiteral(" departing at ") +
           TwoDigits(DepartureHourOf(g, bar)) + QStringLiteral(":00");
}

}  // namespace Passage
