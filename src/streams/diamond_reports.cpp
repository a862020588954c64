#include "streams/diamond_reports.h"

#include "core/dates.h"
#include "core/navigation.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "streams/program_streams.h"
#include "tides/tide_curve.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace DiamondReports {

namespace {

float Rate(const DaySteps& s, int k) { return s[static_cast<size_t>(k)].Rate; }

// The number of a pattern such as "0.000", always with ".".
QString Fixed(double v, int decimals) { return CMQuorvel1::FormatFixed(static_cast<float>(v), decimals); }

// Appends the lines of one daily turn report and puts its title first.
void AddTurnReport(QStringList& list, const QStringList& lines, const QString& title)
{
    list << lines << QStringLiteral(" ") << QStringLiteral(" ");
    if (!list.isEmpty())
        list.removeFirst();
    list.prepend(title);
}

}  // namespace

DiamondSampler ProgramSampler(TidalModelState& model, const ConfigRecord& config, const Diamond& d)
{
    return [&model, &config, d](const Moment& t) -> std::optional<StreamAt> {
        const auto a = GeoTiffChartDeclares::GetDiamondStreamAtTime(model, config, d, t);
        if (!a)
            return std::nullopt;
        return StreamAt{a->rateKn, a->setTrueDeg, a->hourFromHW};
    };
}

DiamondSampler CopiedAreaSampler(Streams::AreaStreamsCopy area, const Diamond& d)
{
    auto streams = std::make_shared<Streams::OwnAreaStreams>(std::move(area));
    return [streams, d](const Moment& t) -> std::optional<StreamAt> {
        const auto a = GeoTiffChartDeclares::GetDiamondStreamAtTime(*streams, d, t);
        if (!a)
            return std::nullopt;
        return StreamAt{a->rateKn, a->setTrueDeg, a->hourFromHW};
    };
}

int NearestDiamond(const QVector<Diamond>& diamonds, const CMQuorvel1::Position& at)
{
    int best = -1;
    float bestNm = 9999.0f;
    for (int i = 0; i < diamonds.size(); ++i) {
        const float nm = CMQuorvel1::RangeBearing(at, {diamonds[i].lat, diamonds[i].Lon}).rangeNm;
        if (nm < bestNm) {
            bestNm = nm;
            best = i;
        }
    }
    return best;
}

bool AnyDiamondWithin(const QVector<Diamond>& diamonds, const CMQuorvel1::Position& at, float searchNm)
{
    for (const Diamond& d : diamonds)
        if (CMQuorvel1::RangeBearing(at, {d.lat, d.Lon}).rangeNm < searchNm)
            return true;
    return false;
}

std::optional<DaySteps> ComputeDaySteps(const DiamondSampler& sampler, int dayOfYear, int year)
{
    DaySteps s{};
    for (int k = 0; k < kDaySamples; ++k) {
        const std::optional<StreamAt> a = sampler(Moment::FromDayOfYear(year, dayOfYear, SampleTimeH(k)));
        if (!a || !std::isfinite(a->rateKn) || !std::isfinite(a->setTrueDeg))
            return std::nullopt;
        s[static_cast<size_t>(k)] = DiamondStep{a->rateKn, a->setTrueDeg, static_cast<int16_t>(a->hourFromHW)};
    }
    return s;
}

QString DayLine(const QDate& date, const QLocale& locale)
{
    return QString::number(date.day()) + QLatin1Char(' ') + CMQuorvel1::MonthAbbreviation(date.month()) +
           QLatin1Char(' ') + QString::number(date.year()) + QStringLiteral(" (") +
           locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(')');
}

