// Dates typed by the user in the regional short form ("15/03/2024") in a
// few locales, and the times and day counts made from them: the first line
// is the date text, the next bytes (when present) a time of day, hours to
// add and a Julian day number as little-endian doubles, and a count of days
// since 2000 as a little-endian 32-bit integer.
#include "core/dates.h"
#include "core/position_text.h"
#include "platform/regional.h"

#include <QLocale>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

double doubleAt(const QByteArray& bytes, qsizetype offset)
{
    double v = 0;
    if (offset + 8 <= bytes.size())
        std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Platform::LocaleRegionalDates locales[] = {
        Platform::LocaleRegionalDates(QLocale(QLocale::English, QLocale::UnitedKingdom)),
        Platform::LocaleRegionalDates(QLocale(QLocale::English, QLocale::UnitedStates)),
        Platform::LocaleRegionalDates(QLocale(QLocale::German, QLocale::Germany)),
        Platform::LocaleRegionalDates(QLocale(QLocale::Chinese, QLocale::China)),
    };
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QString text = QString::fromUtf8(lineEnd < 0 ? bytes : bytes.left(lineEnd));
    const QByteArray numbers = lineEnd < 0 ? QByteArray() : bytes.mid(lineEnd + 1);
    const double timeH = doubleAt(numbers, 0);
    const double elapsedH = doubleAt(numbers, 8);
    const double julianDay = doubleAt(numbers, 16);
    int32_t daysSince2000 = 0;
    if (numbers.size() >= 28)
        std::memcpy(&daysSince2000, numbers.constData() + 24, sizeof daysSince2000);

    for (const Platform::LocaleRegionalDates& regional : locales) {
        const std::optional<QDate> date = regional.readDate(text);
        if (!date || !date->isValid())
            continue;
        regional.shortDateText(*date);
        regional.abbreviatedDayName(*date);
        CMQuorvel1::DayOfYearToDate(date->dayOfYear(), date->year());
        CMQuorvel1::AddHoursToTime(Moment::FromDate(*date, static_cast<float>(timeH)),
                                   static_cast<float>(elapsedH));
        CMQuorvel1::DefaultTrackFileName(*date);
        DecodeGrib::JulianDay(date->day(), date->month(), date->year(), 0, 0, 0);
    }
    CMQuorvel1::HoursToHHMM(static_cast<float>(timeH));
    CMQuorvel1::DurationToHHMM(static_cast<float>(elapsedH));
    CMQuorvel1::DurationToHHMM2(static_cast<float>(elapsedH));
    CMQuorvel1::HoursToHrsMin(static_cast<float>(elapsedH));
    DecodeGrib::DateTimeFromJulianDay(julianDay);
    DecodeGrib::DateFromJulianDay(julianDay);
    DecodeGrib::DateFromDaysSince2000(daysSince2000);
    return 0;
}
