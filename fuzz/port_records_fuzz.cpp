// A tide-height port file or the reference-port file (197-byte records),
// read by every reader the tide windows use, and each record through the
// boxes of the port-constants editor and back.
#include "fuzz_support.h"
#include "tides/port_editing.h"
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
    const PortEditing::AreaRecords area = PortEditing::ReadAreaRecords(path);
    for (const QByteArray& record : area.records) {
        const PortEditing::PortBoxes boxes = PortEditing::BoxesOfRecord(record);
        const PortEditing::BuiltRecord built = PortEditing::RecordOfBoxes(boxes, 0.0f);
        // What the editor writes is whole and usable by the tide window.
        if (built.record && (built.record->size() != kPortRecordBytes || PortRecordProblem(DecodePortRecord(*built.record))))
            __builtin_trap();
    }
    // The bytes as the text of a box.
    const QString text = QString::fromLatin1(FuzzSupport::Bytes(data, size));
    PortEditing::ReadNumber(text);
    PortEditing::TimeZoneLetter(text);
    return 0;
}
