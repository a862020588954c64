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

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || c == QLatin1Char(':');
}

// Position of the start tag "<tag" that is followed by ">", "/" or white
// space (so "<name" does not match "<names"), from `from`; -1 when none.
// Read for every line of large files: no allocation.
qsizetype findStartTag(const QString& line, const QString& tag, qsizetype from = 0)
{
    const QStringView view(line);
    for (qsizetype i = view.indexOf(QLatin1Char('<'), from); i >= 0; i = view.indexOf(QLatin1Char('<'), i + 1)) {
        if (view.mid(i + 1, tag.size()) != tag)
            continue;
        const qsizetype after = i + 1 + tag.size();
        if (after >= line.size() || !isNameChar(line[after]))
            return i;
    }
    return -1;
}

// Where the end tag "</tag" first stands at or after `from`; -1 when nowhere.
qsizetype findEndTag(const QString& line, const QString& tag, qsizetype from)
{
    const QStringView view(line);
    for (qsizetype i = view.indexOf(QLatin1String("</"), from); i >= 0; i = view.indexOf(QLatin1String("</"), i + 1))
        if (view.mid(i + 2, tag.size()) == tag)
            return i;
    return -1;
}

// The value of attribute `name` in the line, as written between its quotes
// (or up to white space, ">" or "/" when it is not quoted, or when its
// closing quote is missing). nullopt when the line holds no such attribute.
std::optional<QString> attributeValue(const QString& line, const QString& name)
{
    for (qsizetype i = line.indexOf(name); i >= 0; i = line.indexOf(name, i + 1)) {
        if (i > 0 && (isNameChar(line[i - 1]) || line[i - 1] == QLatin1Char('<')))
            continue;  // part of a longer name ("plat", "xlat") or an element
        qsizetype p = i + name.size();
        if (p < line.size() && isNameChar(line[p]))
            continue;  // "latitude"
        while (p < line.size() && line[p].isSpace())
            ++p;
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
        if (quoted) {
            const qsizetype close = line.indexOf(q, p + 1);
            const qsizetype tagEnd = line.indexOf(QLatin1Char('>'), p + 1);
            if (close >= 0 && (tagEnd < 0 || close < tagEnd))
                return line.mid(p + 1, close - p - 1);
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

void getTagged(const QString& line, const QString& tag, QString& out, bool& found)
{
    out.clear();
    found = false;
    const auto content = ElementText(line, tag);
    if (!content)
        return;
    const QString t = StripSpaces(DecodeXmlText(*content));
    if (t.isEmpty())
        return;
    out = t;
    found = true;
}

}  // namespace

std::optional<float> NumberIgnoringBlanks(const QString& text)
{
    QByteArray s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += char(c.unicode() < 128 ? c.unicode() : '?');

    const std::optional<double> v =
        CMQuorvel1::LeadingNumber<double>(s, {.leadingSpace = false, .exponent = true, .fortranExponent = true});
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*v);
}

float NumberValue(const QString& text) { return NumberIgnoringBlanks(text).value_or(0.0f); }

void GetElementText(const QString& line, QString& text, bool& found)
{
    found = false;
    const qsizetype lt = line.indexOf(QLatin1Char('<'));
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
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
    const qsizetype start = findStartTag(line, tag);
    if (start < 0)
        return std::nullopt;
    const qsizetype gt = line.indexOf(QLatin1Char('>'), start);
    if (gt < 0)
        return std::nullopt;
    if (line[gt - 1] == QLatin1Char('/'))
        return QString();  // <tag/>
    const qsizetype close = findEndTag(line, tag, gt + 1);
    if (close < 0)
        return std::nullopt;
    return line.mid(gt + 1, close - gt - 1);
}

std::optional<QString> GetLatLonAttributes(const QString& line, float& lat, float& lon, bool& found)
{
    found = false;
    if (!line.contains(QLatin1Char('>')))
        return std::nullopt;
    const auto latText = attributeValue(line, QStringLiteral("lat"));
    const auto lonText = attributeValue(line, QStringLiteral("lon"));
    if (!latText || !lonText)
        return QStringLiteral("no %1 attribute in \"%2\"")
            .arg(latText ? QStringLiteral("lon") : QStringLiteral("lat"), line.left(200));
    const auto la = NumberIgnoringBlanks(*latText);
    const auto lo = NumberIgnoringBlanks(*lonText);
    lat = la.value_or(0.0f);
    lon = lo.value_or(0.0f);
    found = la && lo;
    return std::nullopt;
}

void GetName(const QString& line, QString& name, bool& found)
{
    getTagged(line, QStringLiteral("name"), name, found);
}

void GetSym(const QString& line, QString& sym, bool& found)
{
    getTagged(line, QStringLiteral("sym"), sym, found);
}

void GetDesc(const QString& line, QString& desc, bool& found)
{
    getTagged(line, QStringLiteral("desc"), desc, found);
}

QString DecodeXmlText(const QString& text)
{
    if (!text.contains(QLatin1Char('&')) && !text.contains(QLatin1String("<![CDATA[")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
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
            const qsizetype rel = QStringView(text).mid(i + 1, 10).indexOf(QLatin1Char(';'));
            const qsizetype semi = rel < 0 ? -1 : i + 1 + rel;
            if (semi > i + 1) {
                const QString ref = text.mid(i + 1, semi - i - 1);
                char32_t code = 0;
                if (ref == QLatin1String("amp")) code = '&';
                else if (ref == QLatin1String("lt")) code = '<';
                else if (ref == QLatin1String("gt")) code = '>';
                else if (ref == QLatin1String("quot")) code = '"';
                else if (ref == QLatin1String("apos")) code = '\'';
                else if (ref.startsWith(QLatin1Char('#'))) {
                    bool ok = false;
                    const uint v = ref.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                                       ? ref.mid(2).toUInt(&ok, 16)
                                       : ref.mid(1).toUInt(&ok, 10);
                    if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                        code = v;
                }
                if (code != 0) {
                    out += QString::fromUcs4(&code, 1);
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

QString EncodeXmlText(const QString& text)
{
    // Most names need nothing escaped: the text itself, not a copy.
    const auto special = [](QChar c) {
        return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\t') ||
               c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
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
        if (replaceable(c)) {
            c = QLatin1Char(' ');
            ++replaced;
        }
    }
    return out;
}

bool SelfClosed(const QString& line, qsizetype from)
{
    const qsizetype gt = line.indexOf(QLatin1Char('>'), from);
    return gt > 0 && line[gt - 1] == QLatin1Char('/');
}

bool IsEarthPosition(const CMQuorvel1::Position& at)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0f && std::fabs(lon) <= 180.0f;
}

QString GPXTimeText(const QString& found)
{
    // XML Schema dateTime: date, "T", time, optional fraction, optional zone
    // ("Z" or an offset from UTC, with or without its colon).
    static const QRegularExpression dateTime(
        QStringLiteral("^\\s*([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})"
                       "(\\.[0-9]+)?(Z|[+-][0-9]{2}:?[0-9]{2})?\\s*$"));
    if (found.isEmpty())
        return found;  // most points carry no time
    const QRegularExpressionMatch m = dateTime.match(found);
    if (!m.hasMatch())
        return found;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return found;
    const QString zone = m.captured(8);
    if (zone.isEmpty())  // no zone: the time as the file gives it, to the second
        return date.toString(Qt::ISODate) + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"));
    int offsetMinutes = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.mid(3, 2).toInt();
        if (hours > 14 || minutes > 59)
            return found;
        offsetMinutes = (hours * 60 + minutes) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // Local time = UTC + offset, so UTC = local time - offset.
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-60LL * offsetMinutes);
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return found;
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QString CountsMessage(const GPXCounts& counts)
{
    QStringList lines;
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
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

}  // namespace GPXBits
