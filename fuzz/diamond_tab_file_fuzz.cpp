// A diamond tab file, read as the diamond editor's import reads it with a
// box over the whole globe: every diamond kept must be one the program can
// use, must sit inside the box, and must survive the diamond file's
// record codec bit for bit.
#include "fuzz_support.h"
#include "core/diamond.h"
#include "streams/diamond_import.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const DiamondImport::SeaArea world{-90.0f, 90.0f, -180.0f, 180.0f};
    const DiamondImport::ImportResult r = DiamondImport::ReadTabDiamonds(FuzzSupport::Bytes(data, size), world);
    if (r.diamonds.size() + r.skipped.size() > static_cast<qsizetype>(r.linesRead))
        std::abort();  // a line is kept, skipped or outside, never two of them
    for (const Diamond& d : r.diamonds) {
        if (DiamondProblem(d))
            std::abort();  // a refused diamond is skipped, never written
        if (!(d.lat > -90.0f && d.lat < 90.0f && d.Lon > -180.0f && d.Lon < 180.0f))
            std::abort();
        if (d.RefPort >= DiamondImport::kNoReferencePort)
            std::abort();
        const std::optional<Diamond> back = DecodeDiamond(EncodeDiamond(d));
        if (!back || EncodeDiamond(*back) != EncodeDiamond(d))
            std::abort();
    }
    return 0;
}
