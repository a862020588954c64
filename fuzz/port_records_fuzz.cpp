// A tide-height port file or the reference-port file (197-byte records),
// read by every reader the tide windows use.
#include "fuzz_support.h"
#include "tides/port_record.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace TidePorts;
    FuzzSupport::EnsureCoreApp();
    const QString path = FuzzSupport::WriteTempFile(QStringLiteral("ports.hc"), FuzzSupport::Bytes(data, size));
    const PortFile file = ReadPortFile(path);
    for (const PortRecord& port : file.ports) {
        TimeZoneOffsetHours(port.TimeZone);
        EncodePortRecord(port);
    }
    ReadPortHeaders(path);
    for (int number = 0; number <= 3; ++number) {
        QString refusal;
        ReadPortRecord(path, number, &refusal);
    }
    return 0;
}
