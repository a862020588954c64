#pragma once
// A first start on a clean machine whose program folder is the source
// tree's (the sample areas "Sample Outline" and "English Channel"): user
// folders in a temporary folder, the test's own owners (fresh configuration
// and state), and the chart window opened as the start-up window opens it.
#include "support/gui_app.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/tide_time_commands.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/cursor_panel.h"
#include "core/folders.h"
#include "core/route_records.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "routes/ui/route_commands.h"

#include <QDir>
#include <QTimer>
#include <QTimerEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class SampleAreaWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        ASSERT_TRUE(tmp_.isValid());
        for (const char* d : {"Documents", "Pictures", "AppData"})
            QDir(tmp_.path()).mkpath(QString::fromLatin1(d));
        Platform::SetUserFoldersRoot(tmp_.path());
        Platform::SetProgramFolder({});
        Platform::ResetReportOnce();
        owners_.settings.SetUpUserFolders();
    }
    void TearDown() override
    {
        window_.reset();
        Platform::SetUserFoldersRoot({});
        Platform::ResetReportOnce();
    }
    // One tick of a running timer, as its timer event brings it.
    static void tick(QTimer* timer)
    {
        QTimerEvent e(timer->timerId());
        QCoreApplication::sendEvent(timer, &e);
    }
    // Opens the chart window as the start-up window does.
    frmChart& open()
    {
        window_ = std::make_unique<frmChart>(owners_);
        window_->Form_Load();
        TideTimeCommands::AddCommands(*window_, window_->owners());
        window_->show();
        QCoreApplication::processEvents();
        return *window_;
    }

    QTemporaryDir tmp_;
    // The route and the selected time of this test's program; the window
    // is closed before they go.
    ProgramStateOwners owners_;
    // This test's configuration, instruments' running fields, selected time
    // and chart view, by the names the program gives them.
    ConfigRecord& Config = owners_.settings.Config;
    InstrumentReadings& Running = owners_.instruments.Running;
    SelectedTimeState& Time = owners_.time;
    ChartViewState& View = owners_.chartView;
    WindSettingsRecord& WindSettings = owners_.settings.WindSettings;
    QString& DocumentsFolder = owners_.settings.DocumentsFolder;
    int32_t& ScreenHeight = owners_.settings.ScreenHeight;
    QString& ShortDateFormat = owners_.settings.ShortDateFormat;
    std::unique_ptr<frmChart> window_;
};
