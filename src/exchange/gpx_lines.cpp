/*
 * Cuts GPX values out of single text lines without an XML parser, for readers that take a file one
 * line at a time. Tag and attribute searches return positions or views into the caller's line.
 * Element text goes from ElementTextView through DecodeXmlText to TaggedText, and GetName, GetSym
 * and GetDesc copy only the final result. References and CDATA are decoded only when
 * holdsReferences finds "&" or "<![CDATA[", so most texts are never copied. The writing side
 * (EncodeXmlText, ReplaceControlCharacters) and the numeric and time helpers keep no state; the
 * only counter is the caller's `replaced`.
 */
#include "exchange/gpx_lines.h"

#include "core/leading_number.h"

#include <algorithm>

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace GPXBits {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Characters that can continue an XML name. Tag and attribute searches use them to reject a match
// that is only the start or end of a longer name.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || c == QLatin1Char(':');
}

// Position of the start tag "<tag" that is followed by ">", "/" or white
// space (so "<name" does not match "<names"), from `from`; -1 when none.
// Read for every line of large files: no allocation.
qsizetype findStartTag(QStringView line, QStringView tag, qsizetype from = 0)
{
    for (qsizetype i = FindChar(line, u'<', from); i >= 0; i = FindChar(line, u'<', i + 1)) {
        if (!HoldsAt(line, i + 1, tag))
            continue;
        // For tag "name": in "<names>" the next character is 's', a name character, so the search
        // moves on; "<name>" and "<name lang" match. A line ending right after "<name" also
        // matches, because the tag goes on over the next line.
        const qsizetype after = i + 1 + tag.size();
        if (after >= line.size() || !isNameChar(line[after]))
            return i;
    }
    return -1;
}

// Where the end tag "</tag" first stands at or after `from`; -1 when nowhere.
qsizetype findEndTag(QStringView line, QStringView tag, qsizetype from)
{
    for (qsizetype i = FindText(line, u"</", from); i >= 0; i = FindText(line, u"</", i + 1))
        if (HoldsAt(line, i + 2, tag))
            return i;
    return -1;
}

// The value of attribute `name` in the line, as written between its quotes
// (or up to white space, ">" or "/" when it is not quoted, or when its
// closing quote is missing). nullopt when the line holds no such attribute.
std::optional<QStringView> attributeValue(QStringView line, QStringView name)
{
    for (qsizetype i = FindText(line, name); i >= 0; i = FindText(line, name, i + 1)) {
        // A preceding name character or "<" means this is not the attribute itself, for example
        // "xlat" or the element "<lat".
        if (i > 0 && (isNameChar(line[i - 1]) || line[i - 1] == QLatin1Char('<')))
            continue;  // part of a longer name ("plat", "xlat") or an element
        qsizetype p = i + name.size();
        if (p < line.size() && isNameChar(line[p]))
            continue;  // "latitude"
        while (p < line.size() && line[p].isSpace())
            ++p;
        // Both "lat=…" and the run-together form without "=" are accepted. Spaces may stand on
        // either side of "=".
        const bool equals = p < line.size() && line[p] == QLatin1Char('=');
        if (equals)
            ++p;
        while (p < line.size() && line[p].isSpace())
            ++p;
        if (p >= line.size())
            continue;
        const QChar q = line[p];
        const bool quoted = q == QLatin1Char('"') || q == QLatin1Char('\'');
        // Without "=" only a quoted value or a number counts (lat"50.1").
        if (!equals && !quoted && !isDigit(q) && q != QLatin1Char('-') && q != QLatin1Char('.') &&
            q != QLatin1Char('+'))
            continue;
        // For `<wpt lat="50.1" lon='8.2'>`, the value is the text up to the matching quote,
        // "50.1". This holds only when the quote closes before the tag's ">", so a quote in a
        // later element is not taken.
        if (quoted) {
            const qsizetype close = FindChar(line, q, p + 1);
            const qsizetype tagEnd = FindChar(line, u'>', p + 1);
            if (close >= 0 && (tagEnd < 0 || close < tagEnd))
                return line.mid(p + 1, close - p - 1);
            // In `lat="50.1>` the reading skips the opening quote and stops at ">", which gives
            // "50.1".
            ++p;  // closing quote missing: read as unquoted
        }
        qsizetype e = p;
        while (e < line.size() && !line[e].isSpace() && line[e] != QLatin1Char('>') &&
               line[e] != QLatin1Char('/') && line[e] != QLatin1Char('"') && line[e] != QLatin1Char('\''))
            ++e;
        return line.mid(p, e - p);
    }
    return std::nullopt;
}