std::optional<QDate> DateOfDayLine(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}) ([A-Z][a-z]{2}) (\\d{4}) \\("));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    int month = 0;
    for (int i = 1; i <= 12; ++i)
        if (CMQuorvel1::MonthAbbreviation(i) == m.captured(2))
            month = i;
    const QDate d(m.captured(3).toInt(), month, m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString EventLine(float timeH, float rateKn)
{
    return CMQuorvel1::HoursToHHMM(timeH) + QStringLiteral("      ") + CMQuorvel1::FormatTenths(rateKn) + QStringLiteral("kn.");
}

QStringList SlackLines(const DaySteps& s, TurnTest test)
{
    QStringList out;
    for (int k = 0; k + 2 < kDaySamples; ++k) {
        const float a = Rate(s, k), b = Rate(s, k + 1), c = Rate(s, k + 2);
        const bool turn = test == TurnTest::Daily ? (a > b && b <= c) : (a > b && b < c);
        if (turn)
            out << EventLine(SampleTimeH(k + 1), b);
    }
    return out;
}

QStringList MaxFloodLines(const DaySteps& s, TurnTest test)
{
    QStringList out;
    for (int k = 0; k + 2 < kDaySamples; ++k) {
        const float a = Rate(s, k), b = Rate(s, k + 1), c = Rate(s, k + 2);
        const bool turn = test == TurnTest::Daily ? (a < b && b >= c) : (a < b && b > c);
        if (turn)
            out << EventLine(SampleTimeH(k + 1), b);
    }
    return out;
}

QStringList CrossingLines(const DaySteps& s, float thresholdKn, const QString& rateText)
{
    QStringList out;
    // The last pair (23:40 to 23:50) is not scanned.
    for (int k = 0; k + 2 < kDaySamples; ++k) {
        const float a = Rate(s, k), b = Rate(s, k + 1);
        const QString at = CMQuorvel1::HoursToHHMM(SampleTimeH(k + 1));
        if (a < thresholdKn && b >= thresholdKn)
            out << QStringLiteral("Above  ") + rateText + QStringLiteral("kn at ") + at;
        else if (a > thresholdKn && b <= thresholdKn)
            out << QStringLiteral("Below   ") + rateText + QStringLiteral("kn at ") + at;
    }
    return out;
}

QString NoStreamLine(const Diamond& d) { return HasHourWithoutDirection(d) ? kNoDirectionLine : kNoTideLine; }

QStringList DailyReport(const QString& dayLine, const std::optional<DaySteps>& steps, const ReportOptions& o,
                        const QString& noStreamLine)
{
    QStringList list = {QStringLiteral("Tidal Streams"), QStringLiteral(" "), dayLine};
    if (!steps) {
        list << noStreamLine;
        return list;
    }
    if (o.slack)
        AddTurnReport(list, SlackLines(*steps, TurnTest::Daily), QStringLiteral("Tidal Streams Slack Water Times"));
    if (o.maxFlood)
        AddTurnReport(list, MaxFloodLines(*steps, TurnTest::Daily), QStringLiteral("Tidal Streams Max Flood Times"));
    if (o.aboveBelow) {
        const QStringList crossings = CrossingLines(*steps, o.thresholdKn, o.rateText);
        list << crossings;
        if (crossings.isEmpty())
            list << QStringLiteral("Rate is always outside threshold");
        list << QStringLiteral(" ");
    }
    return list;
}

MonthStreamReport MonthOfStreams(const DiamondSampler& sampler, int year, int month, const ReportOptions& o,
                                 const QLocale& locale, const std::function<void(int day)>& progress,
                                 const QString& noStreamLine, std::stop_token stop)
{
    MonthStreamReport r;
    r.lines << QStringLiteral("Tidal Stream Times") << QStringLiteral(" ");
    const QDate first(year, month, 1);
    if (!first.isValid())
        return r;
    r.days = first.daysInMonth();
    for (int day = 1; day <= r.days; ++day) {
        if (stop.stop_requested()) {
            r.stopped = true;
            return r;
        }
        const QDate date(year, month, day);
        r.lastDay = ComputeDaySteps(sampler, date.dayOfYear(), year);
        if (progress)
            progress(day);
        r.lines << DayLine(date, locale);
        if (!r.lastDay) {
            r.lines << noStreamLine << QStringLiteral(" ");
            continue;
        }
        const DaySteps& s = *r.lastDay;
        if (o.slack)
            r.lines << SlackLines(s, TurnTest::Monthly) << QStringLiteral(" ");
        if (o.maxFlood)
            r.lines << MaxFloodLines(s, TurnTest::Monthly) << QStringLiteral(" ");
        if (o.aboveBelow) {
            const QStringList crossings = CrossingLines(s, o.thresholdKn, o.rateText);
            r.lines << crossings;
            if (crossings.isEmpty()) {
                // A day with no crossing stayed on one side of the rate all day.
                r.lines << (Rate(s, 0) >= o.thresholdKn ? QStringLiteral("Rate is always above threshold")
                                                         : QStringLiteral("Rate is always below threshold"));
            }
            r.lines << QStringLiteral(" ");
        }
    }
    return r;
}

MonthTideReport MonthOfTides(const QString& refPortsPath, int portNumber, int year, int month, bool summerTime,
                             const QLocale& locale)
{
    MonthTideReport r;
    r.lines << QStringLiteral("Monthly Tidal Height Times");
    const QDate first(year, month, 1);
    if (!first.isValid())
        return r;
    const std::optional<TidePorts::PortRecord> port =
        portNumber < 1 ? std::nullopt : TidePorts::ReadPortRecord(refPortsPath, portNumber);
    if (!port) {
        r.lines << QStringLiteral("Reference port %1 is not in the reference-port file: no tides predicted")
                       .arg(portNumber);
        return r;
    }
    r.portFound = true;
    r.days = first.daysInMonth();
    for (int day = 1; day <= r.days; ++day) {
        const QDate date(year, month, day);
        const TideHtPrediction::TideDayCurve curve =
            TideHtPrediction::PredictTideCurve(*port, year, date.dayOfYear(), summerTime);
        const TideHtPrediction::HighLowWaters hl = TideHtPrediction::FindHighLowWaters(curve);
        r.lines << QStringLiteral("  ");
        r.lines << QString::number(day) + QLatin1Char(' ') + CMQuorvel1::MonthAbbreviation(month) +
                       QLatin1Char(' ') + QString::number(year) + QStringLiteral(" (") +
                       locale.dayName(date.dayOfWeek(), QLocale::ShortFormat).left(3) + QLatin1Char(')');
        for (const TideHtPrediction::CurvePoint& p : hl.table)
            r.lines << CMQuorvel1::HoursToHHMM(p.timeH).trimmed() + QStringLiteral("   ") + Fixed(p.valueM, 2);
        r.lines << QStringLiteral("Days Range = ") + CMQuorvel1::FormatTenths(hl.dayRangeM) + QStringLiteral("M");
    }
    return r;
}

int ScaleTop(const DaySteps& s)
{
    float top = -99.0f;
    for (int k = 0; k < kDaySamples; ++k)
        if (std::isfinite(Rate(s, k)))
            top = std::max(top, Rate(s, k));
    return std::max(1, static_cast<int>(std::nearbyint(top)) + 1);
}

int SampleAtX(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double k = std::nearbyint(x);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(kDaySamples - 1)));
}

