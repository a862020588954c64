#pragma once
// The start tag of the gpx element of every GPX file the program writes.
// GPX 1.1 puts its elements in the Topografix namespace and requires the
// version and creator attributes; a schema-aware reader does not see a gpx
// element outside that namespace. The program's own readers go by lines
// and only look for "<gpx", so they read these files and the older ones
// written with a bare "<gpx>" alike.
namespace GPXBits {

inline constexpr char kGpxStartTag[] =
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"Quorvel\">";

}  // namespace GPXBits
