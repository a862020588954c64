#include "streams/stream_at.h"

#include "core/navigation.h"
#include "platform/messages.h"
#include "streams/stream_report.h"
#include "streams/position_offset.h"

#include <algorithm>
#include <cmath>

namespace Streams {
namespace {

QString NumberText(float v)
{
    return QString::number(static_cast<double>(v), 'g', 7);
}

QString DiamondName(const Diamond& d)
{
    return NumberText(d.chartNumber) + QLatin1Char('-') + NumberText(d.DiaRef);
}

}  // namespace

int RefPortNumber(const Diamond& d)
{
    if (!std::isfinite(d.RefPort) || d.RefPort < 0.0f || d.RefPort > 32767.0f)
        return -1;
    return static_cast<int>(std::lround(d.RefPort));
}

bool IsBlankDiamond(const Diamond& d)
{
    return d == Diamond{};
}

float SpringNeapFactor(const Diamond& d, float rangeM, RangeRule rule)
{
    const float span = d.Sprange - d.Nprange;
    if (span == 0.0f || !std::isfinite(span))
        return 0.0f;
    float r = rangeM;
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
    const float spring = d.StreamTable[p][1];
    const float neap = d.StreamTable[p][2];
    return neap + f * (spring - neap);
}

bool HourEmpty(const Diamond& d, int p)
{
    return d.StreamTable[p][0] + d.StreamTable[p][1] + d.StreamTable[p][2] == 0.0f;
}

DiamondStream InterpolateDiamond(const Diamond& d, const PortTideState& tide, RangeRule rule)
{
    const float f = SpringNeapFactor(d, tide.rangeM, rule);
    const int k = std::clamp(tide.hourFromHW, -6, 6);
    const int u = tide.minutesFromHW() - 60 * k;  // minutes from the slot's hour, -30..30
    const int p = k + 7;
    int q;
    if (u < 0)
        q = p - 1 < 1 ? 13 : p - 1;
    else
        q = p + 1 > 13 ? 1 : p + 1;

    const float v1 = HourRate(d, p, f);
    const float v2 = HourRate(d, q, f);
    DiamondStream s;
    s.hourFromHW = k;
    s.rateKn = v1 + (v2 - v1) * static_cast<float>(std::abs(u)) / 60.0f;
    s.setTrueDeg = Geo::NormaliseBearing(HourEmpty(d, p) ? d.StreamTable[q][0] : d.StreamTable[p][0]);
    return s;
}

QString DiamondAnswerLabel(const Diamond& d)
{
    return NumberText(d.chartNumber) + QStringLiteral(", ") + NumberText(d.DiaRef);
}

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
}

int StreamField::NearestDiamond(float lat, float lon) const
{
    // Mid-latitude plane sailing as Geo::Range, compared squared: the
    // cosine of the mean latitude comes from the angle-sum rule.
    constexpr double kHalfDegToRad = CMQuorvel1::kPi / 360.0;
    const double qs = std::sin(lat * kHalfDegToRad);
    const double qc = std::cos(lat * kHalfDegToRad);
    int best = -1;
    double bestSq = 9999.0 * 9999.0;
    for (int i = 0; i < diamonds_.size(); ++i) {
        if (!usable_[i])
            continue;  // a refused diamond does not hide a sound one behind it
        const Diamond& d = diamonds_[i];
        const double north = (static_cast<double>(d.lat) - lat) * 60.0;
        const double east = (static_cast<double>(d.Lon) - lon) * (qc * halfLatCos_[i] - qs * halfLatSin_[i]) * 60.0;
        const double sq = north * north + east * east;
        if (sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    if (best >= 0 && bestSq > static_cast<double>(kReachNm) * kReachNm)
        return -1;
    return best;
}

std::optional<DiamondStream> StreamField::DiamondAt(int index, float timeH, int dayOfYear, int year,
                                                    RangeRule rule)
{
    if (index < 0 || index >= diamonds_.size())
        return std::nullopt;
    const Diamond& d = diamonds_[index];
    const int port = RefPortNumber(d);
    const std::optional<PortTideState> tide = tides_.At(port, dayOfYear, year, timeH);
    if (!tide) {
        Streams::Report(QStringLiteral("streams/noport/%1").arg(DiamondName(d)),
                             QStringLiteral("No tide at reference port %1 for diamond %2: its stream is not used")
                                 .arg(port)
                                 .arg(DiamondName(d)));
        return std::nullopt;
    }
    if (!usable_[index]) {
        Streams::Report(QStringLiteral("streams/nan/%1").arg(DiamondName(d)),
                        QStringLiteral("Diamond %1 is refused (%2): its stream is not used")
                            .arg(DiamondName(d), DiamondProblem(d).value_or(QString())));
        return std::nullopt;
    }
    return InterpolateDiamond(d, *tide, rule);
}

StreamAtPosition StreamField::At(float lat, float lon, float timeH, int dayOfYear, int year)
{
    StreamAtPosition out;
    const int i = NearestDiamond(lat, lon);
    if (i < 0)
        return out;
    const std::optional<DiamondStream> s = DiamondAt(i, timeH, dayOfYear, year);
    if (!s)
        return out;
    out.rateKn = s->rateKn;
    out.setTrueDeg = s->setTrueDeg;
    out.hourFromHW = s->hourFromHW;
    out.diamondLabel = labels_[i];
    out.diamondIndex = i;
    return out;
}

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
