// A text file of points, listed and read as the text import does; every
// point read must be a position on the Earth with a boat speed of 0 to 60 kn
// and its .way bytes whole records.
#include "fuzz_support.h"
#include "waypoints/text_import.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const TextImport::Listing listing = TextImport::ListText(FuzzSupport::Bytes(data, size));
    (void)listing.message();
    if (!listing.ok() && !listing.items.isEmpty())
        std::abort();  // a refused file lists nothing
    for (const TextImport::Item& item : listing.items) {
        (void)item.text();
        if (item.name.size() > TextImport::kNameChars)
            std::abort();
    }
    for (const bool route : {false, true}) {
        const TextImport::Points read = TextImport::ReadItems(listing.items, route, 5.0f);
        if (read.points.size() + read.leftOut.size() != listing.items.size())
            std::abort();  // every item is either read or named
        for (const RoutePointRecord& p : read.points)
            if (!(std::fabs(p.Pos.Lat) <= 90) || !(std::fabs(p.Pos.Lon) <= 180) || !(p.Speed >= 0) || !(p.Speed <= 60))
                std::abort();  // a boat speed of a polar table, or the boat speed given
        if (TextImport::WaypointFileBytes(read.points).size() != read.points.size() * 43)
            std::abort();
    }
    return 0;
}
