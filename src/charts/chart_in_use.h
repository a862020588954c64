#pragma once
// The chart in use: the sea area of the configuration's ChartName and the
// chart of its ChartFile, made to agree with each other and with the chart table
// before anything is drawn. A chart drawn with another chart's calibration
// puts every position miles off, so a configuration that names a chart its
// area does not hold, or an area that has no chart database, is replaced by
// a chart that can be shown, and the caller is told what was asked and what
// opened.
#include "core/config.h"

#include <QDate>
#include <QString>

class SeaAreaState;

namespace GeoTiffChartDeclares {

struct ChartInUse {
    QString askedArea;   // the area and chart the configuration named
    QString askedChart;
    QString area;        // the area and chart opened; chart empty when none
    QString chartNumber;
    QString chartName;
    // Why the chart opened is not the one asked for; empty when it is.
    QString reason;
    bool fellBack() const { return !reason.isEmpty(); }
    // One message: what was asked, why it could not open, what opened.
    QString message() const;
};

// Reads the chart table of the configured area into the ChartTable of
// `area` and makes the configured chart its CurrentChart, and announces the
// change. When the chart is not in the area's table, the area's lowest-rank
// chart (its overview; the first in table order on equal ranks) is taken;
// when the area has no chart database (or no usable chart), the default
// area's overview chart. config.ChartName,
// ChartFile and ChartFileName (and StreamArea when the area changes) are set
// to what opened, in memory only; the caller writes the file. The
// configured variation follows the area opened (FollowAreaVariation, on the
// present date of the area's clock). Shows nothing.
ChartInUse OpenChartInUse(SeaAreaState& area, ConfigRecord& config);

// The configured magnetic variation follows the sea area `area`: unless the
// user has set one (config.VariationSetByUser), config.Variation becomes the
// area's variation on `date` (its chart database's table variation). An
// area that states none leaves it as it is; a table that cannot be used is
// reported once and leaves it too. In memory only. True when it changed.
bool FollowAreaVariation(ConfigRecord& config, const QString& area, const QDate& date);

}  // namespace GeoTiffChartDeclares
