#include "core/settings_state.h"

#include "core/config_change.h"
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
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::ChangeConfiguration(*this, [] {}); !saved)
        Platform::ReportOnce(QStringLiteral("layer-switch-save"),
                             QStringLiteral("The configuration file could not be written (%1); the display "
                                            "settings hold until the program ends.")
                                 .arg(saved.reason()));
}

void SettingsState::ShowMaintenanceTools(bool shown)
{
    if (maintenanceToolsShown_ == shown)
        return;
    maintenanceToolsShown_ = shown;
    emit changed();
}
