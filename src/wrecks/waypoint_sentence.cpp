/*
 * Builds one NMEA waypoint sentence from a name and a position and writes it to the GPS port.
 * Position texts are parsed into degrees, each degree value is range-checked and turned into a
 * degrees-and-minutes field, and the name is filtered for the receiver type. assemble then joins
 * head, name and tail, cuts the name so the sentence fits kMaxSentence, and frames the body with
 * "$", the checksum and CR LF. SendToGps only writes bytes it is given.
 */
#include "wrecks/waypoint_sentence.h"

#include "core/config.h"
#include "core/nmea.h"
#include "core/position_text.h"
#include "core/program_state.h"
#include "platform/serial_ports.h"

#include <cmath>

namespace WaypointSentence {

namespace {

bool reserved(char16_t c)
{
    switch (c) {
    case u'$': case u'!': case u'*': case u',': case u'\\': case u'^': case u'~':
        return true;
    default:
        return false;
    }
}

// Degrees and minutes to two decimals; a minute that rounds to 60 carries.
QString degreesMinutes(double deg, int degreeDigits)
{
    // Works on the magnitude, since the hemisphere letter carries the sign. Rounding is in
    // hundredths of a minute: 50.5 gives d 50 and 3000 hundredths, so "5030.00"; 50.99999 gives
    // 5999.94, which rounds to 6000 and carries to "5100.00".
    const double a = std::fabs(deg);
    int d = static_cast<int>(std::floor(a));
    long hundredths = std::lround((a - d) * 6000.0);
    if (hundredths >= 6000) {
        ++d;
        hundredths -= 6000;
    }
    return QStringLiteral("%1%2.%3")
        .arg(d, degreeDigits, 10, QLatin1Char('0'))
        .arg(hundredths / 100, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

Built assemble(int receiverType, const QString& name, const QString& latField, const QString& lonField)
{
    // Type 3 gives the PMGNWPL layout: a fixed altitude "0000000" in metres before the name, and
    // empty comment and icon fields after it. Every other type gives GPWPL. latField already ends
    // in ",N,", so lonField follows it directly.
    const bool magellan = receiverType == 3;
    const QString head = (magellan ? QStringLiteral("PMGNWPL,") : QStringLiteral("GPWPL,")) + latField + lonField +
                         (magellan ? QStringLiteral(",0000000,M,") : QStringLiteral(","));
    const QString tail = magellan ? QStringLiteral(",,") : QString();
    // "$", "*", two checksum digits, CR LF around the body.
    const int room = kMaxSentence - 6 - static_cast<int>(head.size() + tail.size());
    // The name is cut after ReceiverName's filtering, so the sentence can hold only ASCII and
    // toLatin1 loses nothing. max(0, …) keeps a negative room from reaching left().
    const QString body = head + ReceiverName(receiverType, name).left(std::max(0, room)) + tail;
    Built b;
    b.sentence = "$" + body.toLatin1() + "*" + CMQuorvel1::NMEAChecksum(body).toLatin1() + "\r\n";
    return b;
}

}  // namespace

// Reads at most nine leading ASCII digits, so toInt stays within int. Digits from other scripts,
// which isDigit accepts, end the number. For example, " 2 Garmin" gives 2, while "Magellan" and ""
// give 0.
int ReceiverType(const QString& gpsType)
{
    const QString t = gpsType.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

// Filtering and capitals come before the length cut. For type 2, "Ship-Wreck 1" becomes
// "SHIPWRECK1" and then "SHIPWR". The printable pass runs after the cut, so it can leave fewer
// than 32 or 6 characters.
QString ReceiverName(int receiverType, const QString& name)
{
    QString n = name.trimmed();
    if (receiverType == 1 || receiverType == 2) {
        QString kept;
        for (QChar c : std::as_const(n)) {
            if (c == u'\'' || c == u'-' || c == u'_' || c == u'(' || c == u')')
                continue;
            if (receiverType == 2 && c == u' ')
                continue;
            kept += c;
        }
        n = kept.toUpper().left(receiverType == 1 ? 32 : 6);
    }
    QString safe;
    for (QChar c : std::as_const(n))
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7e && !reserved(c.unicode()))
            safe += c;
    return safe;
}

std::optional<QString> LatitudeField(double latDeg)
{
    if (!std::isfinite(latDeg) || std::fabs(latDeg) > 90.0)
        return std::nullopt;
    return degreesMinutes(latDeg, 2) + (latDeg < 0 ? QStringLiteral(",S,") : QStringLiteral(",N,"));
}

std::optional<QString> LongitudeField(double lonDeg)
{
    if (!std::isfinite(lonDeg) || std::fabs(lonDeg) > 180.0)
        return std::nullopt;
    return degreesMinutes(lonDeg, 3) + (lonDeg < 0 ? QStringLiteral(",W") : QStringLiteral(",E"));
}

// The latitude is checked first, so two bad values give kLatitudeError.
Built BuildWaypointSentence(int receiverType, const QString& name, double latDeg, double lonDeg)
{
    const auto lat = LatitudeField(latDeg);
    if (!lat)
        return {{}, kLatitudeError};
    const auto lon = LongitudeField(lonDeg);
    if (!lon)
        return {{}, kLongitudeError};
    return assemble(receiverType, name, *lat, *lon);
}

Built BuildWaypointSentence(int receiverType, const QString& name, const QString& latText, const QString& lonText)
{
    const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLatitude(latText.trimmed());
    if (latText.trimmed().isEmpty() || !lat.ok())
        return {{}, kLatitudeError};
    const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLongitude(lonText.trimmed());
    if (lonText.trimmed().isEmpty() || !lon.ok())
        return {{}, kLongitudeError};
    // The parsed degrees go through the numeric overload, so the range checks apply to parsed
    // texts as well.
    return BuildWaypointSentence(receiverType, name, *lat.value, *lon.value);
}

std::optional<QString> SendToGps(const SettingsState& settings, const QByteArray& sentence)
{
    // Refuses only when both flags are off.
    if (!settings.State.GpsEnabled && !settings.State.GpsPortOpen)
        return kPortNotOpen;
    const int r = Platform::SioPuts(settings.Config.GpsPort, sentence.constData(), static_cast<int>(sentence.size()));
    if (r == Platform::kPortNotOpen || r == Platform::kNoSuchPort)
        return kPortNotOpen;
    // Any result other than the full length, a short count included, gives this message with the
    // result as its code.
    if (r != sentence.size())
        return QStringLiteral("The waypoint could not be written to the GPS port (code %1).").arg(r);
    return std::nullopt;
}

}  // namespace WaypointSentence
