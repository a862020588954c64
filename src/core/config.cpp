#include "core/config.h"

#include "core/dive_sites.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "core/records.h"
#include "core/sample_waypoints.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ConfigRecord Config;
WindSettingsRecord WindSettings;
float ManualWindSpeed = 0;
float ManualWindDir = 0;
std::array<LegWind, kLegWindCount> LegWinds{};

namespace {

// A fixed text as stored: a field whose first byte is zero was never
// assigned and reads as a null text; otherwise the text up to its first
// null, without surrounding spaces, and never null.
QString readText(const Records::RecordReader& r, qsizetype offset, qsizetype length)
{
    if (r.u8(offset) == 0)
        return QString();
    QString s = r.text(offset, length).trimmed();
    return s.isNull() ? QStringLiteral("") : s;
}

void writeText(Records::RecordWriter& w, qsizetype offset, qsizetype length, const QString& s)
{
    if (!s.isNull())
        w.text(offset, length, s);  // zero bytes stay for a text never assigned
}

// The record layout, written once: each call names a field's offset and,
// for texts, its length. Used by both directions below.
struct Decoder {
    const Records::RecordReader& r;
    void text(qsizetype o, qsizetype n, QString& v) { v = readText(r, o, n); }
    void i16(qsizetype o, int16_t& v) { v = r.i16(o); }
    void i32(qsizetype o, int32_t& v) { v = r.i32(o); }
    void f32(qsizetype o, float& v) { v = r.f32(o); }
    void flag(qsizetype o, bool& v) { v = r.flag(o); }
};

struct Encoder {
    Records::RecordWriter& w;
    void text(qsizetype o, qsizetype n, const QString& v) { writeText(w, o, n, v); }
    void i16(qsizetype o, int16_t v) { w.i16(o, v); }
    void i32(qsizetype o, int32_t v) { w.i32(o, v); }
    void f32(qsizetype o, float v) { w.f32(o, v); }
    void flag(qsizetype o, bool v) { w.flag(o, v); }
};

template <typename Rec, typename F>
void configLayout(Rec& c, F&& f)
{
    f.text(0, 256, c.ChartName);
    f.text(256, 256, c.ChartFile);
    f.text(512, 256, c.StreamArea);
    f.text(768, 256, c.WaypointFile);
    f.text(1024, 256, c.WaypointFolder);
    f.text(1280, 128, c.GpsType);
    f.text(1408, 512, c.TextFileFolder);
    f.text(1920, 256, c.HazardFile);
    f.text(2176, 256, c.GribFolder);
    f.text(2432, 128, c.Reserved1);
    f.text(2560, 256, c.PortFile);
    f.text(2816, 128, c.PortName);
    f.i16(2944, c.PortNumber);
    f.flag(2946, c.ShowChartBoundaries);
    f.flag(2948, c.ShowTideHeights);
    f.f32(2950, c.CpaAlarmRange);
    f.f32(2954, c.VhfRange);
    f.f32(2958, c.RadarRange);
    f.f32(2962, c.HorizonRange);
    f.f32(2966, c.SearchCircle);
    f.f32(2970, c.Draught);
    f.f32(2974, c.UnderKeelClearance);
    f.f32(2978, c.SlackThreshold);
    f.flag(2982, c.ShowRangeRings);
    f.i16(2984, c.Reserved2);
    f.flag(2986, c.AisAsBoatIcon);
    f.i16(2988, c.BoatLineWidth);
    f.flag(2990, c.BoatAheadTidePlot);
    f.f32(2992, c.BoatAheadInterval);
    f.i16(2996, c.AisLineWidth);
    f.flag(2998, c.ShowToolbar);
    f.flag(3000, c.NmeaLogOn);
    f.flag(3002, c.GpsThroughAis);
    f.flag(3004, c.ShowAisDetails);
    f.flag(3006, c.AisHistoricalTrack);
    f.flag(3008, c.AisPredictedTrack);
    f.flag(3010, c.AisHeadingVector);
    for (int i = 0; i < 9; ++i)
        f.i16(3012 + 2 * i, c.AisLabelData[i]);
    f.f32(3030, c.ShowStreams);
    f.f32(3034, c.ShowWaypoints);
    f.i32(3038, c.Reserved3);
    f.f32(3042, c.TrackLineWidth);
    f.i16(3046, c.AisPort);
    f.i16(3048, c.AisBaudCode);
    f.i16(3050, c.GpsPort);
    f.i16(3052, c.GpsBaudCode);
    f.f32(3054, c.CalcInterval);
    f.f32(3058, c.AisMinSpeed);
    f.f32(3062, c.BoatSpeed);
    f.f32(3066, c.ErrorCircle);
    f.f32(3070, c.Variation);
    f.f32(3074, c.ShowTrackComments);
    f.f32(3078, c.Reserved4);
    f.i16(3082, c.GpsRecordInterval);
    f.f32(3084, c.ShowTrackPlot);
    f.f32(3088, c.Reserved5);
    f.i32(3092, c.Reserved6);
    f.flag(3096, c.SummerTime);
    f.f32(3098, c.ClosestSailingAngle);
    f.f32(3102, c.LeewayAngle);
    f.i16(3106, c.Reserved7);
    f.f32(3108, c.BoatVectorLength);
    f.flag(3112, c.HideStreamId);
    f.i16(3114, c.Reserved8);
    f.flag(3116, c.LeewayOn);
    f.i16(3118, c.BarbLineWidth);
    f.text(3120, 128, c.ChartFileName);
    f.text(3248, 128, c.ChartFolder);
    f.f32(3376, c.Reserved9);
    f.flag(3380, c.ShowWindOverRoute);
    f.flag(3382, c.ShowVectors);
    f.i16(3384, c.Reserved10);
    f.i16(3386, c.Reserved11);
    f.i32(3388, c.HazardColour);
    f.i32(3392, c.Reserved12);
    f.i32(3396, c.Reserved13);
    f.i16(3400, c.Reserved14);
    f.i16(3402, c.Reserved15);
    f.flag(3404, c.FollowVessel);
    f.flag(3406, c.UseTides);
    f.i32(3408, c.TrackColour);
    f.i32(3412, c.AisClassAColour);
    f.i32(3416, c.AisClassBColour);
    f.i32(3420, c.CogColour);
    f.i32(3424, c.BoatColour);
    f.i32(3428, c.WindColour);
    f.i32(3432, c.WindFontColour);
    f.i32(3436, c.WindFontSize);
    f.f32(3440, c.BarbLength);
    f.i16(3444, c.BarbSpacing);
    f.flag(3446, c.BarbDisplayText);
    f.flag(3448, c.UserEnteredWind);
    f.flag(3450, c.ShowWind);
    f.i16(3452, c.TideDisplayOption);
    f.i16(3454, c.Reserved16);
    f.i16(3456, c.StreamLength);
    f.i16(3458, c.StreamFilled);
    f.i16(3460, c.StreamLineWidth);
    f.i32(3462, c.StreamColour);
    f.flag(3466, c.StreamAsShape);
    f.i32(3468, c.StreamFontSize);
    f.i32(3472, c.StreamFontColour);
    f.i32(3476, c.TextSize);
    f.i32(3480, c.TextColour);
    f.i32(3484, c.WaypointColour);
    f.i32(3488, c.WaypointTextColour);
    f.i32(3492, c.WaypointTextSize);
    f.i16(3496, c.WaypointLineWidth);
    f.i16(3498, c.WaypointFill);
    f.i16(3500, c.WaypointSize);
    f.flag(3502, c.WaypointIcons);
    f.i32(3504, c.CursorX);
    f.i32(3508, c.CursorY);
    f.flag(3512, c.MouseAttached);
    f.i16(3514, c.Reserved17);
    f.flag(3516, c.HazardFill);
    f.flag(3518, c.WreckNames);
    f.flag(3520, c.WreckFill);
    f.i32(3522, c.WreckColour);
    f.i32(3526, c.UserWreckLineColour);
    f.i32(3530, c.WreckOutlineColour);
    f.i16(3534, c.WreckLineWidth);
    f.f32(3536, c.WreckSearchRange);
    f.i32(3540, c.DiveSiteColour);
    f.i32(3544, c.ObstructionColour);
    f.flag(3548, c.WreckAsBoat);
    f.flag(3550, c.ShowObstructionDetails);
    f.i16(3552, c.ObstructionLineWidth);
    f.flag(3554, c.ShowWrecks);
    f.flag(3556, c.ShowObstructions);
    f.flag(3558, c.DisplayDead);
    f.flag(3560, c.DisplayLive);
    f.flag(3562, c.ShowWrecksLayer);
    f.flag(3564, c.ShowObstructionsLayer);
    f.flag(3566, c.ShowUserWrecksLayer);
    f.flag(3568, c.ShowChartName);
    f.flag(3570, c.ShowChartNumber);
    static_assert(3570 + 2 == kConfigRecordBytes);
}

template <typename Rec, typename F>
void windLayout(Rec& w, F&& f)
{
    f.i16(0, w.ApparentForceOption);
    f.i16(2, w.ApparentDirOption);
    f.text(4, 4, w.ApparentWindSpeed);
    f.text(8, 3, w.ApparentWindDir);
    f.i16(11, w.TrueForceOption);
    f.i16(13, w.TrueDirOption);
    f.text(15, 4, w.TrueWindSpeed);
    f.text(19, 3, w.TrueWindDir);
    f.i16(22, w.PolarSetUp);
    static_assert(22 + 2 == kWindSettingsRecordBytes);
}

}  // namespace

