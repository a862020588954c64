// An older .way waypoint file (43-byte records), read as its conversion to
// GPX reads it, and converted.
#include "fuzz_support.h"
#include "waypoints/legacy_waypoints.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    const LegacyWaypointFile::Contents file = LegacyWaypointFile::FromBytes(bytes);
    if (file.points.size() * LegacyWaypointFile::kRecordBytes + file.trailingBytes != bytes.size())
        std::abort();  // every byte is a whole record or the part record said
    GPXBits::GPXCounts counts;
    const QString text = LegacyWaypoints::GPXText(file.points, &counts);
    if (text.count(QStringLiteral("<wpt ")) + counts.positionsLeftOut != file.points.size())
        std::abort();
    LegacyWaypoints::ConversionMessage(file, counts, QStringLiteral("fuzz.way"));
    return 0;
}
