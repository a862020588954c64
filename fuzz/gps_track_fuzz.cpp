// What a GPS receiver's text makes of the own vessel's track: sentences
// through the GPS handling, the track point of the fix they leave, the
// active waypoint's position from its RMB captions; and the same bytes as
// a hand-kept track file (64-byte records) read and listed.
#include "fuzz_support.h"
#include "instruments/gps_sentences.h"
#include "instruments/monitor_waypoint.h"
#include "instruments/nmea_stream.h"
#include "instruments/track_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    InstrumentReadings state;
    SelectedTimeState time;
    Instruments::GpsSentenceHandler gps(state, time, [] { return 0.0; });
    Instruments::NmeaDispatcher d({.gpsSentence = [&](QByteArrayView s) { gps.HandleGpsSentence(s); }});
    // The first 4 KB as a receiver's stream: some fifty sentences of at most
    // 82 characters reach every state of the framing and the fix; a longer
    // input would only repeat them, at a tenth of the inputs a second.
    d.ProcessGpsData(bytes.left(4096));
    // A fix is placed at a time of day, whatever its sentence's time field held.
    if (const auto p = Instruments::TrackPointOfFix(state)) {
        if (p->Hour < 0 || p->Hour > 23 || p->Minute < 0 || p->Minute > 59 || p->Second < 0 || p->Second > 61 ||
            p->Day < 0 || p->Day > 99 || p->Year < 0 || p->Year > 99)
            __builtin_trap();
    }
    const Instruments::WaypointLabels& w = gps.waypoint();
    if (const auto fix = Instruments::WaypointFromCaptions(w.lat, w.lon))
        (void)std::isfinite(fix->lat);

    // Read from memory: the same record reading as from the file, hundreds
    // of inputs a second.
    const Instruments::TrackFileContents track = Instruments::TrackRecordsOf(bytes);
    if (track.error.isEmpty() && static_cast<qsizetype>(track.records.size()) != bytes.size() / 64)
        __builtin_trap();
    for (const Instruments::TrackFileRecord& r : track.records)
        (void)Instruments::TrackRecordLine(r);
    return 0;
}
