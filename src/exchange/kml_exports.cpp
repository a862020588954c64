#include "exchange/kml_exports.h"

#include "core/nmea.h"
#include "core/number_patterns.h"
#include "core/route_state.h"
#include "exchange/gpx_lines.h"
#include "platform/wrappers.h"

#include <QFile>
#include <QFileInfo>

namespace Kml {

namespace {
const QString kYellowLineGreenPoly = QStringLiteral("yellowLineGreenPoly");
const QString kYellowLineGreenLine = QStringLiteral("YellowLineGreenLine");
const QString kCogLine = QStringLiteral("COGLine");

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
    return number < 10 ? QStringLiteral("WAYPOINT 0%1").arg(number) : QStringLiteral("WAYPOINT %1").arg(number);
}

Built CourseOverGroundDocument(const QString& name, const RouteState& route, float boatSpeedKn)
{
    // CogPoints[0] is the start once a calculation has run; one element
    // alone means nothing was calculated.
    if (route.CogPoints.size() <= 1)
        return {{}, QStringLiteral("Please calculate a route"), true};
    KmlBuilder kml;
    kml.name(name);
    kml.pointStyle(kGreenHalf, kGreenHalf);
    kml.description(QString());
    kml.lineStyle(kYellowLineGreenLine, kYellowHalf, kGreenHalf);
    kml.lineStyle(kCogLine, kOlive, kOlive);
    std::vector<KmlVertex> line;
    for (const RouteLeg& leg : route.Route)
        line.push_back({leg.Lat, leg.Lon});
    kml.linePlacemark(name, QString(), kYellowLineGreenLine, line);
    for (qsizetype i = 0; i < route.Route.size(); ++i) {
        const RouteLeg& leg = route.Route[i];
        const QString nm = PointMarkName(leg.StartName, int(i + 1));
        QString label;
        if (i + 1 < route.Route.size()) {
            const float speed = leg.Speed == 0 ? boatSpeedKn : leg.Speed;
            label = nm + QStringLiteral(" CTS =  ") + CMQuorvel1::FormatBearing(leg.CourseToSteer) +
                    QStringLiteral(" @ ") + CMQuorvel1::FormatTenths(speed) + QStringLiteral("kn");
        } else {
            label = nm + QStringLiteral("  ");
        }
        kml.pointPlacemark(label, nm, {leg.Lat, leg.Lon});
    }
    std::vector<KmlVertex> cog;
    for (qsizetype i = 0; i < route.CogPoints.size(); i += 3)
        cog.push_back({route.CogPoints[i].Lat, route.CogPoints[i].Lon});
    kml.linePlacemark(name, QString(), kCogLine, cog);
    auto done = kml.finish();
    return {done.bytes, done.problem, false};
}

KmlSaved SaveCOGAsKML(const QString& folder, const QString& name, const RouteState& route, float boatSpeedKn)
{
    if (const auto problem = KmlNameProblem(name))
        return {{}, *problem, true};
    return saveBuilt(folder, name, CourseOverGroundDocument(name, route, boatSpeedKn));
}

bool ForEachLogLine(const QString& path, const std::function<void(const QString&)>& line, QString& problem)
{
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
        if (n == 0 || (n < 0 && file.atEnd()))
            break;
        if (n < 0) {
            problem = QStringLiteral("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), file.errorString());
            return false;
        }
        const bool ended = buf[n - 1] == '\n';
        if (skipping || (!ended && !file.atEnd())) {
            skipping = !ended;
            continue;
        }
        qint64 len = n;
        while (len > 0 && (buf[len - 1] == '\n' || buf[len - 1] == '\r'))
            --len;
        line(QString::fromLatin1(buf, len));
    }
    return true;
}

namespace {
struct LastFix {
    bool any = false;
    float lat = 0, lon = 0;
    QString date;  // dd/mm/yy
    QString time;  // hh:mm
};

bool isRmcLine(const QString& line)
{
    return line.contains(QLatin1Char('$')) && line.contains(QLatin1String("RMC"));
}

QString timeOf(const CMQuorvel1::RmcData& rmc)
{
    const QString t = rmc.timeText.value_or(QString());
    return t.left(2) + QLatin1Char(':') + t.mid(2, 2);
}

QString dateOf(const CMQuorvel1::RmcData& rmc)
{
    const QString d = rmc.dateText.value_or(QString());
    return d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4);
}

void take(LastFix& fix, const CMQuorvel1::RmcData& rmc)
{
    fix.any = true;
    fix.lat = *rmc.latDeg;
    fix.lon = *rmc.lonDeg;
    fix.date = dateOf(rmc);
    fix.time = timeOf(rmc);
}

bool good(const CMQuorvel1::RmcData& rmc)
{
    return rmc.status == CMQuorvel1::NmeaStatus::Good && rmc.latDeg && rmc.lonDeg;
}
}  // namespace

