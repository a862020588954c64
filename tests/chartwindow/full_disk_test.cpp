// Every save of the program on a full file system: the old file stays byte
// for byte, and the save says why it failed. Before, a buffered writer met
// the full disk only when it closed, claimed success, and replaced the
// configuration, a route or a track with a short or empty file.
#include "charts/coastline_outline.h"
#include "charts/ui/chart_viewer.h"
#include "core/config.h"
#include "core/diamond.h"
#include "core/route_point_record.h"
#include "core/sample_waypoints.h"
#include "core/settings_state.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint.h"
#include "instruments/monitor_waypoint.h"
#include "instruments/track_file.h"
#include "routes/legacy_route_file.h"
#include "routes/route_text_file.h"
#include "chartwindow/sample_area_window.h"
#include "support/full_disk.h"
#include "support/recorder.h"
#include "tides/port_record.h"
#include "waypoints/waypoint_files.h"
#include "weather/wind_file.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <functional>

namespace {

// Every failed save must include this text, right after the file's native path and a space.
const QString kNoSpace = QStringLiteral("not saved: no space left on device");

// If the file cannot be opened, the marker text is returned instead, so a missing file never
// compares equal to real saved contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QVector<GPXWaypoint> route(int count, int generation)
{
    QVector<GPXWaypoint> points;
    for (int i = 0; i < count; ++i) {
        GPXWaypoint w = GPXBits::NewWaypointRecord();
        // The generation moves the latitude by 0.001 and appears in the point name, so generation
        // 0 and generation 1 produce different bytes.
        w.Pos = {50.0f + 0.01f * float(i) + 0.001f * float(generation), -1.0f - 0.01f * float(i)};
        w.Name = GPXBits::FixedField(QStringLiteral("P%1-%2").arg(i).arg(generation), GPXWaypoint::kTextChars);
        points.append(w);
    }
    return points;
}

// One writer: `save` writes generation 0 (the old file) or 1 (the change
// that meets the full disk) to `path` and gives its reason on failure.
struct Writer {
    const char* name;
    // The path relative to the full disk's folder; the configuration and wind entries live under
    // QuorvelFiles.
    const char* file;  // beside the others on the full disk
    // The configuration writers use the settings and ignore the path, while every other writer
    // uses the path.
    std::function<std::optional<QString>(SettingsState& settings, const QString& path, int generation)> save;
};

// Turns a SaveResult into its failure text; an empty optional means the save succeeded.
std::optional<QString> orNothing(const CMQuorvel1::SaveResult& r) { return r.failure; }

const std::vector<Writer>& writers()
{
    // Built once, on the first call, and shared by every later call.
    static const std::vector<Writer> table = {
        {"configuration", "QuorvelFiles/TorbellConfigv1000.cfg",
         [](SettingsState& settings, const QString&, int g) {
             // The boat speed is 5 for generation 0 and 6 for generation 1, so the two saves
             // differ.
             settings.Config.BoatSpeed = 5.0f + float(g);
             return orNothing(CMQuorvel1::SaveConfiguration(settings.AppDataFolder, settings.Config));
         }},
        {"wind settings", "QuorvelFiles/WindConfig.cfg",
         [](SettingsState& settings, const QString&, int g) {
             settings.WindSettings.TrueWindSpeed = g ? QStringLiteral("12") : QStringLiteral("8");
             return orNothing(CMQuorvel1::SaveWindSettings(settings.AppDataFolder, settings.WindSettings));
         }},
        {"Save Route (100 points)", "passage.gpx",
         [](SettingsState&, const QString& p, int g) { return GPXBits::WriteGPXRoute(p, route(100, g)); }},
        {"waypoint file", "marks.gpx",
         [](SettingsState&, const QString& p, int g) { return WaypointFiles::WritePoints(p, route(3, g)); }},
        {"route text", "passage.txt",
         [](SettingsState&, const QString& p, int g) { return RouteTextFile::WriteRouteText(p, route(10, g), g == 1); }},
        {".rte route file", "passage.rte",
         [](SettingsState&, const QString& p, int g) {
             // Five points, whose last field is 5 or 6 depending on the generation.
             QVector<RoutePointRecord> points(5);
             for (int i = 0; i < 5; ++i)
                 points[i] = {QStringLiteral("R%1").arg(i), 50.0f + float(i), -1.0f, 5.0f + float(g)};
             return LegacyRouteFile::Write(p, points);
         }},
        {"conversion to GPX", "converted.gpx",
         [](SettingsState&, const QString& p, int g) {
             // Converts the GPX text of ten points and returns the error field of the result.
             const LegacyRouteFile::Saved saved =
                 LegacyRouteFile::SaveGPXText(p, QString::fromUtf8(GPXBits::GPXRouteText(route(10, g))));
             return saved.error;
         }},
        {"manual-entry track", "log.trk",
         [](SettingsState&, const QString& p, int g) {
             // Each save appends one record, and only its time text depends on the generation.
             return Instruments::AppendTrackRecord(
                 p, {50.5f, -1.5f, QStringLiteral("12:0%1").arg(g), QStringLiteral("01/06/2026"), QStringLiteral("typed")});
         }},
        {"monitor waypoint (GPX)", "monitor.gpx",
         [](SettingsState&, const QString& p, int g) {
             // Same call as the next entry, but with a different file extension; the name is RMB0
             // or RMB1.
             return Instruments::SaveWaypointToFile(p, QStringLiteral("RMB%1").arg(g), {50.5f, -1.25f});
         }},
        {"monitor waypoint (.way)", "monitor.way",
         [](SettingsState&, const QString& p, int g) {
             return Instruments::SaveWaypointToFile(p, QStringLiteral("RMB%1").arg(g), {50.5f, -1.25f});
         }},
        {"wind file", "~wind.dat",
         [](SettingsState&, const QString& p, int g) { return Weather::WriteWindFile(p, QByteArray(10000, char('a' + g))); }},
        {"diamond file", "Solent.l25",
         [](SettingsState&, const QString& p, int g) {
             Diamond d;
             d.chartNumber = 2045.0f + float(g);
             return DiamondCodec::WriteFile(p, {d});
         }},
        {"port file", "Ports.hc",
         [](SettingsState&, const QString& p, int g) {
             TidePorts::PortRecord port;
             port.UserDepth = 2.0f + float(g);
             return TidePorts::WritePortFile(p, {port});
         }},
        {"coastline outline", "Outline.l28",
         [](SettingsState&, const QString& p, int g) {
             CoastlineOutline::OutlineFile file;
             file.records = {{50.0f, -1.0f}, {50.5f + float(g), -1.5f}};
             return CoastlineOutline::WriteOutlineFile(p, file);
         }},
        {"sample waypoint file", "Sample.gpx",
         [](SettingsState&, const QString& p, int) -> std::optional<QString> {
             // This writer reports failure only through a dialog and a bool. The recorder catches
             // the dialog, and its texts, joined, become the reason. The generation is not used
             // here.
             TestSupport::DialogRecorder dialogs;
             if (GPXBits::WriteSampleWaypointFileTo(p))
                 return std::nullopt;
             return dialogs.texts().join(QLatin1Char('\n'));
         }},
    };
    return table;
}

}  // namespace

