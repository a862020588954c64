#pragma once
// The text forms in which every window shows and reads positions and times.
// They never follow the regional settings: the separators are always ".",
// ":" and the letters shown, and they are written to files (point lists,
// course-over-ground exports) and read back, so their exact forms are fixed:
//   latitude   50.30.00N   (two-digit degrees, minutes 00.00, N or S)
//              50.30.500S  (minutes to three decimals)
//   longitude  001.30.00W  (three-digit degrees, minutes 00.00, E or W)
//              123.05.250E
//   time       09:15       duration 27:15    hours and minutes "02Hrs 30Min "
// Positions are decimal degrees, south and west negative; times are decimal
// hours. A value that is not finite (or absurdly large) gives an empty text.
#include <QDate>
#include <QString>
#include <optional>

namespace CMQuorvel1 {

QString LatitudeToText(float latDeg);
QString LatitudeToText3(float latDeg);
QString LongitudeToText(float lonDeg);
QString LongitudeToText3(float lonDeg);

// A latitude or longitude read from its text: the value, or the reason the
// text was refused, quoting it. Longitude 0 is a real position, so the
// outcome is carried by `value`, never by a 0.
struct ParsedCoordinate {
    std::optional<float> value;  // decimal degrees, south and west negative
    QString reason;              // empty when `value` is set
    bool ok() const { return value.has_value(); }
};

// Degrees, ".", minutes (any decimals) and an optional upper-case hemisphere
// letter ("N" or "S"; "E" or "W"); spaces and tabs are ignored. Text without
// a point is read as minutes alone ("5030" would be 83 degrees 50 minutes,
// and is refused since its minutes reach 60). Refused: no number, minutes of
// 60 or more, degrees beyond 90 (180), a sign, or any other character.
ParsedCoordinate ParseLatitude(const QString& text);
ParsedCoordinate ParseLongitude(const QString& text);

// The same readers in double precision, for positions kept as doubles.
struct ParsedDegrees {
    std::optional<double> value;  // decimal degrees, south and west negative
    QString reason;               // empty when `value` is set
    bool ok() const { return value.has_value(); }
};
ParsedDegrees ParseLatitudeDegrees(const QString& text);
ParsedDegrees ParseLongitudeDegrees(const QString& text);

// Time of day to the nearest minute, "09:15"; 24:00 shows as 00:00, later
// times are not wrapped ("25:00"). A negative time shows its sign.
QString HoursToHHMM(float hours);
// Duration to the nearest minute, at least two digits of hours, "27:15";
// a negative duration shows its sign ("-01:30").
QString DurationToHHMM(float hours);
QString DurationToHHMM2(float hours);
// The same as "02Hrs 30Min " (with the trailing space).
QString HoursToHrsMin(float hours);

// "trak" + two-digit year + two-digit day + month extension, e.g.
// trak1705.mar for 5 March 2017.
QString DefaultTrackFileName(const QDate& today = QDate::currentDate());
// ".jan" .. ".dec" for months 1 to 12; empty for any other number.
QString TrackFileExtension(int month);

// 0..999 as four characters with leading zeros ("0007", "0123"); any other
// number as its plain digits.
QString PadThreeDigits(int k);

}  // namespace CMQuorvel1
