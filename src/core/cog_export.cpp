/*
 * Turns the computed course-over-ground points into Latin-1 text with CR LF line ends and writes
 * it as one file, returning the message to show. Point 0, the start, is left out, so numbering
 * begins at 1. The landfall line from CameAshoreText is added only when a drift came ashore.
 * CameAshoreName gives the same moment in short waypoint-name form.
 */
#include "core/cog_export.h"

#include "core/dates.h"
#include "core/position_text.h"
#include "platform/whole_file.h"

namespace CMQuorvel1 {

QStringList CogExportLines(const QVector<CogPoint>& points)
{
    QStringList lines;
    lines.reserve(points.size());
    // Starting at 1 skips the start point; each line's number is the point's index in the list.
    for (qsizetype i = 1; i < points.size(); ++i)
        lines << PadThreeDigits(static_cast<int>(i)) + QStringLiteral(", ") + LatitudeToText(points[i].Pos.lat) +
                     QStringLiteral(", ") + LongitudeToText(points[i].Pos.lon);
    return lines;
}

QByteArray CogExportText(const QVector<CogPoint>& points, const std::optional<CogPoint>& ashore)
{
    // One text built in place: the lines as CogExportLines gives them.
    QString text;
    // Thirty characters per point is only a reserve; the string still grows if the lines are
    // longer.
    text.reserve(points.size() * 30);
    for (qsizetype i = 1; i < points.size(); ++i) {
        text += PadThreeDigits(static_cast<int>(i));
        text += QLatin1String(", ");
        text += LatitudeToText(points[i].Pos.lat);
        text += QLatin1String(", ");
        text += LongitudeToText(points[i].Pos.lon);
        text += QLatin1String("\r\n");
    }
    if (ashore)
        text += CameAshoreText(*ashore) + QLatin1String("\r\n");
    return text.toLatin1();
}

namespace {

QString DayMonth(const CogPoint& at, bool fullYear)
{
    // A day that does not convert gives 0 for both day and month. With fullYear off, the year is
    // cut to its last two digits and zero padded, so 2005 gives "05".
    const std::optional<DayOfYearDate> date = DayOfYearToDate(at.Day, at.Year);
    return QStringLiteral("%1/%2/%3")
        .arg(date ? date->dayOfMonth : 0)
        .arg(date ? date->month : 0)
        .arg(fullYear ? int(at.Year) : int(at.Year) % 100, fullYear ? 1 : 2, 10, QLatin1Char('0'));
}

}  // namespace

QString CameAshoreText(const CogPoint& at)
{
    return QStringLiteral("Came ashore at %1 on %2 at %3 , %4")
        .arg(HoursToHHMM(at.Time), DayMonth(at, true), LatitudeToText(at.Pos.lat), LongitudeToText(at.Pos.lon));
}

QString CameAshoreName(const CogPoint& at)
{
    return QStringLiteral("ASHORE %1 %2").arg(HoursToHHMM(at.Time), DayMonth(at, false));
}

CogExportOutcome ExportCOG(const QString& path, const QVector<CogPoint>& points, const std::optional<CogPoint>& ashore)
{
    // An empty path gives "not written" with an empty message, so nothing is shown.
    if (path.isEmpty())
        return {};
    // An empty list, or one holding only the start, has no line to write.
    if (points.size() <= 1)
        return {false, QStringLiteral("Please calculate a route")};
    if (Platform::SaveWholeFile(path, CogExportText(points, ashore)))
        return {false, QStringLiteral("Disk Error - file not written")};
    return {true, QStringLiteral("File Exported to \r\n") + path};
}

}  // namespace CMQuorvel1
