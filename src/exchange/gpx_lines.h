#pragma once
// GPX is read without an XML parser: a reader takes a file one line at a
// time, looks for fixed tag texts and cuts the values out of the line with
// these procedures. They keep no state between calls. Text values come back
// with the XML character references (&amp; &lt; &gt; &quot; &apos; &#NN;
// &#xHH;) and CDATA sections resolved, as XML writers such as gpsbabel and
// GPS receivers produce them; a bare "&" is kept as it stands.
#include "core/navigation.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace GPXBits {

// Searches of the short lines a GPX file is made of, run for every line of
// files of a hundred thousand points: QStringView's general string search
// costs more to set up than these plain loops take.
// Where `c` first stands at or after `from` (0 or more); -1 when nowhere.
inline qsizetype FindChar(QStringView text, QChar c, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == c)
            return i;
    return -1;
}
// Whether `part` stands at `at` (as text.mid(at, part.size()) == part).
inline bool HoldsAt(QStringView text, qsizetype at, QStringView part)
{
    return at >= 0 && at <= text.size() - part.size() && std::equal(part.begin(), part.end(), text.begin() + at);
}
// Where `part` (not empty) first stands at or after `from`; -1 when nowhere.
inline qsizetype FindText(QStringView text, QStringView part, qsizetype from = 0)
{
    for (qsizetype i = FindChar(text, part.front(), from); i >= 0; i = FindChar(text, part.front(), i + 1))
        if (HoldsAt(text, i, part))
            return i;
    return -1;
}

// The leading number of a text: spaces, tabs and line feeds anywhere are
// ignored; an optional sign, digits, optionally a point and digits, and
// optionally an exponent (E or D, sign, digits). Reading stops at the first
// character that cannot continue the number. The point is the only decimal
// separator whatever the regional settings. nullopt when the text does not
// begin with a number or the value is not a finite 4-byte real.
std::optional<float> NumberIgnoringBlanks(QStringView text);
// The same, 0 in place of nullopt.
float NumberValue(QStringView text);

// The text of the first element on the line: from after the line's first
// ">" (which must follow its first "<") up to the next "</". Spaces are kept.
// When nothing is found, `found` is false and `text` keeps its value.
void GetElementText(const QString& line, QString& text, bool& found);

// The content of the element `tag` (e.g. "ele") wherever it stands on the
// line, spaces kept; nullopt when its start or end tag is not on the line.
std::optional<QString> ElementText(const QString& line, const QString& tag);
// The same as a view into the line: readers of files of thousands of points
// copy only the texts they keep.
std::optional<QStringView> ElementTextView(QStringView line, QStringView tag);

// The `lat` and `lon` attributes of a start tag (in either order, quoted
// with " or ', or unquoted). A line without ">" (a tag going on over further
// lines) gives not found and leaves lat and lon as they were. Otherwise both
// are set (0 for a value that holds no number) and `found` is true when both
// hold a number. Returns the reason, quoting the line, when the line holds
// no lat or no lon attribute; `found` is then false and lat, lon unchanged.
std::optional<QString> GetLatLonAttributes(QStringView line, float& lat, float& lon, bool& found);

// The text of the name, sym or desc element on the line, stripped of leading
// and trailing spaces. Empty and not found when the element is missing or
// holds only spaces.
void GetName(const QString& line, QString& name, bool& found);
void GetSym(const QString& line, QString& sym, bool& found);
void GetDesc(const QString& line, QString& desc, bool& found);
// The same for the element `tag`, as a view into the line or into
// `decoded` (which holds the text when it had references to resolve).
std::optional<QStringView> TaggedText(QStringView line, QStringView tag, QString& decoded);

// Text with the XML character references and CDATA sections resolved.
QString DecodeXmlText(const QString& text);
// The same for a view: the view itself when it holds nothing to resolve,
// else a view into `decoded`, which then holds the text.
QStringView DecodeXmlText(QStringView text, QString& decoded);
// Text made safe as element content: "&", "<" and ">" escaped; tab, line
// feed and carriage return written as character references (&#9; &#10;
// &#13;), so that a line-by-line reader, ours included, reads them back.
// Other control characters must be replaced first (ReplaceControlCharacters).
QString EncodeXmlText(const QString& text);
// Control characters that no GPX file can carry are replaced by spaces: the
// C0 controls other than tab, line feed and carriage return, which XML 1.0
// forbids even as references, DEL and the C1 controls (bytes of a text that
// was not Latin-1), and the non-characters U+FFFE and U+FFFF. `replaced`
// grows by the number replaced.
QString ReplaceControlCharacters(const QString& text, int& replaced);
// Leading and trailing space characters removed (a tab stays).
QString StripSpaces(const QString& text);
QStringView StripSpaces(QStringView text);

// True when the first ">" at or after `from` closes an empty-element tag
// ("<wpt lat=\"1\" lon=\"2\"/>").
bool SelfClosed(QStringView line, qsizetype from);

// A position on the Earth: finite, latitude within [-90, 90] and longitude
// within [-180, 180] degrees.
bool IsEarthPosition(const CMQuorvel1::Position& at);

// A GPX time (ISO 8601 / XML Schema dateTime) as the 20-character field
// keeps it: a time with a UTC offset becomes the same instant in UTC
// ("2002-08-15T00:00:00-07:00" gives "2002-08-15T07:00:00Z"), fractions of
// a second are dropped. Any other text is returned as found.
QString GPXTimeText(QStringView found);

// What a GPX reader or writer could not carry over as it stood; the window
// that reads or writes the file shows it in one message.
struct GPXCounts {
    int positionsLeftOut = 0;   // points without a usable latitude and longitude
    int controlCharacters = 0;  // control characters replaced by spaces
    bool any() const { return positionsLeftOut > 0 || controlCharacters > 0; }
};

// The lines of that message, empty when nothing was counted.
QString CountsMessage(const GPXCounts& counts);

}  // namespace GPXBits
