/*
 * Finds the user's documents, pictures and application-data folders, stores them in SettingsState,
 * and creates the program's folder tree under them. SetUpUserFolders has to fill in the three
 * folders first, because every Make function reads its base from the settings. The
 * interrupted-save cleanup runs last, over DataFolders, once the folders exist. The remaining
 * functions build folder and file paths from the documents folder, and none of them has a trailing
 * separator.
 */
#include "core/folders.h"

#include "core/dive_sites.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "platform/whole_file.h"

#include <QDir>

// The name starts with "/", so it is appended directly to a folder.
const QString ConfigFileName = QStringLiteral("/QuorvelFiles/TorbellConfigv1000.cfg");
const QString WindConfigFileName = QStringLiteral("/QuorvelFiles/WindConfig.cfg");

namespace CORE {
namespace {

// One folder; its parent must exist. Failures are ignored so that the next
// folder is still attempted.
void makeOne(const QString& path)
{
    // mkdir makes one level only, so each caller makes the parent first.
    QDir().mkdir(path);
}

void makeDocumentsSub(const SettingsState& settings, const char* sub)
{
    // QuorvelFiles is made before the sub-folder, because mkdir does not create a missing parent.
    makeOne(settings.DocumentsFolder + QStringLiteral("/QuorvelFiles"));
    makeOne(settings.DocumentsFolder + QStringLiteral("/QuorvelFiles/") + QLatin1String(sub));
}

}  // namespace

void MakeAppDataFolder(const SettingsState& settings)
{
    makeOne(settings.AppDataFolder + QStringLiteral("/QuorvelFiles"));
}
void MakeRoutesFolder(const SettingsState& settings) { makeDocumentsSub(settings, "Routes"); }
void MakeWaypointsFolder(const SettingsState& settings) { makeDocumentsSub(settings, "Waypoints"); }
void MakeTracksFolder(const SettingsState& settings) { makeDocumentsSub(settings, "Tracks"); }
void MakeGoogleEarthFolder(const SettingsState& settings) { makeDocumentsSub(settings, "Google Earth"); }
void MakeGribDataFolder(const SettingsState& settings)
{
    // Grib Data sits directly in the documents folder, not under QuorvelFiles.
    makeOne(settings.DocumentsFolder + QStringLiteral("/Grib Data"));
}

void SetUpUserFolders(SettingsState& settings)
{
    // These are references, so the assignments below store the folders in the settings.
    QString& documents = settings.DocumentsFolder;
    QString& pictures = settings.PicturesFolder;
    QString& appData = settings.AppDataFolder;
    documents = Platform::UserDocumentsFolder();
    if (documents.isEmpty())
        documents = QDir::rootPath().chopped(QDir::rootPath().endsWith(QLatin1Char('/')) ? 1 : 0);
    pictures = Platform::UserPicturesFolder();
    if (pictures.isEmpty())
        pictures = Platform::ProgramFolder();
    appData = Platform::UserAppDataFolder();
    // Everything that follows needs a folder for the configuration file.
    if (appData.isEmpty())
        appData = documents;
    // A new account on some desktops has no documents, pictures or data
    // folder yet; without them no configuration file could be made.
    for (const QString& base : {documents, pictures, appData}) {
        // mkpath makes the whole chain of missing parents. An empty folder text is skipped.
        if (!base.isEmpty())
            QDir().mkpath(base);
    }

    MakeAppDataFolder(settings);
    MakeRoutesFolder(settings);
    MakeWaypointsFolder(settings);
    MakeTracksFolder(settings);
    MakeGoogleEarthFolder(settings);
    MakeGribDataFolder(settings);
    WrecksModule::MakeMyDiveSitesFolder(settings);
    WrecksModule::MakeDiveSitesFolder(settings);
    // The cutoff is taken from the current UTC time.
    RemoveInterruptedSaves(settings, QDateTime::currentDateTimeUtc());
}

QStringList DataFolders(const SettingsState& settings)
{
    // Application-data QuorvelFiles, documents QuorvelFiles and Grib Data always come first, even
    // if they do not exist.
    QStringList folders{settings.AppDataFolder + QStringLiteral("/QuorvelFiles"),
                        QuorvelDocumentsFolder(settings), settings.DocumentsFolder + QStringLiteral("/Grib Data")};
    // The lambda adds the folder and its immediate sub-folders, one level only. An empty folder
    // text adds nothing.
    auto withSubFolders = [&folders](const QString& folder) {
        if (folder.isEmpty())
            return;
        folders.append(folder);
        const QDir dir(folder);
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders.append(dir.filePath(sub));
    };
    withSubFolders(QuorvelDocumentsFolder(settings));
    withSubFolders(Platform::ProgramFolder());
    // Documents QuorvelFiles appears both in the starting list and from withSubFolders.
    // removeDuplicates keeps its first place.
    folders.removeDuplicates();
    return folders;
}

QStringList RemoveInterruptedSaves(const SettingsState& settings, const QDateTime& now)
{
    // A save under way in another copy of the program is younger than this.
    return Platform::RemoveInterruptedSaves(DataFolders(settings), now.addSecs(-120));
}

QString QuorvelDocumentsFolder(const SettingsState& settings)
{
    return settings.DocumentsFolder + QStringLiteral("/QuorvelFiles");
}
QString SampleWaypointFilePath(const SettingsState& settings)
{
    return QuorvelDocumentsFolder(settings) + QStringLiteral("/Waypoints/Sample.gpx");
}
QString UserSitesDatabasePath(const SettingsState& settings)
{
    return QuorvelDocumentsFolder(settings) + QStringLiteral("/My Dive Sites/My Sites.mdb");
}

}  // namespace CORE
