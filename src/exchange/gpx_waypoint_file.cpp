#include "exchange/gpx_waypoint_file.h"

#include "core/gpx_start_tag.h"
#include "exchange/gpx_lines.h"

#include <QFile>
#include "platform/whole_file.h"
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace GPXBits {
namespace {

// A start tag longer than this many lines is taken as broken.
constexpr int kMaxStartTagLines = 256;

// Whether the line holds the start tag of `tag` ("wpt" for "<wpt ...>").
// Read for every line of files of thousands of points: no allocation.
bool holdsStartTag(QStringView line, QStringView tag)
{
    const qsizetype n = tag.size() + 1;
    for (qsizetype i = line.indexOf(QLatin1Char('<')); i >= 0; i = line.indexOf(QLatin1Char('<'), i + 1)) {
        if (line.mid(i + 1, tag.size()) != tag)
            continue;
        const qsizetype after = i + n;
        if (after >= line.size() || line[after] == QLatin1Char('>') || line[after].isSpace() ||
            line[after] == QLatin1Char('/'))
            return true;
    }
    return false;
}

// The field taking the element's text when found, spaces when not.
void takeElement(QStringView line, QStringView tag, QString& field, int width, GPXCounts& counts)
{
    if (!holdsStartTag(line, tag))
        return;
    QString decoded;
    const std::optional<QStringView> text = ElementTextView(line, tag);
    field = ReplaceControlCharacters(FixedField(text ? DecodeXmlText(*text, decoded) : QStringView(), width),
                                     counts.controlCharacters);
}

// Whether `tags` holds a start tag that begins at `i` on the line.
bool startTagAt(QStringView line, qsizetype i, const QStringList& tags)
{
    for (const QString& tag : tags)
        if (line.mid(i, tag.size()) == tag && holdsStartTag(line.mid(i, tag.size() + 1), QStringView(tag).mid(1)))
            return true;
    return false;
}

QStringList copiedLines(const QByteArray& bytes, const QStringList& startTags, const QStringList& endTags)
{
    const QString text = GPXText(bytes);
    GPXPointLineCursor cursor(text, startTags, endTags);
    QStringList lines;
    lines.reserve(bytes.count('\n') + 1);
    for (QStringView line; cursor.next(line);)
        lines.append(line.toString());
    return lines;
}

// Read a block at a time: the file's bytes are never all in memory beside
// its text.
constexpr qsizetype kReadBlock = 64 * 1024;
// TextFiles::UnreadableEncoding looks at no more than this.
constexpr qsizetype kHeadBytes = 1024;

}  // namespace

QString GPXText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

GPXFileText ReadGPXText(const QString& path)
{
    GPXFileText read;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        read.error = f.errorString();
        return read;
    }
    // Decoded as it is read, into a text as long as the file has bytes (no
    // UTF-8 or Latin-1 text has more characters than bytes); a file that
    // grows meanwhile makes the text grow.
    QString& text = read.text;
    text.resize(std::max<qsizetype>(f.size(), 0) + 1);
    qsizetype used = 0;
    QByteArray block(kReadBlock, Qt::Uninitialized);
    const auto readAll = [&](const auto& append) {
        for (;;) {
            const qint64 n = f.read(block.data(), block.size());
            if (n < 0 || f.error() != QFileDevice::NoError) {
                read.error = f.errorString();
                return false;
            }
            if (n == 0)
                return true;
            if (read.head.size() < kHeadBytes)
                read.head += QByteArrayView(block.constData(), std::min<qsizetype>(n, kHeadBytes - read.head.size()));
            if (used + n + 1 > text.size())
                text.resize(std::max(2 * text.size(), used + n + 1));
            used = append(QByteArrayView(block.constData(), n));
        }
    };
    QStringDecoder utf8(QStringDecoder::Utf8);
    if (!readAll([&](QByteArrayView bytes) { return utf8.appendToBuffer(text.data() + used, bytes) - text.data(); })) {
        text.clear();
        return read;
    }
    if (utf8.hasError()) {
        // Not UTF-8: the whole file as Latin-1, read again.
        used = 0;
        read.head.clear();
        if (!f.seek(0) || !readAll([&](QByteArrayView bytes) {
                QChar* out = text.data() + used;
                for (qsizetype i = 0; i < bytes.size(); ++i)
                    out[i] = QLatin1Char(bytes[i]);
                return used + bytes.size();
            })) {
            if (!read.error)
                read.error = f.errorString();
            text.clear();
            return read;
        }
    }
    text.truncate(used);
    return read;
}

QStringList GPXLines(const QByteArray& bytes)
{
    return copiedLines(bytes, {}, {});
}

