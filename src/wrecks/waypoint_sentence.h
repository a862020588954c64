#pragma once
// One waypoint as an NMEA 0183 sentence for a GPS receiver, and its sending
// on the GPS port. The wreck details window and the dive-site editor both
// send through here.
//
//   standard (WPL):          $GPWPL,ddmm.mm,N,dddmm.mm,W,name*hh<CR><LF>
//   Magellan (receiver 3):   $PMGNWPL,ddmm.mm,N,dddmm.mm,W,0000000,M,name,,*hh<CR><LF>
//
// In the Magellan sentence the fields after the position are altitude and
// its unit, name, comment and icon. The name keeps printable ASCII only,
// without the characters NMEA 0183 reserves ($ ! * , \ ^ ~), and is cut so
// that the whole sentence, CR LF included, stays within the standard's 82
// characters: a name can neither add a field nor start a sentence.
#include "core/settings_state.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace WaypointSentence {

inline constexpr int kMaxSentence = 82;
inline const QString kLatitudeError = QStringLiteral("Error in Latitude");
inline const QString kLongitudeError = QStringLiteral("Error in Longitude");
inline const QString kPortNotOpen = QStringLiteral("GPS port is not open");

// The receiver type of Config.GpsType: the number at its start, 0 when none.
int ReceiverType(const QString& gpsType);

// The name as the receiver type takes it: type 1 without ' - _ ( ) in
// capitals, at most 32 characters; type 2 also without spaces, at most 6;
// any other type as it is. Trimmed first; reserved and non-printable
// characters removed last.
QString ReceiverName(int receiverType, const QString& name);

// "ddmm.mm,N," and "dddmm.mm,W" of a position in decimal degrees (south
// and west negative); nothing beyond 90 or 180 degrees or not finite.
std::optional<QString> LatitudeField(double latDeg);
std::optional<QString> LongitudeField(double lonDeg);

struct Built {
    QByteArray sentence;  // "$" to CR LF; empty when refused
    QString error;        // kLatitudeError or kLongitudeError
    bool ok() const { return error.isEmpty(); }
};

// From a position in decimal degrees.
Built BuildWaypointSentence(int receiverType, const QString& name, double latDeg, double lonDeg);
// From position texts ("50.30.25N", "001.15.25W"), read by
// CMQuorvel1::ParseLatitude / ParseLongitude; a text that does not read (an
// empty one included) gives kLatitudeError or kLongitudeError, the latitude
// tested first.
Built BuildWaypointSentence(int receiverType, const QString& name, const QString& latText, const QString& lonText);

// Writes the sentence in one write on the GPS port (settings.Config.GpsPort)
// while GPS input is on (settings.State.GpsEnabled or GpsPortOpen). Nothing when it
// went; otherwise the reason: kPortNotOpen, or the failed write. Nothing is
// written when the port is not open.
std::optional<QString> SendToGps(const SettingsState& settings, const QByteArray& sentence);

}  // namespace WaypointSentence
