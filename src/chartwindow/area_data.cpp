#include "chartwindow/area_data.h"

#include "charts/chart_database.h"
#include "charts/chart_in_use.h"
#include "charts/tidal_data_loading.h"
#include "chartwindow/program_state_owners.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "platform/messages.h"
#include "wrecks/user_sites.h"

#include <optional>

namespace AreaData {

QString OpenChartInUse(ProgramStateOwners& owners)
{
    const ConfigRecord& config = owners.settings.Config;
    const ConfigRecord before = config;
    const GeoTiffChartDeclares::ChartInUse opened =
        GeoTiffChartDeclares::OpenChartInUse(owners.area, owners.settings.Config);
    // What opened is what the settings name from now on, so that the next
    // start, and every dialog that re-reads the file, finds the same chart
    // and the variation that came with its area.
    const bool changed = config.ChartName != before.ChartName || config.ChartFile != before.ChartFile ||
                         config.StreamArea != before.StreamArea || config.ChartFileName != before.ChartFileName ||
                         config.Variation != before.Variation;
    QString notice = opened.fellBack() ? opened.message() : QString();
    if (changed)
        if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveConfiguration(owners.settings.AppDataFolder, owners.settings.Config); !saved)
            notice += QStringLiteral("\nThe settings file could not be written (%1): the next start will ask for "
                                     "the same chart again.")
                          .arg(saved.reason());
    return notice.trimmed();
}

void CalculateRefPortTides(ProgramStateOwners& owners, ChartShell& shell)
{
    // After the diamonds and their reference ports are read: the area's
    // streams, their layers and the streams of the selected time. The area
    // just read may keep another clock: in real time the selected time is
    // taken again on it first, and the caption names it.
    if (!owners.time.UserTime)
        SelectedTime::SelectNow(owners.time,
                                CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock, owners.settings.Config.SummerTime));
    shell.updateCaption();
    Streams::LoadAreaDiamonds(owners.model, owners.area.Diamonds, owners.settings.Config);
    Streams::InstallStreamLayers(owners.chartMap, owners.model, owners.settings.Config);
    Streams::ComputeSelectedStreams(owners.model, owners.settings.Config, owners.time.Selected());
    Streams::FollowSelectedTime(owners.model, owners.time.Selected());
}

void LoadHarmonicModel(TidalModelState& model, const ConfigRecord& config, const Moment& selected)
{
    if (TidalModelBits::LoadAreaHarmonicModel(model, selected, config.StreamArea))
        TidalModelBits::CalcModelStreams(model, selected);
}

QString Reload(ProgramStateOwners& owners, ChartShell& shell)
{
    // The chart table and the current chart first, made to agree: every
    // later load reads the area that the chart on screen belongs to.
    const QString notice = OpenChartInUse(owners);
    ReadDataBases::ReadDiamonds(owners.area, owners.settings.Config);
    ReadDataBases::ListDiamondRefPorts(owners.area);
    // The area's streams follow its diamonds and their reference ports.
    CalculateRefPortTides(owners, shell);
    GeoTiffChartDeclares::LoadPortsFile(owners.area, owners.settings.Config);
    ReadDataBases::LoadWrecks(owners.area, owners.settings.Config);
    if (const std::optional<QString> why = UserDiveSites::ReloadChartSites(owners.area, owners.settings.DocumentsFolder))
        Platform::MsgBox(UserDiveSites::LoadErrorText(*why));
    LoadHarmonicModel(owners.model, owners.settings.Config, owners.time.Selected());
    return notice;
}

}  // namespace AreaData
