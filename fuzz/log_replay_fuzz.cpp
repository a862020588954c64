// A recorded NMEA log of arbitrary bytes replayed to its end: every line is
// read once, the offset only advances and ends at the file's end, and the
// track and targets it makes hold only positions on the Earth.
#include "ais/instruments_state.h"
#include "core/settings_state.h"
#include "fuzz_support.h"
#include "instruments/instrument_loop.h"
#include "instruments/log_replay.h"
#include "instruments/nmea_log.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

class NoPorts final : public Instruments::SerialLayer {
public:
    bool Open(int, int) override { return false; }
    MarshallComms::PortRead Read(int, int) override { return {}; }
    void Close(int) override {}
    QString Describe(int) const override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    const QByteArray bytes = FuzzSupport::Bytes(data, size).left(64 * 1024);
    SettingsState settings;
    settings.DocumentsFolder = FuzzSupport::TempFolder();
    const QString tracks = Instruments::TracksFolder(settings.DocumentsFolder);
    QDir().mkpath(tracks);
    {
        QFile f(QDir(tracks).filePath(QStringLiteral("fuzz.nmea")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    InstrumentsState instruments(settings.Config, [] { return AIS::ClockReading{1000.0, 12.0f}; },
                                 [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); });
    SelectedTimeState time;
    const auto tracksFolder = [&settings] { return Instruments::TracksFolder(settings.DocumentsFolder); };
    Instruments::InstrumentLoop loop(settings.Config, tracksFolder, time, instruments, std::make_unique<NoPorts>(),
                                     [] { return 0.0; });
    Instruments::LogReplay replay(settings.Config, tracksFolder, instruments, loop);
    if (replay.Start(Instruments::LogReplay::Source::Ais, QStringLiteral("fuzz")))
        __builtin_trap();
    const qsizetype lines = bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
    qsizetype read = 0;
    qint64 last = 0;
    for (;;) {
        const Instruments::LogReplay::Step s = replay.Tick(5);
        if (s.ended)
            break;
        if (!s.lineRead || replay.position() <= last || read > lines)
            __builtin_trap();
        last = replay.position();
        ++read;
    }
    // A line longer than the replay takes counts once however many line
    // ends it would otherwise span: never more lines than the file holds.
    if (read > lines || replay.position() != bytes.size())
        __builtin_trap();
    for (const Instruments::TrackPoint& p : loop.gpsHandler().trackPoints())
        if (!(std::fabs(p.Pos.lat) <= 90 && std::fabs(p.Pos.lon) <= 180))
            __builtin_trap();
    replay.Halt();
    return 0;
}