QByteArray EncodeConfigRecord(const ConfigRecord& c)
{
    Records::RecordWriter w(kConfigRecordBytes);
    configLayout(c, Encoder{w});
    Q_ASSERT(w.ok());
    return w.bytes();
}

std::optional<ConfigRecord> DecodeConfigRecord(const QByteArray& bytes)
{
    if (bytes.size() < kConfigRecordBytes)
        return std::nullopt;
    Records::RecordReader r(bytes.constData(), kConfigRecordBytes);
    ConfigRecord c;
    configLayout(c, Decoder{r});
    return c;
}

QByteArray EncodeWindSettings(const WindSettingsRecord& ws)
{
    Records::RecordWriter w(kWindSettingsRecordBytes);
    windLayout(ws, Encoder{w});
    Q_ASSERT(w.ok());
    return w.bytes();
}

std::optional<WindSettingsRecord> DecodeWindSettings(const QByteArray& bytes)
{
    if (bytes.size() < kWindSettingsRecordBytes)
        return std::nullopt;
    Records::RecordReader r(bytes.constData(), kWindSettingsRecordBytes);
    WindSettingsRecord ws;
    windLayout(ws, Decoder{r});
    return ws;
}

ConfigRecord DefaultConfig(const ConfigRecord& base, const QString& programFolder,
                           const QString& documentsFolder)
{
    using namespace ConfigDefaults;
    ConfigRecord c = base;
    c.ChartName = kChartName;
    c.ChartFile = programFolder + QStringLiteral("/Charts/") + kChartImage;
    c.ChartFileName = kChartFileName;
    c.StreamArea = kStreamArea;
    c.ChartFolder = programFolder + QStringLiteral("/Charts");
    c.Reserved9 = 5000.0f;
    c.WaypointFile = kWaypointFile;
    c.WaypointFolder = documentsFolder + QStringLiteral("/QuorvelFiles/Waypoints/");
    c.GpsType = QStringLiteral("1");
    c.TextFileFolder = programFolder;

    c.ShowChartBoundaries = false;
    c.ShowTideHeights = true;
    c.CpaAlarmRange = 0.25f;
    c.VhfRange = 10.0f;
    c.RadarRange = 12.0f;
    c.HorizonRange = 8.0f;
    c.SearchCircle = 1.0f;
    c.Draught = 0.5f;
    c.UnderKeelClearance = 0.5f;
    c.SlackThreshold = 3.0f;
    c.ShowRangeRings = true;
    c.Reserved2 = 0;
    c.AisAsBoatIcon = true;
    c.BoatLineWidth = 2;
    c.BoatAheadTidePlot = false;
    c.BoatAheadInterval = 10.0f;
    c.AisLineWidth = 2;
    c.ShowToolbar = true;
    c.NmeaLogOn = true;
    c.GpsThroughAis = false;
    c.ShowAisDetails = true;
    c.AisHistoricalTrack = true;
    c.AisPredictedTrack = false;
    c.AisHeadingVector = false;
    const int16_t labels[8] = {1, 4, 5, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)  // entry 8 is left as it is
        c.AisLabelData[i] = labels[i];
    c.ShowStreams = 1.0f;
    c.ShowWaypoints = 1.0f;
    c.Reserved3 = 0;
    c.TrackLineWidth = 2.0f;
    c.AisPort = 1;
    c.AisBaudCode = 7;
    c.GpsPort = 0;
    c.GpsBaudCode = 4;
    c.CalcInterval = 5.0f;
    c.AisMinSpeed = 0.0f;
    c.BoatSpeed = 5.0f;
    c.ErrorCircle = 1.0f;
    c.Variation = -2.0f;
    c.ShowTrackComments = 1.0f;
    c.Reserved4 = 1.0f;
    c.GpsRecordInterval = 10;
    c.ShowTrackPlot = 1.0f;
    c.Reserved5 = 1.0f;
    c.Reserved6 = 0;
    c.SummerTime = false;
    c.ClosestSailingAngle = 40.0f;
    c.LeewayAngle = 5.0f;
    c.Reserved7 = 0;
    c.BoatVectorLength = 5.0f;
    c.HideStreamId = false;
    c.Reserved8 = 2;
    c.LeewayOn = false;
    c.BarbLineWidth = 2;
    c.ShowWindOverRoute = false;
    c.ShowVectors = true;
    c.Reserved10 = 0;
    c.Reserved11 = 0;
    c.HazardColour = RgbColour(128, 0, 0);
    c.Reserved12 = 143232;
    c.Reserved13 = 4;
    c.Reserved14 = 0;
    c.Reserved15 = 0;
    c.FollowVessel = false;
    c.UseTides = true;
    c.TrackColour = RgbColour(255, 0, 0);
    c.AisClassAColour = RgbColour(0, 0, 255);
    c.AisClassBColour = RgbColour(0, 128, 128);
    c.CogColour = RgbColour(0, 89, 89);
    c.BoatColour = RgbColour(255, 0, 0);
    c.WindColour = RgbColour(255, 0, 0);
    c.WindFontColour = 0;
    c.WindFontSize = 16;
    c.BarbLength = 20.0f;
    c.BarbSpacing = 6;
    c.BarbDisplayText = true;
    c.UserEnteredWind = true;
    c.TideDisplayOption = 2;
    c.Reserved16 = 1;
    c.StreamLength = 2;
    c.StreamFilled = 1;
    c.StreamLineWidth = 2;
    c.StreamColour = RgbColour(255, 0, 255);
    c.StreamAsShape = true;
    c.StreamFontSize = 16;
    c.StreamFontColour = 0;
    c.TextSize = 22;
    c.TextColour = 0;
    c.WaypointColour = RgbColour(0, 0, 255);
    c.WaypointTextColour = RgbColour(0, 0, 255);
    c.WaypointTextSize = 12;
    c.WaypointLineWidth = 2;
    c.WaypointFill = 1;
    c.WaypointSize = 6;
    c.WaypointIcons = false;
    c.CursorX = 512;
    c.CursorY = 400;
    c.MouseAttached = true;
    c.Reserved17 = 0;

    c.GribFolder = documentsFolder;
    c.Reserved1 = QStringLiteral("");  // stored as 128 spaces
    c.PortFile = kPortFile;
    c.PortName = kPortName;
    c.PortNumber = kPortNumber;

    c.HazardFill = true;
    c.WreckNames = true;
    c.WreckFill = true;
    c.WreckColour = RgbColour(255, 255, 0);
    c.UserWreckLineColour = 0;
    c.WreckOutlineColour = 0;
    c.WreckLineWidth = 1;
    c.WreckSearchRange = 2.0f;
    c.DiveSiteColour = RgbColour(255, 0, 0);
    c.ObstructionColour = RgbColour(255, 0, 0);
    c.WreckAsBoat = true;
    c.ShowObstructionDetails = true;
    c.ObstructionLineWidth = 2;
    c.ShowWrecks = false;
    c.ShowObstructions = false;
    c.DisplayDead = false;
    c.DisplayLive = false;
    c.ShowWrecksLayer = false;
    c.ShowObstructionsLayer = false;
    c.ShowUserWrecksLayer = false;
    c.ShowChartName = false;
    c.ShowChartNumber = false;
    return c;
}

