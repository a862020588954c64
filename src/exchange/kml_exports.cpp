/*
 * Turns a calculated course-over-ground drift, an NMEA log, a route or a waypoint list into a KML
 * document through KmlBuilder, saved through SaveKmlDocument after the name is checked. Logs are
 * read a line at a time by ForEachLogLine. Each RMC sentence goes to ValidLogFix, which tries a
 * decoder that allocates nothing and, when that gives no answer, the full CMQuorvel1::ParseRMC.
 * saveBuilt passes a Built's problem and refused flag on unchanged, so a refusal is told apart
 * from a failed read or write. TrackDetails reads the same logs into text lines of fixes and
 * logged comments.
 */
#include "exchange/kml_exports.h"

#include "core/cog_export.h"
#include "core/nmea.h"
#include "core/number_patterns.h"
#include "core/route_state.h"
#include "exchange/gpx_lines.h"
#include "platform/wrappers.h"

#include <QFile>
#include <charconv>
#include <QFileInfo>

namespace Kml {

namespace {
// Each style id is already an XML name, so KmlId keeps it, and each is styled once per document,
// so a placemark's "#" + id meets its Style.
const QString kYellowLineGreenPoly = QStringLiteral("yellowLineGreenPoly");
const QString kYellowLineGreenLine = QStringLiteral("YellowLineGreenLine");
const QString kCogLine = QStringLiteral("COGLine");

// The name is checked before the built document's problem, so a bad name is reported even when
// building also failed.
KmlSaved saveBuilt(const QString& folder, const QString& name, const Built& built)
{
    if (const auto problem = KmlNameProblem(name))
        return {{}, *problem, true};
    if (!built.problem.isEmpty())
        return {{}, built.problem, built.refused};
    return SaveKmlDocument(folder, name, built.bytes);
}

QString fieldText(const QString& field) { return GPXBits::FieldText(field); }
}  // namespace

QString PointMarkName(const QString& name, int number)
{
    const QString nm = fieldText(name);
    if (!nm.isEmpty())
        return nm;
    // An unnamed point is numbered with at least two digits: 5 gives "WAYPOINT 05", 12 gives
    // "WAYPOINT 12".
    return number < 10 ? QStringLiteral("WAYPOINT 0%1").arg(number) : QStringLiteral("WAYPOINT %1").arg(number);
}

Built CourseOverGroundDocument(const QString& name, const RouteState& route, float boatSpeedKn)
{
    // CogPoints[0] is the start once a calculation has run; without a point
    // after it there is no track to draw.
    if (route.CogPoints.size() <= 1)
        return {{}, QStringLiteral("Please calculate a route"), true};
    KmlBuilder kml;
    kml.name(name);
    // A drift that met the coast says so where the document is described
    // and on its track.
    const std::optional<CogPoint> ashore = route.CogCameAshore();
    const QString ashoreText = ashore ? CMQuorvel1::CameAshoreText(*ashore) : QString();
    kml.description(ashoreText);
    kml.pointStyle(kGreenHalf, kGreenHalf);
    kml.lineStyle(kYellowLineGreenLine, kYellowHalf, kGreenHalf);
    kml.lineStyle(kCogLine, kOlive, kOlive);
    // The route line joins the start of every leg, the last leg's start included.
    std::vector<CMQuorvel1::Position> line;
    for (const RouteLeg& leg : route.Route)
        line.push_back(leg.Start);
    kml.linePlacemark(name, QString(), kYellowLineGreenLine, line);
    for (qsizetype i = 0; i < route.Route.size(); ++i) {
        const RouteLeg& leg = route.Route[i];
        const QString nm = PointMarkName(leg.StartName, int(i + 1));
        QString label;
        // Every mark but the last carries its course to steer and its speed; a leg with speed 0
        // shows boatSpeedKn instead.
        if (i + 1 < route.Route.size()) {
            const float speed = leg.Speed == 0 ? boatSpeedKn : leg.Speed;
            label = nm + QStringLiteral(" CTS =  ") + CMQuorvel1::FormatBearing(leg.CourseToSteer) +
                    QStringLiteral(" @ ") + CMQuorvel1::FormatTenths(speed) + QStringLiteral("kn");
        } else {
            label = nm + QStringLiteral("  ");
        }
        // The id is made from the bare name, so "WAYPOINT 01" gives "WAYPOINT_01", and a second
        // mark of the same name gets "_2".
        kml.pointPlacemark(label, nm, leg.Start);
    }
    // Points 1, 4, 7, ... of the calculation: entry 0 is the start, which
    // the route's first mark already shows.
    std::vector<CMQuorvel1::Position> cog;
    // With only two CogPoints just entry 1 is taken, and with one vertex linePlacemark writes
    // nothing, so no COG line appears.
    for (qsizetype i = 1; i < route.CogPoints.size(); i += 3)
        cog.push_back(route.CogPoints[i].Pos);
    kml.linePlacemark(name, ashoreText, kCogLine, cog);
    auto done = kml.finish();
    return {done.bytes, done.problem, false};
}

KmlSaved SaveCOGAsKML(const QString& folder, const QString& name, const RouteState& route, float boatSpeedKn)
{
    if (const auto problem = KmlNameProblem(name))
        return {{}, *problem, true};
    return saveBuilt(folder, name, CourseOverGroundDocument(name, route, boatSpeedKn));
}

bool ForEachLogLine(const QString& path, const std::function<void(QByteArrayView)>& line, QString& problem)
{
    // readLine stops at sizeof buf - 1 = 4096 bytes, LF included. A line of 4095 bytes and its LF
    // is read whole; a longer one is skipped.
    constexpr qint64 kMaxLine = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    char buf[kMaxLine + 1];
    bool skipping = false;  // inside a line too long to be a sentence
    for (;;) {
        const qint64 n = file.readLine(buf, sizeof buf);
        // 0 bytes, or -1 at the end of the file, ends the read; -1 anywhere else is a read error,
        // reported with the file's name.
        if (n == 0 || (n < 0 && file.atEnd()))
            break;
        if (n < 0) {
            problem = QStringLiteral("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), file.errorString());
            return false;
        }
        const bool ended = buf[n - 1] == '\n';
        // A chunk without its LF before the end of the file starts an overlong line. It and the
        // following chunks are skipped, and the chunk holding the LF clears skipping. A last line
        // without LF at the end of the file is still passed on.
        if (skipping || (!ended && !file.atEnd())) {
            skipping = !ended;
            continue;
        }
        qint64 len = n;
        // The view passed on has no trailing CR or LF, and it points into buf, so it lives only
        // during the call.
        while (len > 0 && (buf[len - 1] == '\n' || buf[len - 1] == '\r'))
            --len;
        line(QByteArrayView(buf, len));
    }
    return true;
}

namespace {

// An empty view counts as digits, so callers check widths first.
bool digits(QByteArrayView s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int twoDigits(QByteArrayView s, qsizetype at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// from_chars reads "06.500" as 6.5 whatever the locale; on text it cannot read, v stays 0.
double decimalValue(QByteArrayView s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// ddmm.mmm / dddmm.mmm with its hemisphere, in the usual widths only: the
// fast decoder's share of the receiver's coordinate rules.
std::optional<float> quickCoordinate(QByteArrayView field, QByteArrayView hemisphere, int degDigits, double maxDeg,
                                     char positive, char negative)
{
    // The point must follow the degree digits and two minute digits: at 4 in "5006.500" for
    // latitude, at 5 in "00130.500" for longitude. Every other character must be a digit.
    const qsizetype point = field.indexOf('.');
    if (point != degDigits + 2 || !digits(field.first(point)) || !digits(field.sliced(point + 1)))
        return std::nullopt;
    if (hemisphere.size() != 1 || (hemisphere[0] != positive && hemisphere[0] != negative))
        return std::nullopt;
    const double deg = decimalValue(field.first(degDigits));
    const double min = decimalValue(field.sliced(degDigits));
    // The minutes include the point: "5006.500" with N gives 50 + 6.5/60 = 50.108333. Minutes of
    // 60 or more, or a total past the limit ("9000.001" latitude), are refused.
    if (min >= 60.0 || deg + min / 60.0 > maxDeg)
        return std::nullopt;
    const double value = deg + min / 60.0;
    return static_cast<float>(hemisphere[0] == negative ? -value : value);
}

// The common sentence of a log, "$--RMC,hhmmss.ss,A,ddmm.mmmm,N,dddmm.mmmm,W,
// ...,ddmmyy,...*hh" with a sound time and date (or none), decoded without
// allocating; anything else is left to the full decoder. It judges exactly
// as CMQuorvel1::ParseRMC does wherever it answers (the log fuzz target
// holds it to that).
std::optional<LogFix> quickFix(QByteArrayView line)
{
    if (line.size() < 12 || line[0] != '$' || line[line.size() - 3] != '*')
        return std::nullopt;
    const QByteArrayView body = line.sliced(1, line.size() - 4);
    if (body.contains('*'))
        return std::nullopt;
    // The checksum XORs every byte between '$' and '*' and must equal two uppercase hex digits; a
    // lowercase one is left to the full decoder.
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (line[line.size() - 2] != kHex[sum >> 4] || line[line.size() - 1] != kHex[sum & 15])
        return std::nullopt;
    // At most 12 fields are cut, and text after the 12th comma is not looked at. Time is field 1,
    // status 2, latitude 3 and 4, longitude 5 and 6, date 9.
    QByteArrayView f[12];
    int n = 0;
    qsizetype from = 0;
    while (n < 12) {
        const qsizetype comma = body.indexOf(',', from);
        f[n++] = body.sliced(from, (comma < 0 ? body.size() : comma) - from);
        if (comma < 0)
            break;
        from = comma + 1;
    }
    // Any talker ending in "RMC" is taken, with status 'A' only. Fewer than 10 fields leave no
    // date field, and the line falls to the full decoder.
    if (n < 10 || f[0].size() < 3 || !f[0].endsWith("RMC") || f[2].isEmpty() || f[2][0] != 'A')
        return std::nullopt;
    const QByteArrayView time = f[1];
    const qsizetype point = time.indexOf('.');
    const QByteArrayView whole = point < 0 ? time : time.first(point);
    // The time is hhmmss with an optional all-digit fraction; seconds may reach 60.
    if (whole.size() != 6 || !digits(whole) || (point >= 0 && !digits(time.sliced(point + 1))) ||
        twoDigits(whole, 0) > 23 || twoDigits(whole, 2) > 59 || twoDigits(whole, 4) > 60)
        return std::nullopt;
    const QByteArrayView date = f[9];
    if (!date.isEmpty()) {
        static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (date.size() != 6 || !digits(date))
            return std::nullopt;
        const int day = twoDigits(date, 0), month = twoDigits(date, 2), year = twoDigits(date, 4);
        // February 29 is allowed only when the two-digit year is a multiple of 4. An empty date
        // passes and gives an empty date text.
        if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && year % 4 != 0))
            return std::nullopt;
    }
    const auto lat = quickCoordinate(f[3], f[4], 2, 90.0, 'N', 'S');
    const auto lon = quickCoordinate(f[5], f[6], 3, 180.0, 'E', 'W');
    if (!lat || !lon)
        return std::nullopt;
    LogFix fix;
    fix.at = {*lat, *lon};
    fix.timeText = QString::fromLatin1(time);
    fix.dateText = QString::fromLatin1(date);
    // The texts split each field after its degree digits: "5006.500" with "N" gives "50.06.500N".
    fix.latText = QString::fromLatin1(f[3].first(2)) + QLatin1Char('.') + QString::fromLatin1(f[3].sliced(2)) +
                  QLatin1Char(f[4][0]);
    fix.lonText = QString::fromLatin1(f[5].first(3)) + QLatin1Char('.') + QString::fromLatin1(f[5].sliced(3)) +
                  QLatin1Char(f[6][0]);
    return fix;
}

}  // namespace

std::optional<LogFix> ValidLogFix(QByteArrayView line)
{
    if (auto fix = quickFix(line))
        return fix;
    // The full decoder gets the line as Latin-1 text. Only a Good status with both coordinates
    // makes a fix, and missing texts become empty.
    const auto rmc = CMQuorvel1::ParseRMC(QString::fromLatin1(line));
    if (rmc.status != CMQuorvel1::NmeaStatus::Good || !rmc.latDeg || !rmc.lonDeg)
        return std::nullopt;
    LogFix fix;
    fix.at = {*rmc.latDeg, *rmc.lonDeg};
    fix.timeText = rmc.timeText.value_or(QString());
    fix.dateText = rmc.dateText.value_or(QString());
    fix.latText = rmc.latText.value_or(QString());
    fix.lonText = rmc.lonText.value_or(QString());
    return fix;
}

bool IsLogRmcLine(QByteArrayView line)
{
    // A cheap filter before any decoding: '$' and "RMC" anywhere in the line.
    return line.contains('$') && line.contains("RMC");
}

std::optional<LogFix> LineFix(QByteArrayView line)
{
    std::optional<LogFix> found;
    // Sentences are tried in order until one holding "RMC" gives a valid fix; an invalid one does
    // not stop the search.
    CMQuorvel1::ForEachSentenceOfLine(line, "$", [&found](QByteArrayView sentence) {
        if (!found && sentence.contains("RMC"))
            found = ValidLogFix(sentence);
    });
    return found;
}

namespace {
struct LastFix {
    bool any = false;
    CMQuorvel1::Position at;
    QString date;  // dd/mm/yy
    QString time;  // hh:mm
};

// The first four characters of the time as hh:mm: "123519.00" gives "12:35", and an empty time
// gives ":".
QString timeOf(const LogFix& fix) { return fix.timeText.left(2) + QLatin1Char(':') + fix.timeText.mid(2, 2); }

QString dateOf(const LogFix& fix)
{
    const QString& d = fix.dateText;
    // ddmmyy as dd/mm/yy; an empty date gives "//".
    return d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4);
}

void take(LastFix& last, const LogFix& fix)
{
    last.any = true;
    last.at = fix.at;
    last.date = dateOf(fix);
    last.time = timeOf(fix);
}
}  // namespace

Built TrackDocument(const QString& logPath, const QString& name, const QString& description)
{
    const QString logName = QFileInfo(logPath).fileName();
    KmlBuilder kml;
    kml.name(name);
    kml.description(description);
    kml.pointStyle(kGreenHalf, kGreenHalf);
    kml.lineStyle(kYellowLineGreenPoly, kYellowHalf, kGreenHalf);

    // The line: the first valid fix, then the first valid fix decoded nine
    // sentences after the last one decoded.
    std::vector<CMQuorvel1::Position> line;
    LastFix last;
    QString problem;
    // counter counts RMC lines, and a fix is decoded only at 1. A valid fix sets it to 2, so the
    // next decode is the ninth RMC line after; after an invalid decode it is the tenth.
    int counter = 0;
    const bool read = ForEachLogLine(
        logPath,
        [&](QByteArrayView text) {
            if (!IsLogRmcLine(text))
                return;
            ++counter;
            if (counter == 1) {
                if (const auto fix = LineFix(text)) {
                    take(last, *fix);
                    counter = 2;
                    line.push_back(fix->at);
                }
            }
            if (counter > 9)
                counter = 0;
        },
        problem);
    // A failed first read returns its problem before the second read.
    if (!read)
        return {{}, problem};
    // Whether the log holds a valid fix is known after the second pass,
    // which decodes every sentence: the first samples one in nine and may
    // meet only void ones.
    kml.linePlacemark(name, description, kYellowLineGreenPoly, line);

    // The time marks: every sentence decoded, a mark on the 1st, 12th, 23rd
    // ... when it is a valid fix.
    counter = 0;
    // last is cleared so that the finish comes from the second read, which decodes every RMC line.
    last = {};
    if (!ForEachLogLine(
            logPath,
            [&](QByteArrayView text) {
                if (!IsLogRmcLine(text))
                    return;
                const auto fix = LineFix(text);
                const bool valid = fix.has_value();
                if (valid)
                    take(last, *fix);
                ++counter;
                if (counter == 1 && valid)
                    kml.pointPlacemark(last.time, last.time, last.at);
                // Every valid fix becomes last, marked or not, so last ends as the log's last
                // valid fix.
                if (counter > 10)
                    counter = 0;
            },
            problem))
        return {{}, problem};
    if (!last.any)
        return {{}, QStringLiteral("No valid position in %1: nothing saved").arg(logName), true};

    // The finish: the last valid fix with its own date and time.
    QString date = last.date;
    date.remove(QLatin1Char(' '));
    // The id pads the date to 16 characters, and KmlId turns the padding, the space and the
    // separators into single "_", giving "_dd_mm_yy_hh_mm".
    kml.pointPlacemark(QStringLiteral("Finish at ") + date + QLatin1Char(' ') + last.time,
                       last.date.leftJustified(16, QLatin1Char(' ')) + QLatin1Char(' ') + last.time,
                       last.at);
    auto done = kml.finish();
    return {done.bytes, done.problem, false};
}

KmlSaved SaveTrackAsKML(const QString& logPath, const QString& folder, const QString& name,
                        const QString& description)
{
    if (const auto problem = KmlNameProblem(name))
        return {{}, *problem, true};
    return saveBuilt(folder, name, TrackDocument(logPath, name, description));
}

QStringList TrackDetails(const QString& logPath)
{
    QStringList out;
    QString problem;
    // The problem is not returned: an unreadable log gives an empty list, and a failed read gives
    // the lines gathered so far.
    ForEachLogLine(
        logPath,
        [&out](QByteArrayView bytes) {
            // A line holding both an RMC fix and a $PQVLOG sentence adds both entries.
            if (!bytes.contains('$'))
                return;
            if (bytes.contains("RMC")) {
                if (const auto fix = LineFix(bytes))
                    out << fix->latText + QStringLiteral(" ,") + fix->lonText + QStringLiteral(" ,") + timeOf(*fix) +
                               QStringLiteral(" ,") + dateOf(*fix);
            }
            const qsizetype at = bytes.indexOf("$PQVLOG");
            if (at < 0)
                return;
            // "$PQVLOG,6,n," then the fields, up to "*".
            const QString sentence = QString::fromLatin1(bytes.sliced(at));
            // In "$PQVLOG,6,n," index 10 holds the sentence number. The fields start at 12 and end
            // before '*', or run to the end when there is none.
            const QChar number = sentence.size() > 10 ? sentence[10] : QChar();
            const qsizetype star = sentence.indexOf(QLatin1Char('*'));
            const QString fields = sentence.mid(12, star < 0 ? -1 : star - 12);
            // Number 1 opens a comment. Its fields lat, hemisphere, lon, hemisphere, date and time
            // give the "Added at" line; a hemisphere not starting with S or W is read as N or E.
            if (number == QLatin1Char('1')) {
                const QStringList f = fields.split(QLatin1Char(','));
                const QString lat = f.value(0), lon = f.value(2);
                const QString date = f.value(4).left(6), time = f.value(5);
                out << QStringLiteral("COMMENT IN FILE");
                out << QStringLiteral("Added at ") + lat.left(2) + QLatin1Char('.') + lat.mid(2) +
                           (f.value(1).startsWith(QLatin1Char('S')) ? QLatin1Char('S') : QLatin1Char('N')) +
                           QStringLiteral(" ,") + lon.left(3) + QLatin1Char('.') + lon.mid(3) +
                           (f.value(3).startsWith(QLatin1Char('W')) ? QLatin1Char('W') : QLatin1Char('E')) +
                           QStringLiteral(" ,") + time.left(2) + QLatin1Char(':') + time.mid(2, 2) +
                           QStringLiteral(" ,") + date.left(2) + QLatin1Char('/') + date.mid(2, 2) +
                           QLatin1Char('/') + date.mid(4);
                return;
            }
            // Other numbers add their text when it is not empty, and number 6 then closes the
            // comment.
            const QString text = RegApi::TrimNull(fields);
            if (!text.isEmpty())
                out << text;
            if (number == QLatin1Char('6'))
                out << QStringLiteral("COMMENT ENDS");
        },
        problem);
    return out;
}

QByteArray RouteDocument(const QString& name, const QString& description, const QVector<GPXWaypoint>& points,
                         float boatSpeedKn)
{
    KmlBuilder kml;
    kml.name(name);
    kml.description(description);
    kml.pointStyle(kGreenHalf, kGreenHalf);
    kml.lineStyle(kYellowLineGreenPoly, kYellowHalf, kGreenHalf);
    std::vector<CMQuorvel1::Position> line;
    for (const GPXWaypoint& p : points)
        line.push_back(p.Pos);
    kml.linePlacemark(name, description, kYellowLineGreenPoly, line);
    const QString speed = QStringLiteral(" @ ") + CMQuorvel1::FormatTenths(boatSpeedKn) + QStringLiteral("kn");
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Marks are numbered from 0, so an unnamed first point is "WAYPOINT 00", and every mark
        // shows the one boat speed.
        const QString nm = PointMarkName(points[i].Name, int(i));
        kml.pointPlacemark(nm + speed, nm, points[i].Pos);
    }
    // The writer's problem is dropped; on failure the bytes are empty.
    return kml.finish().bytes;
}

QByteArray WaypointsDocument(const QString& name, const QString& description, const QVector<GPXWaypoint>& points)
{
    KmlBuilder kml;
    kml.name(name);
    kml.description(description);
    // Only the point style is written. Each name is both label and id, so points whose name text
    // is empty get ids "_", "__2", "__3".
    kml.pointStyle(kYellowHalf, kWhite);
    for (const GPXWaypoint& p : points) {
        const QString nm = fieldText(p.Name);
        kml.pointPlacemark(nm, nm, p.Pos);
    }
    return kml.finish().bytes;
}

}  // namespace Kml
