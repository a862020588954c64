// The configuration file: record 1 decoded, checked for settings no
// setting of the program can hold, encoded again.
#include "core/config.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ConfigRecord> config = DecodeConfigRecord(bytes);
    if (config) {
        ImpossibleConfigFields(*config, QStringLiteral("/nonexistent/quorvel"));
        EncodeConfigRecord(*config);
    }
    return 0;
}
