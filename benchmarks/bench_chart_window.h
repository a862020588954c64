#pragma once
// The chart window as the window benchmarks measure it: a first start in a
// temporary user folder on the sample area, every question answered Yes,
// the viewer at 1920 x 1080 and shown, waypoints and streams on, mouse input.
#include "charts/ui/chart_viewer.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/tide_time_commands.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "support/gui_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace BenchSupport {

struct ChartWindow {
    ChartWindow()
    {
        TestSupport::GuiApp();
        for (const char* d : {"Documents", "Pictures", "AppData"})
            QDir(dir.path()).mkpath(QString::fromLatin1(d));
        Platform::SetUserFoldersRoot(dir.path());
        Platform::SetMessageHandler([](const Platform::MessageRequest&) { return Platform::MsgResult::Yes; });
        owners.settings.SetUpUserFolders();
        window = std::make_unique<frmChart>(owners);
        window->Form_Load();
        TideTimeCommands::AddCommands(*window, window->owners());
        window->viewer()->setFixedSize(1920, 1080);
        window->show();
        QCoreApplication::processEvents();
        owners.settings.Config.ShowWaypoints = 1.0f;
        owners.settings.Config.ShowStreams = 1.0f;
        owners.settings.Config.MouseAttached = true;
    }
    QTemporaryDir dir;
    ProgramStateOwners owners;
    std::unique_ptr<frmChart> window;
};

}  // namespace BenchSupport
