// One GPX read in a process of its own, as a navigator's first read after
// starting the program meets it: reads the GPX file named on the command
// line and prints how many points it kept. bench_gpx times this whole
// process against gpsbabel's whole process.
//   gpx_read_probe FILE.gpx             Load Route's reader (route points)
//   gpx_read_probe route FILE.gpx       the same
//   gpx_read_probe waypoints FILE.gpx   the chart's waypoint list read from the file
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_waypoint_file.h"
#include "exchange/waypoints_state.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: gpx_read_probe [route|waypoints] FILE.gpx\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    if (argc == 3 && std::strcmp(argv[1], "waypoints") == 0) {
        WaypointsState waypoints;
        const GPXBits::WaypointFileRead read = GPXBits::ReadGPXWaypoints(waypoints, path);
        std::printf("%lld\n", static_cast<long long>(waypoints.Waypoints.size()));
        return read.error ? 1 : 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "route") != 0) {
        std::fprintf(stderr, "usage: gpx_read_probe [route|waypoints] FILE.gpx\n");
        return 2;
    }
    QVector<GPXWaypoint> points;
    const GPXBits::PointRead read = GPXBits::ReadGPXPoints(path, GPXBits::RouteDestinationTags(), points);
    std::printf("%lld\n", static_cast<long long>(points.size()));
    return read.failure.isEmpty() ? 0 : 1;
}
