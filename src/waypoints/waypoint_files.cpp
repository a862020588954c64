/*
 * Implements the file-level waypoint operations: folder and path lookup from the configuration,
 * checking typed names, listing, reading, writing, and storing the current file. The reads for the
 * editor and for the dialogs both drop the reset record, so a later save never writes it back.
 * Writes return an error text, or nothing on success. Callers write the file first and store the
 * setting only afterwards.
 */
#include "waypoints/waypoint_files.h"

#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_waypoint_file.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WaypointFiles {
namespace {

// A message carrying the platform title; its buttons and icon are whatever MessageRequest defaults
// to.
Platform::MessageRequest plainMessage(const char* text)
{
    Platform::MessageRequest r;
    r.text = QString::fromLatin1(text);
    r.title = Platform::kTitle;
    return r;
}

}  // namespace

QString StandardFolder(const QString& documentsFolder)
{
    // The folder ends with a slash, so names can be appended directly.
    return CORE::QuorvelDocumentsFolder(documentsFolder) + QStringLiteral("/Waypoints/");
}

// Null padding is removed before spaces are trimmed, so a blank setting gives an empty folder.
QString CurrentFolder(const ConfigRecord& config) { return Records::TrimNull(config.WaypointFolder).trimmed(); }

QString CurrentFilePath(const ConfigRecord& config)
{
    return GeoTiffChartDeclares::WaypointFilePath(CurrentFolder(config),
                                                  Records::TrimNull(config.WaypointFile).trimmed());
}

// The name is passed with no folder, so only the name is normalised.
QString GpxFileName(const QString& name) { return GeoTiffChartDeclares::WaypointFilePath(QString(), name); }

TypedName CheckTypedName(const QString& text)
{
    TypedName t;
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        t.problem = plainMessage("Enter a new waypoint file name an then click the OK button");
        return t;
    }
    // The name is joined to the waypoint folder: it must not reach another
    // folder or make a hidden file.
    if (name.startsWith(QLatin1Char('.')) || Platform::BareFileNameProblem(name)) {
        t.problem = plainMessage("Check Waypoint file name");
        return t;
    }
    t.fileName = GpxFileName(name);
    return t;
}

QStringList GpxFilesIn(const QString& folder)
{
    // An empty folder lists nothing, instead of QDir's reading of an empty path as the working
    // directory.
    if (folder.isEmpty())
        return {};
    // Hidden files are listed only when they are readable, and names are sorted without regard to
    // case.
    return QDir(folder).entryList({QStringLiteral("*.gpx")}, QDir::Files | QDir::Readable | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
}

bool FileExists(const QString& path)
{
    QFile f(path);
    // Both parts are needed: it must be a regular file and must also open for reading, and the
    // QFile closes when it goes out of scope.
    return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly);
}

EditorRead ReadForEditor(const QString& path)
{
    EditorRead read;
    // A folder gets its own wording, and any other non-file gets QFile's error text; the path is
    // added in both cases.
    if (!QFileInfo(path).isFile()) {
        read.error = (QFileInfo(path).isDir() ? QStringLiteral("Is a folder") : QFile(path).errorString()) +
                     QStringLiteral(": ") + path;
        return read;
    }
    GPXBits::GPXCounts counts;
    if (const std::optional<QString> error = GPXBits::ReadGPXWaypointFile(path, read.points, &counts)) {
        read.error = *error + QStringLiteral(": ") + path;
        return read;
    }
    read.points.removeIf([](const GPXWaypoint& w) { return GPXBits::IsResetRecord(w); });
    // The notice carries the counts the reader reported, headed by the file name.
    if (counts.any())
        read.notice = QStringLiteral("Waypoint file %1:\n").arg(QFileInfo(path).fileName()) +
                      GPXBits::CountsMessage(counts);
    return read;
}

DialogRead ReadForDialog(const QString& path)
{
    DialogRead read;
    // Any reader message is kept for the caller, together with the points that were read.
    read.message = GPXBits::ReadGPXPoints(path, GPXBits::WaypointTags(), read.points).message();
    // A point at 0,0 whose name is only null characters is the reset record,
    // which the Manager's reader drops and no writer writes: listed, it would
    // be lost on the next save.
    read.points.removeIf([](const GPXWaypoint& w) { return GPXBits::IsResetRecord(w); });
    return read;
}

std::optional<QString> WritePoints(const QString& path, const QVector<GPXWaypoint>& points)
{
    GPXBits::GPXCounts counts;
    // The write counts are discarded; only an error text goes back to the caller.
    if (auto failed = GPXBits::WriteGPXWaypoints(path, points, &counts))
        return failed;
    return std::nullopt;
}

// Writing an empty list gives a document with no points.
std::optional<QString> WriteEmptyDocument(const QString& path) { return WritePoints(path, {}); }

std::optional<QString> StoreCurrentFile(SettingsState& settings, const std::optional<QString>& folder,
                                        const QString& fileName)
{
    // A copy is taken so the in-memory configuration can go back to its old state when the save
    // fails.
    const ConfigRecord before = settings.Config;
    const CMQuorvel1::SaveResult saved = settings.ChangeConfiguration([&] {
        if (folder)
            settings.Config.WaypointFolder = *folder;
        settings.Config.WaypointFile = fileName;
    });
    if (saved)
        return std::nullopt;
    // The rollback keeps memory in step with the file on disk, which still holds the old values.
    settings.Config = before;
    return QStringLiteral("Error saving the configuration file\n") + saved.reason();
}

std::optional<QString> AddToCurrentFile(WaypointsState& waypoints, const ConfigRecord& config,
                                        const GPXWaypoint& point)
{
    // Works on a copy, so a failed write leaves the shared list and its listeners unchanged.
    QVector<GPXWaypoint> list = waypoints.Waypoints;
    list.removeIf([](const GPXWaypoint& w) { return GPXBits::IsResetRecord(w); });
    list.append(point);
    if (auto failed = WritePoints(CurrentFilePath(config), list))
        return failed;
    // The shared list is replaced and listeners are told only after the file on disk holds the new
    // point.
    waypoints.Waypoints = std::move(list);
    waypoints.Announce();
    return std::nullopt;
}

}  // namespace WaypointFiles
