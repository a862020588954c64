#pragma once
// The sea area's sample GRIB file, copied into the user's GRIB folder so that
// a first import has a file to open.
#include <QString>

namespace Weather {

// Copies `<programFolder>/Grib/<area>.grb` into `gribFolder` when that
// folder holds no .grb file. `area` must be a bare name. True when a file
// was copied.
bool CopySampleGribIfNone(const QString& gribFolder, const QString& programFolder, const QString& area);

}  // namespace Weather
