#pragma once
// The folders and database of the user's own dive sites. The database is a
// SQLite file (Qt SQL, QSQLITE) holding the table Sites.
#include <QString>

namespace WrecksModule {

// The documents folder's QuorvelFiles, then .../My Dive Sites; failures
// ignored.
void MakeMyDiveSitesFolder(const QString& documentsFolder);
// The pictures folder's Dive Sites; failures ignored.
void MakeDiveSitesFolder(const QString& picturesFolder);

// Makes a new, empty database at `path` with the table of `kind` ("D": the
// dive-sites table Sites). An existing file is never changed. Failures are
// silent; false tells the caller that no complete database was made.
bool CreateUserDatabase(const QString& path, const QString& kind);

}  // namespace WrecksModule