// The decoded view may point into the local `decoded`, so it is copied into `out` before `decoded`
// goes out of scope. `found` is false for a missing element and for one that holds only spaces.
void getTagged(const QString& line, QStringView tag, QString& out, bool& found)
{
    QString decoded;
    const std::optional<QStringView> t = TaggedText(line, tag, decoded);
    found = t.has_value();
    out = t ? t->toString() : QString();
}

// The text of a reference ("amp", "#65", "#x42") as the character it
// stands for; 0 when it is none.
char32_t referencedCharacter(QStringView ref)
{
    if (ref == QLatin1String("amp")) return '&';
    if (ref == QLatin1String("lt")) return '<';
    if (ref == QLatin1String("gt")) return '>';
    if (ref == QLatin1String("quot")) return '"';
    if (ref == QLatin1String("apos")) return '\'';
    // Any unknown name, such as "nbsp", gives 0, and the caller then keeps the text as written.
    if (!ref.startsWith(QLatin1Char('#')))
        return 0;
    bool ok = false;
    const uint v = ref.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? ref.mid(2).toUInt(&ok, 16)
                                                                           : ref.mid(1).toUInt(&ok, 10);
    // "#x41" and "#65" give 'A'. A value of 0, a surrogate code (D800–DFFF), a value above 10FFFF
    // or a number that does not parse gives 0, so "&#0;" stays as literal text.
    return ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF) ? v : 0;
}

bool holdsReferences(QStringView text)
{
    return FindChar(text, u'&') >= 0 || FindText(text, u"<![CDATA[") >= 0;
}

QString decodeReferences(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // The content of a CDATA section is copied as it stands, with no references resolved
        // inside it. A section without "]]>" takes the rest of the text.
        if (text.mid(i, 9) == QLatin1String("<![CDATA[")) {
            const qsizetype end = text.indexOf(QLatin1String("]]>"), i + 9);
            const qsizetype stop = end < 0 ? text.size() : end;
            out += text.mid(i + 9, stop - i - 9);
            i = end < 0 ? text.size() : end + 3;
            continue;
        }
        if (text[i] == QLatin1Char('&')) {
            // The longest reference is "&#x10FFFF;": look no further, so that
            // a text of bare ampersands is not searched to its end for each.
            const qsizetype rel = text.mid(i + 1, 10).indexOf(QLatin1Char(';'));
            const qsizetype semi = rel < 0 ? -1 : i + 1 + rel;
            // The check needs at least one character between "&" and ";", so "&;" is copied
            // literally.
            if (semi > i + 1) {
                const char32_t code = referencedCharacter(text.mid(i + 1, semi - i - 1));
                if (code != 0) {
                    // Characters above FFFF, such as "&#x1F600;", are written as a surrogate pair
                    // because QString holds UTF-16.
                    if (QChar::requiresSurrogates(code)) {
                        out += QChar(QChar::highSurrogate(code));
                        out += QChar(QChar::lowSurrogate(code));
                    } else {
                        out += QChar(char16_t(code));
                    }
                    i = semi + 1;
                    continue;
                }
            }
        }
        // A bare "&" or an unresolvable reference falls through to here and is copied one
        // character at a time.
        out += text[i++];
    }
    return out;
}

}  // namespace

std::optional<float> NumberIgnoringBlanks(QStringView text)
{
    // A coordinate's text is short: read it in a buffer on the stack, not
    // one allocated for each of a file's thousands of attributes.
    char small[64];
    QByteArray large;
    char* s = small;
    // Only a text longer than 64 characters uses a heap buffer.
    if (text.size() > qsizetype(sizeof small)) {
        large.resize(text.size());
        s = large.data();
    }
    qsizetype size = 0;
    // Blanks are dropped anywhere in the text, so " 5 0.1" reads as 50.1. A non-ASCII character
    // becomes '?', which cannot continue a number, so reading stops there.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s[size++] = char(c.unicode() < 128 ? c.unicode() : '?');

    const std::optional<double> v = CMQuorvel1::LeadingNumber<double>(
        QByteArrayView(s, size), {.leadingSpace = false, .exponent = true, .fortranExponent = true});
    // A finite double beyond the float range, such as 1e39, gives nullopt instead of infinity.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*v);
}

