#include "core/settings_state.h"

#include "core/dive_sites.h"
#include "core/folders.h"
#include "core/leading_number.h"
#include "core/sample_waypoints.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace CMQuorvel1 {
namespace {

// Renames an unusable file aside instead of losing it: "name.bad", or
// "name.bad2", "name.bad3"... when that exists. False when it stays.
bool keepAside(const QString& path, QString* keptAs)
{
    QString target = path + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(target) && n < 1000; ++n)
        target = path + QStringLiteral(".bad") + QString::number(n);
    if (!QFile::rename(path, target))
        return false;
    *keptAs = target;
    return true;
}

// The first few impossible fields, as a message names them.
QString fieldList(const QStringList& fields)
{
    constexpr int kNamed = 3;
    QString text = fields.mid(0, kNamed).join(QStringLiteral(", "));
    if (fields.size() > kNamed)
        text += QStringLiteral(" and %1 more").arg(fields.size() - kNamed);
    return text;
}

void reportUnusable(const QString& key, const QString& what, const QString& path, bool keptAside,
                    const QString& keptAs, const QStringList& impossible = {})
{
    const QString problem = impossible.isEmpty()
        ? QStringLiteral("could not be read")
        : QStringLiteral("holds impossible settings (%1)").arg(fieldList(impossible));
    const QString text = keptAside
        ? QStringLiteral("The %1 %2 %3; it has been kept as %4 and the default settings are used.")
              .arg(what, QDir::toNativeSeparators(path), problem, QDir::toNativeSeparators(keptAs))
        : QStringLiteral("The %1 %2 %3 and could not be moved aside; the default settings are used for this session.")
              .arg(what, QDir::toNativeSeparators(path), problem);
    Platform::ReportOnce(key, text);
}

// The configuration file with its defaults.
bool createDefaultConfigFile(SettingsState& settings)
{
    settings.Config = NewConfiguration(settings.Config, settings.DocumentsFolder);
    if (const SaveResult saved = SaveConfiguration(settings.AppDataFolder, settings.Config); !saved) {
        Platform::MsgBox(QStringLiteral("Unable to create a configuration file.\n") + saved.reason());
        return false;
    }
    return true;
}

// At start, a missing or unusable configuration gets the defaults, and so
// do the wind settings when they have no file yet; a wind settings file
// that exists is the start-up's to judge and is never overwritten here.
void createDefaultsAtStart(SettingsState& settings)
{
    if (CheckSettingsFile(WindConfigFilePath(settings.AppDataFolder), kWindSettingsRecordBytes) ==
        SettingsFileCheck::Absent)
        settings.CreateDefaultConfig();
    else
        createDefaultConfigFile(settings);
}

void setWindFromSettings(SettingsState& settings)
{
    if (const auto v = LeadingNumber(settings.WindSettings.TrueWindSpeed))
        settings.ManualWindSpeed = *v;
    if (const auto v = LeadingNumber(settings.WindSettings.TrueWindDir))
        settings.ManualWindDir = *v;
}

}  // namespace
}  // namespace CMQuorvel1

// The settings' own reading and writing of the two files.

bool SettingsState::CreateDefaultConfig()
{
    using namespace CMQuorvel1;
    if (!createDefaultConfigFile(*this))
        return false;
    WindSettings = DefaultWindSettings();
    if (const SaveResult saved = SaveWindSettings(AppDataFolder, WindSettings); !saved) {
        Platform::MsgBox(QStringLiteral("Unable to create a configuration file.\n") + saved.reason());
        return false;
    }
    return true;
}

bool SettingsState::ReloadConfiguration()
{
    const auto c = ReadConfiguration();
    if (!c)
        return false;
    Config = *c;
    return true;
}

std::optional<ConfigRecord> SettingsState::ReadConfiguration() const
{
    auto c = CMQuorvel1::ReadConfiguration(AppDataFolder);
    if (c)
        for (const ConfigChange& change : QueuedConfigChanges())
            change(*c);
    return c;
}

