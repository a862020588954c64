#pragma once
// The user's folders and the program's data folder tree, set up when the
// program starts:
//   application data: QuorvelFiles (configuration and wind settings)
//   documents: QuorvelFiles with Routes, Waypoints, Tracks, Google Earth and
//              My Dive Sites; Grib Data
//   pictures: Dive Sites (one folder of pictures per dive site)
// Folder texts carry no trailing separator; the file-name texts below start
// with one and are appended to a folder.
#include <QString>
#include <cstdint>

extern QString DocumentsFolder;  // the root folder when the desktop gives none
extern QString PicturesFolder;   // the program folder when the desktop gives none
extern const QString ConfigFileName;      // "/QuorvelFiles/TorbellConfigv1000.cfg"
extern const QString WindConfigFileName;  // "/QuorvelFiles/WindConfig.cfg"

namespace CORE {

// Each makes the folders of its row in order and ignores every failure
// (existing folder, missing parent, refused access).
void MakeAppDataFolder();
void MakeRoutesFolder();
void MakeWaypointsFolder();
void MakeTracksFolder();
void MakeGoogleEarthFolder();
void MakeGribDataFolder();

// Finds the documents, pictures and application-data folders (State.AppDataFolder;
// the documents folder when the desktop gives none) and makes the whole
// data folder tree.
void SetUpUserFolders();

// DocumentsFolder + "/QuorvelFiles" and its sub-folders.
QString QuorvelDocumentsFolder();
QString SampleWaypointFilePath();  // .../QuorvelFiles/Waypoints/Sample.gpx
QString UserSitesDatabasePath();   // .../QuorvelFiles/My Dive Sites/My Sites.mdb

}  // namespace CORE
