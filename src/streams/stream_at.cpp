/*
 * Gives the tidal stream at a position and moment from the stream tables of the nearest diamond. A
 * diamond's reference port, read through the TideSource, gives the hour slot and tidal range. The
 * rate is interpolated between neap and spring by that range, and between the slot's hour and its
 * neighbour by the minutes. StreamField keeps the diamonds, a uniform grid for the nearest-diamond
 * search within kReachNm, and the streams of a few recent moments. CheckDiamonds warns about bad
 * tables up front in message boxes; DiamondAt reports per-diamond failures through
 * Streams::Report.
 */
#include "streams/stream_at.h"

#include "core/navigation.h"
#include "platform/messages.h"
#include "streams/stream_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Streams {
namespace {

QString NumberText(float v)
{
    // Seven significant digits, so 12.5 reads "12.5" and 3.0 reads "3".
    return QString::number(static_cast<double>(v), 'g', 7);
}

QString DiamondName(const Diamond& d)
{
    // Used both in messages and in the report keys, one key per diamond.
    return NumberText(d.chartNumber) + QLatin1Char('-') + NumberText(d.DiaRef);
}

}  // namespace

int RefPortNumber(const Diamond& d)
{
    // Out-of-range or non-finite port numbers give -1; others are rounded, 12.6 giving 13.
    if (!std::isfinite(d.RefPort) || d.RefPort < 0.0f || d.RefPort > 32767.0f)
        return -1;
    return static_cast<int>(std::lround(d.RefPort));
}

bool IsBlankDiamond(const Diamond& d)
{
    // Blank means equal to a value-initialised Diamond; CheckDiamonds skips these.
    return d == Diamond{};
}

float SpringNeapFactor(const Diamond& d, float rangeM, RangeRule rule)
{
    const float span = d.Sprange - d.Nprange;
    // A zero or non-finite span gives factor 0, so neap rates at every tide, as CheckDiamonds
    // warns.
    if (span == 0.0f || !std::isfinite(span))
        return 0.0f;
    float r = rangeM;
    // With neaps 2 m and springs 4 m, range 3 gives 0.5. Range 5 gives 1.5 unless held, when it is
    // clamped to 4 and gives 1.
    if (rule == RangeRule::HoldBetweenNeapsAndSprings) {
        if (r < d.Nprange)
            r = d.Nprange;
        else if (r > d.Sprange)
            r = d.Sprange;
    }
    return (r - d.Nprange) / span;
}

float HourRate(const Diamond& d, int p, float f)
{
    // Columns of a table row: 0 the direction, 1 the spring rate, 2 the neap rate. Factor 0.5 with
    // spring 2 and neap 1 gives 1.5.
    const float spring = d.StreamTable[p][1];
    const float neap = d.StreamTable[p][2];
    return neap + f * (spring - neap);
}

bool HourEmpty(const Diamond& d, int p)
{
    // A row whose three values add to zero counts as empty.
    return d.StreamTable[p][0] + d.StreamTable[p][1] + d.StreamTable[p][2] == 0.0f;
}

namespace {

// The table positions a stream is made from: p, the slot's hour, and q,
// the neighbour it runs towards; u the minutes from the slot's hour.
struct SlotHours {
    int k, u, p, q;
};
// Table rows 1 to 13 hold HW-6 to HW+6, so p is k + 7. q wraps between 13 and 1. E.g. hourFromHW 2
// with 140 minutes gives u 20, p 9, q 10; hourFromHW -6 with -380 minutes gives u -20, p 1, q 13.
SlotHours HoursOf(const PortTideState& tide)
{
    SlotHours h;
    h.k = std::clamp(tide.hourFromHW, -6, 6);
    h.u = tide.minutesFromHW() - 60 * h.k;  // minutes from the slot's hour, -30..30
    h.p = h.k + 7;
    if (h.u < 0)
        h.q = h.p - 1 < 1 ? 13 : h.p - 1;
    else
        h.q = h.p + 1 > 13 ? 1 : h.p + 1;
    return h;
}

}  // namespace