float NumberValue(QStringView text) { return NumberIgnoringBlanks(text).value_or(0.0f); }

void GetElementText(const QString& line, QString& text, bool& found)
{
    found = false;
    const qsizetype lt = line.indexOf(QLatin1Char('<'));
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    // The line's first ">" must come after its first "<", otherwise there is no element to read
    // and `text` is left unchanged.
    if (lt < 0 || gt < 0 || gt < lt)
        return;
    const QString rest = line.mid(gt + 1);
    const qsizetype close = rest.indexOf(QLatin1String("</"));
    if (close < 0)
        return;
    text = DecodeXmlText(rest.left(close));
    found = true;
}

std::optional<QString> ElementText(const QString& line, const QString& tag)
{
    const std::optional<QStringView> text = ElementTextView(line, tag);
    if (!text)
        return std::nullopt;
    return text->toString();
}

std::optional<QStringView> ElementTextView(QStringView line, QStringView tag)
{
    const qsizetype start = findStartTag(line, tag);
    if (start < 0)
        return std::nullopt;
    const qsizetype gt = FindChar(line, u'>', start);
    if (gt < 0)
        return std::nullopt;
    // gt is greater than start, so gt - 1 is inside the line. An empty-element tag gives an empty
    // view rather than nullopt, so the element counts as present.
    if (line[gt - 1] == QLatin1Char('/'))
        return QStringView();  // <tag/>
    const qsizetype close = findEndTag(line, tag, gt + 1);
    if (close < 0)
        return std::nullopt;
    return line.mid(gt + 1, close - gt - 1);
}

std::optional<QString> GetLatLonAttributes(QStringView line, float& lat, float& lon, bool& found)
{
    found = false;
    if (FindChar(line, u'>') < 0)
        return std::nullopt;
    const auto latText = attributeValue(line, u"lat");
    const auto lonText = attributeValue(line, u"lon");
    // When both attributes are missing, the message names "lat". The quoted line is cut to 200
    // characters to keep the message short.
    if (!latText || !lonText)
        return QStringLiteral("no %1 attribute in \"%2\"")
            .arg(latText ? QStringLiteral("lon") : QStringLiteral("lat"), line.left(200).toString());
    const auto la = NumberIgnoringBlanks(*latText);
    const auto lo = NumberIgnoringBlanks(*lonText);
    // A value that parses in only one of the two attributes still sets both fields, with 0 for the
    // other, but `found` is then false.
    lat = la.value_or(0.0f);
    lon = lo.value_or(0.0f);
    found = la && lo;
    return std::nullopt;
}

void GetName(const QString& line, QString& name, bool& found)
{
    getTagged(line, u"name", name, found);
}

void GetSym(const QString& line, QString& sym, bool& found)
{
    getTagged(line, u"sym", sym, found);
}

void GetDesc(const QString& line, QString& desc, bool& found)
{
    getTagged(line, u"desc", desc, found);
}

std::optional<QStringView> TaggedText(QStringView line, QStringView tag, QString& decoded)
{
    const std::optional<QStringView> content = ElementTextView(line, tag);
    if (!content)
        return std::nullopt;
    // Stripping happens after decoding, so "&#32;x" gives "x". An element whose decoded text is
    // only spaces counts as not found.
    const QStringView t = StripSpaces(DecodeXmlText(*content, decoded));
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

QString DecodeXmlText(const QString& text)
{
    // Text with nothing to resolve is returned as is, so no new string is built.
    return holdsReferences(text) ? decodeReferences(text) : text;
}

QStringView DecodeXmlText(QStringView text, QString& decoded)
{
    if (!holdsReferences(text))
        return text;
    decoded = decodeReferences(text);
    return decoded;
}

QString EncodeXmlText(const QString& text)
{
    // Most names need nothing escaped: the text itself, not a copy.
    const auto special = [](QChar c) {
        return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\t') ||
               c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    // Only element content is written, so quotes are left alone. A text needing no escape is
    // returned unchanged.
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&')) out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<')) out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>')) out += QLatin1String("&gt;");
        else if (c == QLatin1Char('\t')) out += QLatin1String("&#9;");
        else if (c == QLatin1Char('\n')) out += QLatin1String("&#10;");
        else if (c == QLatin1Char('\r')) out += QLatin1String("&#13;");
        else out += c;
    }
    return out;
}

