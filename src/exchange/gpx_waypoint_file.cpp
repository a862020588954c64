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
void takeElement(const QString& line, const char* tag, QString& field, int width)
{
    const QString t = QString::fromLatin1(tag);
    if (!holdsStartTag(line, t))
        return;
    const auto text = ElementText(line, t);
    field = FixedField(text ? DecodeXmlText(*text) : QString(), width);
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
            bool cut = false;
            for (const QString& tag : startTags)
                if (i > start && line.mid(i, tag.size()) == tag && holdsStartTag(line.mid(i, tag.size() + 1), tag.mid(1))) {
                    out.append(line.mid(start, i - start));
                    start = i;
                    cut = true;
                    break;
                }
            if (cut)
                continue;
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

QVector<GPXWaypoint> ParseGPXWaypoints(const QByteArray& bytes)
{
    const QStringList lines =
        GPXPointLines(bytes, {QStringLiteral("<wpt")}, {QStringLiteral("</wpt>")});
    QVector<GPXWaypoint> points;
    GPXWaypoint current = NewWaypointRecord();
    bool inPoint = false;

    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (holdsStartTag(line, QStringLiteral("wpt"))) {
            current = NewWaypointRecord();
            inPoint = true;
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
                inPoint = false;  // the file ends inside the tag
                continue;
            }
            float lat = 0, lon = 0;
            bool found = false;
            if (!GetLatLonAttributes(line.mid(at), lat, lon, found) && found) {
                current.Lat = lat;
                current.Lon = lon;
            }
        }
        if (!inPoint)
            continue;

        if (holdsStartTag(line, QStringLiteral("name"))) {
            QString name;
            bool found = false;
            GetName(line, name, found);
            if (found)
                current.Name = FixedField(name, GPXWaypoint::kTextChars);
        }
        if (holdsStartTag(line, QStringLiteral("sym"))) {
            QString sym;
            bool found = false;
            GetSym(line, sym, found);
            current.Sym = FixedField(found ? sym : QString(), GPXWaypoint::kTextChars);
        }
        if (holdsStartTag(line, QStringLiteral("desc"))) {
            QString desc;
            bool found = false;
            GetDesc(line, desc, found);
            current.Desc = FixedField(found ? desc : QString(), GPXWaypoint::kTextChars);
        }
        if (holdsStartTag(line, QStringLiteral("ele"))) {
            const auto text = ElementText(line, QStringLiteral("ele"));
            current.Ele = text ? NumberValue(*text) : 0.0f;
        }
        takeElement(line, "time", current.Time, GPXWaypoint::kTextChars);
        takeElement(line, "type", current.Type, GPXWaypoint::kTypeChars);
        takeElement(line, "cmt", current.Cmt, GPXWaypoint::kTextChars);

        if (line.contains(QLatin1String("</wpt>"))) {
            points.append(current);
            current = NewWaypointRecord();
            inPoint = false;
        }
    }
    if (points.isEmpty())
        points.resize(1);
    return points;
}

std::optional<QString> ReadGPXWaypoints(const QString& path)
{
    Waypoints = QVector<GPXWaypoint>(1);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString() + QStringLiteral(": ") + path;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return f.errorString() + QStringLiteral(": ") + path;
    Waypoints = ParseGPXWaypoints(bytes);
    return std::nullopt;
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

QByteArray GPXWaypointText(const QVector<GPXWaypoint>& points)
{
    QString t;
    const QString crlf = QStringLiteral("\r\n");
    t += QStringLiteral("<?xml version=\"1.0\"?>") + crlf;
    t += QStringLiteral("<gpx>") + crlf;
    for (const GPXWaypoint& w : points) {
        const QString name = FieldText(w.Name);
        if (name.isEmpty())
            continue;
        t += QStringLiteral("<wpt lat=\"") + GPXCoordinate(w.Lat) + QStringLiteral("\" lon=\"") +
             GPXCoordinate(w.Lon) + QStringLiteral("\">") + crlf;
        t += QStringLiteral("   <name>") + EncodeXmlText(name) + QStringLiteral("</name>") + crlf;
        const QString desc = FieldText(w.Desc);
        if (!desc.isEmpty())
            t += QStringLiteral("   <desc>") + EncodeXmlText(desc) + QStringLiteral("</desc>") + crlf;
        const QString sym = FieldText(w.Sym);
        if (!sym.isEmpty())
            t += QStringLiteral("   <sym>") + EncodeXmlText(sym) + QStringLiteral("</sym>") + crlf;
        t += QStringLiteral("</wpt>") + crlf;
    }
    t += QStringLiteral("</gpx>") + crlf + crlf;
    return t.toUtf8();
}

std::optional<QString> WriteGPXWaypoints(const QString& path, const QVector<GPXWaypoint>& points)
{
    const QByteArray text = GPXWaypointText(points);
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

std::optional<QString> WriteGPXWaypoints(const QString& path)
{
    return WriteGPXWaypoints(path, Waypoints);
}

}  // namespace GPXBits
