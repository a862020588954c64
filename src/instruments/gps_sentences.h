#pragma once
// The GPS receiver's sentences into the own vessel's state: RMC gives the
// fix, course and speed; GLL the fix alone, until the first RMC of the run;
// RMB the active waypoint. While a log is written, the first sentence of each
// logged type in a logging interval is kept for it.
//
// A sentence's type is its address field ("$GPRMC" is RMC), never a tag found
// elsewhere in it; checksum digits are taken in either case. A fix that no
// RMC or GLL renews for kFixLifetimeSeconds is no longer valid: a receiver
// unplugged mid-passage must not leave the last fix standing.
#include "ais/instrument_readings.h"
#include "core/navigation.h"
#include "streams/selected_time.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <optional>
#include <vector>

namespace Instruments {

// One recorded GPS fix of the current track.
struct TrackPoint {
    CMQuorvel1::Position Pos;  // at 32-bit precision
    int16_t Hour = 0, Minute = 0, Second = 0;  // fix time (UTC) as sent, seconds rounded
    int16_t Day = 0, Month = 0, Year = 0;      // fix date, two-digit year; 0 when not known
    float Sog = 0;  // knots
    float Cog = 0;  // degrees true
    bool operator==(const TrackPoint&) const = default;
};

// Hour, minute and rounded second of an hhmmss[.ss] time text; false when
// its first six characters are not digits (nothing is recorded from it).
bool TimeOfFix(const QString& timeText, TrackPoint& point);
// Day, month and two-digit year of a ddmmyy date text; false when its
// first six characters are not digits.
bool DateOfFix(const QString& dateText, TrackPoint& point);
// The track point of the instruments' last fix (position, time, date, speed
// and course); nothing when its time or date text is not digits.
std::optional<TrackPoint> TrackPointOfFix(const InstrumentReadings& running);

// The own vessel's track on the chart holds its newest kMaxTrackPoints
// fixes: with a point every instrument-loop cycle (about 1.6 s) that is
// some 44 hours of a connected GPS, 2.4 MB, and drawn within a frame. The
// NMEA log keeps every fix.
inline constexpr size_t kMaxTrackPoints = 100000;
// Drops the oldest points of `track` beyond kMaxTrackPoints.
void KeepTrackBound(std::vector<TrackPoint>& track);
// Appends `point` as the newest, the oldest going past the bound.
void AppendTrackPoint(std::vector<TrackPoint>& track, const TrackPoint& point);

// Sentences waiting for the NMEA log: at most one of each logged GPS type per
// logging interval, every valid AIS sentence.
class NmeaCapture {
public:
    // The types kept once per interval, in the order they are tested.
    static constexpr std::array<const char*, 9> kTypes = {"RMC", "GSA", "RME", "GLL", "WPL", "RMB", "DBT", "HDG", "MVW"};

    // A sentence cut after its checksum digits. The AIS port logs six of the
    // types (not RME, GSA, RMB) and its AIS sentences through CaptureAis.
    void CaptureGps(QByteArrayView cut);
    void CaptureFromAisPort(QByteArrayView cut);
    void CaptureAis(QByteArrayView cut) { sentences_.append(cut.toByteArray()); }

    const QList<QByteArray>& sentences() const { return sentences_; }
    QList<QByteArray> Take();   // the waiting sentences, emptied
    void ClearSeenFlags() { seen_.fill(false); }
    bool seen(int typeIndex) const { return seen_[static_cast<size_t>(typeIndex)]; }

private:
    void CaptureType(QByteArrayView cut, bool fromAisPort);
    QList<QByteArray> sentences_;
    std::array<bool, kTypes.size()> seen_{};
};

// The active waypoint as the GPS monitor shows it; kept whether or not the
// monitor is open.
struct WaypointLabels {
    QString xte, steer, distance, name, lat, lon, bearing;
    int steerColour = 0;  // 0 unchanged so far, 1 starboard (green), -1 port (red)
};

// The GPS read-out's first line while there is no fix.
inline const QString kNoFixText = QStringLiteral("No GPS fix");

class GpsSentenceHandler {
public:
    static constexpr double kFixLifetimeSeconds = 10.0;
    // Seconds on a steady clock (the tests give their own).
    using Clock = std::function<double()>;

    // The fix, its read-out and the logging switch are the instruments'
    // `running` fields; a GLL fix takes its date from the selected date of
    // `time`.
    GpsSentenceHandler(InstrumentReadings& running, const SelectedTimeState& time, Clock clock);
    // Tests drive the clock of a handler already made (a chart window's).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // A GPS-port sentence: kept for the log while logging, then applied.
    void HandleGpsSentence(QByteArrayView sentence);
    // A "$" sentence applied to the fix (the checksum tested first).
    void ProcessGpsSentence(QByteArrayView sentence);
    // Called on every tick: a fix not renewed within its lifetime goes.
    void ExpireFix();
    // The fix goes now (its receiver is gone, or its replay halted): the
    // read-out says kNoFixText and shows no heading and speed.
    void LoseFix();

    // Called after every good RMC or GLL fix is applied (the instruments'
    // running fields hold it).
    std::function<void()> onFix;

    std::vector<TrackPoint>& trackPoints() { return track_; }
    NmeaCapture& capture() { return capture_; }
    const WaypointLabels& waypoint() const { return waypoint_; }

private:
    void ApplyRmc(const QString& s);
    void ApplyGll(const QString& s);
    void ApplyRmb(const QString& s);

    InstrumentReadings& state_;
    const SelectedTimeState& time_;
    Clock clock_;
    double lastFixAt_ = 0;
    std::vector<TrackPoint> track_;
    NmeaCapture capture_;
    WaypointLabels waypoint_;
};

// A number as the read-out writes it: the shortest general form, at most
// seven significant digits, the user's decimal separator.
QString ReadoutNumber(double value);

}  // namespace Instruments
