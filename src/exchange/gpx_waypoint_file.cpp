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
    for (qsizetype i = FindChar(line, u'<'); i >= 0; i = FindChar(line, u'<', i + 1)) {
        if (!HoldsAt(line, i + 1, tag))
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
        if (HoldsAt(line, i, tag) && holdsStartTag(line.mid(i, tag.size() + 1), QStringView(tag).mid(1)))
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

// TextFiles::UnreadableEncoding looks at no more than this.
constexpr qsizetype kHeadBytes = 1024;
// Blocks given up and kept for their room.
constexpr size_t kSpareBlocks = 2;

}  // namespace

QString GPXText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

GPXFileBlocks::GPXFileBlocks(const QString& path, qsizetype blockBytes)
    : file_(path), bytes_(std::max<qsizetype>(blockBytes, 1), Qt::Uninitialized)
{
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        end_ = true;
        return;
    }
    // A first pass tells UTF-8 from Latin-1, which holds for the whole
    // file: one byte that is not UTF-8 at its end makes every line Latin-1.
    QStringDecoder check(QStringDecoder::Utf8);
    QString scratch(check.requiredSpace(bytes_.size()), Qt::Uninitialized);
    for (qint64 n; (n = read()) > 0;) {
        if (head_.size() < kHeadBytes)
            head_ += QByteArrayView(bytes_.constData(), std::min<qsizetype>(n, kHeadBytes - head_.size()));
        check.appendToBuffer(scratch.data(), QByteArrayView(bytes_.constData(), n));
    }
    latin1_ = check.hasError();
    if (!error_ && !file_.seek(0))
        error_ = file_.errorString();
    end_ = error_.has_value();
}

qint64 GPXFileBlocks::read()
{
    const qint64 n = file_.read(bytes_.data(), bytes_.size());
    if (n < 0 || file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        end_ = true;
        return -1;
    }
    return n;
}

bool GPXFileBlocks::next(QString& block)
{
    block.resize(0);
    block.append(carry_);
    carry_.resize(0);
    while (!end_) {
        const qint64 n = read();
        if (n <= 0) {
            end_ = true;
            break;
        }
        const qsizetype before = block.size();
        const QByteArrayView bytes(bytes_.constData(), n);
        if (latin1_) {
            block.resize(before + n);
            QChar* out = block.data() + before;
            for (qsizetype i = 0; i < n; ++i)
                out[i] = QLatin1Char(bytes[i]);
        } else {
            block.resize(before + utf8_.requiredSpace(n));
            block.resize(utf8_.appendToBuffer(block.data() + before, bytes) - block.constData());
        }
        // The block ends after its last whole line: after a line feed, or
        // after a carriage return known to have no line feed after it.
        for (qsizetype i = block.size() - 1; i >= std::max<qsizetype>(before - 1, 0); --i) {
            const QChar c = block[i];
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && i + 1 < block.size())) {
                carry_.append(QStringView(block).sliced(i + 1));
                block.truncate(i + 1);
                return true;
            }
        }
    }
    if (error_)
        return false;
    return !block.isEmpty();  // the last line, without a line break after it
}