GPXPointLineCursor::GPXPointLineCursor(QStringView text, const QStringList& startTags, const QStringList& endTags)
    : text_(text), startTags_(startTags), endTags_(endTags)
{
}

bool GPXPointLineCursor::next(QStringView& line)
{
    while (piece_ >= pieces_.size()) {
        QStringView fileLine;
        if (!nextFileLine(fileLine))
            return false;
        cut(fileLine);
    }
    line = pieces_[piece_++];
    return true;
}

// Lines end at CR LF, CR or LF; a line break at the end of the text is no
// empty line after it.
bool GPXPointLineCursor::nextFileLine(QStringView& line)
{
    if (at_ >= text_.size())
        return false;
    const char16_t* begin = text_.utf16();
    const char16_t* end = begin + text_.size();
    const char16_t* p = std::find_if(begin + at_, end, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    const qsizetype i = p - begin;
    line = text_.sliced(at_, i - at_);
    at_ = i + 1;
    if (p != end && *p == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n')
        ++at_;
    return true;
}

void GPXPointLineCursor::cut(QStringView line)
{
    pieces_.clear();
    piece_ = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('<'))
            continue;
        if (startTagAt(line, i, startTags_)) {
            if (i > start) {
                pieces_.push_back(line.mid(start, i - start));
                start = i;
            }
            // An empty-element point ("<wpt .../>") is a whole point:
            // what follows it on the line is not its own.
            const qsizetype gt = line.indexOf(QLatin1Char('>'), i);
            if (gt > 0 && line[gt - 1] == QLatin1Char('/')) {
                pieces_.push_back(line.mid(start, gt + 1 - start));
                start = gt + 1;
                i = gt;
            }
            continue;
        }
        for (const QString& tag : endTags_)
            if (line.mid(i, tag.size()) == tag) {
                const qsizetype gt = line.indexOf(QLatin1Char('>'), i);
                const qsizetype after = gt < 0 ? line.size() : gt + 1;
                pieces_.push_back(line.mid(start, after - start));
                start = after;
                i = after - 1;
                break;
            }
    }
    if (start == 0)
        pieces_.push_back(line);
    else if (start < line.size())
        pieces_.push_back(line.mid(start));
}

QStringList GPXPointLines(const QByteArray& bytes, const QStringList& startTags, const QStringList& endTags)
{
    return copiedLines(bytes, startTags, endTags);
}

QVector<GPXWaypoint> ParseGPXWaypoints(const QByteArray& bytes, GPXCounts* counts)
{
    return ParseGPXWaypointText(GPXText(bytes), counts);
}

