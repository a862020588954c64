#include "support/gui_app.h"
#include "charts/overlay_pipeline.h"
#include "charts/tidal_data_loading.h"
#include "chartwindow/frmchart.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "core/sample_waypoints.h"
#include "exchange/gpx_waypoint.h"
#include "platform/folders.h"
#include "support/recorder.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void ensureApp()
{
    TestSupport::GuiApp();
}

}  // namespace

// The chart window installs the GPX reader and the waypoint layer: its
// waypoint loading fills the waypoint list from the current waypoint file,
// or says why it could not.
TEST(ChartWindowWaypoints, LoadReadsTheCurrentWaypointFile)
{
    ensureApp();
    QTemporaryDir tmp;
    Platform::SetUserFoldersRoot(tmp.path());
    Config = ConfigRecord{};
    State = ProgramState{};
    CORE::SetUpUserFolders();
    TestSupport::DialogRecorder dialogs;
    ASSERT_TRUE(GPXBits::WriteSampleWaypointFile());
    frmChart w;
    for (const auto& layer : ChartOverlays::Layers())
        if (layer.id == ChartOverlays::LayerId::Waypoints)
            EXPECT_TRUE(static_cast<bool>(layer.draw)) << "waypoint layer installed";

    const QFileInfo sample(CORE::SampleWaypointFilePath());
    Config.WaypointFolder = sample.absolutePath() + QLatin1Char('/');
    Config.WaypointFile = QStringLiteral("Sample");
    GeoTiffChartDeclares::LoadWaypoints();
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(Waypoints.size(), 47);
    EXPECT_EQ(GPXBits::FieldText(Waypoints[0].Name), QStringLiteral("Anvil Point"));

    Config.WaypointFile = QStringLiteral("Missing.gpx");
    GeoTiffChartDeclares::LoadWaypoints();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("Error trying to load waypoints")));
    EXPECT_EQ(Waypoints.size(), 1);

    Platform::SetUserFoldersRoot({});
    Config = ConfigRecord{};
}
