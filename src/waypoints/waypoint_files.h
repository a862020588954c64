#pragma once
// Waypoint files as the waypoint windows name, read, write and choose them.
//
// One name rule: the current file is GeoTiffChartDeclares::WaypointFilePath
// of the configuration's WaypointFolder and WaypointFile, the file the chart
// loads; a file clicked in a list is used whole; a name chosen in a file
// dialog or typed gets ".gpx" by the same rule. A typed name must be a bare
// file name, joined to its folder by QDir.
//
// One writer: GPXBits::WriteGPXWaypoints, through a temporary file renamed
// over the old one, so a failed write leaves the old file as it was.
#include "exchange/gpx_lines.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/waypoints_state.h"
#include "platform/messages.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct ConfigRecord;
class SettingsState;

namespace WaypointFiles {

// The standard waypoint folder: the documents folder's
// QuorvelFiles/Waypoints/, with its trailing separator.
QString StandardFolder(const QString& documentsFolder);
// config.WaypointFolder cut at its first null character and trimmed.
QString CurrentFolder(const ConfigRecord& config);
// The current waypoint file, the one the chart loads.
QString CurrentFilePath(const ConfigRecord& config);

// The file name a chosen or typed name gives: a last suffix ".gpx" in any
// letter case kept, another replaced by ".gpx", ".gpx" added to a name
// without one.
QString GpxFileName(const QString& name);

// The file name a typed name gives, or the message refusing it: an empty
// box "Enter a new waypoint file name an then click the OK button"; a name
// that is not a bare file name (a folder separator, "..", a control
// character, a leading dot) "Check Waypoint file name".
struct TypedName {
    QString fileName;
    std::optional<Platform::MessageRequest> problem;
};
TypedName CheckTypedName(const QString& text);

// The GPX files of a folder ("*.gpx" in any letter case; no folders), by
// name.
QStringList GpxFilesIn(const QString& folder);

// A file exists when it can be opened for reading (a folder does not).
bool FileExists(const QString& path);

// A waypoint file read for the Waypoint Manager (every wpt element in file
// order, the reset record left out). `error` when the file could not be
// read at all; `notice` what was read but could not be taken as it stood.
struct EditorRead {
    QVector<GPXWaypoint> points;
    std::optional<QString> error;
    QString notice;
};
EditorRead ReadForEditor(const QString& path);

// A waypoint file read for the locator and the delete dialog by the
// dialogs' point reader; `message` is what the dialog shows (empty when
// nothing is to be said).
struct DialogRead {
    QVector<GPXWaypoint> points;
    QString message;
};
DialogRead ReadForDialog(const QString& path);

// Writes the points (an empty list: the empty waypoint document); the
// reason when the file could not be written, the old file then unchanged.
std::optional<QString> WritePoints(const QString& path, const QVector<GPXWaypoint>& points);
// The empty waypoint document: the XML declaration, the gpx start tag, </gpx>, each
// line ended by CR LF, and one more CR LF.
std::optional<QString> WriteEmptyDocument(const QString& path);

// Makes `folder` and `fileName` the current waypoint file: both fields
// written into record 1 of the configuration file as it is on disk and
// nothing else. When the file cannot be written, settings.Config is left as
// it was and the reason is returned.
// Without a folder only the file name is written (a file made in the
// current folder).
std::optional<QString> StoreCurrentFile(SettingsState& settings, const std::optional<QString>& folder,
                                        const QString& fileName);

// Adds a point to the current waypoint file of `config`: the list the chart
// holds with the point at its end is written, and only once it is written
// does it become the chart's list (`waypoints`, announced). The reason when
// it could not be written; the list then unchanged.
std::optional<QString> AddToCurrentFile(WaypointsState& waypoints, const ConfigRecord& config,
                                        const GPXWaypoint& point);

}  // namespace WaypointFiles