QString DirectionText(float directionDeg)
{
    return IsNoDirection(directionDeg) ? QStringLiteral("---") : CMQuorvel1::FormatBearing(directionDeg);
}

QString ReadOut(const DaySteps& s, double x)
{
    const int k = SampleAtX(x);
    const DiamondStep& st = s[static_cast<size_t>(k)];
    return QStringLiteral("Time: ") + CMQuorvel1::HoursToHHMM(SampleTimeH(k)) + QStringLiteral("     Rate: ") +
           CMQuorvel1::FormatTenths(st.Rate) + QStringLiteral("Kn.    Dir: ") + CMQuorvel1::FormatBearing(st.Direction) +
           QStringLiteral(" \u00b0T");
}

QString StreamRateCsv(const DaySteps& s, const QString& dayText, const CMQuorvel1::Position& at)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Time,Rate kn.,Dir.\u00b0T,,Decimal Time,Rate m/s,") + dayText + QLatin1Char(',') +
                   Fixed(at.lat, 6) + QLatin1Char(',') + Fixed(at.lon, 6) + crlf;
    for (int k = 0; k < kDaySamples; ++k) {
        const int minutes = k * 10;
        const DiamondStep& st = s[static_cast<size_t>(k)];
        text += CMQuorvel1::HoursToHHMM(SampleTimeH(k)) + QLatin1Char(',') +
                Fixed(st.Rate, 3) + QLatin1Char(',') + CMQuorvel1::FormatBearing(st.Direction) + QStringLiteral(",,") +
                Fixed(minutes / 60.0, 3) + QLatin1Char(',') + Fixed(st.Rate * 0.514444, 3) + crlf;
    }
    return text;
}

std::optional<DayPlace> CalendarPlacer::Place(const QString& line)
{
    const std::optional<QDate> date = DateOfDayLine(line);
    if (!date)
        return std::nullopt;
    if (printRow_ == 0)
        printRow_ = 1;
    DayPlace p{printRow_, date->dayOfWeek()};
    if (p.weekday == 7)
        ++printRow_;
    return p;
}

int ColumnOfRow(int row)
{
    if (row < 1)
        return 0;
    return (row - 1) % 5;
}

QStringList DataOwnerNotice()
{
    return {
        QStringLiteral("Tidal data: NOAA CO-OPS tide and current stations (public domain, "
                       "https://tidesandcurrents.noaa.gov/disclaimers.html) and TICON-4 tidal constants"),
        QStringLiteral("(Hart-Davis et al., SEANOE, https://www.seanoe.org/data/00980/109129/, CC BY 4.0), "
                       "through @neaps/tide-database (MIT), predicted with @neaps/tide-predictor (MIT)."),
        QString(),
        QStringLiteral("NOAA data are in the public domain and may be reproduced freely. TICON-4 constants are "
                       "reproduced under CC BY 4.0:"),
        QStringLiteral("credit Hart-Davis et al. (SEANOE) and state any changes. Not for navigation: "
                       "the diamonds are derived from these predictions."),
    };
}

QString TimeBasisLine(bool summerTime)
{
    return summerTime ? QStringLiteral("Times shown are WITH SUMMER TIME CORRECTION")
                      : QStringLiteral("Times from midnight local time - WITHOUT SUMMER TIME CORRECTION");
}

}  // namespace DiamondReports
