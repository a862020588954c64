#include "core/dive_sites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace WrecksModule {

void MakeMyDiveSitesFolder(const QString& documentsFolder)
{
    QDir().mkdir(documentsFolder + QStringLiteral("/QuorvelFiles"));
    QDir().mkdir(documentsFolder + QStringLiteral("/QuorvelFiles/My Dive Sites"));
}

void MakeDiveSitesFolder(const QString& picturesFolder)
{
    QDir().mkdir(picturesFolder + QStringLiteral("/Dive Sites"));
}

bool CreateUserDatabase(const QString& path, const QString& kind)
{
    if (kind != QLatin1String("D") || path.isEmpty() || QFileInfo::exists(path))
        return false;
    // The readers match column names without regard to case, as SQLite does.
    static const char* const kCreateSites =
        "CREATE TABLE Sites ("
        " ID INTEGER PRIMARY KEY AUTOINCREMENT,"  // DO NOT alter the data structure otherwise Quorvel might not work
        " Name VARCHAR(50),"
        " Latitude DOUBLE,"
        " Longitude DOUBLE,"
        " Depth VARCHAR(15),"
        " Seabed VARCHAR(25),"
        " Notes TEXT,"
        " \"Additional Notes\" TEXT,"
        " Observations TEXT,"
        " \"Location Details\" TEXT,"
        " \"Dive Profiles\" TEXT)";
    // Made under a name of its own and renamed when complete, so that a
    // failure never leaves a file without its table (which the start-up
    // would then take for the user's database and never make again).
    const QString unique = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString partial = path + QStringLiteral(".part-") + unique;
    const QString connection = QStringLiteral("create-user-db-") + unique;
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partial);
        if (db.open()) {
            QSqlQuery q(db);
            made = q.exec(QString::fromLatin1(kCreateSites));
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    made = made && QFile::rename(partial, path);
    if (!made)
        QFile::remove(partial);
    return made;
}

}  // namespace WrecksModule
