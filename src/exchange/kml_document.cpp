/*
 * Builds KML documents in memory. KmlBuilder drives a QXmlStreamWriter on a QBuffer over its own
 * byte array and ends every line itself with CR LF. KmlCoordinate, KmlText and KmlId turn
 * positions, texts and ids into the forms the blocks hold. One id set is shared by every block
 * that writes an id, so ids stay unique across the document. finish closes Document and kml and
 * hands back the bytes, which SaveKmlDocument writes once KmlNameProblem accepts the name.
 */
#include "exchange/kml_document.h"

#include "core/folders.h"
#include "exchange/gpx_lines.h"
#include "exchange/gpx_route_file.h"
#include "platform/file_names.h"

#include <QDir>
#include <charconv>
#include <cmath>

namespace Kml {

QString KmlCoordinate(float degrees)
{
    // A NaN or infinite value is written as 0, so the text is always a number ("0.0000000").
    if (!std::isfinite(degrees))
        degrees = 0;
    char buf[64];
    // The shortest decimal that reads back as the same 4-byte real, in fixed
    // notation ("50.1", "-1.930833", "1e-08" as "0.00000001").
    auto r = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed);
    std::string text(buf, r.ptr);
    const auto point = text.find('.');
    // Decimals after the point of the shortest form: "-1.930833" has 6, and "50" has none because
    // it has no point.
    const size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    // More than seven decimals: the value is formatted again from the double with exactly seven,
    // rounding. 1e-08 ("0.00000001", 8 decimals) becomes "0.0000000". The largest float in this
    // form takes 48 characters, within buf.
    if (decimals > 7) {
        r = std::to_chars(buf, buf + sizeof buf, double(degrees), std::chars_format::fixed, 7);
        text.assign(buf, r.ptr);
    } else {
        // Otherwise the value is padded to seven decimals: "50" becomes "50." and then
        // "50.0000000", and "-1.930833" gets one zero.
        if (point == std::string::npos)
            text += '.';
        text.append(7 - decimals, '0');
    }
    // A small negative value rounded to zero, such as -1e-08, keeps its minus from to_chars;
    // dropping it gives zero a single form.
    if (text == "-0.0000000")
        text.erase(0, 1);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString KmlText(const QString& text)
{
    QString t = text;
    // CR LF is replaced first and lone CR after, so a CR LF pair becomes one LF rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The count of replaced characters is not used here.
    int replaced = 0;
    return GPXBits::ReplaceControlCharacters(t, replaced);
}

QString KmlId(const QString& text)
{
    auto nameChar = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '-' ||
               u == '_';
    };
    QString id;
    id.reserve(text.size() + 1);
    // Each QChar is judged alone, so a run of other characters collapses to one "_", including a
    // surrogate pair. A kept "_" followed by such a run is not doubled: "a_:b" gives "a_b".
    for (const QChar c : text) {
        if (nameChar(c))
            id += c;
        else if (!id.endsWith(QLatin1Char('_')))
            id += QLatin1Char('_');
    }
    // An empty id takes '0' as its first character, so it gets the prefix and becomes "_". An id
    // starting with a digit, "." or "-" gets the prefix too (".5" gives "_.5").
    const char16_t first = id.isEmpty() ? u'0' : id[0].unicode();
    const bool startsName = first == '_' || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (!startsName)
        id.prepend(QLatin1Char('_'));
    return id;
}

QString KmlBuilder::uniqueId(const QString& wanted)
{
    // Clashes are numbered from 2: asking three times for "A" gives "A", "A_2" and "A_3". A
    // numbered form already taken is passed over by the loop.
    const QString base = KmlId(wanted);
    QString id = base;
    for (int n = 2; ids_.contains(id); ++n)
        id = base + QLatin1Char('_') + QString::number(n);
    ids_.insert(id);
    return id;
}

// bytes_ is declared before buffer_, and buffer_ before xml_, so each exists before the next is
// built on it.
KmlBuilder::KmlBuilder()
    : buffer_(&bytes_)
{
    buffer_.open(QIODevice::WriteOnly);
    xml_.setDevice(&buffer_);
    // The writer adds no breaks or indents of its own; every line end is endLine's CR LF.
    xml_.setAutoFormatting(false);
    xml_.writeStartDocument();  // <?xml version="1.0" encoding="UTF-8"?>, no byte-order mark
    endLine();
    xml_.writeStartElement(QStringLiteral("kml"));
    xml_.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
    endLine();
    xml_.writeStartElement(QStringLiteral("Document"));
    endLine();
}

