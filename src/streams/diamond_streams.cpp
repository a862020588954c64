/*
 * Turns an area's diamonds and the reference-port tide state of one moment into one display result
 * per diamond, either from the diamond's known stream or by blending the two table hours around
 * the moment as east/north vectors. Both passes go through StreamsOfDiamonds, which skips blank
 * diamonds, those DiamondProblem flags and those whose port has no tide. Their entries stay
 * default results with Valid false. Store rounds and checks every computed stream. DiamondArea
 * keeps the diamonds, their ports and results together and bumps a generation counter on each Load
 * and Compute.
 */
#include "streams/diamond_streams.h"

#include "core/angles.h"
#include "core/navigation.h"
#include "platform/messages.h"
#include "streams/stream_report.h"

#include <cmath>

namespace Streams {
namespace {

constexpr float kDegToRad = static_cast<float>(Angles::kRadiansPerDegree);

QString NumberText(float v)
{
    // Seven significant digits with trailing zeros dropped, so chart 2045 and diamond 7 make the
    // label "2045-7".
    return QString::number(static_cast<double>(v), 'g', 7);
}

// Rounding of the displayed values: halves away from zero.
float RoundTo(float v, float unit)
{
    // Example: -2.5 with unit 1 gives -3, since std::round takes halves away from zero.
    return static_cast<float>(std::round(static_cast<double>(v) / unit) * unit);
}

std::optional<PortTideState> PortFor(const Diamond& d, const PortStateLookup& ports)
{
    const int port = RefPortNumber(d);
    // The lookup runs once per diamond, so a missing port is reported under each affected
    // diamond's own key.
    std::optional<PortTideState> s = ports(port);
    if (!s)
        Streams::Report(QStringLiteral("streams/noport/%1").arg(StreamResultLabel(d)),
                             QStringLiteral("No tide at reference port %1 for diamond %2: its stream is not shown")
                                 .arg(port)
                                 .arg(StreamResultLabel(d).trimmed()));
    return s;
}

StreamResult Store(const Diamond& d, float rate, float direction)
{
    StreamResult r;
    r.Label = StreamResultLabel(d);
    r.Pos = {d.lat, d.Lon};
    // Rounded first, then brought into [0, 360): 359.6 is shown as 0, not 360.
    r.Direction = CMQuorvel1::NormalisedSet(RoundTo(direction, 1.0f));
    r.DirectionRad = r.Direction * kDegToRad;
    r.Rate = RoundTo(rate, 0.1f);
    // Rate is tested after rounding but direction before it; Direction and Rate are filled even
    // when Valid is false.
    r.Valid = std::isfinite(r.Rate) && std::isfinite(direction);
    if (!r.Valid)
        Streams::Report(QStringLiteral("streams/nan/%1").arg(r.Label),
                             QStringLiteral("Diamond %1 holds values that are not numbers: its stream is not shown")
                                 .arg(r.Label.trimmed()));
    return r;
}

}  // namespace

QString StreamResultLabel(const Diamond& d)
{
    // The cut to 10 characters can make labels of long numbers collide.
    return (NumberText(d.chartNumber) + QLatin1Char('-') + NumberText(d.DiaRef)).left(10);
}

namespace {

// The stream of every diamond that is not blank and whose reference port has
// a tide, by `streamOf(diamond, tide)`; the others stay empty results.
template <typename StreamOf>
QVector<StreamResult> StreamsOfDiamonds(const QVector<Diamond>& diamonds, const PortStateLookup& ports,
                                        StreamOf streamOf)
{
    // Sized to the input so entry i always belongs to diamond i; skipped diamonds keep the default
    // result.
    QVector<StreamResult> out(diamonds.size());
    for (int i = 0; i < diamonds.size(); ++i) {
        const Diamond& d = diamonds[i];
        // A refused diamond (reported when the area loads) gives no stream.
        if (IsBlankDiamond(d) || DiamondProblem(d))
            continue;
        const std::optional<PortTideState> tide = PortFor(d, ports);
        if (!tide)
            continue;
        out[i] = streamOf(d, *tide);
    }
    return out;
}

}  // namespace

QVector<StreamResult> CalculateStreamResults(const QVector<Diamond>& diamonds, const PortStateLookup& ports)
{
    return StreamsOfDiamonds(diamonds, ports, [](const Diamond& d, const PortTideState& tide) {
        const std::optional<DiamondStream> s = KnownDiamondStream(d, tide, RangeRule::HoldBetweenNeapsAndSprings);
        if (!s)
            return StreamResult{};  // an hour without a direction: no arrow
        return Store(d, s->rateKn, s->setTrueDeg);
    });
}

QVector<StreamResult> CalculateTidalComponents(const QVector<Diamond>& diamonds, const PortStateLookup& ports)
{
    return StreamsOfDiamonds(diamonds, ports, [](const Diamond& d, const PortTideState& tide) {
        // The straight line through the neap and spring rates, extended
        // beyond them; a diamond with equal ranges stays on its neap rates.
        const float f = SpringNeapFactor(d, tide.rangeM, RangeRule::Extrapolate);
        // The clamp and the +7 map hours from high water to table rows 1..13, and q is the next
        // row, wrapping 13 to 1. Example: hour 6 gives p 13 and q 1.
        const int p = std::clamp(tide.hourFromHW, -6, 6) + 7;
        const int q = p + 1 > 13 ? 1 : p + 1;
        // Before the table's first hour, m of 0 puts all the weight on row q.
        const int m = tide.hourFromHW < -6 ? 0 : tide.minutesLeft;
        if (HourWithoutDirection(d, p) || HourWithoutDirection(d, q))
            return StreamResult{};  // an hour without a direction: no components
        const double v1 = HourRate(d, p, f);
        const double v2 = HourRate(d, q, f);
        const double d1 = d.StreamTable[p][0] * static_cast<double>(kDegToRad);
        const double d2 = d.StreamTable[q][0] * static_cast<double>(kDegToRad);
        // minutesLeft 60 gives phi 0 and weights 1 and 0, only row p; 30 gives phi 45 degrees,
        // both weights about 0.707.
        const double phi = (60 - m) * 90.0 / 60.0 * static_cast<double>(kDegToRad);
        const double w1 = std::sin(Angles::kPi / 2 - phi);
        const double w2 = std::sin(phi);
        const double east = v1 * std::sin(d1) * w1 + v2 * std::sin(d2) * w2;
        const double north = v1 * std::cos(d1) * w1 + v2 * std::cos(d2) * w2;
        // atan2(east, north) measures clockwise from north, as a true bearing.
        const float dir = CMQuorvel1::NormalisedSet(static_cast<float>(std::atan2(east, north) / kDegToRad));
        return Store(d, static_cast<float>(std::sqrt(east * east + north * north)), dir);
    });
}

QVector<int> ListRefPorts(const QVector<Diamond>& diamonds)
{
    QVector<int> ports;
    for (const Diamond& d : diamonds) {
        if (IsBlankDiamond(d))
            continue;
        const int p = RefPortNumber(d);
        // Negative port numbers are left out; contains keeps first-appearance order.
        if (p >= 0 && !ports.contains(p))
            ports << p;
    }
    return ports;
}

void DiamondArea::Load(QVector<Diamond> diamonds)
{
    // Blanks go before the results are sized, so results_ stays index-parallel to diamonds_.
    diamonds.erase(std::remove_if(diamonds.begin(), diamonds.end(), IsBlankDiamond), diamonds.end());
    diamonds_ = std::move(diamonds);
    refPorts_ = ListRefPorts(diamonds_);
    results_ = QVector<StreamResult>(diamonds_.size());
    ++generation_;
    CheckDiamonds(diamonds_);
}

void DiamondArea::Compute(TideSource& tides, const Moment& t)
{
    // The area shows the known streams, not the vector-blended components.
    results_ = CalculateStreamResults(diamonds_, [&](int port) { return tides.At(port, t); });
    ++generation_;
}

}  // namespace Streams
