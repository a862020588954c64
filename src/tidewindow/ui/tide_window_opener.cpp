#include "tidewindow/ui/tide_window_opener.h"

#include "charts/sea_area_state.h"
#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/settings_state.h"
#include "tidewindow/ui/frm_quorvel_tides.h"

namespace TideWindowOpener {

int FindStationNear(const QVector<TidePorts::PortHeader>& ports, const CMQuorvel1::Position& at, float searchNm)
{
    // Every station within the distance replaces the one before, so the
    // last in file order wins (a secondary port listed after its standard
    // port at the same place is the one opened).
    int found = -1;
    for (int i = 0; i < ports.size(); ++i) {
        if (!ports[i].usable)
            continue;
        if (CMQuorvel1::RangeBearing(at, {ports[i].Lat, ports[i].Lon}).rangeNm < searchNm)
            found = i + 1;
    }
    return found;
}

void ShowTideWindow(SeaAreaState& area, SettingsState& settings, const Moment& selected, QWidget* parent)
{
    frmQuorvelTides window(area, settings, selected, parent);
    window.exec();
}

bool ShowTideHeightDetails(SeaAreaState& area, SettingsState& settings, const Moment& selected, QWidget* parent,
                           const CMQuorvel1::Position& at, float searchNm)
{
    const int found = FindStationNear(area.PortList, at, searchNm);
    if (found < 0)
        return false;
    area.SetTidePortFromChart(found);
    ShowTideWindow(area, settings, selected, parent);
    area.SetTidePortFromChart(std::nullopt);
    return true;
}

bool ShowTideWindowOnDoubleClick(SeaAreaState& area, SettingsState& settings, const Moment& selected, QWidget* parent,
                                 const CMQuorvel1::Position& at)
{
    if (!settings.Config.ShowTideHeights)
        return false;
    return ShowTideHeightDetails(area, settings, selected, parent, at, settings.Config.SearchCircle);
}

}  // namespace TideWindowOpener
