/*
 * Turns waypoint positions and names into NMEA 0183 waypoint and route sentences and writes them
 * to the GPS port. Positions given as typed texts are parsed and then take the decimal-degree path
 * to become degree-minute fields. Names pass through receiver-specific cleaning and SafeField.
 * assemble adds the checksum framing and cuts the identity to fit kMaxSentence. RouteSentences
 * packs identities into as few $GPRTE sentences as fit, and both SendToGps forms turn the port
 * write's result into a message or nothing.
 */
#include "instruments/waypoint_sentence.h"

#include "ais/instrument_readings.h"
#include "core/nmea.h"
#include "core/position_text.h"
#include "platform/serial_ports.h"

#include <QMap>
#include <cmath>

namespace WaypointSentence {

namespace {

// The characters NMEA 0183 reserves; SafeField drops them so that a name can neither open a
// sentence or a checksum nor add a field.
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
    // The sign is dropped here and callers add the hemisphere letter. Minutes are rounded to
    // hundredths: 50.999999 gives 5999.994, which rounds to 6000 and carries to 51 degrees, giving
    // 5100.00; 50.5 gives 5030.00.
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

Built assemble(int receiverType, const QString& identity, const QString& latField, const QString& lonField)
{
    // Receiver type 3 gets the Magellan form: altitude 0000000 in M before the name, and empty
    // comment and icon fields after it.
    const bool magellan = receiverType == 3;
    const QString head = (magellan ? QStringLiteral("PMGNWPL,") : QStringLiteral("GPWPL,")) + latField + lonField +
                         (magellan ? QStringLiteral(",0000000,M,") : QStringLiteral(","));
    const QString tail = magellan ? QStringLiteral(",,") : QString();
    // "$", "*", two checksum digits, CR LF around the body.
    const int room = kMaxSentence - 6 - static_cast<int>(head.size() + tail.size());
    const QString body = head + SafeField(identity).left(std::max(0, room)) + tail;
    Built b;
    b.sentence = "$" + body.toLatin1() + "*" + CMQuorvel1::NMEAChecksum(body).toLatin1() + "\r\n";
    return b;
}

QString sentenceOf(const QString& body)
{
    return QLatin1Char('$') + body + QLatin1Char('*') + CMQuorvel1::NMEAChecksum(body) + QStringLiteral("\r\n");
}

}  // namespace

int ReceiverType(const QString& gpsType)
{
    // Reads at most 9 leading ASCII digits, so the number stays within int: "3 Magellan" gives 3,
    // and a text starting with a letter gives 0.
    const QString t = gpsType.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

QString SafeField(const QString& text, bool commas)
{
    QString safe;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7e && (!reserved(c.unicode()) || (commas && c == u',')))
            safe += c;
    return safe;
}

QString ReceiverName(int receiverType, const QString& name)
{
    QString n = name.trimmed();
    // Types 1 and 2 are cut before SafeField, so a name that loses characters there can end
    // shorter than 32 or 6. For type 2, "Cowes (East)" becomes COWESEAST and then COWESE.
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
    return SafeField(n);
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

Built BuildWaypointSentence(int receiverType, const QString& name, double latDeg, double lonDeg)
{
    const auto lat = LatitudeField(latDeg);
    // Latitude is tested first, so when both positions are bad only kLatitudeError is reported.
    if (!lat)
        return {{}, kLatitudeError};
    const auto lon = LongitudeField(lonDeg);
    if (!lon)
        return {{}, kLongitudeError};
    return assemble(receiverType, ReceiverName(receiverType, name), *lat, *lon);
}

Built AssembleWaypointSentence(int receiverType, const QString& identity, double latDeg, double lonDeg)
{
    const auto lat = LatitudeField(latDeg);
    if (!lat)
        return {{}, kLatitudeError};
    const auto lon = LongitudeField(lonDeg);
    if (!lon)
        return {{}, kLongitudeError};
    return assemble(receiverType, identity, *lat, *lon);
}

namespace {

// The degrees of a typed position and its minutes are told apart only by
// the first "."; a text without one is refused rather than read as minutes.
std::optional<float> typedCoordinate(const QString& text, bool latitude)
{
    const QString t = text.trimmed();
    // An empty text, or one without a dot, never reaches the parser.
    if (t.isEmpty() || !t.contains(u'.'))
        return std::nullopt;
    const CMQuorvel1::ParsedCoordinate c = latitude ? CMQuorvel1::ParseLatitude(t) : CMQuorvel1::ParseLongitude(t);
    return c.value;
}

}  // namespace

Built AssembleWaypointSentence(int receiverType, const QString& identity, const QString& latText,
                               const QString& lonText)
{
    const auto lat = typedCoordinate(latText, true);
    if (!lat)
        return {{}, kLatitudeError};
    const auto lon = typedCoordinate(lonText, false);
    if (!lon)
        return {{}, kLongitudeError};
    // The parsed values go through the decimal path, so its range checks still apply.
    return AssembleWaypointSentence(receiverType, identity, *lat, *lon);
}

Built BuildWaypointSentence(int receiverType, const QString& name, const QString& latText, const QString& lonText)
{
    return AssembleWaypointSentence(receiverType, ReceiverName(receiverType, name), latText, lonText);
}

QString UploadWaypointId(const QString& name, int index, bool asNumbers, int receiverType)
{
    // A negative index counts as 0; 10 gives "0010", and wider numbers keep all their digits.
    if (asNumbers)
        return QStringLiteral("%1").arg(std::max(0, index), 4, 10, QLatin1Char('0'));
    QString n = name.left(name.indexOf(QChar(0)) < 0 ? name.size() : name.indexOf(QChar(0))).trimmed();
    if (receiverType == 2 || receiverType == 3) {
        QString kept;
        for (QChar c : std::as_const(n))
            if (c != u' ' && c != u'\'' && c != u'-' && c != u'_' && c != u'(' && c != u')')
                kept += c;
        // Unlike ReceiverName, this cuts to 6 or kMaxUploadId after SafeField, so the result
        // reaches the limit whenever enough characters are kept.
        n = SafeField(kept.toUpper()).left(6);
    } else {
        n = SafeField(n).left(kMaxUploadId);
    }
    return n;
}

QString IdentityProblem(const QStringList& names, int receiverType)
{
    // QMap sorts by identity, so clashes are listed in identity order; names that give an empty
    // identity go to a separate list.
    QMap<QString, QStringList> byId;
    QStringList none;
    for (const QString& name : names) {
        const QString id = UploadWaypointId(name, 0, false, receiverType);
        if (id.isEmpty())
            none << name.trimmed();
        else
            byId[id] << name.trimmed();
    }
    QStringList clashes;
    for (auto it = byId.cbegin(); it != byId.cend(); ++it)
        if (it.value().size() > 1)
            clashes << it.value().join(QStringLiteral(", ")) + QStringLiteral(" all as ") + it.key();
    if (clashes.isEmpty() && none.isEmpty())
        return {};
    QString text = QStringLiteral("These waypoints would overwrite each other in the GPS:");
    for (const QString& c : std::as_const(clashes))
        text += QStringLiteral("\n  ") + c;
    if (!none.isEmpty())
        text += QStringLiteral("\n  no identity from: ") + none.join(QStringLiteral(", "));
    return text + QStringLiteral("\nUpload them as numbers, or rename them first.");
}

QList<QByteArray> RouteSentences(const QStringList& ids, const QString& routeName)
{
    if (ids.isEmpty())
        return {};
    const QString route = SafeField(routeName.trimmed()).left(kMaxUploadId);
    // The count's digits are not known until the groups are made: try one
    // digit, then more while the count outgrows them.
    for (int digits = 1;; ++digits) {
        // "$GPRTE," n "," k ",c," route "," ... "*hh" CR LF
        const int fixed = 1 + 6 + 2 * (digits + 1) + 2 + static_cast<int>(route.size()) + 1 + 5;
        const int room = kMaxSentence - fixed;
        QStringList groups;
        QString group;
        for (const QString& raw : ids) {
            // An identity longer than room is cut to room, so while room is positive no group
            // starts over the limit.
            const QString id = SafeField(raw).left(std::max(1, room));
            // A new group starts when a comma and the next identity would pass room; an empty
            // group takes the identity regardless.
            if (!group.isEmpty() && group.size() + 1 + id.size() > room) {
                groups << group;
                group.clear();
            }
            group = group.isEmpty() ? id : group + QLatin1Char(',') + id;
        }
        groups << group;
        // Ten or more groups need a second digit, which shrinks room by 2 and packs the identities
        // again. The number k never has more digits than the count, so one reservation covers
        // both.
        if (QString::number(groups.size()).size() > digits)
            continue;
        QList<QByteArray> out;
        for (qsizetype k = 0; k < groups.size(); ++k)
            out << sentenceOf(QStringLiteral("GPRTE,%1,%2,c,%3,%4").arg(groups.size()).arg(k + 1).arg(route, groups[k]))
                       .toLatin1();
        return out;
    }
}

std::optional<QString> SendToGps(std::optional<int> port, const QByteArray& text)
{
    // No port means no GPS holds one, and nothing is written.
    if (!port)
        return kPortNotOpen;
    const int r = Platform::SioPuts(*port, text.constData(), static_cast<int>(text.size()));
    // Both the not-open and the no-such-port results read as kPortNotOpen. Other short or negative
    // results are reported with their number, and the write is not retried.
    if (r == Platform::kPortNotOpen || r == Platform::kNoSuchPort)
        return kPortNotOpen;
    if (r != text.size())
        return r < 0 ? QStringLiteral("the port refused the write (code %1)").arg(r)
                     : QStringLiteral("only %1 of %2 characters were written").arg(r).arg(text.size());
    return std::nullopt;
}

std::optional<QString> SendToGps(const InstrumentReadings& running, int gpsPort, const QByteArray& sentence)
{
    // Either GpsEnabled or GpsPortOpen is enough to attempt the write.
    if (!running.GpsEnabled && !running.GpsPortOpen)
        return kPortNotOpen;
    const int r = Platform::SioPuts(gpsPort, sentence.constData(), static_cast<int>(sentence.size()));
    if (r == Platform::kPortNotOpen || r == Platform::kNoSuchPort)
        return kPortNotOpen;
    if (r != sentence.size())
        return QStringLiteral("The waypoint could not be written to the GPS port (code %1).").arg(r);
    return std::nullopt;
}

}  // namespace WaypointSentence
