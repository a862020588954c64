#include "routes/route_commit.h"

#include "core/position_text.h"
#include "core/route_records.h"
#include "routes/route_editing.h"
#include "streams/program_streams.h"

namespace RouteCommit {

LegSettings SettingsNow(const ConfigRecord& config, const WindSettingsRecord& windSettings)
{
    return {config.BoatSpeed, CMQuorvel1::LeadingNumber(windSettings.TrueWindSpeed).value_or(0.0f),
            CMQuorvel1::LeadingNumber(windSettings.TrueWindDir).value_or(0.0f)};
}

QString TooManyPointsText(qsizetype points)
{
    return QStringLiteral("A route holds at most %1 points - this list has %2.\nRemove some points and try again.")
        .arg(kMaxRoutePoints)
        .arg(points);
}

bool CommitPoints(RouteState& route, const ConfigRecord& config, const WindSettingsRecord& windSettings,
                  ChartViewState& chartView, const QVector<GPXWaypoint>& points)
{
    const LegSettings now = SettingsNow(config, windSettings);
    if (points.size() > kMaxRoutePoints)
        return false;
    QVector<RouteLeg> legs;
    legs.reserve(points.size());
    for (const GPXWaypoint& p : points) {
        RouteLeg leg;
        leg.Start = CMQuorvel1::RoundedTo32(p.Pos);
        // The field's padding is no part of the name; a field never written
        // (null characters) is an unnamed point.
        leg.StartName = GPXBits::FieldText(p.Name);
        leg.StartSet = true;
        leg.Speed = now.Speed;
        leg.WindSpeed = now.WindSpeed;
        leg.WindDirection = now.WindDirection;
        legs.append(leg);
    }
    RouteEditing::ReplaceRoute(route, chartView, legs);  // links the legs, discards the course over ground
    route.Lists.ClearDisplayed();
    route.CogPoints.clear();
    route.SetShownCalculation(ShownCalculation::None);
    for (qsizetype i = 0; i < kLegWindCount; ++i)
        route.LegWinds[i] = {0, now.WindSpeed, now.WindDirection};
    for (QString& label : route.LegLabels)
        label.clear();  // the calculators' labels belonged to the old route
    if (route.Route.size() == 2) {
        // The one leg is the current leg: its flags never claim positions
        // that belong to an older leg.
        route.CurrentLeg.Start = route.Route[0].Start;
        route.CurrentLeg.StartLatText = CMQuorvel1::LatitudeToText(route.Route[0].Start.lat);
        route.CurrentLeg.StartLonText = CMQuorvel1::LongitudeToText(route.Route[0].Start.lon);
        route.CurrentLeg.LastGood = route.Route[1].Start;
        route.CurrentLeg.EndLatText = CMQuorvel1::LatitudeToText(route.Route[1].Start.lat);
        route.CurrentLeg.EndLonText = CMQuorvel1::LongitudeToText(route.Route[1].Start.lon);
        route.CurrentLeg.StartSet = true;
        route.CurrentLeg.EndSet = true;
    }
    if (!route.Route.isEmpty()) {
        chartView.Mark = route.Route.last().Start;
    }
    return true;
}

}  // namespace RouteCommit
