/*
 * Works the wind triangle for the True and Apparent Wind dialog. Box texts are read as numbers and
 * checked, then passed to AddHeadwind, which adds or takes away the boat's own headwind as a
 * vector and returns rounded texts with the numbers. On Exit the boxes and option items are laid
 * over the current wind settings and checked by RefusedWind. Only then are they kept in memory and
 * saved.
 */
#include "weather/true_apparent.h"

#include "core/angles.h"
#include "core/number_patterns.h"

#include <cmath>

namespace TrueApparent {

double BoxNumber(const QString& text)
{
    QString t = text;
    // A comma becomes the decimal point first, so "5,5" reads as 5.5; a box with no leading number
    // reads as 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return double(CMQuorvel1::LeadingNumber(t).value_or(0.0f));
}

namespace {
Conversion Refused(const QString& why)
{
    Conversion c;
    c.refusal = why;
    return c;
}
}  // namespace

Conversion AddHeadwind(double speedKn, double fromDeg, double headwindKn)
{
    const double r = Angles::DegToRad(fromDeg);
    // The wind is split into a part across the boat and a part along it; the headwind adds only to
    // the along part. Example: 10 kn from 90 with a 5 kn headwind gives across 10 and along about
    // 5, so about 11.18 kn from about 63.4.
    const double across = speedKn * std::sin(r);
    const double along = speedKn * std::cos(r) + headwindKn;
    Conversion c;
    c.speedKn = std::hypot(across, along);
    // atan2 keeps the quadrant: a wind from 200 stays from 200, and a wind
    // from astern stronger than the boat stays from astern.
    double dir = 0;
    // Two zero parts have no direction, so the direction stays 0.
    if (across != 0.0 || along != 0.0) {
        dir = Angles::Wrap360(Angles::RadToDeg(std::atan2(across, along)));
    }
    c.speedText = CMQuorvel1::FormatTenths(float(c.speedKn));
    c.dirText = CMQuorvel1::FormatBearing(float(dir));
    // A speed that rounds to nothing is shown as calm from 000, since its direction would be only
    // rounding left over.
    if (c.speedText == QStringLiteral("-0.0") || c.speedText == QStringLiteral("0.0")) {
        c.speedText = QStringLiteral("0.0");
        c.dirText = QStringLiteral("000");
        dir = 0;
    }
    // When the text already reads 000 for a direction above 359.5, the number is set to 0 as well,
    // keeping dirDeg below 360 and in step with its text.
    c.dirDeg = c.dirText == QStringLiteral("000") && dir > 359.5 ? 0.0 : dir;
    return c;
}

Conversion CalculateApparent(const QString& trueDirText, const QString& trueSpeedText, const QString& boatText)
{
    const double boat = BoxNumber(boatText), dir = BoxNumber(trueDirText);
    if (boat == 0.0)
        return Refused(QStringLiteral("Set boat speed"));
    // Any direction above 359, such as 360, is refused rather than wrapped.
    if (dir > 359.0)
        return Refused(QStringLiteral("Check True Wind Direction"));
    return AddHeadwind(BoxNumber(trueSpeedText), dir, boat);
}

Conversion CalculateTrue(float& manualWindSpeed, float& manualWindDir, const QString& appDirText,
                         const QString& appSpeedText, const QString& boatText)
{
    const double boat = BoxNumber(boatText), dir = BoxNumber(appDirText);
    if (boat == 0.0)
        return Refused(QStringLiteral("Set Speed Over Ground"));
    if (dir > 359.0)
        return Refused(QStringLiteral("Check Apparent Wind Direction"));
    // The true wind is the apparent wind less the boat's headwind, hence the negated boat speed.
    Conversion c = AddHeadwind(BoxNumber(appSpeedText), dir, -boat);
    if (c.ok()) {
        // The hand-entered wind is read back from the rounded texts, so it matches what the boxes
        // will show.
        manualWindSpeed = float(BoxNumber(c.speedText));
        manualWindDir = float(BoxNumber(c.dirText));
    }
    return c;
}

namespace {

WindSettingsRecord settingsOf(const WindSettingsRecord& current, const ExitState& s)
{
    WindSettingsRecord w = current;
    w.TrueDirOption = int16_t(s.trueDirOption);
    w.TrueForceOption = int16_t(s.trueForceOption);
    w.ApparentDirOption = int16_t(s.appDirOption);
    w.ApparentForceOption = int16_t(s.appForceOption);
    // Directions are cut to 3 characters and speeds to 4, the lengths the dialog's boxes allow.
    w.TrueWindDir = s.trueDir.left(3);
    w.TrueWindSpeed = s.trueSpeed.left(4);
    w.ApparentWindDir = s.appDir.left(3);
    w.ApparentWindSpeed = s.appSpeed.left(4);
    return w;
}

}  // namespace

std::optional<QString> RefusedWind(const WindSettingsRecord& current, const ExitState& s)
{
    // A wind no sea has would reach every leg and be set aside at the next
    // start: it is refused, naming the box and its text.
    const WindSettingsRecord w = settingsOf(current, s);
    const QStringList bad = ImpossibleWindSettingsFields(w);
    if (bad.isEmpty())
        return std::nullopt;
    QStringList reasons;
    for (const QString& f : bad) {
        if (f == QLatin1String("TrueWindSpeed"))
            reasons << QStringLiteral("The true wind speed '%1' is outside 0 to 150 kn.").arg(w.TrueWindSpeed);
        else if (f == QLatin1String("ApparentWindSpeed"))
            reasons << QStringLiteral("The apparent wind speed '%1' is outside 0 to 150 kn.").arg(w.ApparentWindSpeed);
        else if (f == QLatin1String("TrueWindDir"))
            reasons << QStringLiteral("The true wind direction '%1' is outside 0 to 360°.").arg(w.TrueWindDir);
        else
            reasons << QStringLiteral("The apparent wind direction '%1' is outside 0 to 360°.").arg(w.ApparentWindDir);
    }
    return reasons.join(QLatin1Char('\n'));
}

CMQuorvel1::SaveResult StoreOnExit(const QString& appDataFolder, WindSettingsRecord& windSettings,
                                   const ExitState& s)
{
    // A refusal returns before windSettings is touched, so the settings in memory change only for
    // a wind that passed the check.
    if (const auto refused = RefusedWind(windSettings, s))
        return {*refused};
    windSettings = settingsOf(windSettings, s);
    return CMQuorvel1::SaveWindSettings(appDataFolder, windSettings);
}

}  // namespace TrueApparent
