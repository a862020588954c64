/*
 * Chooses the chart to open from the configured sea area and chart. It first falls back to the
 * area's lowest-rank chart, then to the default area's overview chart, and keeps the configured
 * magnetic variation in step with the area opened. OpenChartInUse checks that the area's database
 * file exists, reads its chart table into the SeaAreaState and picks a chart with chartOrOverview.
 * It then rewrites the configuration in memory, fills CurrentChart from the table, announces the
 * change and lets the variation follow the area.
 */
#include "charts/chart_in_use.h"

#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/magnetic_variation.h"
#include "core/records.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QFileInfo>
#include <optional>

namespace GeoTiffChartDeclares {

namespace {

// True only when the area name gives a valid file name and that name is an existing regular file;
// a folder of that name does not count.
bool hasDatabase(const QString& area)
{
    const std::optional<QString> path = ReadDataBases::ChartDatabasePath(area);
    return path && QFileInfo(*path).isFile();
}

// The usable entries of the table: a table that could not be read holds one
// blank entry.
bool hasCharts(const QVector<ChartCalibration>& table)
{
    // One entry with a non-blank chart number is enough; blank entries, such as the one a failed
    // read leaves, are passed over.
    for (const ChartCalibration& c : table) {
        if (!c.chartNumber.trimmed().isEmpty())
            return true;
    }
    return false;
}

// The entry of `chartNumber`, else the lowest rank (the first on equal ranks).
std::optional<ChartCalibration> chartOrOverview(const QVector<ChartCalibration>& table, const QString& chartNumber)
{
    // FindChart is given the chart as a "/Charts/<number>" path; when it finds nothing, the scan
    // below picks the overview from the non-blank entries.
    if (const std::optional<qsizetype> i = FindChart(table, QStringLiteral("/Charts/") + chartNumber))
        return table[*i];
    std::optional<ChartCalibration> best;
    for (const ChartCalibration& c : table) {
        if (c.chartNumber.trimmed().isEmpty())
            continue;
        // Strict less-than keeps the earlier entry on equal ranks: ranks 3, 1, 1 give the second
        // entry.
        if (!best || c.rank < best->rank)
            best = c;
    }
    // Empty only when every entry is blank or the table is empty.
    return best;
}

}  // namespace

QString ChartInUse::message() const
{
    const QString asked = askedChart.isEmpty()
                              ? QStringLiteral("The sea area \"%1\"").arg(askedArea)
                              : QStringLiteral("Chart %1 of the sea area \"%2\"").arg(askedChart, askedArea);
    QString text = asked + QStringLiteral(" in the settings cannot be shown: ") + reason + QLatin1Char('.');
    // An empty chartNumber means OpenChartInUse found a chart in neither the asked area nor the
    // default area.
    if (chartNumber.isEmpty())
        return text + QStringLiteral("\nNo other chart can be shown either: the program folder holds no chart "
                                     "database of the default area \"%1\".")
                          .arg(ConfigDefaults::kChartName);
    return text + QStringLiteral("\nChart %1 (%2) of \"%3\" is shown instead.").arg(chartNumber, chartName, area);
}

ChartInUse OpenChartInUse(SeaAreaState& area, ConfigRecord& config)
{
    ChartInUse r;
    // Both names are cut at their first null and trimmed; the chart is reduced to its key so that
    // it compares with the table's chart numbers.
    r.askedArea = Records::TrimNull(config.ChartName).trimmed();
    r.askedChart = ChartKeyOfPath(Records::TrimNull(config.ChartFile).trimmed()).trimmed();

    std::optional<ChartCalibration> chosen;
    if (!hasDatabase(r.askedArea)) {
        r.reason = QStringLiteral("the sea area has no chart database");
    } else {
        ReadDataBases::ReadAreaCharts(area, r.askedArea);
        if (!hasCharts(area.ChartTable)) {
            r.reason = QStringLiteral("the sea area's chart database holds no usable chart");
        } else {
            r.area = r.askedArea;
            chosen = chartOrOverview(area.ChartTable, r.askedChart);
            // A chart found under another number is the overview, so the opening counts as a
            // fallback and fellBack() becomes true.
            if (chosen && chosen->chartNumber != r.askedChart)
                r.reason = QStringLiteral("the chart is not in that area's chart table");
        }
    }
    // Reached when the asked area has no database file or no usable chart; r.reason already says
    // which.
    if (!chosen) {
        // The default area's overview chart.
        r.area = ConfigDefaults::kChartName;
        if (hasDatabase(r.area)) {
            ReadDataBases::ReadAreaCharts(area, r.area);
            if (hasCharts(area.ChartTable))
                chosen = chartOrOverview(area.ChartTable, ConfigDefaults::kChartImage);
        } else {
            // The table is emptied and announced so that no chart table of an earlier area stays
            // in place.
            area.ChartTable.clear();
            area.Announce();
        }
    }
    if (!chosen) {
        // With no area named, the result shows that nothing opened; reason is kept for message().
        r.area.clear();
        return r;  // nothing can be shown; the configuration stays as it was
    }
    r.chartNumber = chosen->chartNumber;
    r.chartName = chosen->chartName.trimmed();

    // Only a move to the default area changes ChartName and StreamArea.
    if (r.area != r.askedArea) {
        config.ChartName = r.area;
        config.StreamArea = r.area;
    }
    // The image beside its database, wherever the program folder is now.
    config.ChartFile = Platform::ProgramFolder() + QStringLiteral("/Charts/") + r.chartNumber;
    // ChartFileName is set only on a fallback; a chart that opened as asked keeps its configured
    // file name.
    if (r.fellBack())
        config.ChartFileName = r.chartNumber;
    // ReadChartSettings is given the ChartFile just built, so that file has to be set before this
    // call.
    ReadChartSettings(area.ChartTable, area.CurrentChart, config.ChartFile);
    area.Announce();
    // The area's clock is read with its chart table: "today" is its date.
    FollowAreaVariation(config, r.area, CMQuorvel1::AreaClockNow(area.LoadedAreaClock, config.SummerTime).date());
    return r;
}

bool FollowAreaVariation(ConfigRecord& config, const QString& area, const QDate& date)
{
    // A variation set by the user is never replaced; every false return leaves config.Variation
    // untouched.
    if (config.VariationSetByUser)
        return false;
    const std::optional<QString> path = ReadDataBases::ChartDatabasePath(area);
    // An area name that cannot name a file changes nothing, without a message.
    if (!path)
        return false;
    const CMQuorvel1::AreaVariationRead read = CMQuorvel1::ReadAreaVariationFile(*path);
    if (!read.problem.isEmpty()) {
        // The key includes the file path, so each area's problem is reported once instead of on
        // every call.
        Platform::ReportOnce(QStringLiteral("area-variation:") + *path,
                             QStringLiteral("The magnetic variation of the sea area \"%1\" cannot be read (%2); the "
                                            "configured variation of %3 is kept.")
                                 .arg(area, read.problem, CMQuorvel1::VariationText(config.Variation)));
        return false;
    }
    // The file was read without a problem but states no variation for the area.
    if (!read.variation)
        return false;
    const float v = CMQuorvel1::VariationOnDate(*read.variation, date);
    // Exact comparison: only a different value is stored and gives true.
    if (v == config.Variation)
        return false;
    config.Variation = v;
    return true;
}

}  // namespace GeoTiffChartDeclares
