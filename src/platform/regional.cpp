#include "platform/regional.h"

#include <QRegularExpression>
#include <QStringList>

namespace Platform {

QString LocaleRegionalDates::dateSeparator() const
{
    // The first character of the short format that is neither a date
    // letter nor quoted text.
    const QString f = locale_.dateFormat(QLocale::ShortFormat);
    for (const QChar c : f) {
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c);
    }
    return QString();
}

QString LocaleRegionalDates::shortDateText(const QDate& date) const
{
    return locale_.toString(date, QLocale::ShortFormat);
}

std::optional<QDate> LocaleRegionalDates::readDate(const QString& text) const
{
    static const QRegularExpression numbers(QStringLiteral("\\d+"));
    QStringList parts;
    for (auto it = numbers.globalMatch(text); it.hasNext();)
        parts << it.next().captured();
    if (parts.size() != 3)
        return std::nullopt;

    const QString f = locale_.dateFormat(QLocale::ShortFormat);
    const qsizetype dayAt = f.indexOf(QLatin1Char('d'));
    const qsizetype monthAt = f.indexOf(QLatin1Char('M'));
    const qsizetype yearAt = f.indexOf(QLatin1Char('y'));
    if (dayAt < 0 || monthAt < 0 || yearAt < 0)
        return std::nullopt;
    const bool dayFirst = dayAt < monthAt;

    int year = 0, first = 0, second = 0;
    qsizetype yearIndex = -1;
    for (qsizetype i = 0; i < 3; ++i) {
        if (parts[i].size() == 4) {
            yearIndex = i;
            break;
        }
    }
    if (yearIndex < 0) {
        // No four-digit year: the regional position of the year holds it.
        yearIndex = (yearAt < dayAt && yearAt < monthAt) ? 0 : (yearAt > dayAt && yearAt > monthAt) ? 2 : 1;
    }
    QStringList rest = parts;
    year = rest.takeAt(yearIndex).toInt();
    if (parts[yearIndex].size() <= 2)
        year += 2000;
    first = rest[0].toInt();
    second = rest[1].toInt();
    const int day = dayFirst ? first : second;
    const int month = dayFirst ? second : first;
    const QDate d(year, month, day);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString LocaleRegionalDates::abbreviatedDayName(const QDate& date) const
{
    return locale_.dayName(date.dayOfWeek(), QLocale::ShortFormat);
}

const RegionalDates& SystemRegionalDates()
{
    static const LocaleRegionalDates system{QLocale::system()};
    return system;
}

}  // namespace Platform