void KmlBuilder::endLine()
{
    // Closes a start tag still open, then ends the line on the same device
    // the writer writes to.
    xml_.writeCharacters(QString());
    buffer_.write("\r\n", 2);
}

void KmlBuilder::textElement(const QString& tag, const QString& text)
{
    xml_.writeStartElement(tag);
    xml_.writeCharacters(KmlText(text));  // also keeps "<tag></tag>" for an empty text
    xml_.writeEndElement();
}

// KML holds longitude first, as "lon,lat".
QString KmlBuilder::coordinatesText(const CMQuorvel1::Position& at) const
{
    // Each coordinate as a 4-byte real, as the documents have always held it.
    return KmlCoordinate(static_cast<float>(at.lon)) + QLatin1Char(',') + KmlCoordinate(static_cast<float>(at.lat));
}

void KmlBuilder::name(const QString& text)
{
    textElement(QStringLiteral("name"), text);
    endLine();
}

// The style id is asked for as "sn_donut1". A second pointStyle in the same document would get
// "sn_donut1_2", while pointPlacemark always refers to "#sn_donut1".
void KmlBuilder::pointStyle(const QString& iconColour, const QString& labelColour)
{
    xml_.writeStartElement(QStringLiteral("Style"));
    xml_.writeAttribute(QStringLiteral("id"), uniqueId(QStringLiteral("sn_donut1")));
    endLine();
    xml_.writeStartElement(QStringLiteral("IconStyle"));
    endLine();
    textElement(QStringLiteral("color"), iconColour);
    endLine();
    textElement(QStringLiteral("scale"), QStringLiteral("0.4"));
    endLine();
    // Icon and its href share one line, as do the two elements of LabelStyle below.
    xml_.writeStartElement(QStringLiteral("Icon"));
    textElement(QStringLiteral("href"), kDonutIcon);
    xml_.writeEndElement();
    endLine();
    xml_.writeEndElement();  // IconStyle
    endLine();
    xml_.writeStartElement(QStringLiteral("LabelStyle"));
    textElement(QStringLiteral("color"), labelColour);
    textElement(QStringLiteral("scale"), QStringLiteral("0.8"));
    xml_.writeEndElement();
    endLine();
    xml_.writeEndElement();  // Style
    endLine();
}

void KmlBuilder::description(const QString& text)
{
    xml_.writeStartElement(QStringLiteral("description"));
    xml_.writeCharacters(KmlText(text));
    // This line end comes after the text, so "</description>" starts the next line.
    endLine();
    xml_.writeEndElement();
    endLine();
}

void KmlBuilder::lineStyle(const QString& styleId, const QString& lineColour, const QString& polyColour)
{
    xml_.writeStartElement(QStringLiteral("Style"));
    xml_.writeAttribute(QStringLiteral("id"), uniqueId(styleId));
    endLine();
    xml_.writeStartElement(QStringLiteral("LineStyle"));
    endLine();
    textElement(QStringLiteral("color"), lineColour);
    endLine();
    textElement(QStringLiteral("width"), QStringLiteral("4"));
    endLine();
    xml_.writeEndElement();
    endLine();
    xml_.writeStartElement(QStringLiteral("PolyStyle"));
    endLine();
    textElement(QStringLiteral("color"), polyColour);
    endLine();
    xml_.writeEndElement();
    endLine();
    xml_.writeEndElement();  // Style
    endLine();
}

