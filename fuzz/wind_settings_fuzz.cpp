// The wind settings file (one 24-byte record), decoded and encoded again.
#include "core/config.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<WindSettingsRecord> wind = DecodeWindSettings(bytes))
        EncodeWindSettings(*wind);
    return 0;
}
