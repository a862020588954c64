#pragma once
// The sea area's owner: one is made at start-up and handed by reference to
// the windows, commands and readers that read or change the records of the
// loaded area, and it announces a change to whoever draws them. It holds the
// area's diamonds and their reference ports, the tide-height ports, the
// diamonds of a chosen diamond file, the wrecks and obstructions shown, the
// wreck filter's finds, the vessel types, the wreck details last shown, the
// user's dive sites, the coastline outline on screen, the chart portfolio,
// the chart table with the chart on screen and its scale, and the area's
// clock.
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/chart_portfolio.h"
#include "charts/indexed_wrecks.h"
#include "charts/user_site.h"
#include "core/area_clock.h"
#include "core/diamond.h"
#include "core/lat_lon_point.h"
#include "tides/port_record.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

struct ConfigRecord;

class SeaAreaState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The diamonds of the area, index 0 upward in the order of the chart
    // database's rows; empty when the table has none
    // (ReadDataBases::ReadDiamonds). The tide, stream and diamond windows
    // read them.
    QVector<Diamond> Diamonds;
    // The distinct reference-port numbers of `Diamonds` in the order of
    // their first appearance, the first at index 0
    // (ReadDataBases::ListDiamondRefPorts, Streams::FindRefPorts).
    QVector<int16_t> DiamondRefPorts;
    // The ports of the area's port file in file order, record n at index
    // n - 1; only PortName, Lat and Lon are filled
    // (GeoTiffChartDeclares::LoadPortsFile).
    QVector<TidePorts::PortHeader> PortList;
    // The diamonds of a chosen diamond file in file order: record n of the
    // file at index n - 1 (GeoTiffChartDeclares::LoadSlDiamonds).
    QVector<Diamond> SlDiamond;
    // The wrecks and obstructions the display options choose, in the order
    // the statement gives them; empty when none is read
    // (ReadDataBases::ReadWrecks). Its positions are indexed with it, so
    // that the wreck layers draw only the entries in view.
    ReadDataBases::IndexedWrecks WreckList;
    // The wreck filter's finds and their ids, empty when nothing is found
    // (ReadDataBases::ReadFilterWrecks, the details near the cursor).
    QVector<ReadDataBases::WreckListEntry> FilterWreckList;
    QVector<int32_t> FilterWreckIds;
    // The vessel types of the area's database in table order, empty when it
    // has none.
    QVector<ReadDataBases::VesselType> VesselTypes;
    // The wreck the details window showed last: its values for the
    // dive-site editor and its report lines, rewritten for each wreck
    // shown.
    std::array<QString, 16> WreckDetailValues;
    QStringList WreckSurveyLines;
    // The user's dive sites inside the chart that was current when they
    // were read (at the load, after a change of chart and when the
    // dive-site editor closes).
    QVector<UserDiveSites::UserSite> UserSites;
    // The coastline outline on screen: the points and markers drawn over
    // the current chart, from index 0. Replaced by each load.
    QVector<LatLonPoint> OutlinePoints;
    // The portfolio of the area Config.ChartName, once read.
    QVector<GeoTiffChartDeclares::ChartPortfolioEntry> ChartPortfolio;
    // The charts of the area, index 0 upward in table order; empty when the
    // area has none (ReadDataBases::ReadAreaCharts).
    QVector<GeoTiffChartDeclares::ChartCalibration> ChartTable;
    // The chart on screen: a copy of one ChartTable entry.
    GeoTiffChartDeclares::ChartCalibration CurrentChart;
    // Image columns per degree of longitude and rows per degree of latitude
    // (linear) of the chart on screen; set when its image is opened, kept
    // when its calibration cannot give them.
    double PixelsPerLonDegree = 0;
    double PixelsPerLatDegree = 0;
    // The clock of the area, read with its chart table; UT until an area
    // names another.
    AreaClock LoadedAreaClock;

    // The diamond file chosen with F8 (its whole path; empty when none or
    // cancelled) and the diamond picked in its list for F12 to copy (its
    // place in the file, from 0; nothing when none). They last for the run;
    // setting either announces.
    const QString& SlDiamondFile() const { return slDiamondFile_; }
    std::optional<int> SelectedSlDiamond() const { return selectedSlDiamond_; }
    void SetSlDiamondFile(const QString& path);
    void SetSelectedSlDiamond(std::optional<int> index);
    // (Each of these choices announces `choicesChanged`: nothing on the
    // chart draws them, so their change repaints nothing.)

    // The coastline outline file last loaded, where the next load starts:
    // its folder and name, empty before one was. Setting it announces.
    const QString& OutlineFolder() const { return outlineFolder_; }
    const QString& OutlineFileName() const { return outlineFileName_; }
    void SetOutlineFile(const QString& folder, const QString& fileName);

    // The dive site whose pictures the picture viewer shows (its name), and
    // the dive-site editor's entry mode, kept for the run: 0 browse, 1 a new
    // site, 4 add the wreck the details window shows. Setting either
    // announces.
    const QString& PictureSiteName() const { return pictureSiteName_; }
    int DiveSiteEntryMode() const { return diveSiteEntryMode_; }
    void SetPictureSiteName(const QString& name);
    void SetDiveSiteEntryMode(int mode);

    // The tide-height station picked on the chart while the tide window
    // shows it (its record number in the port file, from 1); nothing when
    // the window shows the configured port or is closed. Setting it
    // announces.
    std::optional<int> TidePortFromChart() const { return tidePortFromChart_; }
    void SetTidePortFromChart(std::optional<int> record);

    // Tells the listeners that the area's records changed.
    void Announce() { emit changed(); }

