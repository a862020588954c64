#include "core/settings_state.h"

#include "core/folders.h"
#include "platform/messages.h"

#include <utility>

SettingsState::SettingsState(QObject* parent) : QObject(parent)
{
    configWriteTimer_.setSingleShot(true);
    configWriteTimer_.setInterval(kConfigWriteDelayMs);
    connect(&configWriteTimer_, &QTimer::timeout, this, &SettingsState::WriteQueuedConfigChanges);
}

SettingsState::~SettingsState()
{
    WriteQueuedConfigChanges();
}

void SettingsState::QueueConfigChange(ConfigChange set)
{
    queuedChanges_.push_back(std::move(set));
    configWriteTimer_.start();
}

std::vector<SettingsState::ConfigChange> SettingsState::TakeQueuedConfigChanges()
{
    configWriteTimer_.stop();
    return std::exchange(queuedChanges_, {});
}

void SettingsState::WriteQueuedConfigChanges()
{
    if (queuedChanges_.empty())
        return;
    if (const CMQuorvel1::SaveResult saved = ChangeConfiguration([] {}); !saved)
        Platform::ReportOnce(QStringLiteral("layer-switch-save"),
                             QStringLiteral("The configuration file could not be written (%1); the display "
                                            "settings hold until the program ends.")
                                 .arg(saved.reason()));
}

void SettingsState::SetUpUserFolders()
{
    CORE::UserFolders found = CORE::SetUpUserFolders();
    DocumentsFolder = std::move(found.Documents);
    PicturesFolder = std::move(found.Pictures);
    AppDataFolder = std::move(found.AppData);
}

CMQuorvel1::SaveResult SettingsState::ChangeConfiguration(const std::function<void()>& set)
{
    set();
    // The re-read keeps the display switches still queued for their write;
    // this write takes them along.
    if (ReloadConfiguration())
        set();
    TakeQueuedConfigChanges();
    return CMQuorvel1::SaveConfiguration(AppDataFolder, Config);
}

void SettingsState::KeepConfigInStep(const ConfigChange& set)
{
    set(Config);
    QueueConfigChange(set);
    Announce();
}

void SettingsState::ShowMaintenanceTools(bool shown)
{
    if (maintenanceToolsShown_ == shown)
        return;
    maintenanceToolsShown_ = shown;
    emit changed();
}
