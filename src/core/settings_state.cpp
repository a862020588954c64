#include "core/settings_state.h"

#include "core/config_change.h"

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
    CMQuorvel1::WriteQueuedConfigChanges(*this);
}