Built TrackDocument(const QString& logPath, const QString& name, const QString& description)
{
    const QString logName = QFileInfo(logPath).fileName();
    KmlBuilder kml;
    kml.name(name);
    kml.pointStyle(kGreenHalf, kGreenHalf);
    kml.description(description);
    kml.lineStyle(kYellowLineGreenPoly, kYellowHalf, kGreenHalf);

    // The line: the first valid fix, then the first valid fix decoded nine
    // sentences after the last one decoded.
    std::vector<KmlVertex> line;
    LastFix last;
    QString problem;
    int counter = 0;
    const bool read = ForEachLogLine(
        logPath,
        [&](const QString& text) {
            if (!isRmcLine(text))
                return;
            ++counter;
            if (counter == 1) {
                const auto rmc = CMQuorvel1::ParseRMC(text);
                if (good(rmc)) {
                    take(last, rmc);
                    counter = 2;
                    line.push_back({*rmc.latDeg, *rmc.lonDeg});
                }
            }
            if (counter > 9)
                counter = 0;
        },
        problem);
    if (!read)
        return {{}, problem};
    if (!last.any)
        return {{}, QStringLiteral("No valid position in %1: nothing saved").arg(logName), true};
    kml.linePlacemark(name, description, kYellowLineGreenPoly, line);

    // The time marks: every sentence decoded, a mark on the 1st, 12th, 23rd
    // ... when it is a valid fix.
    counter = 0;
    last = {};
    if (!ForEachLogLine(
            logPath,
            [&](const QString& text) {
                if (!isRmcLine(text))
                    return;
                const auto rmc = CMQuorvel1::ParseRMC(text);
                const bool valid = good(rmc);
                if (valid)
                    take(last, rmc);
                ++counter;
                if (counter == 1 && valid)
                    kml.pointPlacemark(last.time, last.time, {last.lat, last.lon});
                if (counter > 10)
                    counter = 0;
            },
            problem))
        return {{}, problem};
    if (!last.any)  // the log changed between the passes
        return {{}, QStringLiteral("No valid position in %1: nothing saved").arg(logName), true};

    // The finish: the last valid fix with its own date and time.
    QString date = last.date;
    date.remove(QLatin1Char(' '));
    kml.pointPlacemark(QStringLiteral("Finish at ") + date + QLatin1Char(' ') + last.time,
                       last.date.leftJustified(16, QLatin1Char(' ')) + QLatin1Char(' ') + last.time,
                       {last.lat, last.lon});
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
    ForEachLogLine(
        logPath,
        [&out](const QString& line) {
            if (!line.contains(QLatin1Char('$')))
                return;
            if (line.contains(QLatin1String("RMC"))) {
                const auto rmc = CMQuorvel1::ParseRMC(line);
                if (good(rmc) && rmc.latText && rmc.lonText)
                    out << *rmc.latText + QStringLiteral(" ,") + *rmc.lonText + QStringLiteral(" ,") + timeOf(rmc) +
                               QStringLiteral(" ,") + dateOf(rmc);
            }
            const qsizetype at = line.indexOf(QLatin1String("$PQVLOG"));
            if (at < 0)
                return;
            // "$PQVLOG,6,n," then the fields, up to "*".
            const QString sentence = line.mid(at);
            const QChar number = sentence.size() > 10 ? sentence[10] : QChar();
            const qsizetype star = sentence.indexOf(QLatin1Char('*'));
            const QString fields = sentence.mid(12, star < 0 ? -1 : star - 12);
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
    kml.pointStyle(kGreenHalf, kGreenHalf);
    kml.description(description);
    kml.lineStyle(kYellowLineGreenPoly, kYellowHalf, kGreenHalf);
    std::vector<KmlVertex> line;
    for (const GPXWaypoint& p : points)
        line.push_back({p.Lat, p.Lon});
    kml.linePlacemark(name, description, kYellowLineGreenPoly, line);
    const QString speed = QStringLiteral(" @ ") + CMQuorvel1::FormatTenths(boatSpeedKn) + QStringLiteral("kn");
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QString nm = PointMarkName(points[i].Name, int(i));
        kml.pointPlacemark(nm + speed, nm, {points[i].Lat, points[i].Lon});
    }
    return kml.finish().bytes;
}

QByteArray WaypointsDocument(const QString& name, const QString& description, const QVector<GPXWaypoint>& points)
{
    KmlBuilder kml;
    kml.name(name);
    kml.pointStyle(kYellowHalf, kWhite);
    kml.description(description);
    for (const GPXWaypoint& p : points) {
        const QString nm = fieldText(p.Name);
        kml.pointPlacemark(nm, nm, {p.Lat, p.Lon});
    }
    return kml.finish().bytes;
}

}  // namespace Kml
