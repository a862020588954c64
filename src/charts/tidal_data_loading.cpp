/*
 * Loads the area's diamond list and tide-port list, and reads the waypoint file through a handed
 * reader, placing bare file names in the TS folder under the program folder. Each list loader
 * empties its list first and fills it from the decoded records. It calls the area's Announce
 * whether or not reading worked, and only then shows one message joining the read error with the
 * refused records. Refused records stay in the list, so positions match the record order of the
 * file.
 */
#include "charts/tidal_data_loading.h"

#include "charts/sea_area_state.h"
#include "core/config.h"
#include "core/records.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace GeoTiffChartDeclares {

namespace {
// The folder path ends in a slash, so callers append a file name directly.
QString tsFolder() { return Platform::ProgramFolder() + QStringLiteral("/TS/"); }
}  // namespace

QString DiamondFilePath(const QString& fileName)
{
    const QString name = fileName.trimmed();
    // Either separator, or an absolute path, means the name is used as given: "x/a.dat" stays as
    // it is, while "a.dat" becomes the TS folder path followed by "a.dat".
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || QFileInfo(name).isAbsolute())
        return name;
    return tsFolder() + name;
}

void LoadSlDiamonds(SeaAreaState& area, const QString& fileName)
{
    QVector<Diamond>& SlDiamond = area.SlDiamond;
    // The list is emptied before any check, so an empty name or a missing file leaves the area
    // announcing an empty list.
    SlDiamond.clear();
    const QString name = fileName.trimmed();
    QString error;
    if (name.isEmpty()) {
        error = QStringLiteral("No diamond file was chosen");
    } else {
        const QString path = DiamondFilePath(name);
        if (!QFileInfo(path).isFile()) {
            error = QStringLiteral("File not found: %1").arg(path);
        } else {
            const DiamondCodec::FileContents file = DiamondCodec::ReadFile(path);
            // The diamonds are taken even when the read also reported an error, so a partial read
            // still fills the list.
            SlDiamond = file.diamonds;
            error = file.error;
            // Refused records keep their places; the stream engine gives them no stream.
            if (!file.refused.isEmpty())
                error += (error.isEmpty() ? QString() : QStringLiteral("\n")) +
                         QStringLiteral("Diamonds refused in %1: %2").arg(QDir::toNativeSeparators(path),
                                                                          file.refused.join(QStringLiteral("; ")));
        }
    }
    // Listeners hear of the new list before any message is shown.
    area.Announce();
    if (!error.isEmpty())
        Platform::MsgBox(QStringLiteral("LoadSlDiamondsError ") + error);
}

void LoadPortsFile(SeaAreaState& area, const QString& path)
{
    QVector<TidePorts::PortHeader>& PortList = area.PortList;
    PortList.clear();
    QString error;
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("File not found: %1").arg(path);
    } else {
        // The file is split into fixed blocks of kPortRecordBytes each.
        const Records::RecordFileContents file = Records::ReadRecordFile(path, TidePorts::kPortRecordBytes);
        QStringList refused;
        for (const QByteArray& rec : file.records) {
            const Records::RecordReader r(rec);
            TidePorts::PortHeader p;
            p.PortName = r.text(5, 31);
            p.Lat = r.f32(40);
            p.Lon = r.f32(44);
            // A refused port keeps its place, ports being addressed by record number.
            if (const auto why = TidePorts::PortRecordProblem(TidePorts::DecodePortRecord(rec))) {
                p.usable = false;
                // The number is 1-based: the first record is reported as port 1, since PortList is
                // still empty when it is checked.
                refused << QStringLiteral("port %1 (%2): %3").arg(PortList.size() + 1).arg(p.PortName.trimmed(), *why);
            }
            PortList.append(p);
        }
        error = file.error;
        // The refused list follows the read error, with a newline only when both exist.
        if (!refused.isEmpty())
            error += (error.isEmpty() ? QString() : QStringLiteral("\n")) +
                     QStringLiteral("Ports refused in %1: %2").arg(QDir::toNativeSeparators(path),
                                                                   refused.join(QStringLiteral("; ")));
    }
    area.Announce();
    if (!error.isEmpty())
        Platform::MsgBox(QStringLiteral("LoadPortsFile\n") + error);
}

void LoadPortsFile(SeaAreaState& area, ConfigRecord& config)
{
    // The trimmed name is written back into config, so the caller keeps it.
    config.PortFile = config.PortFile.trimmed();
    LoadPortsFile(area, tsFolder() + config.PortFile);
}

QString WaypointFilePath(const QString& folder, const QString& fileName)
{
    QString name = fileName;
    // lastIndexOf finds the final dot, so only the last suffix is tested.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name already ending in ".gpx" in any letter case names the file
    // itself (HARBOUR.GPX on a file system that tells cases apart).
    if (dot < 0 || name.mid(dot).compare(QLatin1String(".gpx"), Qt::CaseInsensitive) != 0) {
        // For "a.txt" the dot is at 1, ".txt" differs, so the name is cut to "a" and becomes
        // "a.gpx"; "Sample" has no dot and only gains ".gpx".
        if (dot >= 0)
            name.truncate(dot);
        name += QStringLiteral(".gpx");
    }
    // With no folder the path stays relative.
    if (folder.isEmpty())
        return name;
    // A folder that already ends in a separator is not given a second one.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

void LoadWaypoints(ConfigRecord& config, const WaypointReader& reader)
{
    // Both fields are cleaned in the config even when no reader is given.
    config.WaypointFolder = Records::TrimNull(config.WaypointFolder).trimmed();
    config.WaypointFile = Records::TrimNull(config.WaypointFile).trimmed();
    if (!reader)
        return;  // no GPX reader handed
    const QString path = WaypointFilePath(config.WaypointFolder, config.WaypointFile);
    // The reader returns no value on success, and the reason on failure.
    if (auto error = reader(path))
        Platform::MsgBox(QStringLiteral("Error trying to load waypoints\n") + *error);
}

}  // namespace GeoTiffChartDeclares
