// A GPX file picked in the waypoint and route dialogs, read by the point
// reader with both tag sets the dialogs use. The reader takes a path, so
// the input is written to a temporary file first.
#include "exchange/gpx_point_reader.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QString path = FuzzSupport::WriteTempFile(QStringLiteral("points.gpx"), FuzzSupport::Bytes(data, size));
    for (const GPXBits::PointReaderTags& tags : {GPXBits::WaypointOrRoutePointTags(), GPXBits::WaypointTags(),
                                                GPXBits::RouteDestinationTags(), GPXBits::RoutePointTags()}) {
        QVector<GPXWaypoint> list;
        const GPXBits::PointRead read = GPXBits::ReadGPXPoints(path, tags, list);
        read.message();
    }
    return 0;
}
