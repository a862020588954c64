#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Platform {
namespace {
QString& overrideFolder()
{
    static QString f;
    return f;
}
QString clean(const QString& f)
{
    QString c = QDir::cleanPath(f);
    while (c.size() > 1 && c.endsWith(QLatin1Char('/')))
        c.chop(1);
    return c;
}
}  // namespace

QString ProgramFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    const QString env = qEnvironmentVariable("QUORVEL_DATA");
    if (!env.isEmpty())
        return clean(env);
    const QString installed = QStringLiteral(QUORVEL_INSTALL_DATA_DIR);
    // An installed program finds its data beside it; a build-tree program
    // finds the source tree's data.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvel");
        if (QFileInfo(beside + QStringLiteral("/Charts")).isDir())
            return clean(beside);
    }
    if (QFileInfo(QStringLiteral(QUORVEL_SOURCE_DATA_DIR)).isDir())
        return clean(QStringLiteral(QUORVEL_SOURCE_DATA_DIR));
    return clean(installed);
}

void SetProgramFolder(const QString& folder)
{
    overrideFolder() = folder.isEmpty() ? QString() : clean(folder);
}

}  // namespace Platform
