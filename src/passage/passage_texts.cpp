/*
 * Text helpers for the passage results and input boxes: number, date and two-digit formatting, the
 * departure time typed as hh:mm, the leg speed checks made before a route is run, the course to
 * steer and the lines of a route listing and its reference ports.
 */
#include "passage/passage_texts.h"

#include "core/angles.h"
#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"

#include <charconv>
#include <cmath>

namespace Passage {

QString PlainNumber(float value)
{
    if (!std::isfinite(value))
        return {};
    char buf[32];
    // to_chars gives the shortest text that reads back to the same float: 5.5 gives "5.5" and 6.0
    // gives "6".
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    QString s = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString DateText(int dayOfYear, int year)
{
    const auto d = CMQuorvel1::DayOfYearToDate(dayOfYear, year);
    // A day of year with no date gives an empty text.
    if (!d)
        return {};
    return QStringLiteral("%1 %2 %3").arg(d->dayOfMonth).arg(d->monthAbbrev).arg(year);
}

QString TwoDigits(int n)
{
    // Zero-padded to two digits: 7 gives "07"; wider numbers keep all their digits.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

DepartureTime ParseDepartureTime(const QString& text)
{
    DepartureTime out;
    const QString t = text.trimmed();
    const int colon = t.indexOf(QLatin1Char(':'));
    // A colon and at least four characters after trimming are needed, so "9:5" is refused while
    // "9:05" passes.
    if (colon < 0 || t.size() < 4) {
        out.message = QStringLiteral("Please enter a valid time i.e. 12:35");
        return out;
    }
    // The box admits digits and ":" only; anything else reads as no number.
    bool okH = false, okM = false;
    const int hours = t.left(colon).toInt(&okH);
    // Only the two characters after the colon are read: "12:355" reads 35 minutes, and "12:3"
    // reads 3, giving 12.05 hours.
    const int minutes = t.mid(colon + 1, 2).toInt(&okM);
    if (!okH || !okM) {
        out.message = QStringLiteral("Please enter a valid time i.e. 12:35");
        return out;
    }
    // Only a number out of range beeps; a missing colon or unreadable number just sets the
    // message, and on any failure hours keeps its default.
    if (hours > 23 || hours < 0 || minutes >= 60 || minutes < 0) {
        out.beep = true;
        out.message = QStringLiteral("Please enter a valid time");
        return out;
    }
    // "08:30" gives 8 + 30/60 = 8.5 hours.
    out.hours = static_cast<float>(hours + minutes / 60.0);
    return out;
}

QVector<SpeedQuestion> CheckLegSpeeds(const QVector<RouteLeg>& route)
{
    QVector<SpeedQuestion> out;
    // The last point starts no leg; waypoints are numbered from 1, so leg i = 0 runs between
    // waypoints 1 and 2.
    for (qsizetype i = 0; i + 1 < route.size(); ++i) {
        const float s = route[i].Speed;
        const int from = static_cast<int>(i) + 1;
        // Written as not above 0.5 so that a NaN speed is refused too; speeds above 0.5 and below
        // 1 only raise a question.
        if (!(s > 0.5f)) {
            out.push_back({true, QStringLiteral("Boat speed below 0.5kn between waypoints %1 and %2\r\n"
                                                "Cannot continue - please correct.")
                                     .arg(from)
                                     .arg(from + 1)});
            return out;  // nothing after a refusal is asked
        }
        if (s < 1.0f)
            out.push_back({false, QStringLiteral("Boat speed very low between waypoints %1 and %2\r\n"
                                                 "Do you wish to continue?\r\n(This may cause problems)")
                                      .arg(from)
                                      .arg(from + 1)});
    }
    return out;
}

float CourseToSteer(float trueCourseDeg, float variationDeg, int leewaySide, bool leewayApplied, float leewayDeg)
{
    // Variation is subtracted, then leeway side 1 subtracts the leeway and side 2 adds it; any
    // other side adds none. True 5°, variation 10°, side 2 with 3° gives -2 before wrapping.
    double cts = static_cast<double>(trueCourseDeg) - variationDeg;
    if (leewayApplied) {
        if (leewaySide == 1)
            cts -= leewayDeg;
        else if (leewaySide == 2)
            cts += leewayDeg;
    }
    return static_cast<float>(Angles::Wrap360(cts));
}

QStringList LegListLines(const QVector<RouteLeg>& route, float* totalNm, bool blankFourth)
{
    using CMQuorvel1::LatitudeToText;
    using CMQuorvel1::LongitudeToText;
    QStringList lines;
    double total = 0;
    // Each leg gives four lines: from, to, speed with range and bearing, and a spacer that is a
    // space or empty.
    for (qsizetype k = 0; k + 1 < route.size(); ++k) {
        const RouteLeg& a = route[k];
        const RouteLeg& b = route[k + 1];
        const auto rb = CMQuorvel1::RangeBearing(a.Start, b.Start);
        total += rb.rangeNm;
        // Halves of a degree go to the even degree.
        const double bearing = std::nearbyint(static_cast<double>(rb.bearingTrueDeg));
        lines << QStringLiteral("From   :") + LatitudeToText(a.Start.lat) + QStringLiteral(",") +
                     LongitudeToText(a.Start.lon) + QStringLiteral("   ") + a.StartName.trimmed();
        lines << QStringLiteral("To      :") + LatitudeToText(b.Start.lat) + QStringLiteral(" , ") +
                     LongitudeToText(b.Start.lon) + QStringLiteral("   ") + a.EndName.trimmed();
        lines << QStringLiteral("Speed : ") + PlainNumber(a.Speed) + QStringLiteral(" Kn.  ") +
                     QStringLiteral("Range = ") + CMQuorvel1::FormatTenths(rb.rangeNm) + QStringLiteral("  Bearing = ") +
                     CMQuorvel1::FormatBearing(static_cast<float>(bearing)) + QStringLiteral("°T");
        lines << (blankFourth ? QStringLiteral(" ") : QString());
    }
    // The sum of the leg ranges is written only when a pointer is given.
    if (totalNm)
        *totalNm = static_cast<float>(total);
    return lines;
}

QStringList RefPortBlock(const QVector<PortTurningPoints>& ports)
{
    QStringList out;
    for (const PortTurningPoints& p : ports) {
        out << QStringLiteral("Port Name ") + p.portName;
        out << p.lines;
        out << QStringLiteral(" ");
    }
    return out;
}

}  // namespace Passage
