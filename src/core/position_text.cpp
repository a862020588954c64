#include "core/position_text.h"

#include <QLocale>
#include <cmath>
#include <cstdint>

namespace CMQuorvel1 {

namespace {

// Beyond this a position or a time is nonsense and would overflow the
// integer parts of its text.
constexpr double kLargest = 1.0e7;

bool Printable(double v)
{
    return std::isfinite(v) && std::fabs(v) < kLargest;
}

QString Minutes2(float m)
{
    return QString::asprintf("%05.2f", double(m));
}

QString Minutes3(float m)
{
    return QString::asprintf("%06.3f", double(m));
}

QString Degrees(int64_t g, int width)
{
    return QStringLiteral("%1").arg(g, width, 10, QLatin1Char('0'));
}

struct WholeDegreesAndMinutes {
    int64_t degrees = 0;
    float minutes = 0.0f;
};

// A latitude's whole degrees (without sign) and its minutes, not yet carried.
WholeDegreesAndMinutes SplitLatitude(float latDeg)
{
    const float d = std::trunc(latDeg);
    const float f = static_cast<float>(double(std::fabs(latDeg - d)) + 0.00000001);
    return {static_cast<int64_t>(std::fabs(d)), f * 60.0f};
}

}  // namespace

QString LatitudeToText(float latDeg)
{
    if (!Printable(latDeg))
        return {};
    auto [g, m] = SplitLatitude(latDeg);
    if (m >= 60.0f) {
        ++g;
        m = 0.0f;
    }
    QString minutes = Minutes2(m);
    // Minutes that read 59.99 are shown as the next whole degree.
    if (minutes.toDouble() >= 59.99) {
        minutes = QStringLiteral("00.00");
        ++g;
    }
    return Degrees(g, 2) + QLatin1Char('.') + minutes.left(5) + QLatin1Char(latDeg >= 0.0f ? 'N' : 'S');
}

QString LatitudeToText3(float latDeg)
{
    if (!Printable(latDeg))
        return {};
    auto [g, m] = SplitLatitude(latDeg);
    QString minutes = Minutes3(m);
    // Minutes from 59.9995 would print as 60.000, which no reader accepts.
    if (m >= 60.0f || minutes.toDouble() >= 60.0) {
        ++g;
        minutes = Minutes3(0.0f);
    }
    return Degrees(g, 2) + QLatin1Char('.') + minutes + QLatin1Char(latDeg >= 0.0f ? 'N' : 'S');
}

namespace {

QString LongitudeText(float lonDeg, bool threeDecimals)
{
    if (!Printable(lonDeg))
        return {};
    // East longitudes a hair below a whole degree count as that degree.
    const double d = lonDeg >= 0.0f ? std::floor(double(lonDeg) + 0.00001) : std::trunc(double(lonDeg));
    int64_t g = static_cast<int64_t>(std::fabs(d));
    const float f = static_cast<float>(std::fabs(double(lonDeg) - d));
    float m = f * 60.0f;
    if (m > 59.99f) {
        ++g;
        m = 0.0f;
    }
    const QString minutes = threeDecimals ? Minutes3(m) : Minutes2(m).left(5);
    return Degrees(g, 3) + QLatin1Char('.') + minutes + QLatin1Char(lonDeg >= 0.0f ? 'E' : 'W');
}

}  // namespace

QString LongitudeToText(float lonDeg)
{
    return LongitudeText(lonDeg, false);
}

QString LongitudeToText3(float lonDeg)
{
    return LongitudeText(lonDeg, true);
}

namespace {

ParsedDegrees ParseCoordinate(const QString& text, double maxDeg, QChar positive, QChar negative,
                              const char* what)
{
    auto refuse = [&](const QString& why) {
        return ParsedDegrees{std::nullopt,
                                QStringLiteral("%1 '%2': %3").arg(QLatin1String(what), text, why)};
    };
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            s.append(c);
    }
    double sign = 1.0;
    if (!s.isEmpty() && s.back() == positive) {
        s.chop(1);
    } else if (!s.isEmpty() && s.back() == negative) {
        sign = -1.0;
        s.chop(1);
    }
    if (s.isEmpty())
        return refuse(QStringLiteral("no number"));
    if (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+'))
        return refuse(QStringLiteral("a sign is not part of a position; give the hemisphere letter"));
    for (QChar c : s) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
            return refuse(QStringLiteral("unexpected character '%1'").arg(c));
    }
    // Degrees end at the first point; text without a point is minutes alone.
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    const QString degText = point < 0 ? QString() : s.left(point);
    QString minText = point < 0 ? s : s.mid(point + 1);
    if (minText.count(QLatin1Char('.')) > 1)
        return refuse(QStringLiteral("more than one decimal point in the minutes"));
    bool minHasDigit = false;
    for (QChar c : minText)
        minHasDigit = minHasDigit || c.isDigit();
    if (!minText.isEmpty() && !minHasDigit)
        return refuse(QStringLiteral("no minutes"));
    if (degText.isEmpty() && !minHasDigit)
        return refuse(QStringLiteral("no number"));
    if (minText.startsWith(QLatin1Char('.')))
        minText.prepend(QLatin1Char('0'));
    if (minText.endsWith(QLatin1Char('.')))
        minText.append(QLatin1Char('0'));
    const QLocale c = QLocale::c();
    const double deg = degText.isEmpty() ? 0.0 : c.toDouble(degText);
    const double min = minText.isEmpty() ? 0.0 : c.toDouble(minText);
    if (deg > maxDeg)
        return refuse(QStringLiteral("degrees %1 beyond %2").arg(degText).arg(maxDeg));
    if (min >= 60.0)
        return refuse(QStringLiteral("minutes %1 not below 60").arg(minText));
    const double value = min / 60.0 + deg;
    if (value > maxDeg)
        return refuse(QStringLiteral("beyond %1 degrees").arg(maxDeg));
    return ParsedDegrees{sign * value, {}};
}

ParsedCoordinate InSinglePrecision(const ParsedDegrees& d)
{
    if (!d.value)
        return ParsedCoordinate{std::nullopt, d.reason};
    return ParsedCoordinate{static_cast<float>(*d.value), {}};
}

}  // namespace

