#include "exchange/gpx_point_reader.h"

#include "exchange/gpx_lines.h"
#include "exchange/gpx_waypoint_file.h"
#include "platform/messages.h"

#include <QFile>
#include <optional>

namespace GPXBits {
namespace {

// A start tag longer than this many lines is given up.
constexpr int kMaxStartTagLines = 256;

bool holdsAny(const QString& line, const QStringList& tags)
{
    for (const QString& t : tags)
        if (line.contains(t))
            return true;
    return false;
}

void failure(const PointReaderTags& tags)
{
    Platform::MsgBox(tags.failureText +
                     QStringLiteral("\n(You could try opening in a text editor to correct the errors)."));
}

// What was seen of the point being read.
struct Captured {
    QString tagText;
    std::optional<QString> name, sym, desc, ele, time, type, cmt;
    bool started = false;
    bool ended = false;
    int lineCount = 0;
};

QString elementOr(const std::optional<QString>& line, const char* tag, const QString& otherwise)
{
    if (!line)
        return otherwise;
    const auto text = ElementText(*line, QString::fromLatin1(tag));
    return text ? DecodeXmlText(*text) : otherwise;
}

}  // namespace

PointReaderTags WaypointOrRoutePointTags()
{
    return {{QStringLiteral("<wpt"), QStringLiteral("<rtept")}, {QStringLiteral("</wpt")}};
}

PointReaderTags WaypointTags() { return {{QStringLiteral("<wpt")}, {QStringLiteral("</wpt")}}; }

void ReadGPXPoints(const QString& path, const PointReaderTags& tags, QVector<GPXWaypoint>& list)
{
    list = QVector<GPXWaypoint>(1);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        failure(tags);
        return;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        failure(tags);
        return;
    }
    f.close();
    QStringList ends;
    for (const QString& e : tags.endTags)
        ends << (e.endsWith(QLatin1Char('>')) ? e : e + QLatin1Char('>'));
    const QStringList lines = GPXPointLines(bytes, tags.startTags, ends);

    qsizetype n = 0;
    // The header: up to the gpx start tag.
    while (n < lines.size() && !lines[n].contains(QLatin1String("<gpx")))
        ++n;
    if (n >= lines.size()) {
        Platform::MsgBox(QStringLiteral("Bad GPX file"));
        return;
    }
    ++n;

    bool stored = false;
    Captured c;
    for (; n < lines.size(); ++n) {
        QString line = lines[n];
        ++c.lineCount;
        if (holdsAny(line, tags.startTags)) {
            c.tagText = line;
            c.started = line.contains(QLatin1Char('>'));
            while (!c.started) {
                if (n + 1 >= lines.size()) {
                    failure(tags);  // the file ends inside the start tag
                    return;
                }
                line = lines[++n];
                ++c.lineCount;
                c.tagText += QLatin1Char(' ') + line.trimmed();
                if (c.lineCount > kMaxStartTagLines)
                    break;  // given up
                c.started = line.contains(QLatin1Char('>'));
            }
        }
        if (line.contains(QLatin1String("<name"))) c.name = line;
        if (line.contains(QLatin1String("<sym"))) c.sym = line;
        if (line.contains(QLatin1String("<desc"))) c.desc = line;
        if (line.contains(QLatin1String("<ele"))) c.ele = line;
        if (line.contains(QLatin1String("<time"))) c.time = line;
        if (line.contains(QLatin1String("<type"))) c.type = line;
        if (line.contains(QLatin1String("<cmt"))) c.cmt = line;
        if (holdsAny(line, tags.endTags))
            c.ended = true;
        if (!(c.started && c.ended))
            continue;

        float lat = 0, lon = 0;
        bool posFound = false;
        if (GetLatLonAttributes(c.tagText, lat, lon, posFound)) {
            failure(tags);  // a start tag without lat or lon
            return;
        }
        QString name;
        bool nameFound = false;
        if (c.name)
            GetName(*c.name, name, nameFound);
        GPXWaypoint& w = list.last();
        if (posFound && nameFound) {
            w.Lat = lat;
            w.Lon = lon;
            w.Name = FixedField(name, GPXWaypoint::kTextChars);
        }
        if (c.desc)
            w.Desc = FixedField(elementOr(c.desc, "desc", QString()), GPXWaypoint::kTextChars);
        if (c.ele) {
            const auto text = ElementText(*c.ele, QStringLiteral("ele"));
            w.Ele = text ? NumberValue(*text) : 0.0f;
        }
        w.Sym = FixedField(elementOr(c.sym, "sym", QString()), GPXWaypoint::kTextChars);
        w.Type = FixedField(elementOr(c.type, "type", QString()), GPXWaypoint::kTypeChars);
        w.Time = FixedField(elementOr(c.time, "time", QString()), GPXWaypoint::kTextChars);
        w.Cmt = FixedField(elementOr(c.cmt, "cmt", QString()), GPXWaypoint::kTextChars);
        if (posFound && nameFound) {
            list.append(GPXWaypoint{});
            stored = true;
        }
        c = Captured{};
    }
    if (stored)
        list.removeLast();
}

}  // namespace GPXBits
