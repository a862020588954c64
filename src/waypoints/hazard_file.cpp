#include "waypoints/hazard_file.h"

#include "core/gpx_start_tag.h"
#include "core/position_text.h"
#include "exchange/gpx_lines.h"
#include "exchange/point_text_fields.h"
#include "waypoints/waypoint_text_file.h"
#include "platform/file_names.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include <cmath>

namespace HazardFile {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
constexpr int kLongestHeaderLine = 256;
constexpr int kMostTagLines = 256;

QByteArray Number(float value)
{
    // The float widened exactly, then rounded to nine decimals.
    return QByteArray::number(static_cast<double>(value), 'f', 9);
}

// A coordinate taken at the nine decimals the file is written with, so
// that a point kept writes and reads back as the same point (a hand-written
// "1e-20" or "0.0001234567" would not).
float AtFilePrecision(float value)
{
    if (!std::isfinite(value))
        return value;
    return static_cast<float>(std::round(static_cast<double>(value) * 1e9) / 1e9);
}

// The empty area of older files is one point at 0, 0: the same whether the
// file was read to its end or failed after that point, so that what was kept
// writes and reads back as the same area.
ReadResult Finished(ReadResult r)
{
    if (r.points.size() == 1 && r.points.front() == HazardPoint{})
        r.points.clear();
    return r;
}

bool InRange(const HazardPoint& p)
{
    const float lat = static_cast<float>(p.Pos.lat);
    const float lon = static_cast<float>(p.Pos.lon);
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0f && std::fabs(lon) <= 180.0f;
}

// A name as the file carries it: control characters no XML file can hold
// made spaces, leading and trailing spaces dropped (the reader drops them
// too, so a name reads back as written).
QString CleanName(const QString& name)
{
    int replaced = 0;
    return GPXBits::StripSpaces(GPXBits::ReplaceControlCharacters(name, replaced));
}

// The text decoded as UTF-8 when it is valid UTF-8 (the XML default, and
// what the writer writes), else as Latin-1 (older files, other programs).
QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}  // namespace

QByteArray HazardText(const Points& points)
{
    QByteArray text = QByteArrayLiteral("<?xml version=\"1.0\"?>") + kCrLf + QByteArray(GPXBits::kGpxStartTag) + kCrLf;
    for (const HazardPoint& p : points) {
        text += QByteArrayLiteral("<wpt lat=\"") + Number(static_cast<float>(p.Pos.lat)) +
                QByteArrayLiteral("\" lon=\"") + Number(static_cast<float>(p.Pos.lon)) + QByteArrayLiteral("\">") +
                kCrLf;
        if (const QString name = CleanName(p.Name); !name.isEmpty())
            text += QByteArrayLiteral("<name>") + GPXBits::EncodeXmlText(name).toUtf8() + QByteArrayLiteral("</name>") + kCrLf;
        text += QByteArrayLiteral("</wpt>") + kCrLf;
    }
    text += QByteArrayLiteral("</gpx>") + kCrLf + kCrLf;
    return text;
}

std::optional<QString> WriteHazardFile(const QString& path, const Points& points)
{
    return Platform::SaveWholeFile(path, HazardText(points));
}

ReadResult ReadHazardFile(const QString& path)
{
    ReadResult r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.failure = ReadResult::Failure::NotFullyRead;
        return r;
    }
    const QStringList raw = DecodeText(file.readAll()).split(QLatin1Char('\n'));
    QStringList lines;
    lines.reserve(raw.size());
    for (QString l : raw) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        lines << l;
    }
    // A file ending in a line break gives one empty piece more than lines.
    if (!lines.isEmpty() && lines.back().isEmpty() && !raw.isEmpty())
        lines.removeLast();

    qsizetype at = 0;
    bool header = false;
    for (; at < lines.size(); ++at) {
        if (lines[at].size() > kLongestHeaderLine) {
            r.failure = ReadResult::Failure::BadGpx;
            return r;
        }
        if (lines[at].contains(QLatin1String("<gpx"))) {
            header = true;
            // A point on the "<gpx" line itself is not read: say so.
            r.leftOut += int(lines[at].count(QLatin1String("<wpt")));
            ++at;
            break;
        }
    }
    if (!header) {
        r.failure = ReadResult::Failure::BadGpx;
        return r;
    }

    // `pending`: a "<wpt" met whose point is not complete yet; a second
    // "<wpt", or the end of the file, before it completes leaves it out.
    // `element`: the pending point's text from its start tag on, lines
    // joined by a space, where its <name> is looked for.
    QString tag, element;
    bool open = false, closed = false, pending = false;
    while (at < lines.size()) {
        QString line = lines[at++];
        if (line.contains(QLatin1String("<wpt"))) {
            if (pending)
                ++r.leftOut;
            pending = true;
            tag = line;
            if (line.contains(QLatin1Char('>'))) {
                tag += QLatin1Char(' ');
                open = true;
            } else {
                // A start tag split over lines: the continuations trimmed
                // and joined by one space, so that attributes stay apart.
                int count = 0;
                open = false;
                while (true) {
                    if (at >= lines.size()) {
                        r.failure = ReadResult::Failure::NotFullyRead;
                        return Finished(std::move(r));
                    }
                    line = lines[at++];
                    tag += QLatin1Char(' ') + line.trimmed();
                    if (line.contains(QLatin1Char('>'))) {
                        open = true;
                        break;
                    }
                    if (++count > kMostTagLines) {
                        // Given up: no tag runs on this long.
                        ++r.leftOut;
                        pending = false;
                        break;
                    }
                }
            }
            element = tag;
        } else if (pending) {
            element += QLatin1Char(' ') + line;
        }
        if (line.contains(QLatin1String("</wpt")))
            closed = true;
        if (open && closed) {
            float lat = 0, lon = 0;
            bool found = false;
            GPXBits::GetLatLonAttributes(tag, lat, lon, found);
            HazardPoint p{{AtFilePrecision(lat), AtFilePrecision(lon)}, {}};
            if (found && InRange(p)) {
                QString name;
                bool named = false;
                GPXBits::GetName(element, name, named);
                p.Name = named ? CleanName(name) : QString();
                r.points.append(p);
            } else {
                ++r.leftOut;
            }
            open = closed = pending = false;
            tag.clear();
            element.clear();
        }
    }
    if (pending)
        ++r.leftOut;
    return Finished(std::move(r));
}