bool HourWithoutDirection(const Diamond& d, int p) { return IsNoDirection(d.StreamTable[p][0]); }

std::optional<DiamondStream> KnownDiamondStream(const Diamond& d, const PortTideState& tide, RangeRule rule)
{
    // Both rows feed the result, so a direction missing in either refuses the stream.
    const SlotHours h = HoursOf(tide);
    if (HourWithoutDirection(d, h.p) || HourWithoutDirection(d, h.q))
        return std::nullopt;
    return InterpolateDiamond(d, tide, rule);
}

DiamondStream InterpolateDiamond(const Diamond& d, const PortTideState& tide, RangeRule rule)
{
    const float f = SpringNeapFactor(d, tide.rangeM, rule);
    const auto [k, u, p, q] = HoursOf(tide);

    const float v1 = HourRate(d, p, f);
    const float v2 = HourRate(d, q, f);
    DiamondStream s;
    s.hourFromHW = k;
    // Linear over the slot: v1 1.0 and v2 2.0 with u -15 give 1.25.
    s.rateKn = v1 + (v2 - v1) * static_cast<float>(std::abs(u)) / 60.0f;
    // The direction is not interpolated: it is taken from p, or from q when p's row is empty.
    s.setTrueDeg = CMQuorvel1::NormalisedSet(HourEmpty(d, p) ? d.StreamTable[q][0] : d.StreamTable[p][0]);
    return s;
}

QString DiamondAnswerLabel(const Diamond& d)
{
    return NumberText(d.chartNumber) + QStringLiteral(", ") + NumberText(d.DiaRef);
}

// The per-diamond lists are built in diamond order and indexed like diamonds_. The half-latitude
// sines and cosines feed Consider. The TideSource is held by reference and must outlive the field.
StreamField::StreamField(QVector<Diamond> diamonds, TideSource& tides)
    : diamonds_(std::move(diamonds)), tides_(tides)
{
    constexpr double kHalfDegToRad = CMQuorvel1::kPi / 360.0;
    for (const Diamond& d : diamonds_) {
        labels_ << DiamondAnswerLabel(d);
        usable_ << !DiamondProblem(d).has_value();
        halfLatSin_ << std::sin(d.lat * kHalfDegToRad);
        halfLatCos_ << std::cos(d.lat * kHalfDegToRad);
    }
    BuildGrid();
}

