/*
 * Converts between the instrument settings and the texts of the settings dialog's boxes: numbers
 * to text and back, receiver types with their baud codes, recording intervals, AIS target line
 * items and port names. Each list is a function-local static, built on first use and returned by
 * reference, so the positions the lookup functions return index those same lists. The readers
 * return nothing when a text does not parse or does not fit.
 */
#include "instruments/instrument_settings.h"

#include "core/leading_number.h"
#include "platform/serial_ports.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

namespace Instruments {

QString NumberText(float value)
{
    // Shortest text that reads back as the same float: 0.1f shows "0.1".
    // Fixed notation: the boxes read no exponent.
    char buffer[80];
    // With a format and no precision, to_chars writes the shortest digits that read back as the
    // same float; the largest float in fixed form is about 40 characters, so 80 fits.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    QString t = QString::fromLatin1(buffer, r.ptr - buffer);
    // Negative zero prints as "-0" and is shown as "0".
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

std::optional<int16_t> WholeNumber(const QString& text)
{
    bool ok = false;
    // Blanks are trimmed first, so " 12 " reads as 12; a text that is not a finite number gives
    // nothing.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Under the default rounding mode, "2.5" gives 2, "3.5" gives 4 and "-0.5" gives -0, which
    // casts to 0.
    const double r = std::nearbyint(v);  // the default rounding: halves to even
    // The range is checked after rounding: "32767.4" gives 32767, while "32767.5" rounds to 32768
    // and is refused.
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<float> FloatNumber(const QString& text)
{
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    // The finiteness check refuses infinities and NaN even when the conversion reports success.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

const QStringList& GpsTypeItems()
{
    static const QStringList items = {QStringLiteral("Standard NMEA 0183"), QStringLiteral("Garmin (NMEA 0183)"),
                                      QStringLiteral("Magellan(NMEA 0183)"), QStringLiteral("USB 4800 Baud"),
                                      QStringLiteral("USB 9600 Baud"),      QStringLiteral("USB 19200 Baud"),
                                      QStringLiteral("USB 38400 Baud")};
    return items;
}

int BaudCodeOfGpsType(int type)
{
    // Type 4 ("USB 4800 Baud") and the three NMEA types share code 4.
    return type >= 5 && type <= 7 ? type : 4;
}

int GpsTypeNumber(const QString& stored)
{
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    return ok ? n : 0;
}

int GpsTypePosition(const QString& stored)
{
    const int n = GpsTypeNumber(stored);
    // Stored "3" shows position 2 ("Magellan"); "0", "8" and non-numeric text show position 0.
    return n >= 1 && n <= 7 ? n - 1 : 0;
}

const std::vector<IntervalItem>& RecordIntervals()
{
    static const std::vector<IntervalItem> items = {{"5 Secs", 5},  {"10 Secs", 10}, {"15 Secs", 15},
                                                    {"30 Secs", 30}, {"1 Min", 60},   {"2 Mins", 120},
                                                    {"5 Mins", 300}, {"10 Mins", 600}, {"15 Mins", 900}};
    return items;
}

int RecordIntervalPosition(int seconds)
{
    const auto& items = RecordIntervals();
    // The first item with the same seconds wins: 60 gives 4 ("1 Min"), and 45 gives -1.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].seconds == seconds)
            return static_cast<int>(i);
    return -1;
}

const QStringList& DataLineItems()
{
    static const QStringList items = {QStringLiteral("NONE"),        QStringLiteral("CPA"),
                                      QStringLiteral("Destination"), QStringLiteral("Dimensions"),
                                      QStringLiteral("Heading"),     QStringLiteral("MMSI"),
                                      QStringLiteral("Vessel Name"), QStringLiteral("Navstatus"),
                                      QStringLiteral("Ship Type")};
    return items;
}

int DataLinePosition(int code)
{
    return code >= 0 && code <= 8 ? code : 0;
}

std::optional<PortName> ParsePortName(const QString& text)
{
    const QString t = text.trimmed();
    // A listed port's own text, "3 (/dev/ttyS2)", names the number shown.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,4})(\\s*\\(.*\\))?$"));
    // The parenthesised suffix is ignored, so "3 (/dev/ttyS2)" and "3" both name port 2; "0" and
    // numbers above kLastPort + 1 give nothing.
    if (const QRegularExpressionMatch m = number.match(t); m.hasMatch()) {
        const int shown = m.captured(1).toInt();
        if (shown < 1 || shown > Platform::kLastPort + 1)
            return std::nullopt;
        return PortName{shown - 1, {}};
    }
    // A path must start with "/" and have something after it, and any control character refuses
    // it.
    if (!t.startsWith(QLatin1Char('/')) || t.size() < 2)
        return std::nullopt;
    for (const QChar c : t)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    return PortName{-1, t};
}

QString PortBoxText(int port)
{
    const QString path = Platform::SerialPortPath(port);
    // This text reads back through ParsePortName to the same port.
    return path.isEmpty() ? QString::number(port + 1) : QStringLiteral("%1 (%2)").arg(port + 1).arg(path);
}

}  // namespace Instruments
