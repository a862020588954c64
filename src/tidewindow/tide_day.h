#pragma once
// What the tide window shows for one port and one day, computed without a
// widget: the port file and record, the day curve with its high and low
// waters, sun times on the port's own clock, the plot's height scale, the
// springs/neaps indicator, the texts of the window and the readout under
// the pointer.
//
// Times are decimal hours from the local midnight of the day shown (of
// summer time when the configuration sets it); heights are metres above
// chart datum.
#include "tides/port_record.h"
#include "tides/sun_moon.h"
#include "tides/tide_curve.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace TideWindow {

// --- the port ------------------------------------------------------------------

// The port file of a configured name: a bare file name in the program
// folder's TS folder. A name with a folder separator, "..", or a control
// character is not a port file name: nothing (the file counts as missing).
std::optional<QString> PortFilePath(const QString& configuredName);

struct PortChoice {
    QString path;      // the port file
    int record = 0;    // from 1
    int portCount = 0; // whole records in the file
    TidePorts::PortRecord port;
};
// The port the window shows: record `record` of the file, or record 1 when
// the number is 0 or past the end of the file. The file is only read. A
// missing, empty or unreadable file, or a refused port record, gives the
// reason instead, to be said to the user.
struct PortOpening {
    std::optional<PortChoice> choice;
    QString problem;
};
PortOpening OpenPort(const QString& configuredFileName, int record);

// --- the day -------------------------------------------------------------------

struct TideDay {
    QDate date;
    bool summerTime = false;
    TideHtPrediction::TideDayCurve curve;
    TideHtPrediction::HighLowWaters highLow;
    std::optional<double> sunrise, sunset;  // TideSunrise, TideSunset
};
// The day `date` at the port, its sun times on the port's own clock (the
// area's clock `areaHoursFromUT` moved by the port's zone letter, one hour
// more in summer time).
TideDay ComputeDay(const TidePorts::PortRecord& port, const QDate& date, bool summerTime, double areaHoursFromUT);

// --- the plot ------------------------------------------------------------------

struct PlotScale {
    double top = 1;     // TidePlotTop, metres at the top edge
    double bottom = 0;  // TidePlotBottom, metres at the bottom edge
};
// Top: the whole part of the day's highest height (never below 0) plus one;
// bottom: the lowest height (never above 0) rounded down to a whole metre
// while it lies within 4 m below datum, kept as it is further down.
PlotScale ScaleFor(const TideHtPrediction::TideDayCurve& curve);

struct SpringsNeaps {
    int lagSteps = 0;      // 10-minute steps from the S2 high to the next M2 high
    double lagHours = 0;   // SpringNeapLag
    int barValue = 0;      // 0..39
    QString leftText;      // "Springs" or "Neaps "
    QString rightText;     // "Neaps" or "Springs "
};
// Peaks of |contribution| of the S2 and M2 curves compared; nothing when
// either list of peaks is too short to decide (the labels are then emptied).
std::optional<SpringsNeaps> SpringsNeapsFor(const TideHtPrediction::TideDayCurve& curve);
// The same from the bare lists of peak indices and the curves' values, so
// that short lists can be tried without a prediction.
std::optional<SpringsNeaps> SpringsNeapsFromPeaks(const QVector<int>& s2Peaks, const QVector<float>& s2Values,
                                                  const QVector<int>& m2Peaks, const QVector<float>& m2Values);
// Indices k (from 0) with |c(k)| <= |c(k+1)| > |c(k+2)|, at most 10.
QVector<int> AbsolutePeaks(const QVector<TideHtPrediction::CurvePoint>& curve, int pointCount);

// --- texts ---------------------------------------------------------------------

// Heights "#,#0.0" and "#,#0.00" in the regional notation; a negative
// height keeps its minus sign.
QString HeightText1(double metres, const QLocale& locale = QLocale::system());
QString HeightText2(double metres, const QLocale& locale = QLocale::system());

// "Date   : " and the day, the month's abbreviation and the year in the
// order of the short-date pattern (day-month-year puts two blanks before
// the year), then " (" weekday ")". Built from the numbers of `date`,
// nothing read back from text; an unknown pattern gives day, month, year.
QString DateLine(const QDate& date, const QString& shortDatePattern, const QLocale& locale = QLocale::system());

// The high/low water list beside the picture ("  Predictions", range,
// heading, one line per turning point) and the day's text lines as the
// clipboard copies read them (line 1 port, 2 date, 3 empty, a line per
// turning point, an empty line).
QString HighLowLabel(const TideDay& day, const QLocale& locale = QLocale::system());
QStringList DayTextLines(const TideDay& day, const QString& portName, const QLocale& locale = QLocale::system());

QString Disclaimer(bool summerTime);

// --- readout -------------------------------------------------------------------

// The 10-minute point nearest a time of day (0 at 00:00): 6t rounded,
// halves to even. Nothing for a time outside 0..24 hours or a curve
// without points.
std::optional<int> ReadoutPoint(double timeH);

struct Readout {
    int point = 0;
    QString timeText;    // the point's time "HH:MM"
    QString heightText;  // "#,#0.0"
    bool rising = true;  // the next point is not lower
    std::optional<double> rateMPerH;  // mean rate over the 30 minutes around; none without a time span
};
std::optional<Readout> ReadoutAt(const TideHtPrediction::TideDayCurve& curve, double timeH,
                                 const QLocale& locale = QLocale::system());
// "(Rising @ 0.45 Mtrs/Hr )"
QString RateText(const Readout& r, const QLocale& locale = QLocale::system());
// The window caption at the present time; "Quorvel Tides" alone when there is
// no curve to read.
QString Caption(const TideHtPrediction::TideDayCurve* curve, const QTime& now,
                const QLocale& locale = QLocale::system());

// --- month table ---------------------------------------------------------------

struct MonthListing {
    QStringList lines;  // " Months", "Prediction ", port (10 chars), " m/ y", then the days
    QString portName;   // the port and date the month was computed for
    QDate date;
    bool summerTime = false;
    float userDepthM = 0;  // the port's user depth the heights include
};
MonthListing MonthTides(const TidePorts::PortRecord& port, const QDate& dayShown, bool summerTime,
                        const QLocale& locale = QLocale::system());
// The clipboard text of a listing (CR LF lines); nothing when the listing
// holds 10 lines or fewer (no month computed).
std::optional<QString> MonthCopyText(const MonthListing& listing);

// --- settings typed by the user ------------------------------------------------

// A number of a box: the regional decimal separator or a point; blanks
// around it allowed; nothing when the box holds no number.
std::optional<double> ReadNumberBox(const QString& text, const QLocale& locale = QLocale::system());

// The sea-area files of a TS folder: "*.hc" in any case, sorted.
QStringList SeaAreaFiles(const QString& tsFolder);
bool IsSeaAreaFileName(const QString& name);

// The month box of the date dialog: an English or regional month name
// (full or first three letters, any case) or a number 1..12.
std::optional<int> ReadMonthBox(const QString& text, const QLocale& locale = QLocale::system());

}  // namespace TideWindow
