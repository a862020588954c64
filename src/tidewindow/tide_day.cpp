/*
 * Helpers behind the tide window. They locate and open a port record in the TS folder and compute
 * one day's curve, high and low waters, and sun times. They also scale the plot, estimate the
 * springs-neaps lag from S2 and M2 peaks, read height and rate at a given time, and format day,
 * month and caption text. The functions share no state, and numbers and day names follow the
 * locale passed in. Curve points fall six to the hour, which ReadoutPoint and the lag in hours
 * depend on.
 */
#include "tidewindow/tide_day.h"
#include "platform/file_names.h"

#include "core/position_text.h"
#include "platform/program_folder.h"
#include "tides/tide_calendar.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

using TideHtPrediction::CurvePoint;
using TideHtPrediction::TideDayCurve;

namespace TideWindow {

// A refused name gives no path. Otherwise the path always lies in the program folder's TS
// subfolder, whatever folder the editors were given.
std::optional<QString> PortFilePath(const QString& configuredName)
{
    const QString name = configuredName.trimmed();
    if (Platform::BareFileNameProblem(name))
        return std::nullopt;
    return QDir(Platform::ProgramFolder() + QStringLiteral("/TS")).filePath(name);
}

PortOpening OpenPort(const QString& configuredFileName, int record)
{
    PortOpening out;
    const std::optional<QString> path = PortFilePath(configuredFileName);
    if (!path) {
        out.problem = QStringLiteral("The tide port file name \"%1\" is not a file name in the TS folder.")
                          .arg(configuredFileName.trimmed());
        return out;
    }
    const QFileInfo info(*path);
    if (!info.isFile()) {
        out.problem = QStringLiteral("The tide port file %1 is missing.").arg(*path);
        return out;
    }
    // Integer division ignores a trailing partial record. For example, a file 3.5 records long
    // counts as 3 ports.
    const int count = int(info.size() / TidePorts::kPortRecordBytes);
    if (count < 1) {
        out.problem = QStringLiteral("The tide port file %1 holds no port.").arg(*path);
        return out;
    }
    // A stored record outside 1..count falls back to port 1. For example, record 7 in a three-port
    // file opens port 1.
    const int number = (record < 1 || record > count) ? 1 : record;
    QString refusal;
    const std::optional<TidePorts::PortRecord> port = TidePorts::ReadPortRecord(*path, number, &refusal);
    // The reader's own refusal text is preferred; the generic message is used only when it left
    // the text empty.
    if (!port) {
        out.problem = refusal.isEmpty() ? QStringLiteral("Port %1 of %2 could not be read.").arg(number).arg(*path)
                                        : refusal;
        return out;
    }
    out.choice = PortChoice{*path, number, count, *port};
    return out;
}

TideDay ComputeDay(const TidePorts::PortRecord& port, const QDate& date, bool summerTime, double areaHoursFromUT)
{
    TideDay d;
    d.date = date;
    d.summerTime = summerTime;
    // The curve comes first because FindHighLowWaters works on it. Sun times need only the port
    // header and the area's offset from UT.
    d.curve = TideHtPrediction::PredictTideCurve(port, date.year(), date.dayOfYear(), summerTime);
    d.highLow = TideHtPrediction::FindHighLowWaters(d.curve);
    const TideHtPrediction::SunTimes sun =
        TideHtPrediction::CalcPortSunTimes(port.header(), date.day(), date.month(), date.year(), areaHoursFromUT,
                                           summerTime);
    d.sunrise = sun.sunrise;
    d.sunset = sun.sunset;
    return d;
}

// The scan stops before point curvePointCount - 1. The maximum starts at 0, so top is at least 1;
// a maximum of 3.2 gives 4, and 4.0 gives 5. The bottom is 0 when nothing dips below -1e-7. A
// minimum down to -4 is floored (-0.3 gives -1); anything lower is kept exactly.
PlotScale ScaleFor(const TideDayCurve& curve)
{
    double hmax = 0, hmin = 0;
    const int last = std::min<int>(curve.curvePointCount - 1, curve.tide.size());  // 00:00 to 24:10
    for (int k = 0; k < last; ++k) {
        hmax = std::max(hmax, double(curve.tide[k].valueM));
        hmin = std::min(hmin, double(curve.tide[k].valueM));
    }
    PlotScale s;
    s.top = std::floor(hmax) + 1;
    if (hmin > -0.0000001)
        s.bottom = 0;
    else if (hmin >= -4.0)
        s.bottom = std::floor(hmin);
    else
        s.bottom = hmin;
    return s;
}

// Records k wherever |c| rises or holds from k to k + 1 and then falls at k + 2, collecting at
// most 10. A flat top counts once. For example, |c| = 1, 2, 2, 1 records only k = 1.
QVector<int> AbsolutePeaks(const QVector<CurvePoint>& c, int pointCount)
{
    QVector<int> out;
    for (int k = 0; k < pointCount - 2 && k + 2 < c.size() && out.size() < 10; ++k)
        if (std::fabs(c[k].valueM) <= std::fabs(c[k + 1].valueM) &&
            std::fabs(c[k + 1].valueM) > std::fabs(c[k + 2].valueM))
            out.push_back(k);
    return out;
}

std::optional<SpringsNeaps> SpringsNeapsFromPeaks(const QVector<int>& s2, const QVector<float>& s2v,
                                                  const QVector<int>& m2, const QVector<float>& m2v)
{
    // An index outside the value array reads as 0.
    auto at = [](const QVector<float>& v, int k) { return (k >= 0 && k < v.size()) ? v[k] : 0.0f; };
    // Peaks of |c| alternate between highs and lows, so a peak is a high
    // when it stands above its neighbouring peak: the next one, or for the
    // last of the list the one before. Fewer than two peaks of either
    // contribution decide nothing.
    if (s2.size() < 2 || m2.size() < 2)
        return std::nullopt;
    // Of the first two S2 peaks, the one with the higher signed value is taken as the high water.
    const int s = at(s2v, s2[0]) > at(s2v, s2[1]) ? s2[0] : s2[1];
    auto m2High = [&](int j) {
        // The last peak in the list is compared with the one before it, since it has no next one.
        const int other = j + 1 < m2.size() ? j + 1 : j - 1;
        return at(m2v, m2[j]) > at(m2v, m2[other]);
    };
    std::optional<int> m;
    // The first of up to four M2 peaks that comes after s and is a high sets m.
    for (int j = 0; j < 4 && j < m2.size(); ++j)
        if (m2[j] > s && m2High(j)) {
            m = m2[j];
            break;
        }
    if (!m)
        return std::nullopt;
    SpringsNeaps r;
    r.lagSteps = *m - s;
    r.lagHours = r.lagSteps / 6.0;
    // Thirty-six steps are six hours. For example, s = 12 and m = 30 give a lag of 18 steps (3.0
    // h) and a bar of 18 with Springs on the left. A lag of 45 gives a bar of 9 with Neaps on the
    // left.
    if (r.lagSteps < 36) {
        r.barValue = r.lagSteps;
        r.leftText = QStringLiteral("Springs");
        r.rightText = QStringLiteral("Neaps");
    } else {
        r.barValue = r.lagSteps - 36;
        r.leftText = QStringLiteral("Neaps ");
        r.rightText = QStringLiteral("Springs ");
    }
    r.barValue = std::clamp(r.barValue, 0, 39);
    return r;
}

std::optional<SpringsNeaps> SpringsNeapsFor(const TideDayCurve& curve)
{
    // Copies each contribution's heights into a float array, so the peak test reads signed values
    // by index.
    auto values = [](const QVector<CurvePoint>& c) {
        QVector<float> v(c.size());
        for (int i = 0; i < c.size(); ++i)
            v[i] = c[i].valueM;
        return v;
    };
    const int n = curve.curvePointCount;
    return SpringsNeapsFromPeaks(AbsolutePeaks(curve.s2, n), values(curve.s2), AbsolutePeaks(curve.m2, n),
                                 values(curve.m2));
}

// One and two decimals, using the locale's decimal separator.
QString HeightText1(double m, const QLocale& locale) { return locale.toString(m, 'f', 1); }
QString HeightText2(double m, const QLocale& locale) { return locale.toString(m, 'f', 2); }

QString DateLine(const QDate& date, const QString& pattern, const QLocale& locale)
{
    static const char* kAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString d = QString::number(date.day());
    // The month abbreviation comes from this English table whatever the locale; only the weekday
    // name follows it. The clamp keeps the index inside the table.
    const QString m = QLatin1String(kAbbrev[std::clamp(date.month(), 1, 12) - 1]);
    const QString y = QString::number(date.year());
    const QString p = pattern.toUpper();
    QString text;
    // The uppercased pattern chooses the order: "MM…" gives month day year. "YYYY" with "DD" at
    // positions 5 and 6 (as in YYYY/DD/MM) gives year day month. Any other "YYYY" pattern gives
    // year month day.
    if (p.startsWith(QLatin1String("MM")))
        text = m + QLatin1Char(' ') + d + QLatin1Char(' ') + y;
    else if (p.startsWith(QLatin1String("YYYY")) && p.mid(5, 2) == QLatin1String("DD"))
        text = y + QLatin1Char(' ') + d + QLatin1Char(' ') + m;
    else if (p.startsWith(QLatin1String("YYYY")))
        text = y + QLatin1Char(' ') + m + QLatin1Char(' ') + d;
    else  // day, month, year; the year keeps the blank of its sign
        text = d + QLatin1Char(' ') + m + QLatin1String("  ") + y;
    return QStringLiteral("Date   : ") + text + QStringLiteral(" (") + locale.dayName(date.dayOfWeek()) +
           QLatin1Char(')');
}

QString HighLowLabel(const TideDay& day, const QLocale& locale)
{
    // The range takes one decimal, and each high or low row is its time and its height to one
    // decimal.
    QString s = QStringLiteral("  Predictions\r\n   (Range ") + locale.toString(double(day.highLow.dayRangeM), 'f', 1) +
                QStringLiteral("M)\r\n\r\n   Time    Ht.\r\n");
    for (const TideHtPrediction::CurvePoint& p : day.highLow.table)
        s += QStringLiteral("   ") + CMQuorvel1::HoursToHHMM(p.timeH) + QStringLiteral("   ") +
             HeightText1(p.valueM, locale) + QLatin1Char('\n');
    return s;
}

QStringList DayTextLines(const TideDay& day, const QString& portName, const QLocale& locale)
{
    QStringList l;
    // The date is numeric day/month/year, unpadded. A blank line stands before and after the
    // table.
    l << QStringLiteral("Port : ") + portName.trimmed()
      << QStringLiteral("Date : %1/%2/%3").arg(day.date.day()).arg(day.date.month()).arg(day.date.year())
      << QString();
    for (const TideHtPrediction::CurvePoint& p : day.highLow.table)
        l << CMQuorvel1::HoursToHHMM(p.timeH) + QStringLiteral("   ") + HeightText1(p.valueM, locale);
    l << QString();
    return l;
}

QString Disclaimer(bool summerTime)
{
    return QStringLiteral("Heights in Metres, all data are derived and should therefore be considered as "
                          "approximate\r\n") +
           (summerTime ? QStringLiteral(" Times shown are with Summer Time correction")
                       : QStringLiteral("Times from midnight local time - WITHOUT SUMMER TIME CORRECTION"));
}

// Picks the nearest curve point, rounding halves to even: 0.25 h gives 1.5, which rounds to 2, and
// 24.0 gives 144. NaN and times outside 0 to 24 h give none.
std::optional<int> ReadoutPoint(double timeH)
{
    if (!std::isfinite(timeH) || timeH < 0.0 || timeH > 24.0)
        return std::nullopt;
    return int(TideCalendar::RoundHalfEven(timeH * 6.0));
}

std::optional<Readout> ReadoutAt(const TideDayCurve& curve, double timeH, const QLocale& locale)
{
    const std::optional<int> p = ReadoutPoint(timeH);
    const int n = curve.curvePointCount;
    // A following point must exist for rising or falling to be judged, so the last point is
    // refused as well.
    if (!p || *p + 1 >= curve.tide.size() || *p >= n)
        return std::nullopt;
    const int i = *p;
    Readout r;
    r.point = i;
    r.timeText = CMQuorvel1::HoursToHHMM(curve.tide[i].timeH);
    r.heightText = HeightText1(curve.tide[i].valueM, locale);
    // Rising when the next point is not lower.
    r.rising = curve.tide[i].valueM - curve.tide[i + 1].valueM <= 0;
    // The rate spans points i - 1 to i + 2 when both exist. At i = 10 that is points 9 to 12, 0.5
    // h apart, so the rate is |h12 - h9| / 0.5. Near the ends the span shrinks to i.
    const int a = i > 1 ? i - 1 : i;
    const int b = i < n - 3 ? i + 2 : i;
    const double dt = std::fabs(curve.tide[a].timeH - curve.tide[b].timeH);
    if (dt > 0)
        r.rateMPerH = std::fabs(double(curve.tide[b].valueM) - curve.tide[a].valueM) / dt;
    return r;
}

QString RateText(const Readout& r, const QLocale& locale)
{
    // A readout without a rate shows 0.00.
    return QStringLiteral("(") + (r.rising ? QStringLiteral("Rising") : QStringLiteral("Falling")) +
           QStringLiteral(" @ ") + locale.toString(r.rateMPerH.value_or(0.0), 'f', 2) + QStringLiteral(" Mtrs/Hr )");
}

// The plain title is used unless there is a curve, a valid time and a readout that includes a
// rate. The time is cut to whole minutes.
QString Caption(const TideDayCurve* curve, const QTime& now, const QLocale& locale)
{
    const QString title = QStringLiteral("Quorvel Tides");
    if (!curve || !now.isValid())
        return title;
    const double t = now.hour() + now.minute() / 60.0;
    const std::optional<Readout> r = ReadoutAt(*curve, t, locale);
    if (!r || !r->rateMPerH)
        return title;
    return title + QStringLiteral("     [Time Now ") + now.toString(QStringLiteral("HH:mm")) +
           QStringLiteral(" : Height = ") + r->heightText + QStringLiteral("M.  : ") +
           (r->rising ? QStringLiteral("Rising") : QStringLiteral("Falling")) + QStringLiteral(" @ ") +
           locale.toString(*r->rateMPerH, 'f', 2) + QStringLiteral(" Mtrs/Hr]");
}

MonthListing MonthTides(const TidePorts::PortRecord& port, const QDate& dayShown, bool summerTime,
                        const QLocale& locale)
{
    MonthListing out;
    out.portName = port.PortName;
    out.date = dayShown;
    out.summerTime = summerTime;
    out.userDepthM = port.UserDepth;
    const int year = dayShown.year(), month = dayShown.month();
    out.lines << QStringLiteral(" Months") << QStringLiteral("Prediction ") << port.PortName.left(10)
              << QStringLiteral(" %1/ %2").arg(month).arg(year);
    int days = 0, before = 0;
    QString monthName;  // the regional name is taken from `locale` below
    TideHtPrediction::GetMonthInfo(year, month, days, before, monthName);
    for (int d = 1; d <= days; ++d) {
        const QDate date(year, month, d);
        // Each day's curve is computed afresh, with the day of the year taken as GetMonthInfo's
        // days-before count plus d.
        const TideHtPrediction::HighLowWaters hl = TideHtPrediction::FindHighLowWaters(
            TideHtPrediction::PredictTideCurve(port, year, before + d, summerTime));
        out.lines << QStringLiteral("  ")
                  << QStringLiteral("%1 %2 (%3)").arg(d).arg(locale.monthName(month).left(3),
                                                              locale.dayName(date.dayOfWeek()).left(3));
        for (const TideHtPrediction::CurvePoint& p : hl.table)
            out.lines << CMQuorvel1::HoursToHHMM(p.timeH) + QStringLiteral("   ") + HeightText2(p.valueM, locale);
    }
    return out;
}

std::optional<QString> MonthCopyText(const MonthListing& l)
{
    // Ten lines or fewer produce no text.
    if (l.lines.size() <= 10)
        return std::nullopt;
    const QString crlf = QStringLiteral("\r\n");
    QString s = QStringLiteral("Port : ") + l.portName.trimmed() + crlf +
                QStringLiteral("Date : %1/%2/%3").arg(l.date.day()).arg(l.date.month()).arg(l.date.year()) + crlf +
                crlf;
    // Starting at 5 skips the four header lines and the first day's blank line.
    for (int p = 5; p < l.lines.size(); ++p)
        s += l.lines[p] + crlf;
    s += crlf + (l.summerTime ? QStringLiteral("(Summer Time)") : QStringLiteral("(Standard Time)")) + crlf;
    return s;
}

// The locale is tried first and then the C locale, so both "1,5" in a comma locale and "1.5" read.
// Empty and non-finite input give none.
std::optional<double> ReadNumberBox(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool IsSeaAreaFileName(const QString& name)
{
    // ".hc" in any case, with something before it, and a name PortFilePath accepts.
    return name.endsWith(QLatin1String(".hc"), Qt::CaseInsensitive) && name.size() > 3 &&
           PortFilePath(name).has_value();
}

QStringList SeaAreaFiles(const QString& tsFolder)
{
    QStringList out;
    // Sorted by name, ignoring case.
    for (const QString& n : QDir(tsFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (IsSeaAreaFileName(n))
            out << n;
    return out;
}

std::optional<int> ReadMonthBox(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A number outside 1 to 12 gives none, without any attempt to match it as a name.
    const int n = t.toInt(&ok);
    if (ok)
        return (n >= 1 && n <= 12) ? std::optional<int>(n) : std::nullopt;
    const QLocale english(QLocale::English);
    // English names are tried before the locale's, each as the long, short and standalone long
    // forms, ignoring case; for example, "mar" gives 3.
    for (int m = 1; m <= 12; ++m)
        for (const QLocale* l : {&english, &locale})
            if (t.compare(l->monthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0 ||
                t.compare(l->monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0 ||
                t.compare(l->standaloneMonthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0)
                return m;
    return std::nullopt;
}

}  // namespace TideWindow
