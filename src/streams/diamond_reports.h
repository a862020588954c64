#pragma once
// What the diamond windows tell about one tidal diamond, as lines of text
// and numbers, with no window: the day's ten-minute samples of its stream,
// the slack, strongest-stream and above/below reports for a day or a month,
// the month of high and low waters at its reference port, the day graph's
// scale and read-out, the stream-rate CSV text and the places of day lines
// on a printed month.
//
// Sample k (1..144) of a day is the stream computed at (k - 1) x 10 minutes
// after midnight and is reported, drawn, read out and exported at that
// time: 00:00 to 23:50. Rates in knots, directions in degrees true towards
// which the stream sets, times of day in decimal hours on the area's clock.
#include "core/config.h"
#include "core/diamond.h"
#include "core/moment.h"
#include "core/navigation.h"
#include "core/diamond_step.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>
#include <stop_token>

class TidalModelState;
namespace Streams {
struct AreaStreamsCopy;
}

namespace DiamondReports {

inline constexpr int kDaySamples = kDiamondStepCount;
// A day's samples every 10 minutes, 00:00 at 0 and 23:50 at 143.
using DaySteps = std::array<DiamondStep, kDaySamples>;

// The time of day of sample k, decimal hours.
inline float SampleTimeH(int k) { return static_cast<float>(k) / 6.0f; }

// The stream of one diamond at a time of a day; nothing when its reference
// port has no tide then.
struct StreamAt {
    float rateKn = 0;
    float setTrueDeg = 0;
    int hourFromHW = 0;
};
using DiamondSampler = std::function<std::optional<StreamAt>(const Moment& t)>;

// The program's stream at a diamond (GeoTiffChartDeclares::GetDiamondStreamAtTime)
// on the tides of `model` with the summer time of `config`, which outlive
// the sampler.
DiamondSampler ProgramSampler(TidalModelState& model, const ConfigRecord& config, const Diamond& d);
// The same streams from a copy of the area (Streams::CopyProgramArea), for
// a report made on a worker thread: the sampler and its copies belong to
// that one thread.
DiamondSampler CopiedAreaSampler(Streams::AreaStreamsCopy area, const Diamond& d);

// The index of the diamond of `diamonds` nearest to the position (the
// first of equal ranges); -1 when there is none.
int NearestDiamond(const QVector<Diamond>& diamonds, const CMQuorvel1::Position& at);
// Whether any of them lies closer than searchNm.
bool AnyDiamondWithin(const QVector<Diamond>& diamonds, const CMQuorvel1::Position& at, float searchNm);

// The 144 samples of a day; nothing when any of them has no stream (the
// reference port has no tide that day), so no caller keeps another day's or
// another diamond's samples by mistake.
std::optional<DaySteps> ComputeDaySteps(const DiamondSampler& sampler, int dayOfYear, int year);

// "5 Mar 2017 (Sunday)": day, English month abbreviation, year, and the
// weekday name in the locale's language.
QString DayLine(const QDate& date, const QLocale& locale);
// The date a report's day line starts with ("5 Mar 2017 (..."); nothing for
// any other line.
std::optional<QDate> DateOfDayLine(const QString& line);

// One slack or strongest-stream line: "HH:MM" + six spaces + rate "0.0" + "kn.".
QString EventLine(float timeH, float rateKn);

// The daily test accepts a flat bottom or top of two equal samples; the
// monthly one wants a strict turn on both sides.
enum class TurnTest { Daily, Monthly };
// Slack water: r(k) > r(k+1) and r(k+1) <= r(k+2) (monthly: <), for
// k = 1..142; the line carries the time and rate of sample k + 1.
QStringList SlackLines(const DaySteps& s, TurnTest test);
// Strongest stream: r(k) < r(k+1) and r(k+1) >= r(k+2) (monthly: >).
QStringList MaxFloodLines(const DaySteps& s, TurnTest test);
// Crossings of the threshold between samples k and k + 1 (k = 1..142), at
// the time of sample k + 1: "Above  1.5kn at 08:20", "Below   1.5kn at 15:40";
// rateText is the rate box's text as typed.
QStringList CrossingLines(const DaySteps& s, float thresholdKn, const QString& rateText);

struct ReportOptions {
    bool slack = false;
    bool maxFlood = false;
    bool aboveBelow = false;
    float thresholdKn = 0;
    QString rateText;  // the rate box's text, shown in the above/below lines
};

inline const QString kNoTideLine = QStringLiteral("No tide at the reference port: no stream for this day");
inline const QString kNoDirectionLine =
    QStringLiteral("Hours of this diamond have no direction (a stream code that could not be read): no stream for this day");
// Why a day of diamond d has no samples: hours without a direction, or else
// no tide at its reference port.
QString NoStreamLine(const Diamond& d);

// The list of the daily report (the fill of the information window):
// "Tidal Streams" (replaced by the title of the last of the slack and flood
// reports run), " ", the day line, then each chosen report's lines.
// Without samples the day line is followed by kNoTideLine.
// `noStreamLine` says why a day has no samples (NoStreamLine).
QStringList DailyReport(const QString& dayLine, const std::optional<DaySteps>& steps, const ReportOptions& o,
                        const QString& noStreamLine = kNoTideLine);

// The month of stream reports: "Tidal Stream Times", " ", then for every
// day of the month its day line and the chosen reports (monthly tests).
// `progress` (may be empty) is told each day of month as it is done, on the
// thread the report runs on; a stop requested through `stop` ends the
// report before its next day, `stopped` set.
struct MonthStreamReport {
    QStringList lines;
    int days = 0;
    std::optional<DaySteps> lastDay;  // the samples of the month's last day
    bool stopped = false;
};
MonthStreamReport MonthOfStreams(const DiamondSampler& sampler, int year, int month, const ReportOptions& o,
                                 const QLocale& locale, const std::function<void(int day)>& progress = {},
                                 const QString& noStreamLine = kNoTideLine, std::stop_token stop = {});

// The month of high and low waters at reference port `portNumber` (a
// record of the reference-port file at refPortsPath): "Monthly Tidal Height
// Times", then per day "  ", "5 Mar 2017 (Sun)", a line per turning point
// ("HH:MM   1.23") and "Days Range = 2.9M". A port the file does not hold is
// said in one line and nothing is predicted.
struct MonthTideReport {
    QStringList lines;
    int days = 0;
    bool portFound = false;
};
MonthTideReport MonthOfTides(const QString& refPortsPath, int portNumber, int year, int month, bool summerTime,
                             const QLocale& locale);

// The day graph's top: the largest rate of the day's samples rounded to a
// whole knot (halves to even) plus 1, at least 1.
int ScaleTop(const DaySteps& s);
// The sample under a graph position x (units of ten minutes from
// midnight, sample k drawn at x = k), held to the day's samples 0..143.
int SampleAtX(double x);
// "Time: 13:20     Rate: 1.2Kn.    Dir: 045 °T" for a graph position x.
QString ReadOut(const DaySteps& s, double x);

// A diamond table's direction, "045"; "---" for an hour without one
// (kNoDirection), which is no angle.
QString DirectionText(float directionDeg);

// The stream-rate CSV text: the header with the day line and the diamond's
// position, then 144 rows "00:00,1.234,045,,0.000,0.635" (CR LF each), rows
// at the samples' own times 00:00 to 23:50. Numbers always use ".".
QString StreamRateCsv(const DaySteps& s, const QString& dayText, const CMQuorvel1::Position& at);

// Where the printed calendar puts a day line: the week row (1 for the first
// week printed, one more after each Sunday) and the weekday (1 Monday .. 7
// Sunday) from the line's own date, whatever language the weekday name is in.
struct DayPlace {
    int row = 0;
    int weekday = 0;
};
class CalendarPlacer {
public:
    // Nothing for a line that is no day line.
    std::optional<DayPlace> Place(const QString& line);

private:
    int printRow_ = 0;
};

// The column (0..4) of week row r, as the printed month sets them out:
// rows 1..5 and 6..10 each fill the five columns of a page.
int ColumnOfRow(int row);

// The notice of the tidal data's owners at the foot of every printed
// report: two lines, an empty line and two lines.
QStringList DataOwnerNotice();
// "Times shown are WITH SUMMER TIME CORRECTION" or the standard-time line.
QString TimeBasisLine(bool summerTime);
inline const QString kApproximateLine = QStringLiteral(
    "All data are derived and should therefore be considered as approximate, the user is advised to cross "
    "check with other data and by observation before use.");

}  // namespace DiamondReports
