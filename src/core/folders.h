#pragma once
// The user's folders and the program's data folder tree, set up when the
// program starts:
//   application data: QuorvelFiles (configuration and wind settings)
//   documents: QuorvelFiles with Routes, Waypoints, Tracks, Google Earth and
//              My Dive Sites; Grib Data
//   pictures: Dive Sites (one folder of pictures per dive site)
// Folder texts carry no trailing separator; the file-name texts below start
// with one and are appended to a folder.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

// The settings' DocumentsFolder is the root folder when the desktop gives
// none; their PicturesFolder the program folder when it gives none.
extern const QString ConfigFileName;      // "/QuorvelFiles/TorbellConfigv1000.cfg"
extern const QString WindConfigFileName;  // "/QuorvelFiles/WindConfig.cfg"

class SettingsState;

namespace CORE {

// Each makes the folders of its row under the folders of `settings`, in
// order, and ignores every failure (existing folder, missing parent,
// refused access).
void MakeAppDataFolder(const SettingsState& settings);
void MakeRoutesFolder(const SettingsState& settings);
void MakeWaypointsFolder(const SettingsState& settings);
void MakeTracksFolder(const SettingsState& settings);
void MakeGoogleEarthFolder(const SettingsState& settings);
void MakeGribDataFolder(const SettingsState& settings);

// Finds the documents, pictures and application-data folders and keeps
// them in `settings` (DocumentsFolder, PicturesFolder, AppDataFolder;
// the documents folder when the desktop gives no application-data folder),
// makes the whole data folder tree and clears it of what interrupted saves
// left behind (RemoveInterruptedSaves at the present time).
void SetUpUserFolders(SettingsState& settings);

// The folders the program saves its own files in: QuorvelFiles of the
// application data, QuorvelFiles of the documents with its sub-folders,
// Grib Data, and the program folder with its sub-folders.
QStringList DataFolders(const SettingsState& settings);

// Removes from DataFolders(settings) the temporary files of saves that never
// finished (Platform::SaveWholeFile's), ones last written more than two
// minutes before `now`; returns their paths.
QStringList RemoveInterruptedSaves(const SettingsState& settings, const QDateTime& now);

// The settings' DocumentsFolder + "/QuorvelFiles" and its sub-folders.
QString QuorvelDocumentsFolder(const SettingsState& settings);
QString SampleWaypointFilePath(const SettingsState& settings);  // .../QuorvelFiles/Waypoints/Sample.gpx
QString UserSitesDatabasePath(const SettingsState& settings);   // .../QuorvelFiles/My Dive Sites/My Sites.mdb

}  // namespace CORE
