#pragma once
// Reference ports (the standard ports that the tidal diamonds refer to):
// their constants from "Refports.hc" and, for a prepared day, a three-day
// height curve in 10-minute steps for each port the diamonds use. Today's
// tides keep the same three-day curve for one port and the real date.
#include "tides/port_record.h"
#include "tides/tide_curve.h"

#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace CMQuorvel1 {

// Three days of 10-minute points: 0..143 the day before, 144..287 the day,
// 288..432 the day after (its 145 points run 0..24 h). Each day's times run
// from 0. The three days are the blended day curves (tides/tide_curve.h),
// so they meet at both midnights.
using DayCurve = QVector<TideHtPrediction::CurvePoint>;
constexpr int kDayCurveSize = 433;
constexpr int kDayCurveLast = kDayCurveSize - 1;  // the last point, 24:00 of the day after
constexpr int kDayCurveDayStart = 144;            // 00:00 of the day

// One day's blended curve of a port: 148 points every 10 minutes, 00:00 to
// 24:30 in the shown time.
QVector<TideHtPrediction::CurvePoint> PredictRefPortHeights(const TidePorts::RefPortConstants& port, int year,
                                                           int dayOfYear, bool summerTime);

// The three-day curve of one port around dayOfYear.
DayCurve PredictThreeDayCurve(const TidePorts::RefPortConstants& port, int year, int dayOfYear, bool summerTime);

// The diamonds' reference ports of a day. `diamondRefPorts`, `names` and
// `dayCurves` hold one entry per reference port the diamonds use, in the
// same order; a port number is a record number of the reference-port file
// (record 1 is `ports[0]`), never an index of these lists.
struct RefPortSet {
    QVector<TidePorts::RefPortConstants> ports;  // RefPorts: every record of the file, record n at n - 1
    QVector<int> diamondRefPorts;                // entry j = record number of the j-th port
    QVector<QString> names;                      // RefPortNames, entry j, trimmed
    QVector<DayCurve> dayCurves;                 // RefPortDayCurve, entry j (empty for a refused port)
    int tidesDayOfYear = 0;                      // the day the curves were built for
    int tidesYear = 0;
    QString error;  // the message to show, empty when all went well
    bool ok() const { return error.isEmpty(); }
};

// Prepares the reference ports for a day. diamondRefPorts holds the
// distinct reference-port numbers of the loaded diamonds. A missing file or a port number with no record in it
// gives `error` (the message text) and the lists as far as they were built.
// A caller with no day of its own passes the selected day and year.
RefPortSet InitialiseTides(const QString& refPortsPath, const QVector<int>& diamondRefPorts, int dayOfYear,
                           int year, bool summerTime);

// The same with "Refports.hc" of the program folder; any failure is shown
// in a message box.
RefPortSet InitialiseTidesFromProgramFolder(const QVector<int>& diamondRefPorts, int dayOfYear, int year,
                                            bool summerTime);

// One turning point as text: time "HH:MM" and height to one decimal.
struct TurningPointText {
    QString TimeText;
    QString HeightText;
};

// The day's high and low waters of a three-day curve: the turning points
// (TideHtPrediction::FindTurningPoints; a flat top or bottom counts once, at
// its middle) that start at points 143..286 (23:50 of the day before to
// 23:40 of the day), in time order; at most 15.
struct TurningPoints {
    QVector<TideHtPrediction::CurvePoint> points;  // the first at 0
    QVector<TurningPointText> texts;               // the same points as texts
    int count() const { return int(points.size()); }
};
TurningPoints FindDayTurningPoints(const DayCurve& curve);

// Today's tides: the three-day curve of the today's port for the clock's
// date, and the day's high and low waters.
struct TodaysTides {
    DayCurve dayCurve;  // TodayDayCurve
    TurningPoints turningPoints;
};
TodaysTides InitialiseTodaysTides(const TidePorts::RefPortConstants& todayPort, int dayOfYear, int year,
                                  bool summerTime);

// Today's tides of port `portNumber` (from 1) of the area file at
// portFilePath (the configuration's port file in the TS folder); nothing
// when no port is configured or the file does not hold it.
std::optional<TodaysTides> InitialiseTodaysTidesForPort(const QString& portFilePath, int portNumber,
                                                        int dayOfYear, int year, bool summerTime);

// Today's tides as the clock routine keeps them: recomputed when the
// clock's day, the port or the summer-time setting changes, otherwise left
// as they are.
class TodaysTidesKeeper {
public:
    // Returns true when the tides were recomputed. A portNumber below 1 or
    // an empty path means no today's port: no tides.
    bool Refresh(int dayOfYear, int year, const QString& portFilePath, int portNumber, bool summerTime);
    const std::optional<TodaysTides>& tides() const { return tides_; }
    int dayOfYear() const { return dayOfYear_; }  // the selected time's TodayDayOfYear
    int year() const { return year_; }            // the selected time's TodayYear

private:
    std::optional<TodaysTides> tides_;
    int dayOfYear_ = 0;
    int year_ = 0;
    QString portFilePath_;
    int portNumber_ = 0;
    bool summerTime_ = false;
    bool valid_ = false;
};

}  // namespace CMQuorvel1
