#pragma once
// NMEA 0183 sentences from a GPS receiver: the checksum, and the RMC, GLL
// and RMB sentences cut into the fields the program shows and uses.
//
// A sentence is the text from "$" to the two checksum characters after "*"
// (a trailing line end is ignored). The parsers hold no state and never
// throw: what a sentence does not carry (a field that is absent or empty, or
// that cannot be decoded) comes back empty, never as 0, and the status says
// why the fix is not good. A time (hhmmss, 00-23 h, 00-59 min, 00-60 s) or
// date (ddmmyy, a day of month 01-12) that is present and not sound makes
// the sentence Bad: a fix cannot be placed in time by it.
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace CMQuorvel1 {

// XOR of the character codes (Latin-1) of `body`, the characters between
// "$" and "*", as two upper-case hexadecimal digits ("0A", "1D").
QString NMEAChecksum(const QString& body);

enum class NmeaStatus {
    Good,     // the receiver reports a valid fix and the position decoded
    Warning,  // no valid fix, or the position could not be decoded
    Bad,      // checksum missing or wrong, not the sentence expected, or a
              // time or date that is no time of day or day of the year
};
// "GOOD", "WARNING", "BAD": the texts the GPS read-out shows.
QString NmeaStatusText(NmeaStatus status);

// Recommended minimum data: $--RMC,time,status,lat,N/S,lon,E/W,sog,cog,
// date,variation,E/W[,mode]*hh
struct RmcData {
    NmeaStatus status = NmeaStatus::Bad;
    QString reason;                      // why not Good, quoting the sentence's text
    std::optional<QString> timeText;     // hhmmss[.ss] as sent
    std::optional<float> latDeg;         // south negative
    std::optional<float> lonDeg;         // west negative
    std::optional<QString> latText;      // "48.07.038N": degrees, ".", minutes as sent, letter
    std::optional<QString> lonText;      // "011.31.000E"
    std::optional<QString> sogText;      // as sent, knots
    std::optional<float> sogKn;
    std::optional<QString> cogText;      // as sent, degrees true
    std::optional<float> cogTrueDeg;
    std::optional<QString> dateText;     // ddmmyy as sent
    std::optional<QString> variationText;
    // Everything after the variation up to "*": its E or W, with any further
    // fields such as the mode ("W,A").
    std::optional<QString> variationDirText;
};
RmcData ParseRMC(const QString& sentence);

// Geographic position: $--GLL,lat,N/S,lon,E/W,time,status[,mode]*hh
struct GllData {
    NmeaStatus status = NmeaStatus::Bad;
    QString reason;
    std::optional<QString> timeText;
    std::optional<float> latDeg;
    std::optional<float> lonDeg;
    std::optional<QString> latText;
    std::optional<QString> lonText;
};
GllData ParseGLL(const QString& sentence);

// Recommended minimum navigation information: $--RMB,status,xte,L/R,origin,
// destination,lat,N/S,lon,E/W,range,bearing,... The texts are as sent; the
// destination position reads "49°17.24N", "123°09.12W". The checksum is not
// tested here (the sentence handler has tested it); a sentence that is not
// RMB gives nothing.
struct RmbData {
    std::optional<QString> xteText;       // cross-track error, nm
    std::optional<QString> steerText;     // direction to steer, L or R
    std::optional<QString> destId;        // destination waypoint identifier
    std::optional<QString> destLatText;
    std::optional<QString> destLonText;
    std::optional<QString> rangeText;     // range to destination, nm
    std::optional<QString> bearingText;   // bearing to destination, degrees true
};
RmbData ParseRMB(const QString& sentence);

// The sentences of one line of a recorded log, wherever they start in it,
// taken as the serial framer takes them from a receiver's stream: each runs
// from one of `startCharacters` to the next CR, LF or the line's end, and a
// start character inside it begins a new sentence (the unfinished one is
// dropped). So "$$GNRMC,..." gives the sentence that begins at the second
// "$", as gpsd reads it, and binary frames (u-blox UBX, SiRF) logged between
// sentences without line ends are passed over. Each sentence goes to
// `sentence` as it stands in the line (any line end left out).
void ForEachSentenceOfLine(QByteArrayView line, QByteArrayView startCharacters,
                           const std::function<void(QByteArrayView sentence)>& sentence);

}  // namespace CMQuorvel1