void StreamField::BuildGrid()
{
    // Takes the bounding box of the usable diamonds with plausible coordinates; the others go to
    // offGrid_ and are checked on every search. With none gridded the grid fields are left as they
    // were.
    QVector<int> gridded;
    double south = 0, north = 0, west = 0, east = 0;
    cosMin_ = 1.0;
    for (int i = 0; i < diamonds_.size(); ++i) {
        if (!usable_[i])
            continue;
        const double lat = diamonds_[i].lat, lon = diamonds_[i].Lon;
        if (!(std::fabs(lat) <= 90.0) || !(std::fabs(lon) <= 360.0)) {
            offGrid_ << i;
            continue;
        }
        if (gridded.isEmpty()) {
            south = north = lat;
            west = east = lon;
        }
        south = std::min(south, lat);
        north = std::max(north, lat);
        west = std::min(west, lon);
        east = std::max(east, lon);
        cosMin_ = std::min(cosMin_, std::cos(lat * CMQuorvel1::kPi / 180.0));
        gridded << i;
    }
    if (gridded.isEmpty())
        return;
    // Square cells of about two diamonds, at least a mile and at most 512 a
    // side, the longitude side taken at the middle latitude.
    const double cosMid = std::max(0.01, std::cos((south + north) / 2.0 * CMQuorvel1::kPi / 180.0));
    const double heightNm = (north - south) * 60.0;
    const double widthNm = (east - west) * 60.0 * cosMid;
    // E.g. 40 diamonds over 20 by 10 nm: 200 square miles over 20 cells gives cells of about 3.16
    // nm.
    double cellNm = std::max(1.0, std::sqrt(std::max(heightNm * widthNm, 1.0) / std::max(1.0, gridded.size() / 2.0)));
    // Widened so that neither side needs more than 512 cells.
    cellNm = std::max({cellNm, heightNm / 511.0, widthNm / 511.0});
    cellLat_ = cellNm / 60.0;
    cellLon_ = cellNm / (60.0 * cosMid);
    gridLat0_ = south;
    gridLon0_ = west;
    rows_ = std::clamp(static_cast<int>((north - south) / cellLat_) + 1, 1, 512);
    cols_ = std::clamp(static_cast<int>((east - west) / cellLon_) + 1, 1, 512);
    const auto cellOf = [&](int i) {
        const int r = std::clamp(static_cast<int>((diamonds_[i].lat - gridLat0_) / cellLat_), 0, rows_ - 1);
        const int c = std::clamp(static_cast<int>((diamonds_[i].Lon - gridLon0_) / cellLon_), 0, cols_ - 1);
        return r * cols_ + c;
    };
    cellStart_ = QVector<int>(rows_ * cols_ + 1, 0);
    // A counting sort: counts per cell are shifted one place and summed, so cellStart_[k] to
    // cellStart_[k+1] spans cell k's entries in cellItems_.
    for (int i : gridded)
        ++cellStart_[cellOf(i) + 1];
    for (int k = 0; k < rows_ * cols_; ++k)
        cellStart_[k + 1] += cellStart_[k];
    cellItems_ = QVector<int>(gridded.size());
    QVector<int> fill = cellStart_;
    for (int i : gridded)
        cellItems_[fill[cellOf(i)]++] = i;
}

// The cosine of the mean latitude is cos(a/2)cos(b/2) - sin(a/2)sin(b/2), built from the diamond's
// stored halves and the position's qs and qc. No trigonometry runs per diamond.
void StreamField::Consider(int i, double lat, double lon, double qs, double qc, int& best, double& bestSq) const
{
    // Mid-latitude plane sailing as CMQuorvel1::Range, compared squared: the
    // cosine of the mean latitude comes from the angle-sum rule.
    const Diamond& d = diamonds_[i];
    const double north = (static_cast<double>(d.lat) - lat) * 60.0;
    const double east = (static_cast<double>(d.Lon) - lon) * (qc * halfLatCos_[i] - qs * halfLatSin_[i]) * 60.0;
    const double sq = north * north + east * east;
    // The first of equally near ones, whatever order the cells come in.
    if (sq < bestSq || (sq == bestSq && best >= 0 && i < best)) {
        bestSq = sq;
        best = i;
    }
}

int StreamField::NearestByScan(const CMQuorvel1::Position& at) const
{
    // The search works on the position in 32 bits, as the stored diamonds are.
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    constexpr double kHalfDegToRad = CMQuorvel1::kPi / 360.0;
    const double qs = std::sin(lat * kHalfDegToRad);
    const double qc = std::cos(lat * kHalfDegToRad);
    int best = -1;
    // Starts above any real distance; kReachNm is applied after the scan.
    double bestSq = 9999.0 * 9999.0;
    for (int i = 0; i < diamonds_.size(); ++i)
        if (usable_[i])  // a refused diamond does not hide a sound one behind it
            Consider(i, lat, lon, qs, qc, best, bestSq);
    // A nearest diamond beyond kReachNm counts as none.
    if (best >= 0 && bestSq > static_cast<double>(kReachNm) * kReachNm)
        return -1;
    return best;
}

