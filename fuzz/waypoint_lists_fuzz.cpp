// A GPX file listed by the waypoint dialogs and written back by the
// Waypoint Manager's writer: the written file, listed again and written
// again, is the same file, every point listed kept (the nameless ones too).
#include "exchange/gpx_waypoint_file.h"
#include "fuzz_support.h"
#include "waypoints/waypoint_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QString in = FuzzSupport::WriteTempFile(QStringLiteral("listed.gpx"), FuzzSupport::Bytes(data, size));
    const WaypointFiles::DialogRead first = WaypointFiles::ReadForDialog(in);
    const QByteArray written = GPXBits::GPXWaypointText(first.points);
    const QString out = FuzzSupport::WriteTempFile(QStringLiteral("written.gpx"), written);
    const WaypointFiles::DialogRead again = WaypointFiles::ReadForDialog(out);
    if (again.points.size() != first.points.size() || GPXBits::GPXWaypointText(again.points) != written) {
        std::fprintf(stderr, "a listed file written by the Manager does not list back as written\n");
        std::abort();
    }
    // The Manager's own reader takes the same points from it.
    if (WaypointFiles::ReadForEditor(out).points.size() != first.points.size()) {
        std::fprintf(stderr, "the Manager reads another number of points than the dialogs\n");
        std::abort();
    }
    return 0;
}
