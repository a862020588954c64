// A waypoint text file, read as the Waypoint Manager's import reads it;
// every list read is exported in both forms and must read back whole.
#include "fuzz_support.h"
#include "waypoints/waypoint_text_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const WaypointTextFile::Read read = WaypointTextFile::ParseImportText(FuzzSupport::Bytes(data, size));
    (void)read.problem();
    if (!read.ok() && !read.points.isEmpty())
        std::abort();  // a failed import gives no part-list
    for (const bool decimal : {false, true}) {
        const WaypointTextFile::Read back =
            WaypointTextFile::ParseImportText(WaypointTextFile::ExportText(read.points, decimal));
        if (read.ok() && (!back.ok() || back.points.size() != read.points.size()))
            std::abort();  // what we write, we must read, every line of it
    }
    return 0;
}
