/*
 * Implements the run-long choice setters and the readers that refill the sea area's record lists.
 * A setter emits choicesChanged only when AssignChanged reports that the field changed. A reader
 * replaces its lists whole and then calls Announce, which emits changed. The ConfigRecord
 * overloads pass config.ChartName on as the area name.
 */
#include "charts/sea_area_state.h"

#include "core/announced_field.h"
#include "core/config.h"

#include <utility>

// Shared by the one-field setters. When AssignChanged reports no change, nothing is emitted.
template <typename T>
void SeaAreaState::set(T& field, T value)
{
    if (CMQuorvel1::AssignChanged(field, std::move(value)))
        emit choicesChanged();
}

void SeaAreaState::SetSlDiamondFile(const QString& path) { set(slDiamondFile_, path); }

void SeaAreaState::SetSelectedSlDiamond(std::optional<int> index) { set(selectedSlDiamond_, index); }

void SeaAreaState::SetOutlineFile(const QString& folder, const QString& fileName)
{
    // The folder is assigned on its own line first, so a folder change cannot short-circuit the
    // name's assignment. Both fields are stored, and at most one choicesChanged is emitted even
    // when both change.
    const bool folderChanged = CMQuorvel1::AssignChanged(outlineFolder_, folder);
    if (CMQuorvel1::AssignChanged(outlineFileName_, fileName) || folderChanged)
        emit choicesChanged();
}

void SeaAreaState::SetPictureSiteName(const QString& name) { set(pictureSiteName_, name); }

void SeaAreaState::SetDiveSiteEntryMode(int mode) { set(diveSiteEntryMode_, mode); }

void SeaAreaState::SetTidePortFromChart(std::optional<int> record) { set(tidePortFromChart_, record); }

namespace ReadDataBases {

void ReadAreaCharts(SeaAreaState& area, const QString& areaName)
{
    area.ChartTable = ReadChartTable(areaName);
    area.LoadedAreaClock = ReadAreaClock(areaName);
    area.Announce();
}

void ReadDiamonds(SeaAreaState& area, const QString& areaName)
{
    area.Diamonds = ReadDiamondTable(areaName);
    area.Announce();
}

void ListDiamondRefPorts(SeaAreaState& area)
{
    area.DiamondRefPorts = DiamondRefPortsOf(area.Diamonds);
    area.Announce();
}

void ReadWrecks(SeaAreaState& area, const QString& areaName, const QString& query, const QVariantList& binds)
{
    // An empty query reads nothing and only empties WreckList. The change is still announced.
    if (query.isEmpty())
        area.WreckList.clear();
    else
        area.WreckList = ReadWreckTable(areaName, query, binds);  // indexed once per read
    area.Announce();
}

void ReadFilterWrecks(SeaAreaState& area, const QString& areaName, const QString& query, const QVariantList& binds)
{
    area.FilterWreckList = ReadWreckTable(areaName, query, binds);
    // Cleared first so that FilterWreckIds[i] is always the id of FilterWreckList[i], with no ids
    // left over from the previous find.
    area.FilterWreckIds.clear();
    for (const WreckListEntry& e : area.FilterWreckList)
        area.FilterWreckIds.append(e.iD);
    area.Announce();
}

void ReadVesselTypes(SeaAreaState& area, const QString& areaName)
{
    area.VesselTypes = ReadVesselTypeTable(areaName);
    area.Announce();
}

void ReadDiamonds(SeaAreaState& area, const ConfigRecord& config) { ReadDiamonds(area, config.ChartName); }
void ReadWrecks(SeaAreaState& area, const ConfigRecord& config, const QString& query, const QVariantList& binds)
{
    ReadWrecks(area, config.ChartName, query, binds);
}
void ReadFilterWrecks(SeaAreaState& area, const ConfigRecord& config, const QString& query, const QVariantList& binds)
{
    ReadFilterWrecks(area, config.ChartName, query, binds);
}
void ReadVesselTypes(SeaAreaState& area, const ConfigRecord& config) { ReadVesselTypes(area, config.ChartName); }

void LoadWrecks(SeaAreaState& area, const ConfigRecord& config)
{
    // No binds are passed, so the built query gets the default empty list.
    ReadWrecks(area, config,
               BuildWreckQuery(config.ShowWrecks, config.ShowObstructions, config.DisplayLive, config.DisplayDead));
}

}  // namespace ReadDataBases

namespace GeoTiffChartDeclares {

PortfolioRead LoadChartPortfolio(SeaAreaState& area, const ConfigRecord& config)
{
    PortfolioRead r = ReadAreaPortfolio(config.ChartName);
    // ChartPortfolio takes the reading's entries whether or not ok() holds. The whole reading is
    // returned for the caller to judge.
    area.ChartPortfolio = r.entries;
    area.Announce();
    return r;
}

}  // namespace GeoTiffChartDeclares