QString FailureText(ReadResult::Failure failure)
{
    switch (failure) {
    case ReadResult::Failure::BadGpx:
        return QStringLiteral("Bad GPX file");
    case ReadResult::Failure::NotFullyRead:
        return QStringLiteral("The gpx file cannot be fully read\r\n"
                              "(You could try opening in a text editor to correct the errors).");
    case ReadResult::Failure::None:
        break;
    }
    return {};
}

QString LeftOutText(int count)
{
    return count == 1 ? QStringLiteral("1 point was left out: its <wpt> element gives no position within 90 degrees "
                                       "of latitude and 180 of longitude")
                      : QStringLiteral("%1 points were left out: their <wpt> elements give no position within 90 "
                                       "degrees of latitude and 180 of longitude")
                            .arg(count);
}

QByteArray ExportText(const Points& points, bool decimal)
{
    QByteArray text = QByteArrayLiteral("Name,Latitude,Longitude,Description,Symbol") + kCrLf;
    const bool named = std::any_of(points.begin(), points.end(),
                                   [](const HazardPoint& p) { return !CleanName(p.Name).isEmpty(); });
    for (const HazardPoint& p : points) {
        const float latDeg = static_cast<float>(p.Pos.lat);
        const float lonDeg = static_cast<float>(p.Pos.lon);
        const QString lat = decimal ? PointTextFields::DecimalText(latDeg) : CMQuorvel1::LatitudeToText3(latDeg);
        const QString lon = decimal ? PointTextFields::DecimalText(lonDeg) : CMQuorvel1::LongitudeToText3(lonDeg);
        const QString name = named ? PointTextFields::QuotedField(CleanName(p.Name), true) + QLatin1Char(',') : QString();
        text += (name + lat + QLatin1Char(',') + lon).toUtf8() + kCrLf;
    }
    return text + kCrLf;
}

std::optional<QString> WriteExport(const QString& path, const Points& points, bool decimal)
{
    return Platform::SaveWholeFile(path, ExportText(points, decimal));
}

Import ParseImportText(const QByteArray& bytes)
{
    Import result;
    const QString text = QString::fromUtf8(bytes);
    const QString decoded = text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : text;
    bool first = true;
    int number = 0;
    for (QString line : decoded.split(QLatin1Char('\n'))) {
        ++number;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const WaypointTextFile::LineRead read = WaypointTextFile::ReadPointLine(line, first);
        first = false;
        switch (read.kind) {
        case WaypointTextFile::LineRead::Kind::Point: {
            // The name whole: a hazard point's name is not cut to a
            // waypoint's 20 characters.
            QVector<bool> quoted;
            bool unclosed = false;
            const QStringList fields = PointTextFields::SplitFields(line, &quoted, &unclosed);
            const LatLonPoint at = read.point.Pos.ToLatLonPoint();
            result.points.append(
                HazardPoint{at, CleanName(PointTextFields::WithoutControlCharacters(fields.value(0)))});
            continue;
        }
        case WaypointTextFile::LineRead::Kind::Refused:
            result.problem = QStringLiteral("Line %1: %2").arg(number).arg(read.reason);
            result.points.clear();
            return result;
        case WaypointTextFile::LineRead::Kind::Header:
            continue;
        case WaypointTextFile::LineRead::Kind::Skipped:
            break;
        }
        // The export's own lines: latitude, longitude.
        QVector<bool> quoted;
        bool unclosed = false;
        const QStringList fields = PointTextFields::SplitFields(line, &quoted, &unclosed);
        if (unclosed || fields.size() != 2)
            continue;
        const CMQuorvel1::ParsedCoordinate lat = PointTextFields::Coordinate(fields[0].trimmed(), true);
        const CMQuorvel1::ParsedCoordinate lon = PointTextFields::Coordinate(fields[1].trimmed(), false);
        if (!lat.ok() || !lon.ok()) {
            result.problem = QStringLiteral("Line %1: %2").arg(number).arg(lat.ok() ? lon.reason : lat.reason);
            result.points.clear();
            return result;
        }
        result.points.append(HazardPoint{{*lat.value, *lon.value}, {}});
    }
    if (result.points.isEmpty())
        result.problem = QStringLiteral("The file holds no point");
    return result;
}

Import ReadImport(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Import r;
        r.error = file.errorString();
        return r;
    }
    return ParseImportText(file.readAll());
}

Target HazardTarget(const QString& chosenPath)
{
    const QFileInfo info(chosenPath);
    QString name = info.fileName().trimmed();
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    if (point >= 0)
        name = name.left(point);
    Target t;
    name += QStringLiteral(".haz");
    if (const std::optional<QString> problem = Platform::BareFileNameProblem(name); problem || point == 0) {
        t.problem = problem ? *problem : QStringLiteral("The file name is empty");
        return t;
    }
    t.path = QDir(info.path()).filePath(name);
    return t;
}

}  // namespace HazardFile
