/*
 * Seeds an empty GRIB folder with the sea area's sample file from the program's Grib folder. It
 * refuses an empty area or one holding a path separator, and it never copies when any .grb file is
 * already there.
 */
#include "weather/sample_grib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Weather {

bool CopySampleGribIfNone(const QString& gribFolder, const QString& programFolder, const QString& area)
{
    const QString name = area + QStringLiteral(".grb");
    if (area.isEmpty() || QFileInfo(name).fileName() != name || name.contains(QLatin1Char('\\')))
        return false;
    const QDir folder(gribFolder);
    if (!folder.exists() || !folder.entryList({QStringLiteral("*.grb")}, QDir::Files).isEmpty())
        return false;
    const QString sample = QDir(programFolder).filePath(QStringLiteral("Grib/") + name);
    return QFileInfo(sample).isFile() && QFile::copy(sample, folder.filePath(name));
}

}  // namespace Weather
