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

// The documents folder is the root folder when the desktop gives none; the
// pictures folder the program folder when it gives none.
extern const QString ConfigFileName;      // "/QuorvelFiles/TorbellConfigv1000.cfg"
extern const QString WindConfigFileName;  // "/QuorvelFiles/WindConfig.cfg"

namespace CORE {

// Each makes the folders of its row under the application-data or the
// documents folder, in order, and ignores every failure (existing folder,
// missing parent, refused access).
void MakeAppDataFolder(const QString& appDataFolder);
void MakeRoutesFolder(const QString& documentsFolder);
void MakeWaypointsFolder(const QString& documentsFolder);
void MakeTracksFolder(const QString& documentsFolder);
void MakeGoogleEarthFolder(const QString& documentsFolder);
void MakeGribDataFolder(const QString& documentsFolder);

// The user's folders the program keeps its files under.
struct UserFolders {
    QString Documents;
    QString Pictures;
    QString AppData;
};

// Finds the documents, pictures and application-data folders (the
// documents folder when the desktop gives no application-data folder),
// makes the whole data folder tree and clears it of what interrupted saves
// left behind (RemoveInterruptedSaves at the present time); the folders
// found. The settings keep them (SettingsState::SetUpUserFolders).
UserFolders SetUpUserFolders();

// The folders the program saves its own files in: QuorvelFiles of the
// application data, QuorvelFiles of the documents with its sub-folders,
// Grib Data, and the program folder with its sub-folders.
QStringList DataFolders(const QString& documentsFolder, const QString& appDataFolder);

// Removes from those DataFolders the temporary files of saves that never
// finished (Platform::SaveWholeFile's), ones last written more than two
// minutes before `now`; returns their paths.
QStringList RemoveInterruptedSaves(const QString& documentsFolder, const QString& appDataFolder,
                                   const QDateTime& now);

// The documents folder + "/QuorvelFiles" and its sub-folders.
QString QuorvelDocumentsFolder(const QString& documentsFolder);
QString SampleWaypointFilePath(const QString& documentsFolder);  // .../QuorvelFiles/Waypoints/Sample.gpx
QString UserSitesDatabasePath(const QString& documentsFolder);   // .../QuorvelFiles/My Dive Sites/My Sites.mdb

}  // namespace CORE
