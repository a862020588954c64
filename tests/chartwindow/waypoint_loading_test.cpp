#include "support/gui_app.h"
#include "charts/overlay_pipeline.h"
#include "charts/tidal_data_loading.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/sample_waypoints.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint.h"
#include "platform/folders.h"
#include "support/recorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
    ProgramStateOwners owners;
    ConfigRecord& Config = owners.settings.Config;
    ensureApp();
    QTemporaryDir tmp;
    Platform::SetUserFoldersRoot(tmp.path());
    Config = ConfigRecord{};
    owners.settings.SetUpUserFolders();
    TestSupport::DialogRecorder dialogs;
    ASSERT_TRUE(GPXBits::WriteSampleWaypointFile(owners.settings.DocumentsFolder));
    frmChart w(owners);
    for (const auto& layer : owners.chartMap.Layers())
        if (layer.id == ChartOverlays::LayerId::Waypoints)
            EXPECT_TRUE(static_cast<bool>(layer.draw)) << "waypoint layer installed";

    const QFileInfo sample(CORE::SampleWaypointFilePath(owners.settings.DocumentsFolder));
    Config.WaypointFolder = sample.absolutePath() + QLatin1Char('/');
    Config.WaypointFile = QStringLiteral("Sample");
    GeoTiffChartDeclares::LoadWaypoints(owners.settings.Config, owners.waypoints.ReadFile);
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(owners.waypoints.Waypoints.size(), 62);
    EXPECT_EQ(GPXBits::FieldText(owners.waypoints.Waypoints[0].Name), QStringLiteral("Providence River"));

    // A file with points the reader refuses: the good points are loaded and
    // one message names what was left out or changed. A point without a
    // position was once put at 0, 0 without a word.
    {
        QFile bad(QDir(sample.absolutePath()).filePath(QStringLiteral("Bad.gpx")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("<?xml version=\"1.0\"?>\r\n<gpx>\r\n"
                  "<wpt lat=\"95\" lon=\"1e30\">\r\n   <name>Nowhere</name>\r\n</wpt>\r\n"
                  "<wpt lat=\"50.5\">\r\n   <name>NoLon</name>\r\n</wpt>\r\n"
                  "<wpt lat=\"50.5\" lon=\"-1.25\">\r\n   <name>Buoy&#1;A</name>\r\n</wpt>\r\n"
                  "<wpt lat=\"50.6\" lon=\"-1.3\"/>\r\n</gpx>\r\n");
    }
    Config.WaypointFile = QStringLiteral("Bad");
    GeoTiffChartDeclares::LoadWaypoints(owners.settings.Config, owners.waypoints.ReadFile);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Waypoint file Bad.gpx:\n2 waypoints were left out"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n1 control character in a waypoint text was replaced by a space.")))
        << text.toStdString();
    ASSERT_EQ(owners.waypoints.Waypoints.size(), 2);
    EXPECT_EQ(GPXBits::FieldText(owners.waypoints.Waypoints[0].Name), QStringLiteral("Buoy A"));
    EXPECT_FLOAT_EQ(owners.waypoints.Waypoints[1].Pos.lat, 50.6f);  // the empty-element point
    dialogs.clear();

    Config.WaypointFile = QStringLiteral("Missing.gpx");
    GeoTiffChartDeclares::LoadWaypoints(owners.settings.Config, owners.waypoints.ReadFile);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("Error trying to load waypoints")));
    EXPECT_TRUE(owners.waypoints.Waypoints.isEmpty());

    Platform::SetUserFoldersRoot({});
    Config = ConfigRecord{};
}
