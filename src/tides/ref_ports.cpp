/*
 * Builds the reference-port data for a prepared day. InitialiseTides reads Refports.hc and
 * predicts one 433-point, three-day curve per diamond reference port. FindDayTurningPoints turns a
 * curve's day part into high and low waters. Today's tides use the same curve for one port of an
 * area file. TodaysTidesKeeper caches that result by day, year, file, port and summer time.
 */
#include "tides/ref_ports.h"

#include "core/position_text.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "tides/tide_calendar.h"

#include <QDir>
#include <QFileInfo>

namespace CMQuorvel1 {

using TideHtPrediction::CurvePoint;

QVector<CurvePoint> PredictRefPortHeights(const TidePorts::RefPortConstants& port, int year, int dayOfYear,
                                          bool summerTime)
{
    // 148 points at c / 6 hours, so the last point, 147, is at 24.5 h.
    float heights[148];
    TideHtPrediction::PredictDayPoints(port, year, dayOfYear, summerTime, 148, heights);
    QVector<CurvePoint> out(148);
    for (int c = 0; c < 148; ++c)
        out[c] = {float(c / 6.0), heights[c]};
    return out;
}

DayCurve PredictThreeDayCurve(const TidePorts::RefPortConstants& port, int year, int dayOfYear, bool summerTime)
{
    // The three day curves in one run, so that each day's neighbour series
    // is predicted once; they meet at both midnights.
    float heights[kDayCurveSize];
    TideHtPrediction::PredictDayPoints(port, year, dayOfYear - 1, summerTime, kDayCurveSize, heights);
    DayCurve curve(kDayCurveSize);
    for (int i = 0; i < kDayCurveSize; ++i) {
        // The whole run starts at the day before. i < 288 repeats 0..143 for the day before and
        // the day, and points 288..432 become 0..144 of the day after. Example: i = 300 is 2.0 h
        // of the day after.
        const int c = i < 2 * 144 ? i % 144 : i - 2 * 144;  // point of its own day
        curve[i] = {float(c / 6.0), heights[i]};
    }
    return curve;
}

RefPortSet InitialiseTides(const QString& refPortsPath, const QVector<int>& diamondRefPorts, int dayOfYear,
                           int year, bool summerTime)
{
    RefPortSet set;
    set.tidesDayOfYear = dayOfYear;
    set.tidesYear = year;
    if (!QFileInfo(refPortsPath).isFile()) {
        set.error = QStringLiteral(" Reference ports file in ") + QDir::toNativeSeparators(refPortsPath) +
                    QStringLiteral("\nCannot be opened.");
        return set;
    }
    const TidePorts::PortFile file = TidePorts::ReadPortFile(refPortsPath);
    if (!file.ok()) {
        set.error = QStringLiteral("InitialiseTidesError ") + file.error;
        return set;
    }
    set.ports = file.ports;
    QStringList refused;
    for (const int p : diamondRefPorts) {
        // A number with no record stops the build at once, and the lists are left as far as they
        // were built.
        if (p < 1 || p > set.ports.size()) {
            set.error = QStringLiteral("InitialiseTidesError Reference port %1 is not in the file").arg(p);
            return set;
        }
        set.diamondRefPorts.push_back(p);
        set.names.push_back(set.ports[p - 1].PortName.trimmed());
        // A refused port keeps its entry with no curve: its diamonds get no
        // stream, and the other ports keep theirs.
        if (!file.usable(p)) {
            refused << QStringLiteral("%1 (%2): %3").arg(p).arg(set.names.back(), file.refusals[p - 1]);
            set.dayCurves.push_back(DayCurve());
            continue;
        }
        set.dayCurves.push_back(PredictThreeDayCurve(set.ports[p - 1], year, dayOfYear, summerTime));
    }
    // Refusals are gathered into one message after every port has been handled. So ok() is false
    // even though the usable ports have their curves.
    if (!refused.isEmpty())
        set.error = QStringLiteral("InitialiseTidesError Reference port ") + refused.join(QStringLiteral("; ")) +
                    QStringLiteral(" is refused: no tide is predicted there");
    return set;
}

RefPortSet InitialiseTidesFromProgramFolder(const QVector<int>& diamondRefPorts, int dayOfYear, int year,
                                            bool summerTime)
{
    const QString path = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("Refports.hc"));
    RefPortSet set = InitialiseTides(path, diamondRefPorts, dayOfYear, year, summerTime);
    // This also shows the refusal message, not only a missing or unreadable file.
    if (!set.ok())
        Platform::MsgBox(set.error);
    return set;
}

