// A hazard-area file (".haz") as another program or a hand edit may leave
// it: every point kept lies on the Earth, and the kept points written by our
// writer read back as the same points, names included, with none left out.
#include "fuzz_support.h"
#include "waypoints/hazard_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QString in = FuzzSupport::WriteTempFile(QStringLiteral("area.haz"), FuzzSupport::Bytes(data, size));
    const HazardFile::ReadResult first = HazardFile::ReadHazardFile(in);
    if (first.leftOut < 0)
        std::abort();
    (void)HazardFile::FailureText(first.failure);
    (void)HazardFile::LeftOutText(first.leftOut);
    for (const HazardPoint& p : first.points)
        if (!(std::fabs(p.Pos.lat) <= 90) || !(std::fabs(p.Pos.lon) <= 180)) {
            std::fprintf(stderr, "a point off the Earth was kept\n");
            std::abort();
        }
    const QString out = FuzzSupport::WriteTempFile(QStringLiteral("written.haz"), HazardFile::HazardText(first.points));
    const HazardFile::ReadResult again = HazardFile::ReadHazardFile(out);
    if (again.failure != HazardFile::ReadResult::Failure::None || again.leftOut != 0 || again.points != first.points) {
        std::fprintf(stderr, "the kept points written do not read back as written\n");
        std::abort();
    }
    return 0;
}
