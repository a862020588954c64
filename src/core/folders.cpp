#include "core/folders.h"

#include "core/dive_sites.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "platform/whole_file.h"

#include <QDir>

const QString ConfigFileName = QStringLiteral("/QuorvelFiles/TorbellConfigv1000.cfg");
const QString WindConfigFileName = QStringLiteral("/QuorvelFiles/WindConfig.cfg");

namespace CORE {
namespace {

// One folder; its parent must exist. Failures are ignored so that the next
// folder is still attempted.
void makeOne(const QString& path)
{
    QDir().mkdir(path);
}

void makeDocumentsSub(const QString& documentsFolder, const char* sub)
{
    makeOne(documentsFolder + QStringLiteral("/QuorvelFiles"));
    makeOne(documentsFolder + QStringLiteral("/QuorvelFiles/") + QLatin1String(sub));
}

}  // namespace

void MakeAppDataFolder(const QString& appDataFolder)
{
    makeOne(appDataFolder + QStringLiteral("/QuorvelFiles"));
}
void MakeRoutesFolder(const QString& documentsFolder) { makeDocumentsSub(documentsFolder, "Routes"); }
void MakeWaypointsFolder(const QString& documentsFolder) { makeDocumentsSub(documentsFolder, "Waypoints"); }
void MakeTracksFolder(const QString& documentsFolder) { makeDocumentsSub(documentsFolder, "Tracks"); }
void MakeGoogleEarthFolder(const QString& documentsFolder) { makeDocumentsSub(documentsFolder, "Google Earth"); }
void MakeGribDataFolder(const QString& documentsFolder)
{
    makeOne(documentsFolder + QStringLiteral("/Grib Data"));
}

UserFolders SetUpUserFolders()
{
    UserFolders found;
    QString& documents = found.Documents;
    QString& pictures = found.Pictures;
    QString& appData = found.AppData;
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
        if (!base.isEmpty())
            QDir().mkpath(base);
    }

    MakeAppDataFolder(appData);
    MakeRoutesFolder(documents);
    MakeWaypointsFolder(documents);
    MakeTracksFolder(documents);
    MakeGoogleEarthFolder(documents);
    MakeGribDataFolder(documents);
    WrecksModule::MakeMyDiveSitesFolder(documents);
    WrecksModule::MakeDiveSitesFolder(pictures);
    RemoveInterruptedSaves(documents, appData, QDateTime::currentDateTimeUtc());
    return found;
}

QStringList DataFolders(const QString& documentsFolder, const QString& appDataFolder)
{
    QStringList folders{appDataFolder + QStringLiteral("/QuorvelFiles"), QuorvelDocumentsFolder(documentsFolder),
                        documentsFolder + QStringLiteral("/Grib Data")};
    auto withSubFolders = [&folders](const QString& folder) {
        if (folder.isEmpty())
            return;
        folders.append(folder);
        const QDir dir(folder);
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders.append(dir.filePath(sub));
    };
    withSubFolders(QuorvelDocumentsFolder(documentsFolder));
    withSubFolders(Platform::ProgramFolder());
    folders.removeDuplicates();
    return folders;
}

QStringList RemoveInterruptedSaves(const QString& documentsFolder, const QString& appDataFolder,
                                   const QDateTime& now)
{
    // A save under way in another copy of the program is younger than this.
    return Platform::RemoveInterruptedSaves(DataFolders(documentsFolder, appDataFolder), now.addSecs(-120));
}

QString QuorvelDocumentsFolder(const QString& documentsFolder)
{
    return documentsFolder + QStringLiteral("/QuorvelFiles");
}
QString SampleWaypointFilePath(const QString& documentsFolder)
{
    return QuorvelDocumentsFolder(documentsFolder) + QStringLiteral("/Waypoints/Sample.gpx");
}
QString UserSitesDatabasePath(const QString& documentsFolder)
{
    return QuorvelDocumentsFolder(documentsFolder) + QStringLiteral("/My Dive Sites/My Sites.mdb");
}

}  // namespace CORE