TEST(FullDisk, EveryWriterKeepsTheOldFileAndSaysWhy)
{
    // One settings object is shared by all writers; its AppDataFolder is pointed at each new disk
    // in turn.
    SettingsState settings;
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        // A fresh full disk for each writer, and the test is skipped where no such disk can be
        // made.
        TestSupport::FullDisk disk;
        FULL_DISK_OR_SKIP(disk);
        QDir(disk.dir()).mkpath(QStringLiteral("QuorvelFiles"));
        settings.AppDataFolder = disk.dir();
        const QString path = disk.path(QString::fromLatin1(w.file));

        // Generation 0 must save while there is room and leave a non-empty file, which becomes the
        // contents to compare against later.
        const std::optional<QString> first = w.save(settings, path, 0);
        ASSERT_FALSE(first.has_value()) << first->toStdString();
        const QByteArray old = readAll(path);
        ASSERT_FALSE(old.isEmpty());
        ASSERT_TRUE(disk.Fill());

        // The same save, now generation 1, on the filled disk must report a failure.
        const std::optional<QString> failed = w.save(settings, path, 1);
        ASSERT_TRUE(failed.has_value()) << "a save on a full disk claimed success";
        EXPECT_TRUE(failed->contains(QDir::toNativeSeparators(path) + QLatin1Char(' ') + kNoSpace))
            << failed->toStdString();
        EXPECT_EQ(readAll(path), old);
        // Hidden files are listed too, so a leftover temporary or partial file would be caught.
        // Only the disk's filler file is removed from the list.
        QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral(".filler"));
        EXPECT_EQ(left, QStringList{QFileInfo(path).fileName()}) << "nothing else is left beside the file";

        // With room again the same save goes through.
        disk.Free();
        // Generation 1 saved again after freeing space must succeed, so the earlier failure came
        // from the disk alone.
        const std::optional<QString> again = w.save(settings, path, 1);
        EXPECT_FALSE(again.has_value()) << again->toStdString();
    }
}

// One press of S in the running program switches the tidal streams and
// the configuration is written once the keys settle: on a full disk the file stays as it was and the
// user is told why the setting will not last.
class FullDiskWindowTest : public SampleAreaWindowTest {};

TEST_F(FullDiskWindowTest, LayerSwitchKeepsTheConfigurationAndSaysWhy)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    frmChart& w = open();
    QAction* streams = w.menuItem(QStringLiteral("mnuShowTidalStreams"));
    ASSERT_NE(streams, nullptr);

    // The configuration moves to the full disk.
    QDir(disk.dir()).mkpath(QStringLiteral("QuorvelFiles"));
    // The configuration is copied onto the full disk, and AppDataFolder is redirected, so later
    // writes go to the copy.
    const QString moved = disk.dir() + ConfigFileName;
    ASSERT_TRUE(QFile::copy(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder), moved));
    owners_.settings.AppDataFolder = disk.dir();
    const QByteArray old = readAll(moved);
    ASSERT_TRUE(disk.Fill());

    TestSupport::DialogRecorder dialogs;
    const bool before = streams->isChecked();
    // The S key pressed in the viewer switches the tidal streams.
    QTest::keyClick(w.viewer(), Qt::Key_S);
    EXPECT_NE(streams->isChecked(), before) << "the switch still works for this session";
    // No dialog appears yet, because the configuration write is only queued on a timer.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << "the click does not wait on the disk";
    EXPECT_TRUE(owners_.settings.ConfigWriteTimer().isActive());
    // Flushes the queued write. The file must be unchanged and exactly one message must name the
    // copy's path and the no-space text.
    owners_.settings.WriteQueuedConfigChanges();  // the clicks settled
    EXPECT_EQ(readAll(moved), old);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QDir::toNativeSeparators(moved) + QLatin1Char(' ') + kNoSpace))
        << dialogs.texts()[0].toStdString();

    // The next start reads the old settings, not an empty file.
    Config = ConfigRecord{};
    EXPECT_TRUE(owners_.settings.ReloadConfiguration());
}