bool KmlBuilder::linePlacemark(const QString& name, const QString& description, const QString& styleId,
                               const std::vector<CMQuorvel1::Position>& vertices)
{
    // With fewer than two vertices nothing at all is written, so the document holds no empty
    // LineString.
    if (vertices.size() < 2)
        return false;
    xml_.writeStartElement(QStringLiteral("Placemark"));
    endLine();
    textElement(QStringLiteral("name"), name);
    endLine();
    textElement(QStringLiteral("description"), description);
    endLine();
    // The styleUrl uses styleId as given, not uniqueId's result. It matches its Style only when
    // styleId is already an XML name styled once in the document.
    textElement(QStringLiteral("styleUrl"), QLatin1Char('#') + styleId);
    endLine();
    xml_.writeStartElement(QStringLiteral("LineString"));
    endLine();
    textElement(QStringLiteral("extrude"), QStringLiteral("1"));
    endLine();
    textElement(QStringLiteral("tessellate"), QStringLiteral("1"));
    endLine();
    textElement(QStringLiteral("altitudeMode"), QStringLiteral("absolute"));
    endLine();
    xml_.writeStartElement(QStringLiteral("coordinates"));
    endLine();
    for (const CMQuorvel1::Position& v : vertices) {
        // Each vertex goes on its own line with altitude 1, which altitudeMode absolute reads as
        // metres above sea level.
        xml_.writeCharacters(coordinatesText(v) + QStringLiteral(",1"));
        endLine();
    }
    xml_.writeEndElement();  // coordinates
    endLine();
    xml_.writeEndElement();  // LineString
    endLine();
    xml_.writeEndElement();  // Placemark
    endLine();
    return true;
}

void KmlBuilder::pointPlacemark(const QString& label, const QString& pointId, const CMQuorvel1::Position& at)
{
    xml_.writeStartElement(QStringLiteral("Placemark"));
    endLine();
    textElement(QStringLiteral("name"), label);
    endLine();
    textElement(QStringLiteral("styleUrl"), QStringLiteral("#sn_donut1"));
    endLine();
    xml_.writeStartElement(QStringLiteral("Point"));
    // Two marks asking for the same id get numbered ids, while their names stay as given.
    xml_.writeAttribute(QStringLiteral("id"), uniqueId(pointId));
    endLine();
    textElement(QStringLiteral("coordinates"), coordinatesText(at));
    endLine();
    xml_.writeEndElement();  // Point
    endLine();
    xml_.writeEndElement();  // Placemark
    endLine();
}

void KmlBuilder::cdataPlacemark(const QString& name, const QStringList& htmlLines, const CMQuorvel1::Position& at)
{
    xml_.writeStartElement(QStringLiteral("Placemark"));
    endLine();
    textElement(QStringLiteral("name"), name);
    endLine();
    xml_.writeStartElement(QStringLiteral("description"));
    endLine();
    // The leading CR LF, and the CR LF after every entry, put "<![CDATA[" and "]]>" on lines of
    // their own.
    QString html = QStringLiteral("\r\n");
    for (const QString& line : htmlLines)
        html += KmlText(line) + QStringLiteral("\r\n");
    xml_.writeCDATA(html);
    endLine();
    xml_.writeEndElement();  // description
    endLine();
    xml_.writeStartElement(QStringLiteral("Point"));
    endLine();
    textElement(QStringLiteral("coordinates"), coordinatesText(at));
    endLine();
    xml_.writeEndElement();  // Point
    endLine();
    xml_.writeEndElement();  // Placemark
    endLine();
}

KmlBuilder::Finished KmlBuilder::finish()
{
    xml_.writeEndElement();  // Document
    endLine();
    xml_.writeEndElement();  // kml
    endLine();
    // No writeEndDocument: it would add a bare LF after the last line.
    buffer_.close();
    // On a writer error the bytes written so far are dropped and only the problem text is
    // returned.
    if (xml_.hasError())
        return {{}, QStringLiteral("the KML document could not be built")};
    return {bytes_, {}};
}

std::optional<QString> KmlNameProblem(const QString& name)
{
    // A name of only blanks is refused before the platform's own check.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Enter a file name");
    return Platform::BareFileNameProblem(name);
}

QString GoogleEarthFolder(const QString& documentsFolder)
{
    return CORE::QuorvelDocumentsFolder(documentsFolder) + QStringLiteral("/Google Earth");
}

KmlSaved SaveKmlDocument(const QString& folder, const QString& name, const QByteArray& bytes)
{
    if (const auto problem = KmlNameProblem(name))
        return {{}, *problem, true};
    const QString path = QDir(folder).filePath(name + QStringLiteral(".kml"));
    // A failed write returns the path and the problem with refused left false, which tells it
    // apart from a refused name.
    if (const auto problem = GPXBits::WriteWholeFile(path, bytes))
        return {path, *problem};
    return {path, {}};
}

}  // namespace Kml
