#include "core/settings_state.h"

SettingsState::SettingsState(QObject* parent)
    : QObject(parent),
      Config(::Config),
      WindSettings(::WindSettings),
      ManualWindSpeed(::ManualWindSpeed),
      ManualWindDir(::ManualWindDir),
      State(::State),
      SavedState(::SavedState),
      DocumentsFolder(::DocumentsFolder),
      PicturesFolder(::PicturesFolder),
      ScreenHeight(::ScreenHeight),
      ShortDateFormat(::ShortDateFormat)
{
}

SettingsState& TransitionalSettings()
{
    static SettingsState settings;
    return settings;
}