QString ReplaceControlCharacters(const QString& text, int& replaced)
{
    const auto replaceable = [](QChar c) {
        const char16_t u = c.unicode();
        // C0 controls other than tab, line feed and carriage return, then DEL and the C1 range
        // 7F–9F, then U+FFFE and U+FFFF.
        const bool control = (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7F && u <= 0x9F) ||
                             u == 0xFFFE || u == 0xFFFF;
        // A null character ends a fixed-width field: it is no content.
        return control && u != 0;
    };
    // Most texts hold none: the text itself, not a copy.
    if (std::none_of(text.cbegin(), text.cend(), replaceable))
        return text;
    QString out = text;
    for (QChar& c : out) {
        // `replaced` is only added to, never reset, so one counter can total a whole file.
        if (replaceable(c)) {
            c = QLatin1Char(' ');
            ++replaced;
        }
    }
    return out;
}

bool SelfClosed(QStringView line, qsizetype from)
{
    const qsizetype gt = FindChar(line, u'>', std::max<qsizetype>(from, 0));
    // gt > 0 keeps line[gt - 1] within the line. A ">" at position 0 cannot close an empty-element
    // tag.
    return gt > 0 && line[gt - 1] == QLatin1Char('/');
}

bool IsEarthPosition(const CMQuorvel1::Position& at)
{
    // The check runs on the float values the waypoint fields keep, so a double just above 90 that
    // rounds to 90.0f passes. NaN and infinities fail isfinite.
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0f && std::fabs(lon) <= 180.0f;
}

QString GPXTimeText(QStringView found)
{
    // XML Schema dateTime: date, "T", time, optional fraction, optional zone
    // ("Z" or an offset from UTC, with or without its colon).
    static const QRegularExpression dateTime(
        QStringLiteral("^\\s*([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})"
                       "(\\.[0-9]+)?(Z|[+-][0-9]{2}:?[0-9]{2})?\\s*$"));
    if (found.isEmpty())
        return found.toString();  // most points carry no time
    const QRegularExpressionMatch m = dateTime.match(found);
    if (!m.hasMatch())
        return found.toString();
    // Groups 1–6 are date and time; the fraction (group 7) is read but dropped. An impossible date
    // such as "2023-02-30", or a time such as "24:00:00", fails isValid and the text is returned
    // as found.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return found.toString();
    const QString zone = m.captured(8);
    if (zone.isEmpty())  // no zone: the time as the file gives it, to the second
        return date.toString(Qt::ISODate) + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"));
    int offsetMinutes = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.mid(3, 2).toInt();
        // Offsets beyond 14 hours or 59 minutes are not real UTC offsets, so the text stays as
        // found. "+0530" and "+05:30" both give 330 minutes.
        if (hours > 14 || minutes > 59)
            return found.toString();
        offsetMinutes = (hours * 60 + minutes) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // Local time = UTC + offset, so UTC = local time - offset.
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-60LL * offsetMinutes);
    // Shifting can push the year outside 1–9999, for example "9999-12-31T23:00:00-02:00". The
    // four-digit format could not show that year, so the text is returned as found.
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return found.toString();
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QString CountsMessage(const GPXCounts& counts)
{
    QStringList lines;
    // Each count gives one line, singular or plural. When both counts are 0 the result is an empty
    // string.
    if (counts.positionsLeftOut == 1)
        lines << QStringLiteral("1 waypoint was left out: it has no valid latitude and longitude "
                                "(missing, not a number, or beyond 90\u00B0 or 180\u00B0).");
    else if (counts.positionsLeftOut > 1)
        lines << QStringLiteral("%1 waypoints were left out: they have no valid latitude and longitude "
                                "(missing, not a number, or beyond 90\u00B0 or 180\u00B0).")
                     .arg(counts.positionsLeftOut);
    if (counts.controlCharacters == 1)
        lines << QStringLiteral("1 control character in a waypoint text was replaced by a space.");
    else if (counts.controlCharacters > 1)
        lines << QStringLiteral("%1 control characters in waypoint texts were replaced by spaces.")
                     .arg(counts.controlCharacters);
    return lines.join(QLatin1Char('\n'));
}

QString StripSpaces(const QString& text)
{
    const QStringView stripped = StripSpaces(QStringView(text));
    // When nothing was stripped the original string is returned, avoiding a copy.
    return stripped.size() == text.size() ? text : stripped.toString();
}

QStringView StripSpaces(QStringView text)
{
    qsizetype b = 0, e = text.size();
    // Only ' ' is stripped; tabs and other white space stay.
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

}  // namespace GPXBits
