#pragma once
// GPX is read without an XML parser: a reader takes a file one line at a
// time, looks for fixed tag texts and cuts the values out of the line with
// these procedures. They keep no state between calls. Text values come back
// with the XML character references (&amp; &lt; &gt; &quot; &apos; &#NN;
// &#xHH;) and CDATA sections resolved, as XML writers such as gpsbabel and
// GPS receivers produce them; a bare "&" is kept as it stands.
#include "core/navigation.h"

#include <QString>
#include <optional>

namespace GPXBits {

// The leading number of a text: spaces, tabs and line feeds anywhere are
// ignored; an optional sign, digits, optionally a point and digits, and
// optionally an exponent (E or D, sign, digits). Reading stops at the first
// character that cannot continue the number. The point is the only decimal
// separator whatever the regional settings. nullopt when the text does not
// begin with a number or the value is not a finite 4-byte real.
std::optional<float> NumberIgnoringBlanks(const QString& text);
// The same, 0 in place of nullopt.
float NumberValue(const QString& text);

// The text of the first element on the line: from after the line's first
// ">" (which must follow its first "<") up to the next "</". Spaces are kept.
// When nothing is found, `found` is false and `text` keeps its value.
void GetElementText(const QString& line, QString& text, bool& found);

// The content of the element `tag` (e.g. "ele") wherever it stands on the
// line, spaces kept; nullopt when its start or end tag is not on the line.
std::optional<QString> ElementText(const QString& line, const QString& tag);

// The `lat` and `lon` attributes of a start tag (in either order, quoted
// with " or ', or unquoted). A line without ">" (a tag going on over further
// lines) gives not found and leaves lat and lon as they were. Otherwise both
// are set (0 for a value that holds no number) and `found` is true when both
// hold a number. Returns the reason, quoting the line, when the line holds
// no lat or no lon attribute; `found` is then false and lat, lon unchanged.
std::optional<QString> GetLatLonAttributes(const QString& line, float& lat, float& lon, bool& found);

// The text of the name, sym or desc element on the line, stripped of leading
// and trailing spaces. Empty and not found when the element is missing or
// holds only spaces.
void GetName(const QString& line, QString& name, bool& found);
void GetSym(const QString& line, QString& sym, bool& found);
void GetDesc(const QString& line, QString& desc, bool& found);

// Text with the XML character references and CDATA sections resolved.
QString DecodeXmlText(const QString& text);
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

// True when the first ">" at or after `from` closes an empty-element tag
// ("<wpt lat=\"1\" lon=\"2\"/>").
bool SelfClosed(const QString& line, qsizetype from);

// A position on the Earth: finite, latitude within [-90, 90] and longitude
// within [-180, 180] degrees.
bool IsEarthPosition(const CMQuorvel1::Position& at);

// A GPX time (ISO 8601 / XML Schema dateTime) as the 20-character field
// keeps it: a time with a UTC offset becomes the same instant in UTC
// ("2002-08-15T00:00:00-07:00" gives "2002-08-15T07:00:00Z"), fractions of
// a second are dropped. Any other text is returned as found.
QString GPXTimeText(const QString& found);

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