TurningPoints FindDayTurningPoints(const DayCurve& curve)
{
    TurningPoints out;
    // The window runs from 23:50 of the day before to 23:40 of the day.
    for (const TideHtPrediction::TurningPoint& p :
         TideHtPrediction::FindTurningPoints(curve, kDayCurveDayStart - 1, kDayCurveDayStart + 142, kDayCurveLast)) {
        // At most 15 turning points are kept, and later ones are dropped.
        if (out.points.size() == 15)
            break;
        out.points.push_back(p.middle);
    }
    for (const CurvePoint& p : out.points) {
        // Heights are rounded to tenths, halves to even. Example: 1.25 gives 12.5, which rounds to
        // 12, shown as "1.2". -0.04 rounds to -0, and adding 0.0 turns it into "0".
        const double tenths = TideCalendar::RoundHalfEven(double(p.valueM) * 10.0);
        out.texts.push_back({DurationToHHMM(p.timeH),
                             QString::number(tenths / 10.0 + 0.0, 'g', 15)});  // + 0.0: no "-0"
    }
    return out;
}

TodaysTides InitialiseTodaysTides(const TidePorts::RefPortConstants& todayPort, int dayOfYear, int year,
                                  bool summerTime)
{
    TodaysTides out;
    out.dayCurve = PredictThreeDayCurve(todayPort, year, dayOfYear, summerTime);
    out.turningPoints = FindDayTurningPoints(out.dayCurve);
    return out;
}

std::optional<TodaysTides> InitialiseTodaysTidesForPort(const QString& portFilePath, int portNumber,
                                                        int dayOfYear, int year, bool summerTime)
{
    // No record is read for an empty path or a number below 1.
    if (portFilePath.trimmed().isEmpty() || portNumber < 1)
        return std::nullopt;
    QString refusal;
    const std::optional<TidePorts::PortRecord> port = TidePorts::ReadPortRecord(portFilePath, portNumber, &refusal);
    if (!port) {
        // Only a refused port is reported, once per file and port number. A missing record returns
        // nothing silently.
        if (!refusal.isEmpty())
            Platform::ReportOnce(QStringLiteral("tides/refused/%1/%2").arg(portFilePath).arg(portNumber),
                                 QDir::toNativeSeparators(portFilePath) + QStringLiteral(": ") + refusal);
        return std::nullopt;
    }
    return InitialiseTodaysTides(*port, dayOfYear, year, summerTime);
}

bool TodaysTidesKeeper::Refresh(int dayOfYear, int year, const QString& portFilePath, int portNumber,
                                bool summerTime)
{
    // All five inputs must match for the cached result to be kept.
    if (valid_ && dayOfYear == dayOfYear_ && year == year_ && portFilePath == portFilePath_ &&
        portNumber == portNumber_ && summerTime == summerTime_)
        return false;
    dayOfYear_ = dayOfYear;
    year_ = year;
    portFilePath_ = portFilePath;
    portNumber_ = portNumber;
    summerTime_ = summerTime;
    // valid_ is set even when no tides result, so a missing or refused port is not read again
    // until one of the inputs changes.
    valid_ = true;
    tides_ = InitialiseTodaysTidesForPort(portFilePath, portNumber, dayOfYear, year, summerTime);
    return true;
}

}  // namespace CMQuorvel1