int StreamField::NearestDiamond(const CMQuorvel1::Position& at) const
{
    // The search works on the position in 32 bits, as the stored diamonds are.
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    // Positions the grid cannot place, or an empty grid, fall back to scanning every diamond.
    if (!(std::fabs(lat) <= 90.0f) || !std::isfinite(lon) || rows_ == 0)
        return NearestByScan(at);
    constexpr double kHalfDegToRad = CMQuorvel1::kPi / 360.0;
    const double qs = std::sin(lat * kHalfDegToRad);
    const double qc = std::cos(lat * kHalfDegToRad);
    int best = -1;
    double bestSq = 9999.0 * 9999.0;
    for (int i : offGrid_)
        Consider(i, lat, lon, qs, qc, best, bestSq);

    // A diamond in ring r (cells r apart from the position's cell, counted
    // the longer way) lies at least r - 1 cells away north-south or
    // east-west; east-west, the cosine of the mean latitude is at least the
    // smaller of those of the two latitudes. A hair less is taken against
    // the rounding of the cell numbers.
    const double cosLeast = std::min(cosMin_, std::cos(lat * CMQuorvel1::kPi / 180.0));
    const double ringNm = std::min(cellLat_ * 60.0, cellLon_ * 60.0 * cosLeast) * (1.0 - 1e-9);
    const double reachSq = static_cast<double>(kReachNm) * kReachNm;
    const double rowF = std::floor((lat - gridLat0_) / cellLat_);
    const double colF = std::floor((lon - gridLon0_) / cellLon_);
    if (!(ringNm > 0.0) || std::fabs(rowF) > 1e6 || std::fabs(colF) > 1e6)
        return NearestByScan(at);
    const int row = static_cast<int>(rowF);
    const int col = static_cast<int>(colF);
    // The first ring that reaches the grid, and the last one that holds any
    // of it.
    const int firstRing = std::max({0, -row, row - (rows_ - 1), -col, col - (cols_ - 1)});
    const int lastRing = std::max({row, rows_ - 1 - row, col, cols_ - 1 - col});
    const auto scanCells = [&](int r, int c0, int c1) {
        if (r < 0 || r >= rows_)
            return;
        c0 = std::max(c0, 0);
        c1 = std::min(c1, cols_ - 1);
        if (c0 > c1)
            return;
        for (int j = cellStart_[r * cols_ + c0]; j < cellStart_[r * cols_ + c1 + 1]; ++j)
            Consider(cellItems_[j], lat, lon, qs, qc, best, bestSq);
    };
    for (int ring = firstRing; ring <= lastRing; ++ring) {
        const double least = (ring - 1) * ringNm;
        // Stops once even the nearest possible diamond of this ring is farther than the best found
        // or the reach.
        if (ring >= 1 && least * least > std::min(bestSq, reachSq))
            break;
        if (ring == 0) {
            scanCells(row, col, col);
            continue;
        }
        // The top and bottom rows of the ring are scanned in full, then the side columns without
        // their corners.
        scanCells(row - ring, col - ring, col + ring);
        scanCells(row + ring, col - ring, col + ring);
        for (int r = std::max(row - ring + 1, 0); r <= std::min(row + ring - 1, rows_ - 1); ++r) {
            scanCells(r, col - ring, col - ring);
            scanCells(r, col + ring, col + ring);
        }
    }
    if (best >= 0 && bestSq > reachSq)
        return -1;
    return best;
}

std::optional<DiamondStream> StreamField::DiamondAt(int index, const Moment& t, RangeRule rule)
{
    if (index < 0 || index >= diamonds_.size())
        return std::nullopt;
    const Diamond& d = diamonds_[index];
    const int port = RefPortNumber(d);
    // A port of -1 from a refused port number is handed on as it is.
    const std::optional<PortTideState> tide = tides_.At(port, t);
    if (!tide) {
        Streams::Report(QStringLiteral("streams/noport/%1").arg(DiamondName(d)),
                             QStringLiteral("No tide at reference port %1 for diamond %2: its stream is not used")
                                 .arg(port)
                                 .arg(DiamondName(d)));
        return std::nullopt;
    }
    // The missing tide is checked and reported before the refusal.
    if (!usable_[index]) {
        Streams::Report(QStringLiteral("streams/nan/%1").arg(DiamondName(d)),
                        QStringLiteral("Diamond %1 is refused (%2): its stream is not used")
                            .arg(DiamondName(d), DiamondProblem(d).value_or(QString())));
        return std::nullopt;
    }
    const std::optional<DiamondStream> s = KnownDiamondStream(d, *tide, rule);
    if (!s)
        Streams::Report(QStringLiteral("streams/nodirection/%1").arg(DiamondName(d)),
                        QStringLiteral("Diamond %1 has hours without a direction (a stream code that could not be "
                                       "read): no stream is given in them")
                            .arg(DiamondName(d)));
    return s;
}

