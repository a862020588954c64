/*
 * Implements the field rules of the comma-separated point lists. Text becomes one field by
 * blanking control characters and quoting it, and degrees are written as six-decimal text. A line
 * is split back into fields, and a latitude or longitude field is read in lettered or decimal
 * form. QuotedField builds on WithoutControlCharacters; the readers keep no state and depend on
 * neither writer.
 */
#include "exchange/point_text_fields.h"

#include "core/lettered_positions.h"

#include <QByteArray>
#include <charconv>
#include <cmath>

namespace PointTextFields {

QString WithoutControlCharacters(const QString& text)
{
    // The copy is changed in place one character for one, so the length of the text never changes.
    QString t = text;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        // C0 characters (below space), DEL and C1 (0x7F to 0x9F) all become a space, so a CR or LF
        // in a name cannot end the line early.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            c = QLatin1Char(' ');
    }
    return t;
}

QString QuotedField(const QString& text, bool quoteEmpty)
{
    QString t = WithoutControlCharacters(text);
    // For example, Bee, West is written as "Bee, West" and a"b as "a""b". An empty text stays bare
    // unless quoteEmpty is set.
    if ((quoteEmpty && t.isEmpty()) || t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"'))) {
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

QString DecimalText(float degrees)
{
    // The shortest decimal that reads back as the same 4-byte real first,
    // so that 48.78 is not written as 48.779999.
    char shortest[32];
    // With no format given, to_chars writes the shortest text that reads back as the same float;
    // 32 characters hold any float.
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, degrees).ptr;
    // For example, the float nearest 48.78 gives the text 48.78, which prints as 48.780000.
    // Widening the float straight to double would print 48.779999.
    const QString t = QString::number(QByteArray(shortest, end - shortest).toDouble(), 'f', 6);
    // A tiny negative such as -0.0000001 rounds to -0.000000 and is written as plain zero.
    return t == QStringLiteral("-0.000000") ? QStringLiteral("0.000000") : t;
}

QStringList SplitFields(const QString& line, QVector<bool>* quoted, bool* unclosed)
{
    QStringList out;
    QString cur;
    bool inQuotes = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            // Inside quotes, a doubled quote adds one quote and skips the second. A lone quote
            // ends the quoting, and any text after it joins the same field.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"'))
                cur += line[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                cur += c;
        } else if (c == QLatin1Char('"') && cur.trimmed().isEmpty()) {
            // This is reached only when the field so far is blank: its leading spaces are dropped
            // and the field is marked quoted. A quote after other text stays an ordinary
            // character.
            cur.clear();
            inQuotes = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            out.append(cur);
            quoted->append(wasQuoted);
            cur.clear();
            wasQuoted = false;
        } else {
            cur += c;
        }
    }
    // The last field is always appended, so an empty line gives one empty field and n commas give
    // n+1 fields.
    out.append(cur);
    quoted->append(wasQuoted);
    *unclosed = inQuotes;
    return out;
}

CMQuorvel1::ParsedCoordinate Coordinate(const QString& field, bool latitude)
{
    QString t = field.trimmed();
    const QString what = latitude ? QStringLiteral("latitude") : QStringLiteral("longitude");
    if (t.isEmpty())
        return {std::nullopt, QStringLiteral("No %1").arg(what)};
    const QString letters = latitude ? QStringLiteral("NS") : QStringLiteral("EW");
    // For example, 50.30.000n ends in n and is read as N. 50.30, with one point and no letter,
    // goes to the decimal branch as 50.3.
    const QChar last = t.back().toUpper();
    if (letters.contains(last) || t.count(QLatin1Char('.')) >= 2) {
        const QString asRead = t;
        // The letter is upper-cased for the parser, while asRead keeps the field as typed for any
        // refusal.
        t.back() = last;
        // Degrees and minutes need their letter: "001.33.0" is a field cut
        // short, not a point east of Greenwich.
        CMQuorvel1::ParsedCoordinate parsed =
            latitude ? CMQuorvel1::ParseLetteredLatitude(t) : CMQuorvel1::ParseLetteredLongitude(t);
        // The refusal quotes the field as the file holds it ("nan", not "naN").
        const QString quotedAsChanged = QStringLiteral("%1 '%2': ").arg(what, t);
        // Only a reason that begins with the changed quote is rewritten; the rest of the reason
        // after it is kept.
        if (!parsed.ok() && parsed.reason.startsWith(quotedAsChanged))
            parsed.reason = QStringLiteral("%1 '%2': ").arg(what, asRead) + parsed.reason.mid(quotedAsChanged.size());
        return parsed;
    }
    bool ok = false;
    // NaN, infinity, or a value beyond 90 (latitude) or 180 (longitude) is refused, and the
    // message quotes the untrimmed field.
    const double v = t.toDouble(&ok);  // C locale: "." whatever the regional settings
    if (!ok || !std::isfinite(v) || std::fabs(v) > (latitude ? 90.0 : 180.0))
        return {std::nullopt, QStringLiteral("The %1 \"%2\" is not a position").arg(what, field)};
    // The double is narrowed to float, the width positions are held in.
    return {float(v), {}};
}

}  // namespace PointTextFields
