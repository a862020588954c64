/*
 * Implements the point-list helpers of the waypoint windows. CheckFields turns the typed detail
 * fields into a GPXWaypoint and FieldsOf turns one back into field texts, while the filter, sort,
 * search and text functions work on a caller's QVector and keep no state of their own. Texts are
 * stored through GPXBits::FixedField at GPXWaypoint::kTextChars and shown through
 * GPXBits::FieldText, so the sorts compare the padded stored form while the lines show trimmed
 * text. CopyText, CopySelectedText and CopyAllText are all built from PrintedLines, so they share
 * one line layout.
 */
#include "waypoints/waypoint_list.h"

#include "exchange/point_text_fields.h"

#include "core/position_text.h"
#include "core/records.h"

#include <algorithm>
#include <numeric>

namespace WaypointList {
namespace {

// The width that every stored text field is padded or cut to; CheckFields stores with it and
// storedText pads with it.
constexpr int kText = GPXWaypoint::kTextChars;

// Builds the warning box that every refused check shows: the given Latin-1 text under
// Platform::kTitle.
Platform::MessageRequest refusal(const char* text)
{
    Platform::MessageRequest r;
    r.text = QString::fromLatin1(text);
    r.title = Platform::kTitle;
    r.icon = Platform::MsgIcon::Warning;  // the exclamation mark
    return r;
}

// A detail field's text as stored: up to a null character, trimmed.
QString fieldText(const QString& typed) { return GPXBits::FieldText(typed); }

// The stored form of a field, as the sorts compare it: the text padded to
// its width with spaces, whichever kind of empty field it was.
QString storedText(const QString& field) { return GPXBits::FixedField(Records::TrimNull(field), kText); }

// Keeps digits and '.' as typed and keeps `a` or `b` in either case as a capital; every other
// character is left out. For example, "50.4x2n" with N and S gives "50.42N" and sets *dropped,
// because the 'x' was left out. `dropped` may be null.
QString filterPosition(const QString& text, QChar a, QChar b, bool* dropped)
{
    QString out;
    out.reserve(text.size());
    bool lost = false;
    for (QChar c : text) {
        const QChar up = c.toUpper();
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            out += c;
        else if (up == a || up == b)
            out += up;
        else
            lost = true;
    }
    if (dropped)
        *dropped = lost;
    return out;
}

// Sorts on the text field that the member pointer names. Each key is built once, because
// storedText trims and pads the field. Sorting an index vector and then copying the points in that
// order moves each point only once.
void stableSortBy(QVector<GPXWaypoint>& points, QString GPXWaypoint::*field)
{
    // The keys once per point, then one stable sort of the indexes.
    QStringList keys;
    keys.reserve(points.size());
    for (const GPXWaypoint& w : points)
        keys << storedText(w.*field);
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    // A case-sensitive compare orders by UTF-16 code unit, so "Zulu" sorts before "alpha". Because
    // the sort is stable, points with equal keys keep the order they had.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return QString::compare(keys[a], keys[b], Qt::CaseSensitive) < 0; });
    QVector<GPXWaypoint> sorted;
    sorted.reserve(points.size());
    for (int i : order)
        sorted.append(points[i]);
    points = std::move(sorted);
}

}  // namespace

// Emptiness is tested before parsing so that an empty box and an unparsable entry give the same
// message. The value of each ParsedCoordinate is read only after ok() has passed.
FieldCheck CheckFields(const PointFields& fields, const GPXWaypoint& base)
{
    FieldCheck check;
    const QString latText = fields.lat.trimmed();
    if (latText.isEmpty()) {
        check.problem = refusal("Check Latitude entry");
        return check;
    }
    const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLatitude(latText);
    if (!lat.ok()) {
        check.problem = refusal("Check Latitude entry");
        return check;
    }
    const QString lonText = fields.lon.trimmed();
    if (lonText.isEmpty()) {
        check.problem = refusal("Check Longitude entry");
        return check;
    }
    const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLongitude(lonText);
    if (!lon.ok()) {
        check.problem = refusal("Check Longitude entry");
        return check;
    }
    const QString name = fieldText(fields.name);
    if (name.isEmpty()) {
        check.problem = refusal("No Waypoint Name");
        return check;
    }
    // Starting from `base` keeps the fields the detail fields do not show, such as elevation and
    // time, when a point is changed. Only the position and the three texts are replaced.
    GPXWaypoint w = base;
    w.Pos = {*lat.value, *lon.value};
    w.Name = GPXBits::FixedField(name, kText);
    w.Desc = GPXBits::FixedField(fieldText(fields.desc), kText);
    w.Sym = GPXBits::FixedField(fieldText(fields.sym), kText);
    check.point = w;
    return check;
}

// The inverse of CheckFields for display: the texts come back trimmed, without their padding.
PointFields FieldsOf(const GPXWaypoint& point)
{
    return {CMQuorvel1::LatitudeToText(point.Pos.lat), CMQuorvel1::LongitudeToText(point.Pos.lon),
            GPXBits::FieldText(point.Name), GPXBits::FieldText(point.Desc), GPXBits::FieldText(point.Sym)};
}

QString FilterLatitudeText(const QString& text, bool* dropped)
{
    return filterPosition(text, QLatin1Char('N'), QLatin1Char('S'), dropped);
}

QString FilterLongitudeText(const QString& text, bool* dropped)
{
    return filterPosition(text, QLatin1Char('E'), QLatin1Char('W'), dropped);
}

bool NewFileNameKeyRefused(QChar key) { return QStringLiteral(".\\,:").contains(key); }

bool SaveFileNameKeyRefused(QChar key)
{
    return QStringLiteral("*`!\u00a3$%^&=#~;:@?/.><,").contains(key);
}

// Every style ends in the same " (lat,lon)" suffix. Editor, DeleteList and Copy take the
// description trimmed through FieldText. Locator takes name and description cut only at a null
// (TrimNull), so the padding spaces stay and the columns line up. Copy strips control characters
// from the texts but not from the position. An enum value outside these four gives an empty line.
QString ListLine(const GPXWaypoint& point, LineStyle style)
{
    const QString position = QStringLiteral(" (") + CMQuorvel1::LatitudeToText(point.Pos.lat) + QLatin1Char(',') +
                             CMQuorvel1::LongitudeToText(point.Pos.lon) + QLatin1Char(')');
    switch (style) {
    case LineStyle::Editor:
        return GPXBits::FieldText(point.Name) + QStringLiteral("\t: ") + GPXBits::FieldText(point.Desc) + position;
    case LineStyle::Locator:
        return Records::TrimNull(point.Name) + QStringLiteral(": ") + Records::TrimNull(point.Desc) + position;
    case LineStyle::DeleteList:
        return Records::TrimNull(point.Name) + QStringLiteral(": ") + GPXBits::FieldText(point.Desc) + position;
    case LineStyle::Copy:
        return PointTextFields::WithoutControlCharacters(GPXBits::FieldText(point.Name) + QStringLiteral(": ") +
                                                         GPXBits::FieldText(point.Desc)) +
               position;
    }
    return {};
}

void SortByName(QVector<GPXWaypoint>& points) { stableSortBy(points, &GPXWaypoint::Name); }

void SortByDescription(QVector<GPXWaypoint>& points) { stableSortBy(points, &GPXWaypoint::Desc); }

// Both sides are upper-cased, so the match ignores letter case. A negative `from` counts as 0, and
// a `from` at or past the end gives nothing. Names that trim to empty never match, even when
// `text` is empty.
std::optional<int> FindName(const QVector<GPXWaypoint>& points, const QString& text, int from)
{
    const QString wanted = text.toUpper();
    for (int i = std::max(from, 0); i < points.size(); ++i) {
        const QString name = GPXBits::FieldText(points[i].Name).toUpper();
        if (!name.isEmpty() && name.contains(wanted))
            return i;
    }
    return std::nullopt;
}

// The fields are joined with bare commas and no quoting, and the positions use the same text form
// as the list lines.
QStringList PrintedLines(const QVector<GPXWaypoint>& points)
{
    QStringList lines;
    lines.reserve(points.size());
    for (const GPXWaypoint& w : points)
        lines << GPXBits::FieldText(w.Name) + QLatin1Char(',') + GPXBits::FieldText(w.Desc) + QLatin1Char(',') +
                     CMQuorvel1::LatitudeToText(w.Pos.lat) + QLatin1Char(',') + CMQuorvel1::LongitudeToText(w.Pos.lon);
    return lines;
}

QString CopyText(const QVector<GPXWaypoint>& points)
{
    QString t;
    for (const QString& line : PrintedLines(points))
        t += line + QStringLiteral("\r\n");
    return t;
}

QString CopySelectedText(const GPXWaypoint& point)
{
    // PrintedLines of a one-point list has exactly one line, so constFirst always has an element
    // to return.
    return PrintedLines({point}).constFirst() + QStringLiteral("   ") + GPXBits::FieldText(point.Sym);
}

QString CopyAllText(const QVector<GPXWaypoint>& points)
{
    QString t;
    for (const GPXWaypoint& w : points)
        t += CopySelectedText(w) + QStringLiteral("\r\n");
    return t;
}

QString ListLinesText(const QVector<GPXWaypoint>& points, LineStyle style)
{
    QString t;
    for (const GPXWaypoint& w : points)
        t += ListLine(w, style) + QStringLiteral("\r\n");
    return t;
}

QString CountText(int count) { return QString::number(count) + QStringLiteral(" Waypoints"); }

}  // namespace WaypointList