// Keeps up to kMomentsKept moments and reuses the least recently used slot. A reused slot keeps
// its streams vector but has every known flag reset.
StreamField::MomentStreams& StreamField::MomentOf(Moment t)
{
    ++momentUses_;
    MomentStreams* oldest = nullptr;
    for (MomentStreams& m : moments_) {
        // The same bits of the time: a moment is one moment, not a minute.
        const float kept = m.t.timeH(), asked = t.timeH();
        if (m.t.dayOfYear() == t.dayOfYear() && m.t.year() == t.year() &&
            std::memcmp(&kept, &asked, sizeof asked) == 0) {
            m.lastUse = momentUses_;
            return m;
        }
        if (!oldest || m.lastUse < oldest->lastUse)
            oldest = &m;
    }
    if (moments_.size() < kMomentsKept) {
        moments_.emplace_back();
        oldest = &moments_.back();
        // Sized once per slot; the diamond count never changes after construction.
        oldest->streams.resize(diamonds_.size());
    }
    oldest->t = t;
    oldest->lastUse = momentUses_;
    oldest->known.assign(diamonds_.size(), 0);
    return *oldest;
}

StreamAtPosition StreamField::At(const CMQuorvel1::Position& at, const Moment& t)
{
    StreamAtPosition out;
    const int i = NearestDiamond(at);
    if (i < 0)
        return out;
    MomentStreams& m = MomentOf(t);
    // known is 0 for not yet tried, 1 for a stream, 2 for none. A failing diamond is tried and
    // reported once per kept moment, not on every call.
    if (m.known[i] == 0) {
        const std::optional<DiamondStream> s = DiamondAt(i, t);
        m.known[i] = s ? 1 : 2;
        if (s)
            m.streams[i] = *s;
    }
    if (m.known[i] != 1)
        return out;
    const DiamondStream& s = m.streams[i];
    out.rateKn = s.rateKn;
    out.setTrueDeg = s.setTrueDeg;
    out.hourFromHW = s.hourFromHW;
    out.diamondLabel = labels_[i];
    out.diamondIndex = i;
    return out;
}

// Counts each reported diamond once. Refused diamonds are listed ahead of equal ranges, and each
// kind gets a single message box naming all its diamonds.
int CheckDiamonds(const QVector<Diamond>& diamonds)
{
    int reported = 0;
    QStringList equal;
    QStringList bad;
    for (const Diamond& d : diamonds) {
        if (IsBlankDiamond(d))
            continue;
        if (const auto why = DiamondProblem(d)) {
            bad << DiamondName(d) + QStringLiteral(" (") + *why + QLatin1Char(')');
            ++reported;
        } else if (d.Sprange == d.Nprange) {
            equal << DiamondName(d);
            ++reported;
        }
    }
    if (!equal.isEmpty())
        Platform::MsgBox(QStringLiteral("The spring and neap ranges of diamond %1 are equal: "
                                        "its neap rates are used at every tide.")
                             .arg(equal.join(QStringLiteral(", "))));
    if (!bad.isEmpty())
        Platform::MsgBox(QStringLiteral("Diamond %1 is refused: its streams are not used.")
                             .arg(bad.join(QStringLiteral(", "))));
    return reported;
}

}  // namespace Streams
