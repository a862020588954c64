#include "core/startup.h"

#include "platform/regional.h"

namespace CMQuorvel1 {
namespace {

struct ProbeRow {
    bool yearFirst;
    const char* separator;
    const char* probe;
    const char* wednesdayPattern;  // the regional order puts the day first
    const char* thursdayPattern;   // the month first
};

constexpr ProbeRow kProbes[] = {
    {false, "-", "03-01-2001", "DD-MM-YYYY", "MM-DD-YYYY"},
    {false, "/", "03/01/2001", "DD/MM/YYYY", "MM/DD/YYYY"},
    {false, ".", "2001.03.01", "DD.MM.YYYY", "MM.DD.YYYY"},
    {true, "-", "2001-03-01", "YYYY-DD-MM", "YYYY-MM-DD"},
    {true, "/", "2001/03/01", "YYYY/DD/MM", "YYYY/MM/DD"},
    {true, ".", "2001.03.01", "YYYY.DD.MM", "YYYY.MM.DD"},
};

// Abbreviated Wednesday and Thursday in English, Basque, French, German,
// Spanish, Portuguese, Norwegian, Italian and Dutch.
constexpr const char* kWednesdays[] = {"Wed", "az.", "mer.", "Mi", "mi\xc3\xa9", "qua", "on", "mer", "wo"};
constexpr const char* kThursdays[] = {"Thu", "og.", "jeu", "Do", "jue", "qui", "to", "gio", "do"};

bool isOneOf(const QString& name, const char* const (&names)[9])
{
    for (const char* n : names) {
        if (name == QString::fromUtf8(n))
            return true;
    }
    return false;
}

}  // namespace

QString CheckDateFormat(const Platform::RegionalDates& regional, const QDate& today)
{
    QString separator = regional.dateSeparator();
    const QString dateText = regional.shortDateText(today);
    if (dateText.contains(QLatin1Char('/')))
        separator = QStringLiteral("/");
    if (dateText.contains(QLatin1Char('-')))
        separator = QStringLiteral("-");
    if (dateText.contains(QLatin1Char('.')))
        separator = QStringLiteral(".");

    // A two-digit year, or none, counts as a year at the end.
    const bool yearFirst = dateText.startsWith(QString::number(today.year()).rightJustified(4, QLatin1Char('0')));

    for (const ProbeRow& row : kProbes) {
        if (row.yearFirst != yearFirst || separator != QLatin1String(row.separator))
            continue;
        const auto probe = regional.readDate(QLatin1String(row.probe));
        if (!probe)
            return QString();
        const QString day = regional.abbreviatedDayName(*probe);
        if (isOneOf(day, kWednesdays) && !isOneOf(day, kThursdays))
            return QLatin1String(row.wednesdayPattern);
        if (isOneOf(day, kThursdays))
            return QLatin1String(row.thursdayPattern);
        return QString();
    }
    return QString();
}

QString CheckDateFormat()
{
    return CheckDateFormat(Platform::SystemRegionalDates(), QDate::currentDate());
}

QString DetectShortDateFormat(const Platform::RegionalDates& regional, const QDate& today)
{
    const QString found = CheckDateFormat(regional, today);
    return found.isEmpty() ? kFallbackShortDateFormat : found;
}

QString ShortDateText(const QDate& date, const QString& pattern)
{
    // The patterns name their fields in capitals, which QDate::toString
    // does not know: each field is written from the date's numbers (the
    // lower-case forms of Qt's own patterns are taken too).
    QString text = pattern.isEmpty() ? kFallbackShortDateFormat : pattern;
    text.replace(QStringLiteral("YYYY"), QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')),
                 Qt::CaseInsensitive);
    text.replace(QStringLiteral("MM"), QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')));
    text.replace(QStringLiteral("DD"), QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')),
                 Qt::CaseInsensitive);
    return text;
}

}  // namespace CMQuorvel1
