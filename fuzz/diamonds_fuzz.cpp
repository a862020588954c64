// A tidal-diamond file (.l25, 196-byte records), read as the stream layers
// read it, with the reference ports the diamonds name.
#include "core/diamond.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QString path = FuzzSupport::WriteTempFile(QStringLiteral("diamonds.l25"), FuzzSupport::Bytes(data, size));
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(path);
    for (const Diamond& d : file.diamonds)
        EncodeDiamond(d);
    ReadDataBases::DiamondRefPortsOf(file.diamonds);
    return 0;
}
