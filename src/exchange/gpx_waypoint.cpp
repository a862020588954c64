#include "exchange/gpx_waypoint.h"

#include "core/records.h"
#include "exchange/gpx_lines.h"

#include <algorithm>

namespace GPXBits {

GPXWaypoint NewWaypointRecord()
{
    // Made once: the copies share its texts until a field is set, so a file
    // of thousands of points makes no blank texts of its own.
    static const GPXWaypoint blankRecord = [] {
        GPXWaypoint w;
        const QString blank(GPXWaypoint::kTextChars, QLatin1Char(' '));
        w.Name = w.Desc = w.Time = w.Sym = w.Cmt = blank;
        w.Type = QString(GPXWaypoint::kTypeChars, QLatin1Char(' '));
        return w;
    }();
    return blankRecord;
}

bool IsResetRecord(const GPXWaypoint& w)
{
    return w.Pos.lat == 0 && w.Pos.lon == 0 && (w.Name.isEmpty() || w.Name[0] == QChar(0)) &&
           FieldText(w.Name).isEmpty();
}

QString FixedField(const QString& text, int width)
{
    return FixedField(QStringView(text), width);
}

QString FixedField(QStringView text, int width)
{
    // Most points leave most fields empty: they share one blank text of
    // each common width instead of each holding its own.
    if (text.isEmpty()) {
        static const QString blankText(GPXWaypoint::kTextChars, QLatin1Char(' '));
        static const QString blankType(GPXWaypoint::kTypeChars, QLatin1Char(' '));
        if (width == GPXWaypoint::kTextChars)
            return blankText;
        if (width == GPXWaypoint::kTypeChars)
            return blankType;
    }
    if (width <= 0)
        return width < 0 ? text.toString() : QString(QLatin1String(""));
    qsizetype kept = std::min<qsizetype>(text.size(), width);
    // Never leave half of a surrogate pair at the cut.
    if (kept == width && text[kept - 1].isHighSurrogate())
        --kept;
    QString field(width, QLatin1Char(' '));
    std::copy_n(text.data(), kept, field.data());
    return field;
}

QString FieldText(const QString& field)
{
    return StripSpaces(Records::TrimNull(field));
}

}  // namespace GPXBits