ParsedDegrees ParseLatitudeDegrees(const QString& text)
{
    return ParseCoordinate(text, 90.0, QLatin1Char('N'), QLatin1Char('S'), "latitude");
}

ParsedDegrees ParseLongitudeDegrees(const QString& text)
{
    return ParseCoordinate(text, 180.0, QLatin1Char('E'), QLatin1Char('W'), "longitude");
}

ParsedCoordinate ParseLatitude(const QString& text)
{
    return InSinglePrecision(ParseLatitudeDegrees(text));
}

ParsedCoordinate ParseLongitude(const QString& text)
{
    return InSinglePrecision(ParseLongitudeDegrees(text));
}

namespace {

struct HoursMinutes {
    bool negative = false;
    int64_t hours = 0;
    int minutes = 0;
};

// Hours to the nearest whole minute (halves to even), split into sign,
// hours and minutes.
std::optional<HoursMinutes> SplitToNearestMinute(float hours)
{
    if (!Printable(hours))
        return std::nullopt;
    const auto total = static_cast<int64_t>(std::nearbyint(double(hours) * 60.0));
    HoursMinutes r;
    r.negative = total < 0;
    const int64_t a = total < 0 ? -total : total;
    r.hours = a / 60;
    r.minutes = int(a % 60);
    return r;
}

QString HoursText(const HoursMinutes& t)
{
    return (t.negative ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(t.hours, 2, 10, QLatin1Char('0'));
}

QString MinutesText(const HoursMinutes& t)
{
    return QStringLiteral("%1").arg(t.minutes, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString HoursToHHMM(float hours)
{
    auto t = SplitToNearestMinute(hours);
    if (!t)
        return {};
    if (!t->negative && t->hours == 24)
        t->hours = 0;
    return HoursText(*t) + QLatin1Char(':') + MinutesText(*t);
}

QString DurationToHHMM(float hours)
{
    const auto t = SplitToNearestMinute(hours);
    if (!t)
        return {};
    return HoursText(*t) + QLatin1Char(':') + MinutesText(*t);
}

QString DurationToHHMM2(float hours)
{
    return DurationToHHMM(hours);
}

QString HoursToHrsMin(float hours)
{
    const auto t = SplitToNearestMinute(hours);
    if (!t)
        return {};
    return HoursText(*t) + QStringLiteral("Hrs ") + MinutesText(*t) + QStringLiteral("Min ");
}

QString TrackFileExtension(int month)
{
    static const char* const ext[12] = {".jan", ".feb", ".mar", ".apr", ".may", ".jun",
                                        ".jul", ".aug", ".sep", ".oct", ".nov", ".dec"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(ext[month - 1]);
}

QString DefaultTrackFileName(const QDate& today)
{
    if (!today.isValid())
        return {};
    const int yy = ((today.year() % 100) + 100) % 100;
    return QStringLiteral("trak%1%2").arg(yy, 2, 10, QLatin1Char('0')).arg(today.day(), 2, 10, QLatin1Char('0'))
           + TrackFileExtension(today.month());
}

QString PadThreeDigits(int k)
{
    if (k >= 0 && k <= 999)
        return QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0'));
    return QString::number(k);
}

}  // namespace CMQuorvel1