signals:
    void changed();
    // One of the choices that last for the run changed (the diamond file
    // and diamond picked, the outline file, the picture site, the dive-site
    // entry mode, the tide port picked on the chart).
    void choicesChanged();

private:
    template <typename T>
    void set(T& field, T value);

    QString slDiamondFile_;
    std::optional<int> selectedSlDiamond_;
    QString outlineFolder_;
    QString outlineFileName_;
    QString pictureSiteName_;
    int diveSiteEntryMode_ = 0;
    std::optional<int> tidePortFromChart_;
};

namespace GeoTiffChartDeclares {

// The conversions of chart_calibration.h on the area's chart on screen.
inline int32_t LonToPixel(const SeaAreaState& area, float lon)
{
    return LonToPixel(area.CurrentChart, area.PixelsPerLonDegree, lon);
}
inline int32_t LatToPixel(const SeaAreaState& area, float lat) { return LatToPixel(area.CurrentChart, lat); }
inline float PixelToLat(const SeaAreaState& area, int32_t row) { return PixelToLat(area.CurrentChart, row); }
inline float PixelToLon(const SeaAreaState& area, int32_t column) { return PixelToLon(area.CurrentChart, column); }

}  // namespace GeoTiffChartDeclares

namespace ReadDataBases {

// The area's records read from its chart database (chart_database.h), each
// replacing the whole list it reads and announcing the change. The forms
// taking a configuration read the area of its ChartName.

// The ChartTable with the area's charts and LoadedAreaClock with its clock
// (ReadAreaClock).
void ReadAreaCharts(SeaAreaState& area, const QString& areaName);
// The Diamonds with the rows of table diamonds.
void ReadDiamonds(SeaAreaState& area, const QString& areaName);
void ReadDiamonds(SeaAreaState& area, const ConfigRecord& config);
// The DiamondRefPorts rebuilt from the Diamonds (DiamondRefPortsOf).
void ListDiamondRefPorts(SeaAreaState& area);
// The WreckList with the rows of `query` (with `binds` bound in order). An
// empty query leaves the list empty and opens nothing.
void ReadWrecks(SeaAreaState& area, const QString& areaName, const QString& query, const QVariantList& binds = {});
void ReadWrecks(SeaAreaState& area, const ConfigRecord& config, const QString& query, const QVariantList& binds = {});
// The FilterWreckList and FilterWreckIds with the rows of `query`.
void ReadFilterWrecks(SeaAreaState& area, const QString& areaName, const QString& query,
                      const QVariantList& binds = {});
void ReadFilterWrecks(SeaAreaState& area, const ConfigRecord& config, const QString& query,
                      const QVariantList& binds = {});
// BuildWreckQuery from the configuration's wreck options, then ReadWrecks.
void LoadWrecks(SeaAreaState& area, const ConfigRecord& config);
// The VesselTypes with the rows of table vesseltypes.
void ReadVesselTypes(SeaAreaState& area, const QString& areaName);
void ReadVesselTypes(SeaAreaState& area, const ConfigRecord& config);

}  // namespace ReadDataBases

namespace GeoTiffChartDeclares {

// Reads the portfolio of config.ChartName into the area's ChartPortfolio
// and returns the reading (ReadAreaPortfolio); ok() is false for a
// portfolio that cannot be read or names no chart. Shows nothing and
// changes nothing but ChartPortfolio (announced): the window that asked
// decides what to tell the user.
PortfolioRead LoadChartPortfolio(SeaAreaState& area, const ConfigRecord& config);

}  // namespace GeoTiffChartDeclares
