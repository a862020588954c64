// The course-over-ground waypoint list as the navigator edits it, and the
// typed entries of the course-over-ground, drift and dive windows, one per
// line. Every waypoint taken must write a well-formed GPX document, and
// every accepted entry must lie within the range the calculations take.
#include "exchange/gpx_waypoint_file.h"
#include "passage/cog_waypoints.h"
#include "passage/course_over_ground.h"
#include "passage/dive_route.h"

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, qPrintable(text));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Passage;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CogWaypointRead read = ReadCogWaypointList(text);
    for (const GPXWaypoint& w : read.points)
        if (!std::isfinite(w.Pos.lat) || !std::isfinite(w.Pos.lon) || std::fabs(w.Pos.lat) > 90 ||
            std::fabs(w.Pos.lon) > 180)
            Fail("position off the Earth", text);
    if (XmlFault(GPXBits::GPXWaypointText(read.points)))
        Fail("the waypoints' GPX text is not well-formed", text);
    XmlFault(text.toUtf8());
    GpxSaveName(text);

    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const EntryValue d = ParseCourseDuration(line, 5.0f);
        if (d.value && !(*d.value > 0 && std::nearbyint(*d.value * 12.0) <= kMaxCourseSteps))
            Fail("course duration out of range", line);
        const EntryValue drift = ParseDriftDuration(line, 5.0f);
        if (drift.value && !(*drift.value >= 0 && std::nearbyint(*drift.value * 12.0) <= kMaxCourseSteps))
            Fail("drift duration out of range", line);
        const EntryValue h = ParseHeading(line);
        if (h.value && !(*h.value >= 0 && *h.value <= 360))
            Fail("heading out of range", line);
        const EntryValue dive = ParseDiveTime(line);
        if (dive.value && !(*dive.value >= 0 && *dive.value <= kMaxDiveMinutes))
            Fail("dive out of range", line);
    }
    return 0;
}
