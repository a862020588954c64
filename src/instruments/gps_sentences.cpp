/*
 * Turns checked NMEA sentences into the instruments' running fields. HandleGpsSentence keeps a
 * copy for the log while logging, then ProcessGpsSentence tests the checksum and passes RMC, GLL
 * and RMB to their appliers. RMC and GLL stamp lastFixAt_ from the clock, and ExpireFix compares
 * that stamp with kFixLifetimeSeconds. The handler itself adds only a track's first point;
 * AppendTrackPoint adds later ones within kMaxTrackPoints.
 */
#include "instruments/gps_sentences.h"

#include "core/nmea.h"
#include "instruments/nmea_stream.h"

#include <QLocale>
#include <cmath>

namespace Instruments {

bool TimeOfFix(const QString& timeText, TrackPoint& point)
{
    // Six ASCII digits are needed: the unicode test keeps out digits of other scripts that isDigit
    // accepts.
    if (timeText.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!timeText[i].isDigit() || timeText[i].unicode() > 127)
            return false;
    bool ok = false;
    // Seconds are everything from the fifth character on, so "123456.78" gives 56.78 seconds.
    const double seconds = timeText.mid(4).toDouble(&ok);
    const int hour = timeText.left(2).toInt();
    const int minute = timeText.mid(2, 2).toInt();
    // Only a time of day: the 16-bit fields never take what does not fit
    // (seconds "580011" of a run-on field).
    if (!ok || hour > 23 || minute > 59 || !(seconds >= 0 && seconds < 61))
        return false;
    point.Hour = static_cast<int16_t>(hour);
    point.Minute = static_cast<int16_t>(minute);
    // Halves to the even second, as the receiver's 59.5 rounds to 60.
    point.Second = static_cast<int16_t>(std::nearbyint(seconds));
    return true;
}

bool DateOfFix(const QString& dateText, TrackPoint& point)
{
    if (dateText.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!dateText[i].isDigit() || dateText[i].unicode() > 127)
            return false;
    point.Day = static_cast<int16_t>(dateText.left(2).toInt());
    point.Month = static_cast<int16_t>(dateText.mid(2, 2).toInt());
    point.Year = static_cast<int16_t>(dateText.mid(4, 2).toInt());
    return true;
}

// Both texts are trimmed first, so spaces around an hhmmss or ddmmyy field do not make the point
// fail.
std::optional<TrackPoint> TrackPointOfFix(const InstrumentReadings& state)
{
    TrackPoint p;
    p.Pos = state.GpsFix;
    p.Sog = state.GpsSog;
    p.Cog = state.GpsCog;
    if (!TimeOfFix(state.GpsTimeText.trimmed(), p) || !DateOfFix(state.GpsDateText.trimmed(), p))
        return std::nullopt;
    return p;
}

void NmeaCapture::CaptureGps(QByteArrayView cut)
{
    CaptureType(cut, false);
}

void NmeaCapture::CaptureFromAisPort(QByteArrayView cut)
{
    CaptureType(cut, true);
}

// Only "$" sentences are kept, each type of kTypes once until ClearSeenFlags. From the AIS port,
// RME, GSA and RMB are dropped without being marked seen, so a GPS-port copy can still be kept.
void NmeaCapture::CaptureType(QByteArrayView cut, bool fromAisPort)
{
    if (!cut.startsWith('$'))
        return;
    const QByteArray type = SentenceType(cut);
    for (size_t i = 0; i < kTypes.size(); ++i) {
        if (type != kTypes[i] || seen_[i])
            continue;
        if (fromAisPort && (type == "RME" || type == "GSA" || type == "RMB"))
            return;
        sentences_.append(cut.toByteArray());
        seen_[i] = true;
        return;
    }
}

QList<QByteArray> NmeaCapture::Take()
{
    QList<QByteArray> out;
    out.swap(sentences_);
    return out;
}

QString ReadoutNumber(double value)
{
    // Grouping is off, so 1234.5 reads "1234.5" with no thousands separator.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 7);
}

GpsSentenceHandler::GpsSentenceHandler(InstrumentReadings& running, const SelectedTimeState& time, Clock clock)
    : state_(running), time_(time), clock_(std::move(clock))
{
}

void GpsSentenceHandler::HandleGpsSentence(QByteArrayView sentence)
{
    const QByteArrayView cut = CutAtChecksum(sentence);
    if (cut.isEmpty())
        return;
    if (state_.NmeaLogOpen)
        capture_.CaptureGps(cut);
    if (cut.startsWith('$'))
        ProcessGpsSentence(cut);
}

void GpsSentenceHandler::ProcessGpsSentence(QByteArrayView sentence)
{
    const QByteArrayView cut = CutAtChecksum(sentence);
    if (!cut.startsWith('$') || !ChecksumValid(cut))
        return;
    const QByteArray type = SentenceType(cut);
    // The parsers take the checksum in upper case.
    QString s = QString::fromLatin1(cut);
    // Only the last two characters, the checksum digits, are upper-cased: a cut ending "*4a" ends
    // "*4A".
    s.replace(s.size() - 2, 2, s.right(2).toUpper());
    if (type == "RMC")
        ApplyRmc(s);
    else if (type == "GLL")
        ApplyGll(s);
    else if (type == "RMB")
        ApplyRmb(s);
}

void GpsSentenceHandler::ApplyRmc(const QString& s)
{
    // Setting GpsRmcSeen makes ApplyGll ignore later GLL sentences; the fix stays invalid unless
    // this RMC proves good.
    state_.GpsRmcSeen = true;
    state_.GpsFixValid = false;
    const CMQuorvel1::RmcData rmc = CMQuorvel1::ParseRMC(s);
    if (rmc.status == CMQuorvel1::NmeaStatus::Bad)
        return;
    const bool good = rmc.status == CMQuorvel1::NmeaStatus::Good;
    // A receiver without a fix often sends empty position fields: the last
    // position stays rather than jumping to 0° 0°.
    if (rmc.latDeg && rmc.lonDeg)
        state_.GpsFix = {*rmc.latDeg, *rmc.lonDeg};
    if (good) {
        state_.GpsFixValid = true;
        lastFixAt_ = clock_();
        state_.GpsTimeText = rmc.timeText.value_or(QString());
        state_.GpsDateText = rmc.dateText.value_or(QString());
        // The handler adds only the first point, and only when the time parses.
        if (track_.empty()) {
            TrackPoint p;
            p.Pos = state_.GpsFix;
            if (TimeOfFix(state_.GpsTimeText, p))
                track_.push_back(p);
        }
    }
    // Course and speed fall back to 0 when their fields are empty, whatever the status.
    state_.GpsCog = rmc.cogTrueDeg.value_or(0.0f);
    state_.GpsSog = rmc.sogKn.value_or(0.0f);
    // The newest track point takes this RMC's course and speed, so a first point pushed just above
    // gets them too.
    if (good && !track_.empty()) {
        if (rmc.cogTrueDeg)
            track_.back().Cog = *rmc.cogTrueDeg;
        if (rmc.sogKn)
            track_.back().Sog = *rmc.sogKn;
    }
    state_.GpsText1 = rmc.latText.value_or(QString()) + "  " + rmc.lonText.value_or(QString());
    state_.GpsText2 = "Heading " + ReadoutNumber(state_.GpsCog) + QString::fromUtf8("°T") + " @ " +
                      ReadoutNumber(state_.GpsSog) + " Kn";
    if (good && onFix)
        onFix();
}

void KeepTrackBound(std::vector<TrackPoint>& track)
{
    if (track.size() > kMaxTrackPoints)
        track.erase(track.begin(), track.end() - static_cast<std::ptrdiff_t>(kMaxTrackPoints));
}

void AppendTrackPoint(std::vector<TrackPoint>& track, const TrackPoint& point)
{
    track.push_back(point);
    KeepTrackBound(track);
}

void GpsSentenceHandler::ApplyGll(const QString& s)
{
    if (state_.GpsRmcSeen)
        return;
    const CMQuorvel1::GllData gll = CMQuorvel1::ParseGLL(s);
    if (gll.status != CMQuorvel1::NmeaStatus::Good || !gll.latDeg || !gll.lonDeg)
        return;
    state_.GpsFixValid = true;
    lastFixAt_ = clock_();
    state_.GpsFix = {*gll.latDeg, *gll.lonDeg};
    state_.GpsTimeText = gll.timeText.value_or(QString());
    // GLL carries no date, so it is built from the selected date as ddmmyy: day 5, month 3, year
    // 2024 gives "050324".
    state_.GpsDateText = QString("%1%2%3")
                             .arg(time_.SelDay, 2, 10, QChar('0'))
                             .arg(time_.SelMonth, 2, 10, QChar('0'))
                             .arg(QString("%1").arg(time_.SelYear, 4, 10, QChar('0')).right(2));
    if (track_.empty()) {
        TrackPoint p;
        p.Pos = state_.GpsFix;
        if (TimeOfFix(state_.GpsTimeText, p))
            track_.push_back(p);
    }
    if (onFix)
        onFix();
}

void GpsSentenceHandler::ApplyRmb(const QString& s)
{
    const CMQuorvel1::RmbData rmb = CMQuorvel1::ParseRMB(s);
    const QString lat = rmb.destLatText.value_or(QString());
    // A destination latitude longer than five characters after trimming counts as a waypoint seen;
    // nothing here clears the flag.
    if (lat.trimmed().size() > 5)
        state_.RmbWaypointSeen = true;
    waypoint_.xte = rmb.xteText.value_or(QString());
    waypoint_.distance = rmb.rangeText.value_or(QString());
    const QString steer = rmb.steerText.value_or(QString());
    if (steer == "R") {
        waypoint_.steer = "Stbd";
        waypoint_.steerColour = 1;
    } else if (steer == "L") {
        waypoint_.steer = "Port";
        waypoint_.steerColour = -1;
    }
    const QString id = rmb.destId.value_or(QString());
    waypoint_.name = id;
    waypoint_.lat = lat;
    waypoint_.lon = rmb.destLonText.value_or(QString());
    waypoint_.bearing = rmb.bearingText.value_or(QString());
    QString range = rmb.rangeText.value_or(QString());
    QString bearing = rmb.bearingText.value_or(QString());
    if (range.isEmpty())
        range = "0.0";
    if (bearing.isEmpty())
        bearing = "0.0";
    state_.GpsText3 = id.isEmpty() ? QString()
                                   : "Waypt (" + id.left(6) + ") " + range + "M@" + bearing + QString::fromUtf8("°T");
}

void GpsSentenceHandler::ExpireFix()
{
    // The clock is in seconds: a fix last renewed at 100.0 goes at 110.0 or later; an invalid fix
    // is left alone.
    if (state_.GpsFixValid && clock_() - lastFixAt_ >= kFixLifetimeSeconds)
        LoseFix();
}

void GpsSentenceHandler::LoseFix()
{
    // The heading and speed were the lost fix's: a read-out that kept them
    // under "No GPS fix" would show a vessel under way that nothing tracks.
    state_.GpsFixValid = false;
    state_.GpsText1 = kNoFixText;
    state_.GpsText2.clear();
}

}  // namespace Instruments