GPXFileText ReadGPXText(const QString& path)
{
    GPXFileText read;
    GPXFileBlocks file(path);
    for (QString block; file.next(block);)
        read.text += block;
    read.head = file.head();
    read.error = file.error();
    if (read.error)
        read.text.clear();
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

GPXPointLineCursor::GPXPointLineCursor(GPXFileBlocks& file, const QStringList& startTags, const QStringList& endTags)
    : file_(&file), startTags_(startTags), endTags_(endTags)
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

void GPXPointLineCursor::forgetEarlierLines()
{
    while (blocks_.size() > 1) {
        if (spare_.size() < kSpareBlocks)
            spare_.push_back(std::move(blocks_.front()));
        blocks_.pop_front();
    }
}

// Lines end at CR LF, CR or LF; a line break at the end of the text is no
// empty line after it. A file's blocks end after a line break.
bool GPXPointLineCursor::nextFileLine(QStringView& line)
{
    while (at_ >= text_.size()) {
        if (!file_)
            return false;
        QString block;
        if (!spare_.empty()) {
            block = std::move(spare_.back());
            spare_.pop_back();
        }
        if (!file_->next(block))
            return false;
        blocks_.push_back(std::move(block));
        text_ = blocks_.back();
        at_ = 0;
    }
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
            const qsizetype gt = FindChar(line, u'>', i);
            if (gt > 0 && line[gt - 1] == QLatin1Char('/')) {
                pieces_.push_back(line.mid(start, gt + 1 - start));
                start = gt + 1;
                i = gt;
            }
            continue;
        }
        for (const QString& tag : endTags_)
            if (HoldsAt(line, i, tag)) {
                const qsizetype gt = FindChar(line, u'>', i);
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

namespace {

QStringList waypointStartTags() { return {QStringLiteral("<wpt")}; }
QStringList waypointEndTags() { return {QStringLiteral("</wpt>")}; }

QVector<GPXWaypoint> parseWaypoints(GPXPointLineCursor& lines, GPXCounts* counts)
{
    GPXCounts seen;
    QVector<GPXWaypoint> points;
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
        lines.forgetEarlierLines();  // no point looks back at a line before this one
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
            while (FindChar(line, u'>', at) < 0 && joinedLines < kMaxStartTagLines && lines.next(more)) {
                if (joinedLines == 0)
                    joined = line.toString();
                joined += QLatin1Char(' ');
                joined += more.trimmed();
                line = joined;
                ++joinedLines;
            }
            if (FindChar(line, u'>', at) < 0) {
                endPoint();  // the file ends inside the tag: the point has no position
                continue;
            }
            float lat = 0, lon = 0;
            bool found = false;
            // A point without lat or lon, with a value that is no number
            // ("nan", "inf") or with one off the Earth is left out and
            // counted, never put at some other place such as 0, 0.
            if (!GetLatLonAttributes(line.mid(at), lat, lon, found) && found && IsEarthPosition({lat, lon})) {
                current.Pos = {lat, lon};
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

        if (FindText(line, u"</wpt>") >= 0)
            endPoint();
    }
    if (inPoint)
        endPoint();  // the file ends inside a point
    if (counts)
        *counts = seen;
    return points;
}

}  // namespace

QVector<GPXWaypoint> ParseGPXWaypointText(QStringView fileText, GPXCounts* counts)
{
    GPXPointLineCursor lines(fileText, waypointStartTags(), waypointEndTags());
    QVector<GPXWaypoint> points = parseWaypoints(lines, counts);
    return points;
}

std::optional<QString> ReadGPXWaypointFile(const QString& path, QVector<GPXWaypoint>& points, GPXCounts* counts)
{
    points.clear();
    GPXFileBlocks file(path);
    if (file.error())
        return file.error();
    GPXPointLineCursor lines(file, waypointStartTags(), waypointEndTags());
    GPXCounts seen;
    points = parseWaypoints(lines, &seen);
    if (file.error()) {
        points.clear();
        return file.error();
    }
    if (counts)
        *counts = seen;
    return std::nullopt;
}

WaypointFileRead ReadGPXWaypoints(WaypointsState& waypoints, const QString& path)
{
    WaypointFileRead read;
    if (const std::optional<QString> error = ReadGPXWaypointFile(path, waypoints.Waypoints, &read.counts))
        read.error = *error + QStringLiteral(": ") + path;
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
        if (!IsEarthPosition(w.Pos)) {
            ++seen.positionsLeftOut;  // never written as some other place
            continue;
        }
        t.append("<wpt lat=\"");
        appendCoordinate(t, w.Pos.lat);
        t.append("\" lon=\"");
        appendLongitude(t, w.Pos.lon);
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
