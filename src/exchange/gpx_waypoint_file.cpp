#include "exchange/gpx_waypoint_file.h"

#include "exchange/gpx_lines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>

namespace GPXBits {
namespace {

// A start tag longer than this many lines is taken as broken.
constexpr int kMaxStartTagLines = 256;

bool holdsStartTag(const QString& line, const QString& tag)
{
    const QString open = QLatin1Char('<') + tag;
    for (qsizetype i = line.indexOf(open); i >= 0; i = line.indexOf(open, i + 1)) {
        const qsizetype after = i + open.size();
        if (after >= line.size() || line[after] == QLatin1Char('>') || line[after].isSpace() ||
            line[after] == QLatin1Char('/'))
            return true;
    }
    return false;
}

// The field taking the element's text when found, spaces when not.
void takeElement(const QString& line, const char* tag, QString& field, int width, GPXCounts& counts)
{
    const QString t = QString::fromLatin1(tag);
    if (!holdsStartTag(line, t))
        return;
    const auto text = ElementText(line, t);
    field = ReplaceControlCharacters(FixedField(text ? DecodeXmlText(*text) : QString(), width),
                                     counts.controlCharacters);
}

}  // namespace

QStringList GPXLines(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QStringList GPXPointLines(const QByteArray& bytes, const QStringList& startTags, const QStringList& endTags)
{
    QStringList out;
    for (const QString& line : GPXLines(bytes)) {
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] != QLatin1Char('<'))
                continue;
            bool isStart = false;
            for (const QString& tag : startTags)
                if (line.mid(i, tag.size()) == tag && holdsStartTag(line.mid(i, tag.size() + 1), tag.mid(1))) {
                    isStart = true;
                    break;
                }
            if (isStart) {
                if (i > start) {
                    out.append(line.mid(start, i - start));
                    start = i;
                }
                // An empty-element point ("<wpt .../>") is a whole point:
                // what follows it on the line is not its own.
                const qsizetype gt = line.indexOf(QLatin1Char('>'), i);
                if (gt > 0 && line[gt - 1] == QLatin1Char('/')) {
                    out.append(line.mid(start, gt + 1 - start));
                    start = gt + 1;
                    i = gt;
                }
                continue;
            }
            for (const QString& tag : endTags)
                if (line.mid(i, tag.size()) == tag) {
                    const qsizetype gt = line.indexOf(QLatin1Char('>'), i);
                    const qsizetype after = gt < 0 ? line.size() : gt + 1;
                    out.append(line.mid(start, after - start));
                    start = after;
                    i = after - 1;
                    break;
                }
        }
        if (start < line.size() || start == 0)
            out.append(line.mid(start));
    }
    return out;
}

QVector<GPXWaypoint> ParseGPXWaypoints(const QByteArray& bytes, GPXCounts* counts)
{
    GPXCounts seen;
    const QStringList lines =
        GPXPointLines(bytes, {QStringLiteral("<wpt")}, {QStringLiteral("</wpt>")});
    QVector<GPXWaypoint> points;
    GPXWaypoint current = NewWaypointRecord();
    bool inPoint = false;
    bool positionFound = false;
    // A text field as the file gives it, cut to its width, with the control
    // characters no GPX file can carry replaced.
    const auto text = [&seen](const QString& value, int width) {
        return ReplaceControlCharacters(FixedField(value, width), seen.controlCharacters);
    };
    const auto endPoint = [&] {
        if (positionFound)
            points.append(current);
        else
            ++seen.positionsLeftOut;
        current = NewWaypointRecord();
        inPoint = false;
    };

    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (holdsStartTag(line, QStringLiteral("wpt"))) {
            if (inPoint)
                endPoint();  // a start tag before the end of the point before it
            current = NewWaypointRecord();
            inPoint = true;
            positionFound = false;
            // A start tag may go on over further lines: join them (the
            // attribute values are read with white space ignored).
            const qsizetype at = line.indexOf(QLatin1String("<wpt"));
            int joined = 0;
            while (line.indexOf(QLatin1Char('>'), at) < 0 && n + 1 < lines.size() &&
                   joined < kMaxStartTagLines) {
                line += QLatin1Char(' ') + lines[++n].trimmed();
                ++joined;
            }
            if (line.indexOf(QLatin1Char('>'), at) < 0) {
                endPoint();  // the file ends inside the tag: the point has no position
                continue;
            }
            float lat = 0, lon = 0;
            bool found = false;
            // A point without lat or lon, with a value that is no number
            // ("nan", "inf") or with one off the Earth is left out and
            // counted, never put at some other place such as 0, 0.
            if (!GetLatLonAttributes(line.mid(at), lat, lon, found) && found && IsEarthPosition(lat, lon)) {
                current.Lat = lat;
                current.Lon = lon;
                positionFound = true;
            }
            if (SelfClosed(line, at)) {
                endPoint();  // "<wpt lat=... lon=.../>": a point with a position only
                continue;
            }
        }
        if (!inPoint)
            continue;

        if (holdsStartTag(line, QStringLiteral("name"))) {
            QString name;
            bool found = false;
            GetName(line, name, found);
            if (found)
                current.Name = text(name, GPXWaypoint::kTextChars);
        }
        if (holdsStartTag(line, QStringLiteral("sym"))) {
            QString sym;
            bool found = false;
            GetSym(line, sym, found);
            current.Sym = text(found ? sym : QString(), GPXWaypoint::kTextChars);
        }
        if (holdsStartTag(line, QStringLiteral("desc"))) {
            QString desc;
            bool found = false;
            GetDesc(line, desc, found);
            current.Desc = text(found ? desc : QString(), GPXWaypoint::kTextChars);
        }
        if (holdsStartTag(line, QStringLiteral("ele"))) {
            const auto value = ElementText(line, QStringLiteral("ele"));
            current.Ele = value ? NumberValue(*value) : 0.0f;
        }
        if (holdsStartTag(line, QStringLiteral("time"))) {
            const auto value = ElementText(line, QStringLiteral("time"));
            current.Time = text(value ? GPXTimeText(DecodeXmlText(*value)) : QString(), GPXWaypoint::kTextChars);
        }
        takeElement(line, "type", current.Type, GPXWaypoint::kTypeChars, seen);
        takeElement(line, "cmt", current.Cmt, GPXWaypoint::kTextChars, seen);

        if (line.contains(QLatin1String("</wpt>")))
            endPoint();
    }
    if (inPoint)
        endPoint();  // the file ends inside a point
    if (points.isEmpty())
        points.resize(1);
    if (counts)
        *counts = seen;
    return points;
}