WindSettingsRecord DefaultWindSettings()
{
    WindSettingsRecord w;
    w.ApparentForceOption = 0;
    w.ApparentDirOption = 0;
    w.ApparentWindSpeed = QStringLiteral("5.0");
    w.ApparentWindDir = QStringLiteral("225");
    w.TrueForceOption = 4;
    w.TrueDirOption = 0;
    w.TrueWindSpeed = QStringLiteral("5.0");
    w.TrueWindDir = QStringLiteral("290");
    w.PolarSetUp = 0;
    return w;
}

WindSettingsRecord StartUpWindSettings()
{
    WindSettingsRecord w;
    w.ApparentForceOption = 4;
    w.ApparentDirOption = 4;
    w.ApparentWindSpeed = QStringLiteral("14.0");
    w.ApparentWindDir = QStringLiteral("292");
    w.TrueForceOption = 4;
    w.TrueDirOption = 0;
    w.TrueWindSpeed = QStringLiteral("14.0");
    w.TrueWindDir = QStringLiteral("292");
    w.PolarSetUp = 0;
    return w;
}

namespace CMQuorvel1 {
namespace {

enum class FileCheck { Absent, Usable, Unusable };

// A record file of one record is usable when it can be read and holds
// exactly one record.
FileCheck checkRecordFile(const QString& path, qsizetype recordLength)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return FileCheck::Absent;
    if (!info.isFile() || info.size() != recordLength)
        return FileCheck::Unusable;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileCheck::Unusable;
    return f.read(recordLength).size() == recordLength ? FileCheck::Usable : FileCheck::Unusable;
}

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

void reportUnusable(const QString& key, const QString& what, const QString& path, bool keptAside,
                    const QString& keptAs)
{
    const QString text = keptAside
        ? QStringLiteral("The %1 %2 could not be read; it has been kept as %3 and the default settings are used.")
              .arg(what, QDir::toNativeSeparators(path), QDir::toNativeSeparators(keptAs))
        : QStringLiteral("The %1 %2 could not be read and could not be moved aside; the default settings are used for this session.")
              .arg(what, QDir::toNativeSeparators(path));
    Platform::ReportOnce(key, text);
}

std::optional<QByteArray> readRecord1(const QString& path, qsizetype recordLength)
{
    if (checkRecordFile(path, recordLength) != FileCheck::Usable)
        return std::nullopt;
    return Records::ReadRecord(path, recordLength, 1);
}

bool writeRecord1(const QString& path, const QByteArray& record)
{
    return !Records::WriteRecordFile(path, {record}).has_value();
}

void setWindFromSettings()
{
    if (const auto v = LeadingNumber(WindSettings.TrueWindSpeed))
        ManualWindSpeed = *v;
    if (const auto v = LeadingNumber(WindSettings.TrueWindDir))
        ManualWindDir = *v;
    for (int leg = 1; leg <= 25; ++leg) {
        LegWinds[leg].WindSpeed = ManualWindSpeed;
        LegWinds[leg].WindDirection = ManualWindDir;
    }
}

}  // namespace

