#pragma once
// The streams at every diamond of the area for one moment (the chart's
// stream arrows), and the area's diamonds and results kept for the program.
#include "streams/stream_at.h"
#include "streams/stream_types.h"
#include "streams/tide_source.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace Streams {

// The stream at one diamond for the selected time.
struct StreamResult {
    QString Label;         // "2045-7", at most 10 characters
    CMQuorvel1::Position Pos;  // the diamond's
    float Direction = 0;     // whole degrees true, in [0, 360)
    float DirectionRad = 0;  // Direction x 0.017453293
    float Rate = 0;          // knots, one decimal
    bool Valid = false;      // false: no stream for this diamond (blank entry, no port tide)
};

// Reference-port state for the moment of a pass, by reference-port number.
using PortStateLookup = std::function<std::optional<PortTideState>(int refPort)>;

// Label of a diamond in the stream results: chart number, "-", diamond
// number, cut at 10 characters.
QString StreamResultLabel(const Diamond& d);

// One result per diamond (entry i for diamond i, the first included).
QVector<StreamResult> CalculateStreamResults(const QVector<Diamond>& diamonds, const PortStateLookup& ports);

// The vector-blending variant: the two table hours around the moment as
// east/north vectors weighted by sin(90 - phi) and sin(phi) over the slot.
QVector<StreamResult> CalculateTidalComponents(const QVector<Diamond>& diamonds, const PortStateLookup& ports);

// The distinct reference-port numbers of the diamonds in order of first
// appearance (index 0 is the first port).
QVector<int> ListRefPorts(const QVector<Diamond>& diamonds);

// The diamonds of the loaded area and their streams for the selected time
// (TidalModelState::Area). The results are sized to the diamonds and
// cleared when another area loads; they are recomputed when the selected
// time changes, not on every repaint.
class DiamondArea {
public:
    // Replaces the area's diamonds (blank spare entries dropped), reports
    // diamonds with equal ranges once, and clears the results.
    void Load(QVector<Diamond> diamonds);
    const QVector<Diamond>& Diamonds() const { return diamonds_; }
    const QVector<int>& RefPorts() const { return refPorts_; }

    // Recomputes the results for a moment.
    void Compute(TideSource& tides, const Moment& t);
    const QVector<StreamResult>& Results() const { return results_; }
    // Bumped by every Load and Compute, so layers can tell new results.
    quint64 Generation() const { return generation_; }

private:
    QVector<Diamond> diamonds_;
    QVector<int> refPorts_;
    QVector<StreamResult> results_;
    quint64 generation_ = 0;
};

}  // namespace Streams
