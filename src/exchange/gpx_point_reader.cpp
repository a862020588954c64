#include "exchange/gpx_point_reader.h"

#include "core/text_encoding.h"

#include "exchange/gpx_waypoint_file.h"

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

// Where the first of `tags` stands on the line; -1 when none does.
qsizetype firstOf(const QString& line, const QStringList& tags)
{
    qsizetype at = -1;
    for (const QString& t : tags) {
        const qsizetype i = line.indexOf(t);
        if (i >= 0 && (at < 0 || i < at))
            at = i;
    }
    return at;
}

enum : unsigned { kName = 1, kSym = 2, kDesc = 4, kEle = 8, kTime = 16, kType = 32, kCmt = 64 };

// Which of the child elements' texts ("<name", "<sym", ...) the line holds,
// anywhere on it: one pass over the line's "<" for files of thousands of
// lines.
unsigned elementsOnLine(QStringView line)
{
    static constexpr struct {
        const char16_t* text;
        unsigned bit;
    } kTags[] = {{u"name", kName}, {u"sym", kSym}, {u"desc", kDesc}, {u"ele", kEle},
                 {u"time", kTime}, {u"type", kType}, {u"cmt", kCmt}};
    unsigned seen = 0;
    for (qsizetype i = line.indexOf(QLatin1Char('<')); i >= 0; i = line.indexOf(QLatin1Char('<'), i + 1)) {
        const QStringView after = line.mid(i + 1);
        for (const auto& t : kTags)
            if (after.startsWith(QStringView(t.text)))
                seen |= t.bit;
    }
    return seen;
}

QString failureText(const PointReaderTags& tags)
{
    return tags.failureText + QStringLiteral("\n(You could try opening in a text editor to correct the errors).");
}

// What was seen of the point being read, from its start tag on.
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

QString PointRead::message() const
{
    QStringList parts;
    if (!failure.isEmpty())
        parts << failure;
    if (counts.any())
        parts << CountsMessage(counts);
    return parts.join(QLatin1Char('\n'));
}

PointReaderTags WaypointOrRoutePointTags()
{
    return {{QStringLiteral("<wpt"), QStringLiteral("<rtept")}, {QStringLiteral("</wpt"), QStringLiteral("</rtept")}};
}

PointReaderTags RouteDestinationTags()
{
    PointReaderTags tags = WaypointOrRoutePointTags();
    tags.failureText = QStringLiteral("The destination gpx file cannot be fully read");
    tags.keepUnnamed = true;
    return tags;
}

PointReaderTags RoutePointTags()
{
    PointReaderTags tags{{QStringLiteral("<rtept")}, {QStringLiteral("</rtept")}};
    tags.keepUnnamed = true;
    return tags;
}

PointReaderTags WaypointTags()
{
    PointReaderTags tags{{QStringLiteral("<wpt")}, {QStringLiteral("</wpt")}};
    // The waypoint dialogs list every point the waypoint writer keeps.
    tags.keepUnnamed = true;
    return tags;
}

PointRead ReadGPXPoints(const QString& path, const PointReaderTags& tags, QVector<GPXWaypoint>& list)
{
    PointRead read;
    list.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        read.failure = failureText(tags);
        return read;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        read.failure = failureText(tags);
        return read;
    }
    f.close();
    QStringList ends;
    for (const QString& e : tags.endTags)
        ends << (e.endsWith(QLatin1Char('>')) ? e : e + QLatin1Char('>'));
    const QStringList lines = GPXPointLines(bytes, tags.startTags, ends);
    qsizetype expected = 0;
    for (const QString& t : tags.startTags)
        expected += bytes.count(t.toLatin1());
    list.reserve(expected);

    qsizetype n = 0;
    // The header: up to the gpx start tag.
    while (n < lines.size() && !lines[n].contains(QLatin1String("<gpx")))
        ++n;
    if (n >= lines.size()) {
        read.failure = QStringLiteral("Bad GPX file");
        if (const std::optional<QString> encoding = TextFiles::UnreadableEncoding(bytes))
            read.failure += QStringLiteral(": ") + *encoding;
        return read;
    }
    ++n;

    // A text field as the file gives it, cut to its width, with the control
    // characters no GPX file can carry replaced.
    const auto text = [&read](const QString& value, int width) {
        return ReplaceControlCharacters(FixedField(value, width), read.counts.controlCharacters);
    };
    Captured c;
    for (; n < lines.size(); ++n) {
        QString line = lines[n];
        ++c.lineCount;
        const qsizetype at = firstOf(line, tags.startTags);
        if (at >= 0) {
            // A point takes nothing seen before its own start tag: not the
            // name of the file's metadata, of a track or of a route.
            c = Captured{};
            c.lineCount = 1;
            c.tagText = line.mid(at);
            c.started = line.indexOf(QLatin1Char('>'), at) >= 0;
            while (!c.started) {
                if (n + 1 >= lines.size()) {
                    read.failure = failureText(tags);  // the file ends inside the start tag
                    return read;
                }
                line = lines[++n];
                ++c.lineCount;
                c.tagText += QLatin1Char(' ') + line.trimmed();
                if (c.lineCount > kMaxStartTagLines)
                    break;  // given up
                c.started = line.contains(QLatin1Char('>'));
            }
            if (c.started && SelfClosed(c.tagText, 0))
                c.ended = true;  // "<wpt lat=... lon=.../>"
        }
        const unsigned seen = elementsOnLine(line);
        if (seen & kName) c.name = line;
        if (seen & kSym) c.sym = line;
        if (seen & kDesc) c.desc = line;
        if (seen & kEle) c.ele = line;
        if (seen & kTime) c.time = line;
        if (seen & kType) c.type = line;
        if (seen & kCmt) c.cmt = line;
        if (holdsAny(line, tags.endTags))
            c.ended = true;
        if (!(c.started && c.ended))
            continue;

        float lat = 0, lon = 0;
        bool posFound = false;
        // A start tag without lat or lon, with a value that is no number
        // ("nan", "inf") or with one off the Earth: the point is left out
        // and counted, and the points after it are still read.
        const bool hasAttributes = !GetLatLonAttributes(c.tagText, lat, lon, posFound).has_value();
        const bool position = hasAttributes && posFound && IsEarthPosition({lat, lon});
        QString name;
        bool nameFound = false;
        if (c.name)
            GetName(*c.name, name, nameFound);
        if (!position) {
            ++read.counts.positionsLeftOut;
        } else if (nameFound || tags.keepUnnamed) {
            // A copy of one unset record shares its texts: no allocation
            // for the fields the point does not set.
            static const GPXWaypoint unset;
            GPXWaypoint& w = list.emplace_back(unset);
            w.Lat = lat;
            w.Lon = lon;
            w.Name = text(name, GPXWaypoint::kTextChars);
            if (c.desc)
                w.Desc = text(elementOr(c.desc, "desc", QString()), GPXWaypoint::kTextChars);
            if (c.ele) {
                const auto value = ElementText(*c.ele, QStringLiteral("ele"));
                w.Ele = value ? NumberValue(*value) : 0.0f;
            }
            w.Sym = text(elementOr(c.sym, "sym", QString()), GPXWaypoint::kTextChars);
            w.Type = text(elementOr(c.type, "type", QString()), GPXWaypoint::kTypeChars);
            w.Time = text(GPXTimeText(elementOr(c.time, "time", QString())), GPXWaypoint::kTextChars);
            w.Cmt = text(elementOr(c.cmt, "cmt", QString()), GPXWaypoint::kTextChars);
        }
        c = Captured{};
    }
    return read;
}

}  // namespace GPXBits