QString ConfigFilePath() { return State.AppDataFolder + ConfigFileName; }
QString WindConfigFilePath() { return State.AppDataFolder + WindConfigFileName; }

bool FileExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

std::optional<float> LeadingNumber(const QString& text)
{
    // Reads [spaces][sign]digits[.digits] with '.' as the decimal point,
    // as the stored texts are written, whatever the regional settings.
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < s.size() && s[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const float v = s.left(i).toFloat(&ok);
    return ok ? std::optional<float>(v) : std::nullopt;
}

bool CreateDefaultConfig()
{
    Config = DefaultConfig(Config, Platform::ProgramFolder(), DocumentsFolder);
    if (!writeRecord1(ConfigFilePath(), EncodeConfigRecord(Config))) {
        Platform::MsgBox(QStringLiteral("Unable to create a configuration file."));
        return false;
    }
    WindSettings = DefaultWindSettings();
    if (!writeRecord1(WindConfigFilePath(), EncodeWindSettings(WindSettings))) {
        Platform::MsgBox(QStringLiteral("Unable to create a configuration file."));
        return false;
    }
    return true;
}

bool ReloadConfiguration()
{
    const auto rec = readRecord1(ConfigFilePath(), kConfigRecordBytes);
    if (!rec)
        return false;
    const auto c = DecodeConfigRecord(*rec);
    if (!c)
        return false;
    Config = *c;
    return true;
}

bool SaveConfiguration() { return writeRecord1(ConfigFilePath(), EncodeConfigRecord(Config)); }

bool ReloadWindSettings()
{
    const auto rec = readRecord1(WindConfigFilePath(), kWindSettingsRecordBytes);
    if (!rec)
        return false;
    const auto w = DecodeWindSettings(*rec);
    if (!w)
        return false;
    WindSettings = *w;
    return true;
}

bool SaveWindSettings() { return writeRecord1(WindConfigFilePath(), EncodeWindSettings(WindSettings)); }

void LoadConfiguration()
{
    // 1. The configuration file: made with defaults only when absent. A
    // file that cannot be used is moved aside, never deleted or overwritten.
    const QString configPath = ConfigFilePath();
    bool defaultsInMemory = false;
    switch (checkRecordFile(configPath, kConfigRecordBytes)) {
    case FileCheck::Absent:
        CreateDefaultConfig();
        defaultsInMemory = true;
        break;
    case FileCheck::Unusable: {
        QString keptAs;
        const bool moved = keepAside(configPath, &keptAs);
        reportUnusable(QStringLiteral("config-file"), QStringLiteral("configuration file"), configPath, moved, keptAs);
        if (moved) {
            CreateDefaultConfig();
        } else {
            Config = DefaultConfig(Config, Platform::ProgramFolder(), DocumentsFolder);
            WindSettings = DefaultWindSettings();
        }
        defaultsInMemory = true;
        break;
    }
    case FileCheck::Usable:
        break;
    }

    // 2. The sample waypoint file, made when absent; a file that exists is
    // the user's and is left as it is.
    const QString samplePath = CORE::SampleWaypointFilePath();
    if (!QFileInfo::exists(samplePath))
        GPXBits::WriteSampleWaypointFile();

    // 3. The dive-site database, made when absent.
    const QString sitesPath = CORE::UserSitesDatabasePath();
    if (!QFileInfo::exists(sitesPath))
        WrecksModule::CreateUserDatabase(sitesPath, QStringLiteral("D"));

    // 4. Record 1 into Config.
    if (!ReloadConfiguration() && !defaultsInMemory)
        Config = DefaultConfig(Config, Platform::ProgramFolder(), DocumentsFolder);

    // 5, 6. The wind settings: made with the start-up values when absent.
    const QString windPath = WindConfigFilePath();
    switch (checkRecordFile(windPath, kWindSettingsRecordBytes)) {
    case FileCheck::Absent:
        WindSettings = StartUpWindSettings();
        writeRecord1(windPath, EncodeWindSettings(WindSettings));
        break;
    case FileCheck::Unusable: {
        QString keptAs;
        const bool moved = keepAside(windPath, &keptAs);
        reportUnusable(QStringLiteral("wind-file"), QStringLiteral("wind settings file"), windPath, moved, keptAs);
        WindSettings = StartUpWindSettings();
        if (moved)
            writeRecord1(windPath, EncodeWindSettings(WindSettings));
        break;
    }
    case FileCheck::Usable:
        break;
    }
    ReloadWindSettings();

    // 7, 8. The user-entered wind as numbers, and the first 25 legs' wind.
    setWindFromSettings();
}

}  // namespace CMQuorvel1
