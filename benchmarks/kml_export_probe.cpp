// One KML export in a process of its own, as the menu's first export after
// starting the program meets it: "track LOG FOLDER" writes the log's track
// document, "waypoints FILE FOLDER" reads the GPX waypoint file and writes
// its document, both as "probe.kml" in FOLDER. bench_kml times this whole
// process against gpsbabel's whole process on the same input.
#include "exchange/gpx_point_reader.h"
#include "exchange/kml_exports.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kml_export_probe track|waypoints INPUT FOLDER\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    Kml::KmlSaved saved;
    if (std::strcmp(argv[1], "track") == 0) {
        saved = Kml::SaveTrackAsKML(input, folder, QStringLiteral("probe"), QStringLiteral("probe"));
    } else {
        QVector<GPXWaypoint> points;
        GPXBits::ReadGPXPoints(input, GPXBits::WaypointTags(), points);
        saved = Kml::SaveKmlDocument(folder, QStringLiteral("probe"),
                                     Kml::WaypointsDocument(QStringLiteral("probe"), {}, points));
    }
    if (!saved.ok())
        std::fprintf(stderr, "%s\n", qPrintable(saved.problem));
    return saved.ok() ? 0 : 1;
}
