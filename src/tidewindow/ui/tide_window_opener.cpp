#include "tidewindow/ui/tide_window_opener.h"

#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/program_state.h"
#include "tidewindow/ui/frm_quorvel_tides.h"

namespace TideWindowOpener {

int FindStationNear(const QVector<TidePorts::PortHeader>& ports, float lat, float lon, float searchNm)
{
    int best = -1;
    float bestNm = searchNm;
    for (int i = 1; i < ports.size(); ++i) {
        if (!ports[i].usable)
            continue;
        const float nm = CMQuorvel1::RangeBearing(lat, lon, ports[i].Lat, ports[i].Lon).rangeNm;
        if (nm <= bestNm) {
            bestNm = nm;
            best = i;
        }
    }
    return best;
}

void ShowTideWindow(QWidget* parent)
{
    frmQuorvelTides window(parent);
    window.exec();
}

void ShowTideHeightDetails(QWidget* parent, float lat, float lon, float searchNm)
{
    State.TidePortFromChart = int16_t(FindStationNear(GeoTiffChartDeclares::PortList, lat, lon, searchNm));
    ShowTideWindow(parent);
    State.TidePortFromChart = -1;
}

bool ShowTideWindowOnDoubleClick(QWidget* parent, float lat, float lon)
{
    if (!Config.ShowTideHeights)
        return false;
    ShowTideHeightDetails(parent, lat, lon, Config.SearchCircle);
    return true;
}

}  // namespace TideWindowOpener
