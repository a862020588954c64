// An NMEA log as the KML track export reads it: the track document (both
// passes over the log), the details the export window lists, each line's
// fix as the export decodes it, which must be the full RMC parser's, and the
// fix found wherever its sentence starts in the line.
#include "core/nmea.h"
#include "exchange/kml_exports.h"
#include "fuzz_support.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
void checkLine(QByteArrayView line)
{
    const auto fix = Kml::ValidLogFix(line);
    const auto rmc = CMQuorvel1::ParseRMC(QString::fromLatin1(line));
    const bool good = rmc.status == CMQuorvel1::NmeaStatus::Good && rmc.latDeg && rmc.lonDeg;
    if (fix.has_value() != good)
        __builtin_trap();
    if (!fix)
        return;
    if (fix->at != CMQuorvel1::Position{*rmc.latDeg, *rmc.lonDeg} ||
        fix->timeText != rmc.timeText.value_or(QString()) || fix->dateText != rmc.dateText.value_or(QString()) ||
        fix->latText != rmc.latText.value_or(QString()) || fix->lonText != rmc.lonText.value_or(QString()))
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    for (qsizetype from = 0; from <= bytes.size();) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = QByteArrayView(bytes).sliced(from, end - from);
        while (!line.isEmpty() && line.back() == '\r')
            line.chop(1);
        checkLine(line);
        // The fix found in a line is the fix of one of its sentences.
        if (const auto found = Kml::LineFix(line)) {
            bool agrees = false;
            CMQuorvel1::ForEachSentenceOfLine(line, "$", [&](QByteArrayView s) {
                const auto fix = Kml::ValidLogFix(s);
                agrees = agrees || (fix && fix->at == found->at && fix->timeText == found->timeText);
            });
            if (!agrees)
                __builtin_trap();
        }
        from = end + 1;
    }
    const QString log = FuzzSupport::WriteTempFile(QStringLiteral("log.nmea"), bytes);
    const Kml::Built built = Kml::TrackDocument(log, QStringLiteral("Trip"), QStringLiteral("fuzz"));
    if (built.problem.isEmpty() && !built.bytes.endsWith("</kml>\r\n"))
        __builtin_trap();
    (void)Kml::TrackDetails(log);
    return 0;
}
