#pragma once
// The e-mail request for a GRIB forecast of a chart's area (the Saildocs
// "send gfs:" form): the area's edges moved half a degree outward and their
// magnitudes up to the next half degree, 0.25-degree grid, forecasts every
// three hours to 120 h, wind only.
#include "core/navigation.h"

#include <QString>
#include <QStringList>

namespace GribRequest {

// The area between its upper left and lower right corners. One line, no
// spaces, no line end.
QString RequestText(const CMQuorvel1::Position& upperLeft, const CMQuorvel1::Position& lowerRight);

// The service's request address, a per-user setting (section "Wind",
// "SaildocsAddress").
QString ServiceAddress();

// The instructions shown once the request is on the clipboard.
QStringList Instructions(const QString& address);

}  // namespace GribRequest
