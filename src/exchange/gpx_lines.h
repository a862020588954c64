#pragma once
// GPX is read without an XML parser: a reader takes a file one line at a
// time, looks for fixed tag texts and cuts the values out of the line with
// these procedures. They keep no state between calls. Text values come back
// with the XML character references (&amp; &lt; &gt; &quot; &apos; &#NN;
// &#xHH;) and CDATA sections resolved, as XML writers such as gpsbabel and
// GPS receivers produce them; a bare "&" is kept as it stands.
#include <QString>
#include <optional>

namespace GPXBits {

// The leading number of a text: spaces, tabs and line feeds anywhere are
// ignored; an optional sign, digits, optionally a point and digits, and
// optionally an exponent (E or D, sign, digits). Reading stops at the first
// character that cannot continue the number. The point is the only decimal
// separator whatever the regional settings. nullopt when the text does not
// begin with a number or the value is not a finite 4-byte real.
std::optional<float> LeadingNumber(const QString& text);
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
// Text made safe as element content: "&", "<" and ">" escaped.
QString EncodeXmlText(const QString& text);
// Leading and trailing space characters removed (a tab stays).
QString StripSpaces(const QString& text);

}  // namespace GPXBits
