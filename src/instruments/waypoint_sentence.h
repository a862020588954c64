#pragma once
// Waypoints and routes as NMEA 0183 sentences for a GPS receiver, and their
// sending on the GPS port. The wreck details window, the dive-site editor and
// the three GPS uploads (a waypoint file, a route file, one destination) send
// through here.
//
//   standard (WPL):          $GPWPL,ddmm.mm,N,dddmm.mm,W,name*hh<CR><LF>
//   Magellan (receiver 3):   $PMGNWPL,ddmm.mm,N,dddmm.mm,W,0000000,M,name,,*hh<CR><LF>
//
// In the Magellan sentence the fields after the position are altitude and
// its unit, name, comment and icon. The name keeps printable ASCII only,
// without the characters NMEA 0183 reserves ($ ! * , \ ^ ~), and is cut so
// that the whole sentence, CR LF included, stays within the standard's 82
// characters: a name can neither add a field nor start a sentence.
//
// A Magellan receiver takes sentences only after the handshake
// "$PMGNCMD,HANDON*70" CR LF. A route goes as the waypoints' sentences
// followed by $GPRTE sentences listing their identities:
//
//   $GPRTE,<count>,<number>,c,<route name>,<id>,<id>,...*hh<CR><LF>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct InstrumentReadings;

namespace WaypointSentence {

inline constexpr int kMaxSentence = 82;
inline const QString kLatitudeError = QStringLiteral("Error in Latitude");
inline const QString kLongitudeError = QStringLiteral("Error in Longitude");
inline const QString kPortNotOpen = QStringLiteral("GPS port is not open");
inline const QByteArray kHandshake = QByteArrayLiteral("$PMGNCMD,HANDON*70\r\n");
// The longest identity of a file or route upload (a GPX name's length).
inline constexpr int kMaxUploadId = 20;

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

// A text as it may stand in a sentence field: printable ASCII without
// $ ! * \ ^ ~ and, unless `commas`, without ",".
QString SafeField(const QString& text, bool commas = false);

// The one assembler: a position in decimal degrees and an identity already
// made for the receiver (SafeField is still applied, and the identity cut so
// that the sentence stays within 82 characters). $PMGNWPL for receiver type
// 3, $GPWPL for every other type.
Built AssembleWaypointSentence(int receiverType, const QString& identity, double latDeg, double lonDeg);

// From a position in decimal degrees, the name made by ReceiverName.
Built BuildWaypointSentence(int receiverType, const QString& name, double latDeg, double lonDeg);
// From position texts ("50.30.25N", "001.15.25W"), read by
// CMQuorvel1::ParseLatitude / ParseLongitude; a text that does not read, an
// empty one and one without "." (degrees and minutes cannot be told apart)
// give kLatitudeError or kLongitudeError, the latitude tested first.
Built BuildWaypointSentence(int receiverType, const QString& name, const QString& latText, const QString& lonText);

// The same with an identity already made (the single waypoint upload).
Built AssembleWaypointSentence(int receiverType, const QString& identity, const QString& latText,
                               const QString& lonText);

// The identity of point `index` (from 0) of a file or route upload: with
// `asNumbers` the index in at least four digits ("0000", "0010", "10000");
// otherwise the name trimmed (at its first null), for receiver types 2 and 3
// without spaces ' - _ ( ), in capitals and cut to 6, for other types cut to
// kMaxUploadId; SafeField applied.
QString UploadWaypointId(const QString& name, int index, bool asNumbers, int receiverType);

// Why the names of an upload cannot go as identities, or empty: a receiver
// keeps one waypoint per identity, so names that give one identity ("Cowes
// (East)" and "COWES-EAST" both COWESE for a Garmin) or none would overwrite
// each other. The text names them and suggests numbers.
QString IdentityProblem(const QStringList& names, int receiverType);

// The $GPRTE sentences listing `ids` in order under `routeName` (SafeField,
// cut to kMaxUploadId), each with as many identities as keep it within 82
// characters. Nothing for no identity.
QList<QByteArray> RouteSentences(const QStringList& ids, const QString& routeName);

// Writes `text` in one write to `port`, the port the connected GPS holds
// (nothing when no GPS holds one). Nothing when it went; otherwise the
// reason: kPortNotOpen, or the failed write.
std::optional<QString> SendToGps(std::optional<int> port, const QByteArray& text);

// Writes the sentence in one write on the GPS port `gpsPort` (the
// configuration's GpsPort) while GPS input is on (the instruments'
// GpsEnabled or GpsPortOpen of `running`). Nothing when it went; otherwise
// the reason: kPortNotOpen, or the failed write. Nothing is written when
// the port is not open.
std::optional<QString> SendToGps(const InstrumentReadings& running, int gpsPort, const QByteArray& sentence);

}  // namespace WaypointSentence
