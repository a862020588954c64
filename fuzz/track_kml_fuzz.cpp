// An NMEA log as the KML track export reads it: the track document (both
// passes over the log) and the details the export dialog lists.
#include "exchange/kml_exports.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QString log = FuzzSupport::WriteTempFile(QStringLiteral("log.nmea"), FuzzSupport::Bytes(data, size));
    const Kml::Built built = Kml::TrackDocument(log, QStringLiteral("Trip"), QStringLiteral("fuzz"));
    if (built.problem.isEmpty() && !built.bytes.endsWith("</kml>\r\n"))
        __builtin_trap();
    (void)Kml::TrackDetails(log);
    return 0;
}
