#include "platform/folders.h"

#include <QDir>
#include <QStandardPaths>

namespace Platform {
namespace {

QString& root()
{
    static QString r;
    return r;
}

QString standard(QStandardPaths::StandardLocation where, const char* underRoot)
{
    if (!root().isEmpty())
        return root() + QLatin1Char('/') + QLatin1String(underRoot);
    QString f = QStandardPaths::writableLocation(where);
    f = QDir::cleanPath(f);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f == QLatin1String(".") ? QString() : f;
}

}  // namespace

QString UserDocumentsFolder() { return standard(QStandardPaths::DocumentsLocation, "Documents"); }
QString UserPicturesFolder() { return standard(QStandardPaths::PicturesLocation, "Pictures"); }
QString UserAppDataFolder() { return standard(QStandardPaths::GenericDataLocation, "AppData"); }

void SetUserFoldersRoot(const QString& r)
{
    root() = r.isEmpty() ? QString() : QDir::cleanPath(r);
}

QString UserFoldersRoot() { return root(); }

}  // namespace Platform
