#include "exchange/gpx_point_reader.h"

#include "core/text_encoding.h"

#include "exchange/gpx_waypoint_file.h"

#include <optional>
#include <string_view>

namespace GPXBits {
namespace {

// A start tag longer than this many lines is given up.
constexpr int kMaxStartTagLines = 256;

// Where `tag` first stands on the line, as QStringView::indexOf finds it.
qsizetype indexOfTag(QStringView line, QStringView tag)
{
    if (tag.isEmpty())
        return 0;
    return FindText(line, tag);
}

bool holdsAny(QStringView line, const QStringList& tags)
{
    for (const QString& t : tags)
        if (indexOfTag(line, t) >= 0)
            return true;
    return false;
}

// Where the first of `tags` stands on the line; -1 when none does.
qsizetype firstOf(QStringView line, const QStringList& tags)
{
    qsizetype at = -1;
    for (const QString& t : tags) {
        const qsizetype i = indexOfTag(line, t);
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
    using namespace std::string_view_literals;
    static constexpr struct {
        std::u16string_view text;
        unsigned bit;
    } kTags[] = {{u"name"sv, kName}, {u"sym"sv, kSym}, {u"desc"sv, kDesc}, {u"ele"sv, kEle},
                 {u"time"sv, kTime}, {u"type"sv, kType}, {u"cmt"sv, kCmt}};
    unsigned seen = 0;
    for (qsizetype i = FindChar(line, u'<'); i >= 0; i = FindChar(line, u'<', i + 1)) {
        for (const auto& t : kTags)
            if (HoldsAt(line, i + 1, QStringView(t.text.data(), qsizetype(t.text.size()))))
                seen |= t.bit;
    }
    return seen;
}

QString failureText(const PointReaderTags& tags)
{
    return tags.failureText + QStringLiteral("\n(You could try opening in a text editor to correct the errors).");
}

// What was seen of the point being read, from its start tag on: views
// into the file's text, or into `joinedTag` for a start tag that goes on
// over further lines.
struct Captured {
    QStringView tagText;
    QString joinedTag;
    std::optional<QStringView> name, sym, desc, ele, time, type, cmt;
    bool started = false;
    bool ended = false;
    int lineCount = 0;
};

// The text of element `tag` on the line, references resolved (into
// `decoded` when it has any); empty when the element is not on the line.
QStringView elementOr(const std::optional<QStringView>& line, QStringView tag, QString& decoded)
{
    if (!line)
        return {};
    const std::optional<QStringView> text = ElementTextView(*line, tag);
    return text ? DecodeXmlText(*text, decoded) : QStringView();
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
    GPXFileBlocks file(path);
    if (file.error()) {
        read.failure = failureText(tags);
        return read;
    }
    // A file that could not be read to its end gives the failure and no point.
    const auto unreadable = [&] {
        list.clear();
        read = PointRead{};
        read.failure = failureText(tags);
        return read;
    };
    QStringList ends;
    for (const QString& e : tags.endTags)
        ends << (e.endsWith(QLatin1Char('>')) ? e : e + QLatin1Char('>'));
    GPXPointLineCursor lines(file, tags.startTags, ends);

    // The header: up to the gpx start tag.
    QStringView line;
    bool header = false;
    while (!header && lines.next(line)) {
        header = FindText(line, u"<gpx") >= 0;
        lines.forgetEarlierLines();
    }
    if (file.error())
        return unreadable();
    if (!header) {
        read.failure = QStringLiteral("Bad GPX file");
        if (const std::optional<QString> encoding = TextFiles::UnreadableEncoding(file.head()))
            read.failure += QStringLiteral(": ") + *encoding;
        return read;
    }

    // A text field as the file gives it, cut to its width, with the control
    // characters no GPX file can carry replaced.
    const auto text = [&read](QStringView value, int width) {
        return ReplaceControlCharacters(FixedField(value, width), read.counts.controlCharacters);
    };
    QString decoded, decodedName;  // element texts with their references resolved
    Captured c;
    while (lines.next(line)) {
        ++c.lineCount;
        const qsizetype at = firstOf(line, tags.startTags);
        if (at >= 0) {
            // A point takes nothing seen before its own start tag: not the
            // name of the file's metadata, of a track or of a route.
            c = Captured{};
            lines.forgetEarlierLines();  // and looks back at no line before it
            c.lineCount = 1;
            c.tagText = line.mid(at);
            c.started = FindChar(line, u'>', at) >= 0;
            while (!c.started) {
                if (!lines.next(line)) {
                    if (file.error())
                        return unreadable();
                    read.failure = failureText(tags);  // the file ends inside the start tag
                    return read;
                }
                ++c.lineCount;
                if (c.joinedTag.isEmpty())
                    c.joinedTag = c.tagText.toString();
                c.joinedTag += QLatin1Char(' ');
                c.joinedTag += line.trimmed();
                c.tagText = c.joinedTag;
                if (c.lineCount > kMaxStartTagLines)
                    break;  // given up
                c.started = FindChar(line, u'>') >= 0;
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
        const std::optional<QStringView> name = c.name ? TaggedText(*c.name, u"name", decodedName) : std::nullopt;
        if (!position) {
            ++read.counts.positionsLeftOut;
        } else if (name || tags.keepUnnamed) {
            // A copy of one unset record shares its texts: no allocation
            // for the fields the point does not set.
            static const GPXWaypoint unset;
            GPXWaypoint& w = list.emplace_back(unset);
            w.Pos = {lat, lon};
            w.Name = text(name.value_or(QStringView()), GPXWaypoint::kTextChars);
            if (c.desc)
                w.Desc = text(elementOr(c.desc, u"desc", decoded), GPXWaypoint::kTextChars);
            if (c.ele) {
                const std::optional<QStringView> value = ElementTextView(*c.ele, u"ele");
                w.Ele = value ? NumberValue(*value) : 0.0f;
            }
            w.Sym = text(elementOr(c.sym, u"sym", decoded), GPXWaypoint::kTextChars);
            w.Type = text(elementOr(c.type, u"type", decoded), GPXWaypoint::kTypeChars);
            w.Time = text(GPXTimeText(elementOr(c.time, u"time", decoded)), GPXWaypoint::kTextChars);
            w.Cmt = text(elementOr(c.cmt, u"cmt", decoded), GPXWaypoint::kTextChars);
        }
        c = Captured{};
    }
    if (file.error())
        return unreadable();
    return read;
}

}  // namespace GPXBits