QVector<GPXWaypoint> ParseGPXWaypointText(QStringView fileText, GPXCounts* counts)
{
    GPXCounts seen;
    GPXPointLineCursor lines(fileText, {QStringLiteral("<wpt")}, {QStringLiteral("</wpt>")});
    QVector<GPXWaypoint> points;
    points.reserve(fileText.count(u"<wpt"));
    GPXWaypoint current = NewWaypointRecord();
    bool inPoint = false;
    bool positionFound = false;
    // A text field as the file gives it, cut to its width, with the control
    // characters no GPX file can carry replaced.
    const auto text = [&seen](QStringView value, int width) {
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

    QString joined;   // a start tag that goes on over further lines
    QString decoded;  // an element's text with its references resolved
    for (QStringView line; lines.next(line);) {
        if (holdsStartTag(line, u"wpt")) {
            if (inPoint)
                endPoint();  // a start tag before the end of the point before it
            current = NewWaypointRecord();
            inPoint = true;
            positionFound = false;
            // A start tag may go on over further lines: join them (the
            // attribute values are read with white space ignored).
            const qsizetype at = line.indexOf(QLatin1String("<wpt"));
            int joinedLines = 0;
            QStringView more;
            while (line.indexOf(QLatin1Char('>'), at) < 0 && joinedLines < kMaxStartTagLines && lines.next(more)) {
                if (joinedLines == 0)
                    joined = line.toString();
                joined += QLatin1Char(' ');
                joined += more.trimmed();
                line = joined;
                ++joinedLines;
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
            if (!GetLatLonAttributes(line.mid(at), lat, lon, found) && found && IsEarthPosition({lat, lon})) {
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

        if (holdsStartTag(line, u"name")) {
            if (const std::optional<QStringView> name = TaggedText(line, u"name", decoded))
                current.Name = text(*name, GPXWaypoint::kTextChars);
        }
        if (holdsStartTag(line, u"sym"))
            current.Sym = text(TaggedText(line, u"sym", decoded).value_or(QStringView()), GPXWaypoint::kTextChars);
        if (holdsStartTag(line, u"desc"))
            current.Desc = text(TaggedText(line, u"desc", decoded).value_or(QStringView()), GPXWaypoint::kTextChars);
        if (holdsStartTag(line, u"ele")) {
            const std::optional<QStringView> value = ElementTextView(line, u"ele");
            current.Ele = value ? NumberValue(*value) : 0.0f;
        }
        if (holdsStartTag(line, u"time")) {
            const std::optional<QStringView> value = ElementTextView(line, u"time");
            current.Time = text(value ? GPXTimeText(DecodeXmlText(*value, decoded)) : QString(), GPXWaypoint::kTextChars);
        }
        takeElement(line, u"type", current.Type, GPXWaypoint::kTypeChars, seen);
        takeElement(line, u"cmt", current.Cmt, GPXWaypoint::kTextChars, seen);

        if (line.contains(u"</wpt>"))
            endPoint();
    }
    if (inPoint)
        endPoint();  // the file ends inside a point
    if (counts)
        *counts = seen;
    return points;
}

WaypointFileRead ReadGPXWaypoints(WaypointsState& waypoints, const QString& path)
{
    waypoints.Waypoints.clear();
    WaypointFileRead read;
    const GPXFileText file = ReadGPXText(path);
    if (file.error) {
        read.error = *file.error + QStringLiteral(": ") + path;
        waypoints.Announce();
        return read;
    }
    waypoints.Waypoints = ParseGPXWaypointText(file.text, &read.counts);
    waypoints.Announce();
    return read;
}

namespace {

// A coordinate as the file holds it, in the C locale: the shortest decimal
// that reads back as the same 4-byte real (so a position survives any
// number of saves and loads unmoved), written with nine decimals. Appended
// to `out`; no allocation beyond the buffer's.
void appendCoordinate(QByteArray& out, float degrees)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, degrees);
    double v = 0;
    std::from_chars(buf, r.ptr, v);
    if (v == 0.0 || !std::isfinite(v))
        v = 0.0;  // no "-0.000000000"
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 9);
    out.append(buf, r.ptr - buf);
}

// GPX longitudes run from -180 up to but not including 180: the 180th
// meridian is written as -180.
void appendLongitude(QByteArray& out, float degrees)
{
    appendCoordinate(out, degrees == 180.0f ? -180.0f : degrees);
}

}  // namespace

QString GPXCoordinate(float degrees)
{
    QByteArray b;
    appendCoordinate(b, degrees);
    return QString::fromLatin1(b);
}

QString GPXLongitude(float degrees)
{
    QByteArray b;
    appendLongitude(b, degrees);
    return QString::fromLatin1(b);
}

QByteArray GPXWaypointText(const QVector<GPXWaypoint>& points, GPXCounts* counts)
{
    GPXCounts seen;
    // Element content: characters no XML file can carry become spaces,
    // line breaks character references; UTF-8.
    const auto content = [&seen](const QString& text) {
        return EncodeXmlText(ReplaceControlCharacters(text, seen.controlCharacters)).toUtf8();
    };
    // Built straight into the file's bytes, one allocation for a file of
    // thousands of points.
    QByteArray t;
    t.reserve(64 + points.size() * 120);
    t.append("<?xml version=\"1.0\"?>\r\n");
    t.append(kGpxStartTag);
    t.append("\r\n");
    for (const GPXWaypoint& w : points) {
        if (IsResetRecord(w))
            continue;
        if (!IsEarthPosition({w.Lat, w.Lon})) {
            ++seen.positionsLeftOut;  // never written as some other place
            continue;
        }
        t.append("<wpt lat=\"");
        appendCoordinate(t, w.Lat);
        t.append("\" lon=\"");
        appendLongitude(t, w.Lon);
        t.append("\">\r\n   <name>");
        t.append(content(FieldText(w.Name)));
        t.append("</name>\r\n");
        const QString desc = FieldText(w.Desc);
        if (!desc.isEmpty()) {
            t.append("   <desc>");
            t.append(content(desc));
            t.append("</desc>\r\n");
        }
        const QString sym = FieldText(w.Sym);
        if (!sym.isEmpty()) {
            t.append("   <sym>");
            t.append(content(sym));
            t.append("</sym>\r\n");
        }
        t.append("</wpt>\r\n");
    }
    t.append("</gpx>\r\n\r\n");
    if (counts)
        *counts = seen;
    return t;
}

std::optional<QString> WriteGPXWaypoints(const QString& path, const QVector<GPXWaypoint>& points, GPXCounts* counts)
{
    const QByteArray text = GPXWaypointText(points, counts);
    return Platform::SaveWholeFile(path, text);
}

}  // namespace GPXBits
