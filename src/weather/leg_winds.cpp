#include "weather/leg_winds.h"

#include "core/angles.h"
#include "core/config.h"
#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "passage/passage_texts.h"

#include <cmath>

namespace LegWindPlan {

Lookup LoadedWindLookup(const WindState& wind, double clockHoursFromUT)
{
    return [&wind, clockHoursFromUT](const CMQuorvel1::Position& where, const Moment& at) {
        return SmartMet::GetWindAt(wind.data(), where, at, clockHoursFromUT);
    };
}

namespace {

int legCount(const QVector<RouteLeg>& route)
{
    return std::min<int>(std::max<int>(int(route.size()) - 1, 0), kLegWindCount);
}

CMQuorvel1::RangeAndBearing legRangeBearing(const QVector<RouteLeg>& route, int leg)
{
    const RouteLeg& a = route[leg - 1];
    const RouteLeg& b = route[leg];
    return CMQuorvel1::RangeBearing(a.Start, b.Start);
}

void setLegWind(LegWindList& legWinds, int leg, float speed, float dir)
{
    legWinds[leg - 1].WindSpeed = speed;
    legWinds[leg - 1].WindDirection = dir;
}

}  // namespace

std::optional<double> HoursToLeg(const QVector<RouteLeg>& route, int leg)
{
    double hours = 0;
    for (int j = 1; j < leg && j < route.size(); ++j) {
        const float speed = route[j - 1].Speed;
        if (!(speed > 0))
            return std::nullopt;
        hours += legRangeBearing(route, j).rangeNm / speed;
    }
    return hours;
}

QStringList LegLines(const QVector<RouteLeg>& route)
{
    QStringList lines;
    for (int leg = 1; leg <= legCount(route); ++leg) {
        const RouteLeg& a = route[leg - 1];
        const RouteLeg& b = route[leg];
        const auto rb = legRangeBearing(route, leg);
        lines << QStringLiteral("From   :") + CMQuorvel1::LatitudeToText(a.Start.lat) + QLatin1Char(',') +
                     CMQuorvel1::LongitudeToText(a.Start.lon) + QStringLiteral("  ") + a.StartName.trimmed();
        lines << QStringLiteral("To      :") + CMQuorvel1::LatitudeToText(b.Start.lat) + QStringLiteral(" , ") +
                     CMQuorvel1::LongitudeToText(b.Start.lon) + QStringLiteral("  ") + b.StartName.trimmed();
        lines << QStringLiteral("Speed : ") + Passage::PlainNumber(a.Speed) + QStringLiteral(" Kn.  ") +
                     QStringLiteral("Range = ") + CMQuorvel1::FormatTenths(rb.rangeNm) + QStringLiteral(" Bearing = ") +
                     CMQuorvel1::FormatBearing(rb.bearingTrueDeg) + QStringLiteral("°T");
        lines << QString();
    }
    return lines;
}

int LegOfLine(const QVector<RouteLeg>& route, int line)
{
    if (line < 0)
        return 0;
    const int leg = line / 4 + 1;
    return leg <= legCount(route) ? leg : 0;
}

ClickOutcome SetLegWind(QVector<RouteLeg>& route, LegWindList& legWinds, int leg, const WindSource& source,
                        const Moment& start, const Lookup& lookup)
{
    ClickOutcome out;
    if (leg < 1 || leg > legCount(route))
        return out;
    if (source.userEntered) {
        setLegWind(legWinds, leg, source.manualSpeed, source.manualDir);
        route[leg - 1].WindSpeed = source.manualSpeed;
        route[leg - 1].WindDirection = source.manualDir;
        out.label = QStringLiteral("Wind Direction for Route Leg %1 Set To %2°")
                        .arg(leg)
                        .arg(Passage::PlainNumber(source.manualDir));
        return out;
    }
    // The forecast needs the time the boat reaches the leg.
    const std::optional<double> hours = HoursToLeg(route, leg);
    if (!hours) {
        out.message = kWindSettingsMessage;
        return out;
    }
    const auto at = CMQuorvel1::AddHoursToTime(start, float(*hours));
    const SmartMet::WindAt w =
        lookup ? lookup(route[leg - 1].Start, at.end)
               : SmartMet::WindAt{};
    float speed = w.speedKn, dir = w.dirDeg;
    if (!w.found()) {
        out.message = kCoverageMessage;
        speed = source.storedSpeed;
        dir = source.storedDir;
    }
    setLegWind(legWinds, leg, speed, dir);
    route[leg - 1].WindSpeed = speed;
    route[leg - 1].WindDirection = dir;
    out.shownSpeed = speed;
    out.shownDir = dir;
    return out;
}

CalcOutcome CalculateLegSpeeds(QVector<RouteLeg>& route, LegWindList& legWinds, const Polars::PolarTable* table,
                               float closest, const WindSource& source, const Moment& start, const Lookup& lookup)
{
    CalcOutcome out;
    double hours = 0;
    for (int leg = 1; leg <= legCount(route); ++leg) {
        const auto rb = legRangeBearing(route, leg);
        float speed = source.manualSpeed, dir = source.manualDir;
        if (!source.userEntered) {
            const auto at = CMQuorvel1::AddHoursToTime(start, float(hours));
            const SmartMet::WindAt w =
                lookup ? lookup(route[leg - 1].Start, at.end)
                       : SmartMet::WindAt{};
            if (w.found()) {
                speed = w.speedKn;
                dir = w.dirDeg;
            } else {
                out.messages << kCoverageMessage;
                speed = source.storedSpeed;
                dir = source.storedDir;
            }
        }
        setLegWind(legWinds, leg, speed, dir);
        const Polars::BoatSpeedResult r = Polars::CalcRouteElement(table, speed, dir, rb.bearingTrueDeg, closest);
        if (!r.speed) {
            out.messages << r.message << kDataIncorrect;
            return out;
        }
        // The leg speed as the dialog shows it ("0.0").
        const float legSpeed = r.text().toFloat();
        route[leg - 1].Speed = legSpeed;
        if (!(legSpeed > 0)) {
            out.messages << kDataIncorrect;
            return out;
        }
        hours += rb.rangeNm / legSpeed;
    }
    out.completed = true;
    return out;
}

void ResetLegSpeeds(QVector<RouteLeg>& route, float boatSpeed)
{
    for (int leg = 1; leg <= legCount(route); ++leg)
        route[leg - 1].Speed = boatSpeed;
}

QString BearingEvenText(float bearingDeg)
{
    const int whole = static_cast<int>(Angles::Wrap360(std::nearbyint(double(bearingDeg))));  // halves to even
    return QStringLiteral("%1").arg(whole, 3, 10, QLatin1Char('0'));
}

float TackWindDirection(const LegWindList& legWinds, int leg, bool userEnteredWind, float manualWindDir)
{
    if (userEnteredWind || leg < 1 || leg > kLegWindCount)
        return manualWindDir;
    return legWinds[leg - 1].WindDirection;
}

QStringList PlanTacks(QVector<RouteLeg>& route, float windDirection)
{
    return PlanTacks(route, [windDirection](int) { return windDirection; });
}

QStringList PlanTacks(QVector<RouteLeg>& route, const std::function<float(int leg)>& windFrom)
{
    QStringList lines;
    for (int leg = 1; leg < route.size(); ++leg) {
        RouteLeg& a = route[leg - 1];
        const RouteLeg& b = route[leg];
        const auto rb = CMQuorvel1::RangeBearing(a.Start, b.Start);
        float angle = 0;
        bool starboard = false;
        Polars::CalcWindAngleToBoat(windFrom(leg), rb.bearingTrueDeg, angle, starboard);
        a.LeewaySide = starboard ? 2 : 1;
        const QString tack = starboard ? QStringLiteral("Starboard Tack") : QStringLiteral("Port Tack");
        lines << QStringLiteral("From   :") + CMQuorvel1::LatitudeToText(a.Start.lat) + QLatin1Char(',') +
                     CMQuorvel1::LongitudeToText(a.Start.lon) + QStringLiteral("   ") + a.StartName;
        lines << QStringLiteral("To      :") + CMQuorvel1::LatitudeToText(b.Start.lat) + QStringLiteral(" , ") +
                     CMQuorvel1::LongitudeToText(b.Start.lon) + QStringLiteral("   ") + a.EndName;
        lines << QStringLiteral("Speed : ") + Passage::PlainNumber(a.Speed) + QStringLiteral(" Kn.   ") +
                     QStringLiteral("Range = ") + CMQuorvel1::FormatTenths(rb.rangeNm) + QStringLiteral("  Bearing = ") +
                     BearingEvenText(rb.bearingTrueDeg) + QStringLiteral("°T  ") + tack;
        lines << QString();
    }
    return lines;
}

}  // namespace LegWindPlan
