#include "ais/ais_details.h"

#include "ais/ais_texts.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace AIS {

namespace {

const QString kS1 = QStringLiteral("\t : ");
const QString kS2 = QStringLiteral("\t\t : ");
const QString kS3 = QStringLiteral("\t : \t");
const QString kAt = QStringLiteral(" @ ");
const QString kCrLf = QStringLiteral("\r\n");

// A single-precision value in its shortest decimal form (7.5, 123, 0.1),
// in the user's decimal separator.
QString ShortestText(float v)
{
    if (!std::isfinite(v))
        return QString::number(static_cast<double>(v));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf));
    s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return s;
}

QString PositionText(const CMQuorvel1::Position& at)
{
    return CMQuorvel1::LatitudeToText(static_cast<float>(at.lat)) + QStringLiteral(", ") +
           CMQuorvel1::LongitudeToText(static_cast<float>(at.lon));
}

QString Nm(float cpa)
{
    return CMQuorvel1::FormatFixed(cpa, 2) + QStringLiteral("nm");
}

// The CPA line's text.
QString CpaText(const AISTarget& t, float nowH)
{
    if (t.Tcpa > 0)
        return Nm(t.Cpa) + kAt + CpaTimeText(t, nowH);
    if (t.Cpa < 0)
        return QStringLiteral("No Closure");
    return CpaTimeText(t, nowH);
}

void FixLines(QStringList& lines, const std::array<PositionFix, kTrackPoints + 1>& fixes)
{
    for (int k = 1; k <= kTrackPoints; ++k) {
        const PositionFix& f = fixes[static_cast<size_t>(k)];
        lines << CMQuorvel1::HoursToHHMM(f.Time) + kS3 + PositionText(f.Pos);
    }
}

}  // namespace

AISTarget EmptyTarget()
{
    AISTarget t;
    t.CallSign.clear();
    t.Name.clear();
    t.Destination.clear();
    t.Dimensions.clear();
    t.ShipTypeText.clear();
    return t;
}

float HoursAndMinutes(float nowH)
{
    return std::floor(nowH * 60.0f + 1e-4f) / 60.0f;
}

QString CpaTimeText(const AISTarget& t, float nowH)
{
    double h = static_cast<double>(nowH) + static_cast<double>(t.Tcpa);
    if (!std::isfinite(h))
        h = nowH;
    h = std::fmod(h, 24.0);
    if (h < 0)
        h += 24.0;
    return CMQuorvel1::HoursToHHMM(static_cast<float>(h));
}

bool ShowsCpa(const AISTarget& t, bool gpsEnabled)
{
    return gpsEnabled && t.CpaKnown;
}

QStringList DetailLines(const AISTarget& t, bool gpsEnabled, float nowH)
{
    QStringList lines;
    lines << QStringLiteral("Name") + kS2 + t.Name;
    const QString callSign = t.CallSign.trimmed();
    // An aircraft's altitude stands in its call sign.
    if (callSign.contains(QLatin1String("Altitude")))
        lines << QStringLiteral("      ") + kS2 + t.CallSign;
    if (!callSign.isEmpty())
        lines << QStringLiteral("Callsign") + kS2 + t.CallSign;
    lines << QStringLiteral("MMSI") + kS2 + QString::number(t.Mmsi);
    lines << QStringLiteral("Status") + kS2 + NavStatusText(t.NavStatus);
    lines << QStringLiteral("Destination") + kS1 + t.Destination;
    lines << QStringLiteral("Dimensions") + kS1 + t.Dimensions;
    lines << QStringLiteral("Vessel Type ") + kS1 + t.ShipTypeText;
    lines << QStringLiteral("Position   ") + kS1 + PositionText(t.Pos);
    lines << QStringLiteral("Heading   ") + kS1 + ShortestText(t.Sog) + QStringLiteral("kn") + kAt +
                 ShortestText(t.Cog) + QStringLiteral("\u00B0T");
    if (ShowsCpa(t, gpsEnabled))
        lines << QStringLiteral("CPA") + kS2 + CpaText(t, nowH);
    lines << QString();
    lines << QStringLiteral("Time") + kS3 + QStringLiteral("Historical Data");
    FixLines(lines, t.History);
    lines << QString();
    lines << QStringLiteral("Time") + kS3 + QStringLiteral("Predicted Position");
    FixLines(lines, t.Predicted);
    return lines;
}

