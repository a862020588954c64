/*
 * Builds the texts, file contents, print pages and checks that surround the tide window's day and
 * month predictions and its sun table. Day copies, hourly files and month files are assembled from
 * the lines computed elsewhere, with CR LF endings and tab-separated columns. A month of sun and
 * twilight times is computed day by day into a SunMonth, which then feeds both the file text and
 * the print lines. Month listings are split back into days and laid out either as a weekly
 * calendar or, when a day has too many turning points, as plain running columns. Latitude and
 * longitude typed by the user are filtered and checked before a sun month is computed.
 */
#include "tidewindow/tide_outputs.h"

#include "core/area_clock.h"
#include "core/leading_number.h"
#include "core/position_text.h"
#include "streams/diamond_reports.h"

#include <algorithm>
#include <cmath>

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION ""
#endif

namespace TideWindow {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const char* const kEnglishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

QString TimeNote(bool summerTime)
{
    return DiamondReports::TimeBasisLine(summerTime);
}

QString PublisherLine()
{
    const QString version = QStringLiteral(QUORVEL_VERSION);
    // With no version compiled in, the line is "Quorvel" alone, with no trailing blank.
    return version.isEmpty() ? QStringLiteral("Quorvel") : QStringLiteral("Quorvel ") + version;
}

QString SpringsNeapsPhase(std::optional<double> lagHours)
{
    struct Band {
        double high;
        const char* text;
    };
    // Upper bounds, in hours, of the lag from the S2 high to the next M2 high. The first band
    // whose bound is at least the lag wins: for example, a lag of 6.0 h passes 5.2 and stops at
    // 6.8, giving "Neaps".
    static const Band kBands[] = {{0.3, "Springs"},         {1.4, "Springs +1 day"},  {1.9, "Springs +2 days"},
                                  {2.5, "Springs +3 days"}, {3.3, "Neaps -3 days"},   {4.3, "Neaps -2 days"},
                                  {5.2, "Neaps -1days"},    {6.8, "Neaps"},           {7.7, "Neaps +1 day"},
                                  {8.5, "Neaps +2 days"},   {9.3, "Neaps +3 days"},   {10.2, "Springs -3 days"},
                                  {10.9, "Springs -2 days"}, {14.0, "Springs -1 day"}};
    // A missing, non-finite or negative lag, or one above 14.0 h, gives an empty phase text.
    if (!lagHours || !std::isfinite(*lagHours) || *lagHours < 0)
        return {};
    for (const Band& b : kBands)
        if (*lagHours <= b.high + 1e-9)
            return QLatin1String(b.text);
    return {};
}

QString DayCopyText(const QStringList& dayLines, bool summerTime, std::optional<double> lagHours)
{
    QString s;
    for (const QString& l : dayLines)
        s += l + kCrLf;
    s += (summerTime ? QStringLiteral("(Summer Time)") : QStringLiteral("(Standard Time)")) + kCrLf;
    // An empty phase still ends with CR LF, so the copy always ends with the time-basis line and
    // one more line.
    s += SpringsNeapsPhase(lagHours) + kCrLf;
    return s;
}

QString SunEventText(std::optional<double> hours)
{
    if (!hours || !std::isfinite(*hours))
        return QStringLiteral("None");
    // Wraps times that spill past either midnight onto the 24-hour clock: -1.5 becomes 22.5 and
    // 25.25 becomes 1.25.
    double h = std::fmod(*hours, 24.0);
    if (h < 0)
        h += 24.0;
    return CMQuorvel1::HoursToHHMM(float(h));
}

QString SunCopyText(const QString& portName, const QDate& date, std::optional<double> sunrise,
                    std::optional<double> sunset)
{
    // The date is written as unpadded day/month/year numbers, not in the regional pattern.
    return QStringLiteral("Port : ") + portName.trimmed() + kCrLf +
           QStringLiteral("Date : %1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year()) + kCrLf + kCrLf +
           QStringLiteral("Sun rise : ") + SunEventText(sunrise) + kCrLf + QStringLiteral("Sun set  : ") +
           SunEventText(sunset) + kCrLf;
}

QStringList HourlyLines(const TideHtPrediction::TideDayCurve& curve, const QLocale& locale)
{
    QStringList out;
    // At most 144 points are written, one day at 10-minute steps, even when the curve holds more.
    for (int k = 0; k < 144 && k < curve.tide.size(); ++k)
        out << CMQuorvel1::HoursToHHMM(curve.tide[k].timeH) + QStringLiteral("    ") +
                   HeightText1(curve.tide[k].valueM, locale);
    return out;
}

QString HourlyFileText(const QString& portLine, const QString& dateLine, const TideHtPrediction::TideDayCurve& curve,
                       const QLocale& locale)
{
    QString s = portLine + kCrLf + dateLine + kCrLf;
    for (int k = 0; k < 144 && k < curve.tide.size(); ++k)
        s += QLatin1Char('\t') + CMQuorvel1::HoursToHHMM(curve.tide[k].timeH) + QLatin1Char('\t') +
             locale.toString(double(curve.tide[k].valueM), 'f', 2) + kCrLf;
    return s;
}

std::optional<QString> MonthFileText(const MonthListing& listing)
{
    // The same threshold as MonthCopyText: a listing of 10 lines or fewer counts as no month
    // computed.
    if (listing.lines.size() <= 10)
        return std::nullopt;
    QString s;
    // Starts after the " Months" and "Prediction " lines and drops blank lines. A line containing
    // ':' is a turning point and is split into tab-separated time (its first 5 characters) and the
    // rest from character 7. Other lines, such as the port, month/year and day headings, are
    // copied as they are.
    for (int i = 2; i < listing.lines.size(); ++i) {
        const QString t = listing.lines[i].trimmed();
        if (t.isEmpty())
            continue;
        if (t.contains(QLatin1Char(':')))
            s += QLatin1Char('\t') + t.left(5) + QLatin1Char('\t') + t.mid(7) + kCrLf;
        else
            s += t + kCrLf;
    }
    return s;
}

QString SafeFileName(const QString& text)
{
    QString s = text.trimmed();
    // Control characters, DEL, and the characters reserved in file names on common systems become
    // '_'. For example, "Port: A" becomes "Port_ A".
    for (QChar& c : s)
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // A name reduced to nothing, or to "." or "..", would name the folder itself, so it becomes
    // "_".
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
        s = QStringLiteral("_");
    return s;
}

QString MonthFileName(const MonthListing& listing)
{
    const int m = listing.date.month();
    // The month abbreviation is always English, whatever the locale, so the file name does not
    // depend on regional settings. A month outside 1..12 leaves an empty part between the
    // underscores.
    const QString month = m >= 1 && m <= 12 ? QLatin1String(kEnglishMonths[m - 1]) : QString();
    return SafeFileName(listing.portName.trimmed() + QLatin1Char('_') + month + QLatin1Char('_') +
                        QString::number(listing.date.year()));
}

QString SunMonth::clockText() const
{
    return CMQuorvel1::ClockText(clockHoursFromUT + (summerTime ? 1.0 : 0.0));
}

QString SunDateText(const QDate& date, const QLocale& locale)
{
    // Only the month of the helper date matters to "MMM". Using the month number as its day always
    // gives a valid date, since 1..12 is never past a month's end.
    return QLatin1Char(' ') + QString::number(date.day()) + QLatin1Char(' ') +
           locale.toString(QDate(2001, date.month(), date.month()), QStringLiteral("MMM")) + QLatin1Char(' ') +
           QString::number(date.year());
}

SunMonth ComputeSunMonth(int year, int month, const CMQuorvel1::Position& where, double clockHoursFromUT,
                         bool summerTime, const QString& place, const QString& latitudeText,
                         const QString& longitudeText, const QLocale& locale)
{
    SunMonth t;
    t.year = year;
    t.month = month;
    t.place = place;
    t.latitudeText = latitudeText;
    t.longitudeText = longitudeText;
    t.clockHoursFromUT = clockHoursFromUT;
    t.summerTime = summerTime;
    const int days = TideHtPrediction::DaysInSelectedMonth(year, month);
    t.days.reserve(days);
    for (int d = 1; d <= days; ++d) {
        const TideHtPrediction::SunTimes s =
            TideHtPrediction::CalcSunTimes(where, d, month, year, clockHoursFromUT, summerTime);
        SunDay day;
        day.dateText = SunDateText(QDate(year, month, d), locale);
        // The six times are stored in this order. They are read back through SunEvent values, so
        // that enumeration's order must match this list.
        day.events = {s.nauticalDawn, s.civilDawn, s.sunrise, s.sunset, s.civilDusk, s.nauticalDusk};
        t.days << day;
    }
    // Moon phases get the same one-hour summer shift that clockText shows.
    t.phases = TideHtPrediction::CalcMoonPhases(year, month, clockHoursFromUT + (summerTime ? 1.0 : 0.0));
    return t;
}

std::optional<double> LengthBetween(std::optional<double> start, std::optional<double> end)
{
    if (!start || !end)
        return std::nullopt;
    double l = *end - *start;
    // An end before the start is taken to fall after midnight: from 20.0 to 4.0 gives -16 + 24 = 8
    // hours. Either time missing gives nothing.
    if (l < 0)
        l += 24.0;
    return l;
}

QString SunFileText(const SunMonth& t)
{
    QString s = QLatin1Char('\t') + t.place + QLatin1Char('\t') + t.latitudeText + QLatin1Char('\t') +
                t.longitudeText + kCrLf;
    s += QStringLiteral("\tDate\tSunrise\tSunset\tCivil Twilights\t\tNautical Twilights") + kCrLf;
    for (const SunDay& d : t.days) {
        s += QLatin1Char('\t') + d.dateText;
        // The columns are reordered to match the heading: sunrise, sunset, then each twilight
        // pair.
        for (int e : {Sunrise, Sunset, CivilDawn, CivilDusk, NauticalDawn, NauticalDusk})
            s += QLatin1Char('\t') + SunEventText(d.events[size_t(e)]);
        s += kCrLf;
    }
    s += TimeNote(t.summerTime) + QStringLiteral(", clock ") + t.clockText() + kCrLf;
    return s;
}

QStringList SunPrintLines(const SunMonth& t)
{
    QStringList l;
    l << QString() << QString();
    l << QLatin1Char('\t') + t.place + QLatin1Char('\t') + t.latitudeText + QLatin1Char('\t') + t.longitudeText;
    l << QString() << QString();
    l << QStringLiteral("\tDate\t\tSunrise\tSunset\t\tCivil Twilights\t\tNautical Twilights");
    l << QString();
    for (int i = 0; i < t.days.size(); ++i) {
        const SunDay& d = t.days[i];
        auto e = [&](SunEvent ev) { return SunEventText(d.events[size_t(ev)]); };
        // Days 1 to 9 get one extra blank, so their date texts line up with two-digit days.
        l << QLatin1Char('\t') + (i + 1 < 10 ? QStringLiteral(" ") : QString()) + d.dateText + QLatin1Char('\t') +
                 e(Sunrise) + QLatin1Char('\t') + e(Sunset) + QStringLiteral("\t\t") + e(CivilDawn) +
                 QLatin1Char('\t') + e(CivilDusk) + QStringLiteral("\t\t") + e(NauticalDawn) + QLatin1Char('\t') +
                 e(NauticalDusk);
    }
    l << QString() << QString() << QString();
    for (const QString& text : t.phases.texts)
        l << QLatin1Char('\t') + text;
    l << QString() << QString();
    l << QLatin1Char('\t') + kApproximateNote;
    l << QLatin1Char('\t') + TimeNote(t.summerTime) + QStringLiteral(", clock ") + t.clockText();
    l << QString();
    for (const QString& n : DiamondReports::DataOwnerNotice())
        l << (n.isEmpty() ? QString() : QLatin1Char('\t') + n);
    l << QString() << QLatin1Char('\t') + PublisherLine();
    return l;
}

std::variant<CMQuorvel1::Position, QString> CheckSunPosition(const QString& latitudeText, const QString& longitudeText)
{
    // A single checker serves both axes, taking the length limit, the two allowed hemisphere
    // letters and the magnitude limit as parameters. It returns either the degrees or the message
    // to show.
    auto check = [](const QString& raw, int maxChars, QChar a, QChar b, bool latitude,
                    double limit) -> std::variant<double, QString> {
        const QString t = raw.trimmed();
        const QString what = latitude ? QStringLiteral("Latitude") : QStringLiteral("Longitude");
        if (t.isEmpty())
            return what + QStringLiteral(" is empty.");
        if (t.size() > maxChars)
            return what + QStringLiteral(" \"%1\" is longer than %2 characters.").arg(t).arg(maxChars);
        const QChar last = t.back(), first = t.front();
        if (last != a && last != b)
            return what + QStringLiteral(" \"%1\" does not end in %2 or %3.").arg(t, a, b);
        if (first == a || first == b)
            return what + QStringLiteral(" \"%1\" starts with its hemisphere letter.").arg(t);
        const CMQuorvel1::ParsedCoordinate p = latitude ? CMQuorvel1::ParseLatitude(t) : CMQuorvel1::ParseLongitude(t);
        if (!p.ok())
            return p.reason;
        // The magnitude must lie strictly below the limit, so 180 degrees of longitude or 90 of
        // latitude is refused. A NaN also fails this test.
        if (!(std::fabs(double(*p.value)) < limit))
            return what + QStringLiteral(" \"%1\" is not below %2 degrees.").arg(t).arg(limit);
        return double(*p.value);
    };
    // Longitude is checked first, so when both boxes are wrong only the longitude's message is
    // returned.
    const auto lon = check(longitudeText, 10, QLatin1Char('W'), QLatin1Char('E'), false, 180.0);
    if (const QString* r = std::get_if<QString>(&lon))
        return *r;
    const auto lat = check(latitudeText, 9, QLatin1Char('N'), QLatin1Char('S'), true, 90.0);
    if (const QString* r = std::get_if<QString>(&lat))
        return *r;
    return CMQuorvel1::Position{std::get<double>(lat), std::get<double>(lon)};
}

QString FilterPositionText(const QString& typed, QChar firstLetter, QChar secondLetter)
{
    QString out;
    for (QChar c : typed) {
        const QChar u = c.toUpper();
        // Keeps only digits, points and the two hemisphere letters, raised to upper case. For
        // example, "50 12.5n" with N and S gives "5012.5N".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            out += c;
        else if (u == firstLetter || u == secondLetter)
            out += u;
    }
    return out;
}

CurvePrintScale CurvePrintScaleFor(const QVector<double>& heightsM)
{
    double hmax = 0, hmin = 0;
    for (double h : heightsM) {
        if (!std::isfinite(h))
            continue;
        hmax = std::max(hmax, h);
        hmin = std::min(hmin, h);
    }
    CurvePrintScale s;
    // The lift is the whole metres needed to bring the lowest height to 0 or above; the 1e-9 keeps
    // an exact -2.0 at a lift of 2. With a minimum of -0.4 and a maximum of 5.3, the lift is 1 and
    // the scale has floor(6.3) + 1 = 7 metres. Non-finite heights are skipped, so an empty list
    // gives a lift of 0 and 1 metre.
    s.liftM = hmin < 0 ? int(std::ceil(-hmin - 1e-9)) : 0;
    s.metres = int(std::floor(hmax + s.liftM + 1e-9)) + 1;
    return s;
}

MonthPrintLayout LayOutMonth(const MonthListing& listing)
{
    MonthPrintLayout out;
    // The days: from position 4 each day is a separator, its heading and
    // one line per high or low water.
    struct Day {
        int number = 0;
        QStringList lines;  // heading and its turning points
    };
    QVector<Day> days;
    // A non-blank line without ':' starts a day numbered by its leading number (0 when
    // unreadable). Lines with ':' attach to the day before them, and any such line before the
    // first day is dropped.
    for (int i = 4; i < listing.lines.size(); ++i) {
        const QString& l = listing.lines[i];
        if (l.trimmed().isEmpty())
            continue;
        if (!l.contains(QLatin1Char(':'))) {
            days.push_back({CMQuorvel1::LeadingNumber<int>(l, {.sign = false, .fraction = false}).value_or(0), {l}});
        } else if (!days.isEmpty()) {
            days.back().lines << l;
        }
    }
    for (const Day& d : days)
        if (d.lines.size() - 1 > 4)
            out.unformatted = true;

    if (out.unformatted) {
        // Running columns of the lines from the first day's heading on.
        QStringList work = listing.lines.mid(5);
        constexpr int kColumnLines = 57;
        constexpr int kColumns = 5;
        for (int start = 0; start < work.size(); start += kColumnLines * kColumns) {
            MonthPrintPage page;
            for (int c = 0; c < kColumns && start + c * kColumnLines < work.size(); ++c) {
                PrintedColumn col;
                // A line is marked as a heading when it is the first line or follows a blank line.
                // Each page holds 5 columns of 57 lines.
                for (int i = start + c * kColumnLines; i < std::min<int>(work.size(), start + (c + 1) * kColumnLines); ++i)
                    col.push_back({work[i], i == 0 || work[i - 1].trimmed().isEmpty()});
                page.columns << col;
            }
            out.pages << page;
        }
        return out;
    }

    // The calendar: week columns, Monday at the top, eight lines a day.
    constexpr int kCell = 8;
    const int year = listing.date.year(), month = listing.date.month();
    const QDate first(year, month, 1);
    // A listing date that is not a valid date gives a layout with no pages.
    if (!first.isValid())
        return out;
    const int firstWeekday = first.dayOfWeek();
    QVector<PrintedColumn> weeks(6, PrintedColumn(7 * kCell));
    int lastWeek = 0;
    for (const Day& d : days) {
        const QDate date(year, month, d.number);
        if (!date.isValid())
            continue;
        // The week column counts from the week holding the 1st. If the 1st is a Wednesday (3), day
        // 1 falls in week (0+2)/7 = 0 and Monday the 6th in week (5+2)/7 = 1.
        const int week = (d.number - 1 + firstWeekday - 1) / 7;
        const int row = (date.dayOfWeek() - 1) * kCell;
        lastWeek = std::max(lastWeek, week);
        // A cell holds at most 8 lines: the heading and up to 7 turning points. Only the heading
        // is flagged.
        for (int k = 0; k < d.lines.size() && k < kCell; ++k)
            weeks[week][row + k] = {d.lines[k].trimmed(), k == 0};
    }
    MonthPrintPage page1;
    for (int w = 0; w < 5; ++w)
        page1.columns << weeks[w];
    out.pages << page1;
    // A sixth week, such as day 31 when the 1st is a Saturday ((30+5)/7 = 5), goes alone onto a
    // second page.
    if (lastWeek >= 5) {
        MonthPrintPage page2;
        page2.columns << weeks[5];
        out.pages << page2;
    }
    return out;
}

QStringList MonthPrintHeading(const MonthListing& listing, int displayOption, bool unformatted)
{
    QStringList l;
    l << QStringLiteral("Port : ") + listing.portName.trimmed() + QStringLiteral("   Months Predictions");
    if (unformatted)
        l << QStringLiteral("(Complex predictions - print is unformated)");
    QString year = QStringLiteral("Year :  ") + QString::number(listing.date.year());
    // Display option 1 states chart datum. Otherwise a non-zero user depth is noted, because the
    // listed heights include it.
    if (displayOption == 1)
        year += QStringLiteral(" - Heights to Chart Datum");
    else if (listing.userDepthM != 0)
        year += QStringLiteral(" - Heights include user charted depth of ") +
                QString::number(double(listing.userDepthM)) + QStringLiteral(" Metres");
    l << year;
    return l;
}

}  // namespace TideWindow
