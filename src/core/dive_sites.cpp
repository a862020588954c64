#include "core/dive_sites.h"

#include "core/folders.h"
#include "core/settings_state.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace WrecksModule {

void MakeMyDiveSitesFolder(const SettingsState& settings)
{
    QDir().mkdir(settings.DocumentsFolder + QStringLiteral("/QuorvelFiles"));
    QDir().mkdir(settings.DocumentsFolder + QStringLiteral("/QuorvelFiles/My Dive Sites"));
}

void MakeDiveSitesFolder(const SettingsState& settings)
{
    QDir().mkdir(settings.PicturesFolder + QStringLiteral("/Dive Sites"));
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
    const QString connection = QStringLiteral("create-user-db-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            made = q.exec(QString::fromLatin1(kCreateSites));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return made;
}

}  // namespace WrecksModule
