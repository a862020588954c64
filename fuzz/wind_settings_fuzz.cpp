// The wind settings file (one 24-byte record): decoded, judged as the
// start-up judges it, and, when sound, taken where the program uses it: the
// true and apparent wind of the wind dialog, and the wind and tack of each
// leg of a small route, from the hand-entered wind and from a forecast that
// answers with the stored wind. Every wind a leg is given is a finite
// speed and direction.
#include "core/config.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "weather/leg_winds.h"
#include "weather/true_apparent.h"

#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

QVector<RouteLeg> smallRoute()
{
    QVector<RouteLeg> route(3);
    const float lats[] = {41.49f, 41.50f, 41.52f};
    const float lons[] = {-70.60f, -70.65f, -70.70f};
    for (int i = 0; i < 3; ++i) {
        route[i].Start = {lats[i], lons[i]};
        route[i].LastGood = {lats[(i + 1) % 3], lons[(i + 1) % 3]};
        route[i].LegRange = 2.5f;
        route[i].LegBearing = 100.0f * static_cast<float>(i + 1);
        route[i].Speed = 5.0f;
        route[i].StartSet = route[i].EndSet = true;
    }
    route[0].FirstLeg = true;
    return route;
}

void checkLegWinds(const LegWindList& legWinds)
{
    for (const LegWind& w : legWinds)
        if (!std::isfinite(w.WindSpeed) || !std::isfinite(w.WindDirection))
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<WindSettingsRecord> wind = DecodeWindSettings(bytes);
    if (!wind)
        return 0;
    EncodeWindSettings(*wind);
    // The start-up keeps a file with impossible settings aside: nothing of
    // it reaches a leg.
    if (!ImpossibleWindSettingsFields(*wind).isEmpty())
        return 0;

    TrueApparent::CalculateApparent(wind->TrueWindDir, wind->TrueWindSpeed, QStringLiteral("6.5"));
    SettingsState settings;  // takes the computed true wind as the hand-entered one
    TrueApparent::CalculateTrue(settings.ManualWindSpeed, settings.ManualWindDir, wind->ApparentWindDir, wind->ApparentWindSpeed, QStringLiteral("6.5"));

    LegWindPlan::WindSource source;
    source.manualSpeed = CMQuorvel1::LeadingNumber(wind->TrueWindSpeed).value_or(0.0f);
    source.manualDir = CMQuorvel1::LeadingNumber(wind->TrueWindDir).value_or(0.0f);
    source.storedSpeed = source.manualSpeed;
    source.storedDir = source.manualDir;
    const Moment start = Moment::FromDayOfYear(2026, 196, 18.0f);
    const LegWindPlan::Lookup forecast = [&](const CMQuorvel1::Position&, const Moment&) {
        SmartMet::WindAt at;
        at.status = SmartMet::WindAt::Status::Found;
        at.speedKn = source.storedSpeed;
        at.dirDeg = source.storedDir;
        return at;
    };
    for (const bool userEntered : {true, false}) {
        source.userEntered = userEntered;
        QVector<RouteLeg> route = smallRoute();
        LegWindList legWinds{};
        for (int leg = 1; leg <= route.size(); ++leg)
            LegWindPlan::SetLegWind(route, legWinds, leg, source, start, forecast);
        LegWindPlan::CalculateLegSpeeds(route, legWinds, nullptr, 40.0f, source, start, forecast);
        LegWindPlan::PlanTacks(route, source.manualDir);
        checkLegWinds(legWinds);
    }
    return 0;
}