QString DetailHeader(const AISTarget& t, bool gpsEnabled, float nowH)
{
    const QString mmsi = QString::number(t.Mmsi);
    if (IsAidToNavigation(t)) {
        QString cpa;
        if (ShowsCpa(t, gpsEnabled) && t.Tcpa > 0)
            cpa = QStringLiteral("CPA") + kS2 + Nm(t.Cpa) + kAt + CpaTimeText(t, nowH);
        return QStringLiteral("Target Name : ") + t.Name + kCrLf + QStringLiteral(" (") + AidTypeText(t.AidType) +
               QStringLiteral(")") + kCrLf + QStringLiteral("Position : ") + PositionText(t.Pos) + kCrLf + cpa +
               QStringLiteral("(AIS Aid to Navigation - MMSI : ") + mmsi + QStringLiteral(")");
    }
    QString header = QStringLiteral("MMSI") + kS1 + mmsi + kCrLf + QStringLiteral("Name") + kS1 + t.Name;
    // A CPA that is not known has no line, whatever was computed before; nor
    // has an opening range (-12). A known CPA of 0, a vessel heading straight
    // at us, is the one that matters most.
    if (t.CpaKnown && t.Cpa >= 0)
        header += kCrLf + QStringLiteral("CPA") + kS1 + Nm(t.Cpa) + kAt + (gpsEnabled ? CpaTimeText(t, nowH) : QString());
    return header;
}

QString SummaryName(const QString& name)
{
    QString s = name.trimmed();
    if (s.isEmpty())
        return QStringLiteral("* name not received  ");
    if (s.size() < 20)
        s = s.leftJustified(23, QLatin1Char(' '));
    return s;
}

QString SummaryRow(int index, const AISTarget& t, const CMQuorvel1::Position& own)
{
    const QString head = QStringLiteral("%1\t%2\t%3\t")
                             .arg(index)
                             .arg(t.MessageType)
                             .arg(static_cast<qulonglong>(t.Mmsi), 9, 10, QLatin1Char('0')) +
                         SummaryName(t.Name) + QLatin1Char('\t');
    if (own.lat == 0.0 && own.lon == 0.0)
        return head + CMQuorvel1::LatitudeToText(static_cast<float>(t.Pos.lat)) + QStringLiteral("  ") +
               CMQuorvel1::LongitudeToText(static_cast<float>(t.Pos.lon));
    const CMQuorvel1::RangeAndBearing rb = CMQuorvel1::RangeBearing(own, t.Pos);
    const long bearing = std::isfinite(rb.bearingTrueDeg) ? std::lround(rb.bearingTrueDeg) : 0;
    return head + CMQuorvel1::FormatFixed(rb.rangeNm, 1) + QStringLiteral(" nm @") +
           QStringLiteral("%1\u00B0T").arg(bearing, 3, 10, QLatin1Char('0'));
}

int OpeningRow(const std::vector<AISTarget>& targets, const CMQuorvel1::Position& own)
{
    if ((own.lat == 0.0 && own.lon == 0.0) || targets.empty())
        return -1;
    int best = 0;
    float smallest = 0;
    bool closing = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        const AISTarget& t = targets[i];
        if (!t.CpaKnown || !(t.Tcpa > 0))
            continue;
        if (!closing || t.Tcpa < smallest) {
            closing = true;
            smallest = t.Tcpa;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::optional<int> NearestTarget(std::span<const AISTarget> targets, const CMQuorvel1::Position& at)
{
    double bestRange = 9999.0;
    std::optional<int> best;
    for (size_t i = 0; i < targets.size(); ++i) {
        const double r = CMQuorvel1::RangeBearing(at, targets[i].Pos).rangeNm;
        if (r < bestRange) {
            bestRange = r;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace AIS