void SettingsState::LoadConfiguration()
{
    using namespace CMQuorvel1;
    // 1. The configuration file: made with defaults only when absent. A
    // file that cannot be used is moved aside, never deleted or overwritten.
    const QString configPath = ConfigFilePath(AppDataFolder);
    bool defaultsInMemory = false;
    // A record of the right size whose fields are impossible is as
    // unusable as a short one.
    SettingsFileCheck configCheck = CheckSettingsFile(configPath, kConfigRecordBytes);
    QStringList impossible;
    if (configCheck == SettingsFileCheck::Usable && !CMQuorvel1::ReadConfiguration(AppDataFolder, &impossible) &&
        !impossible.isEmpty())
        configCheck = SettingsFileCheck::Unusable;
    switch (configCheck) {
    case SettingsFileCheck::Absent:
        createDefaultsAtStart(*this);
        defaultsInMemory = true;
        break;
    case SettingsFileCheck::Unusable: {
        QString keptAs;
        const bool moved = keepAside(configPath, &keptAs);
        reportUnusable(QStringLiteral("config-file"), QStringLiteral("configuration file"), configPath, moved, keptAs,
                       impossible);
        if (moved) {
            createDefaultsAtStart(*this);
        } else {
            Config = NewConfiguration(Config, DocumentsFolder);
            WindSettings = DefaultWindSettings();
        }
        defaultsInMemory = true;
        break;
    }
    case SettingsFileCheck::Usable:
        break;
    }

    // 2. The sample waypoint file, made when absent; a file that exists is
    // the user's and is left as it is.
    const QString samplePath = CORE::SampleWaypointFilePath(DocumentsFolder);
    if (!QFileInfo::exists(samplePath))
        GPXBits::WriteSampleWaypointFile(DocumentsFolder);

    // 3. The dive-site database, made when absent.
    const QString sitesPath = CORE::UserSitesDatabasePath(DocumentsFolder);
    if (!QFileInfo::exists(sitesPath))
        WrecksModule::CreateUserDatabase(sitesPath, QStringLiteral("D"));

    // 4. Record 1 into Config.
    if (!ReloadConfiguration() && !defaultsInMemory)
        Config = NewConfiguration(Config, DocumentsFolder);

    // 5, 6. The wind settings: made with the start-up values when absent.
    const QString windPath = WindConfigFilePath(AppDataFolder);
    SettingsFileCheck windCheck = CheckSettingsFile(windPath, kWindSettingsRecordBytes);
    QStringList impossibleWind;
    if (windCheck == SettingsFileCheck::Usable) {
        WindSettingsRecord ws;
        if (ReloadWindSettings(AppDataFolder, ws))
            impossibleWind = ImpossibleWindSettingsFields(ws);
        if (!impossibleWind.isEmpty())
            windCheck = SettingsFileCheck::Unusable;
    }
    switch (windCheck) {
    case SettingsFileCheck::Absent:
        WindSettings = StartUpWindSettings();
        SaveWindSettings(AppDataFolder, WindSettings);
        break;
    case SettingsFileCheck::Unusable: {
        QString keptAs;
        const bool moved = keepAside(windPath, &keptAs);
        reportUnusable(QStringLiteral("wind-file"), QStringLiteral("wind settings file"), windPath, moved, keptAs,
                       impossibleWind);
        WindSettings = StartUpWindSettings();
        if (moved)
            SaveWindSettings(AppDataFolder, WindSettings);
        break;
    }
    case SettingsFileCheck::Usable:
        break;
    }
    ReloadWindSettings(AppDataFolder, WindSettings);

    // 7. The user-entered wind as numbers (8, the first 25 legs' wind, is
    // CMQuorvel1::StartingLegWinds, called by the route owner's holder).
    setWindFromSettings(*this);
}