WaypointFileRead ReadGPXWaypoints(const QString& path)
{
    Waypoints = QVector<GPXWaypoint>(1);
    WaypointFileRead read;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        read.error = f.errorString() + QStringLiteral(": ") + path;
        return read;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        read.error = f.errorString() + QStringLiteral(": ") + path;
        return read;
    }
    Waypoints = ParseGPXWaypoints(bytes, &read.counts);
    return read;
}

QString GPXCoordinate(float degrees)
{
    // Seven significant digits, the precision of a 4-byte real, then nine
    // decimals; both conversions use the C locale.
    double v = QString::number(double(degrees), 'g', 7).toDouble();
    if (v == 0.0 || !std::isfinite(v))
        v = 0.0;  // no "-0.000000000"
    return QString::number(v, 'f', 9);
}

QByteArray GPXWaypointText(const QVector<GPXWaypoint>& points, GPXCounts* counts)
{
    GPXCounts seen;
    // Element content: characters no XML file can carry become spaces,
    // line breaks character references.
    const auto content = [&seen](const QString& text) {
        return EncodeXmlText(ReplaceControlCharacters(text, seen.controlCharacters));
    };
    QString t;
    const QString crlf = QStringLiteral("\r\n");
    t += QStringLiteral("<?xml version=\"1.0\"?>") + crlf;
    t += QStringLiteral("<gpx>") + crlf;
    for (const GPXWaypoint& w : points) {
        if (IsResetRecord(w))
            continue;
        const QString name = FieldText(w.Name);
        if (!IsEarthPosition(w.Lat, w.Lon)) {
            ++seen.positionsLeftOut;  // never written as some other place
            continue;
        }
        t += QStringLiteral("<wpt lat=\"") + GPXCoordinate(w.Lat) + QStringLiteral("\" lon=\"") +
             GPXCoordinate(w.Lon) + QStringLiteral("\">") + crlf;
        t += QStringLiteral("   <name>") + content(name) + QStringLiteral("</name>") + crlf;
        const QString desc = FieldText(w.Desc);
        if (!desc.isEmpty())
            t += QStringLiteral("   <desc>") + content(desc) + QStringLiteral("</desc>") + crlf;
        const QString sym = FieldText(w.Sym);
        if (!sym.isEmpty())
            t += QStringLiteral("   <sym>") + content(sym) + QStringLiteral("</sym>") + crlf;
        t += QStringLiteral("</wpt>") + crlf;
    }
    t += QStringLiteral("</gpx>") + crlf + crlf;
    if (counts)
        *counts = seen;
    return t.toUtf8();
}

std::optional<QString> WriteGPXWaypoints(const QString& path, const QVector<GPXWaypoint>& points, GPXCounts* counts)
{
    const QByteArray text = GPXWaypointText(points, counts);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString() + QStringLiteral(": ") + path;
    if (f.write(text) != text.size() || !f.commit()) {
        const QString reason = f.errorString() + QStringLiteral(": ") + path;
        f.cancelWriting();
        return reason;
    }
    return std::nullopt;
}

std::optional<QString> WriteGPXWaypoints(const QString& path, GPXCounts* counts)
{
    return WriteGPXWaypoints(path, Waypoints, counts);
}

}  // namespace GPXBits
