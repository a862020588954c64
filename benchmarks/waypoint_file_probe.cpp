// One waypoint-file conversion in a process of its own, as a navigator meets
// it from the waypoint windows: bench_waypoints times this whole process
// against gpsbabel's whole process doing the same conversion.
//   waypoint_file_probe coordinates IN.gpx OUT.txt   text export, degrees and minutes
//   waypoint_file_probe decimal IN.gpx OUT.txt       text export, decimal degrees
//   waypoint_file_probe import IN.txt                the text import alone
//   waypoint_file_probe gpx IN.gpx OUT.gpx           read and written again as GPX
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_text_file.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: waypoint_file_probe coordinates|decimal|import|gpx IN [OUT]\n");
        return 2;
    }
    const char* what = argv[1];
    const QString in = QString::fromLocal8Bit(argv[2]);
    const QString out = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (std::strcmp(what, "import") == 0) {
        const WaypointTextFile::Read read = WaypointTextFile::ReadImport(in);
        std::printf("%lld\n", static_cast<long long>(read.points.size()));
        return read.points.isEmpty() ? 1 : 0;
    }
    if (out.isEmpty())
        return 2;
    const QVector<GPXWaypoint> points = WaypointFiles::ReadForEditor(in).points;
    std::optional<QString> failed;
    if (std::strcmp(what, "gpx") == 0)
        failed = WaypointFiles::WritePoints(out, points);
    else
        failed = WaypointTextFile::WriteExport(out, points, std::strcmp(what, "decimal") == 0);
    std::printf("%lld\n", static_cast<long long>(points.size()));
    return failed || points.isEmpty() ? 1 : 0;
}
