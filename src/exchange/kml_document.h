#pragma once
// KML 2.2 documents (OGC 07-147r2) for globe and map viewers. Every export
// builds its document with one KmlBuilder: the blocks below, one element per
// line, each line ended by CR LF, UTF-8 without a byte-order mark. Texts,
// ids and descriptions go through QXmlStreamWriter's escaping; a line break
// inside a text becomes a bare LF and the other control characters, which
// XML 1.0 cannot carry, become spaces.
//
//   <?xml version="1.0" encoding="UTF-8"?>      header
//   <kml xmlns="http://www.opengis.net/kml/2.2">
//   <Document>
//   <name>NAME</name>                            name()
//   <description>DESCRIPTION                      description()
//   </description>
//   <Style id="sn_donut1"> ... </Style>          pointStyle()
//   <Style id="ID"> ... </Style>                 lineStyle()
//   <Placemark> ... <LineString> ...             linePlacemark()
//   <Placemark> ... <Point id="ID"> ...          pointPlacemark()
//   <Placemark> ... <![CDATA[ ... ]]> <Point>    cdataPlacemark()
//   </Document>                                  finish()
//   </kml>
//
// The blocks are called in that order: KML 2.2 puts a Feature's name and
// description before its styleUrl and styles, and the styles before the
// features a Document holds. Every id is an XML name (xsd:ID) unique in its
// document: an id asked for is made one by KmlId and, when the document
// already holds it, numbered ("_12_05", "_12_05_2"); the texts people read
// stay whole in <name>.
//
// A document is saved into the "Google Earth" folder of the user's data
// tree (the folder keeps the name older installations gave it) under a bare
// file name and ".kml", replacing an existing file only when the new one is
// whole.
#include "core/navigation.h"

#include <QBuffer>
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>
#include <optional>
#include <utility>
#include <vector>

namespace Kml {

// The colours, aabbggrr as KML writes them.
inline const QString kGreenHalf = QStringLiteral("7f00ff00");
inline const QString kYellowHalf = QStringLiteral("7f00ffff");
inline const QString kWhite = QStringLiteral("ffffffff");
inline const QString kOlive = QStringLiteral("ff007f7f");

// The point icon of every document: a constant address, never built from
// input.
inline const QString kDonutIcon = QStringLiteral("https://maps.google.com/mapfiles/kml/shapes/donut.png");

// A coordinate as KML documents hold it: the 4-byte real's shortest decimal
// form, padded with zeros to seven decimals ("50.1000000", "-1.9308330",
// "0.0000000"), a point whatever the locale. A value with more than seven
// decimals in that form is rounded to seven; no "-0.0000000".
QString KmlCoordinate(float degrees);

class KmlBuilder {
public:
    // Starts the document with its header.
    KmlBuilder();

    // "<name>NAME</name>".
    void name(const QString& text);
    // The point style "sn_donut1" with its icon and label colours.
    void pointStyle(const QString& iconColour, const QString& labelColour);
    // "<description>" and the text on one line, "</description>" on the next.
    void description(const QString& text);
    // A line style: "<Style id=...>" with its line and polygon colours.
    void lineStyle(const QString& styleId, const QString& lineColour, const QString& polyColour);
    // A line placemark with one "lon,lat,1" line per vertex. A line of fewer
    // than two vertices is left out (viewers read an empty one as a point at
    // 0°, 0°); returns whether it was written.
    bool linePlacemark(const QString& name, const QString& description, const QString& styleId,
                       const std::vector<CMQuorvel1::Position>& vertices);
    // A point placemark styled "sn_donut1": its label and "<Point id=...>",
    // the id made from `pointId` as the header says.
    void pointPlacemark(const QString& label, const QString& pointId, const CMQuorvel1::Position& at);
    // A placemark with a name, a description holding a CDATA section of
    // HTML (one line per entry of `htmlLines`, between "<![CDATA[" and
    // "]]>" on lines of their own) and a "<Point>" without id. The HTML is
    // the caller's: texts typed by the user should reach it through
    // QString::toHtmlEscaped. A "]]>" inside is split by the writer.
    void cdataPlacemark(const QString& name, const QStringList& htmlLines, const CMQuorvel1::Position& at);

    // Ends the document ("</Document>", "</kml>") and returns its bytes, or
    // the reason the writer failed.
    struct Finished {
        QByteArray bytes;
        QString problem;  // empty when bytes is the whole document
    };
    Finished finish();

private:
    // `wanted` as an id not yet used in this document (KmlId, numbered on
    // a clash), now taken.
    QString uniqueId(const QString& wanted);
    void endLine();
    void textElement(const QString& tag, const QString& text);
    QString coordinatesText(const CMQuorvel1::Position& at) const;

    QByteArray bytes_;
    QBuffer buffer_;  // the writer's device; line ends go to it too
    QXmlStreamWriter xml_;
    QSet<QString> ids_;
};

// A text made an XML name (NCName, as xsd:ID takes it): ASCII letters,
// digits, ".", "-" and "_" kept, every run of other characters one "_", and
// "_" in front when it would not start with a letter or "_" ("15:25" gives
// "_15_25"; an empty text "_").
QString KmlId(const QString& text);

// A text as it reaches the writer: CR LF and lone CR made LF, the other
// control characters (tab and LF kept) and U+FFFE/U+FFFF made spaces.
QString KmlText(const QString& text);

// Why `name` cannot name a document (empty, or not a bare file name: the
// reason quotes it); nothing when it can.
std::optional<QString> KmlNameProblem(const QString& name);

// The "Google Earth" folder of the user's data tree
// (documentsFolder/QuorvelFiles/Google Earth).
QString GoogleEarthFolder(const QString& documentsFolder);

// Where a save went, or why it did not.
struct KmlSaved {
    QString path;     // the file written
    QString problem;  // empty when written
    // The export refused what it was given (a name, a calculation or a log
    // without a valid fix) rather than failing to read or write a file.
    bool refused = false;
    bool ok() const { return problem.isEmpty(); }
};
// Saves `bytes` as <name>.kml in `folder` (the name checked first, then
// joined with QDir). An existing file is replaced only by a whole new one.
KmlSaved SaveKmlDocument(const QString& folder, const QString& name, const QByteArray& bytes);

}  // namespace Kml
