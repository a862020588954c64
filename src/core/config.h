#pragma once
// The configuration record: every calculation and display setting, the
// current chart, area, port and waypoint file, the instrument ports and
// options. One record of 3572 bytes is record 1 of the configuration file
// (TorbellConfigv1000.cfg in the QuorvelFiles folder of the per-user
// application-data folder); the wind settings are a 24-byte record in
// WindConfig.cfg beside it.
//
// Record layout: fields follow one another with no padding, little-endian;
// texts are fixed-length Latin-1, space-padded. Flags are 16-bit, 0 false
// and -1 true. Colours are 32-bit red + 256 x green + 65536 x blue.
//
// Texts in memory: a text field that has never been assigned is a null
// QString and is stored as zero bytes (a fresh file keeps 256 zero bytes in
// HazardFile); any assigned text, even an empty one, is stored space-padded.
// Reading gives a null QString for a field whose first byte is zero,
// otherwise the text up to its first null without surrounding spaces.
#include "core/leading_number.h"  // the wind texts are read with LeadingNumber
#include "core/route_records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr qsizetype kConfigRecordBytes = 3572;
inline constexpr qsizetype kWindSettingsRecordBytes = 24;

// Colour helper for the stored colour values.
constexpr int32_t RgbColour(int r, int g, int b) { return r + 256 * g + 65536 * b; }

struct ConfigRecord {
    QString ChartName;        // text 256: chart area; its database is ChartName + ".l35" in Charts
    QString ChartFile;        // text 256: chart image path without extension (image = + ".l55")
    QString StreamArea;       // text 256: tidal-stream area (.l25 in TS, .l27 in HarmTS)
    QString WaypointFile;     // text 256: current waypoint file name
    QString WaypointFolder;   // text 256: folder of waypoint, route and hazard files (trailing '/')
    QString GpsType;          // text 128: GPS type index as text
    QString TextFileFolder;   // text 512: folder last used for text files
    QString HazardFile;       // text 256: hazard-area file; only the hazard editor writes it
    QString GribFolder;       // text 256: folder of the last GRIB file opened
    QString Reserved1;        // text 128
    QString PortFile;         // text 256: tide-height port file in TS
    QString PortName;         // text 128: selected tide-height port
    int16_t PortNumber = 0;   // record number of the port in PortFile
    bool ShowChartBoundaries = false;
    bool ShowTideHeights = false;
    float CpaAlarmRange = 0;  // nautical miles
    float VhfRange = 0;       // nautical miles
    float RadarRange = 0;     // nautical miles
    float HorizonRange = 0;   // nautical miles
    float SearchCircle = 0;   // nautical miles
    float Draught = 0;        // metres
    float UnderKeelClearance = 0;  // metres
    float SlackThreshold = 0;      // knots
    bool ShowRangeRings = false;
    int16_t Reserved2 = 0;
    bool AisAsBoatIcon = false;
    int16_t BoatLineWidth = 0;
    bool BoatAheadTidePlot = false;
    float BoatAheadInterval = 0;   // minutes
    int16_t AisLineWidth = 0;
    bool ShowToolbar = false;
    bool NmeaLogOn = false;
    bool GpsThroughAis = false;
    bool ShowAisDetails = false;
    bool AisHistoricalTrack = false;
    bool AisPredictedTrack = false;
    bool AisHeadingVector = false;
    std::array<int16_t, 9> AisLabelData{};
    float ShowStreams = 0;         // 1.0 on, 0.0 off
    float ShowWaypoints = 0;       // 1.0 on, 0.0 off
    int32_t Reserved3 = 0;
    float TrackLineWidth = 0;
    int16_t AisPort = 0;
    int16_t AisBaudCode = 0;
    int16_t GpsPort = 0;
    int16_t GpsBaudCode = 0;
    float CalcInterval = 0;        // minutes
    float AisMinSpeed = 0;         // knots
    float BoatSpeed = 0;           // knots through the water
    float ErrorCircle = 0;         // nautical miles
    float Variation = 0;           // degrees, east positive, west negative
    float ShowTrackComments = 0;   // 1.0 on
    float Reserved4 = 0;
    int16_t GpsRecordInterval = 0; // seconds
    float ShowTrackPlot = 0;       // 1.0 on, 0.0 off
    float Reserved5 = 0;
    int32_t Reserved6 = 0;
    bool SummerTime = false;
    float ClosestSailingAngle = 0; // degrees off the true wind
    float LeewayAngle = 0;         // degrees
    // True once the user has typed a variation: it then stays when the sea
    // area changes. Otherwise Variation follows the loaded area's chart
    // database. Kept in a 2-byte field the record had left unused (0 in
    // every older file: those follow the area).
    bool VariationSetByUser = false;
    float BoatVectorLength = 0;    // nautical miles
    bool HideStreamId = false;
    int16_t Reserved8 = 0;
    bool LeewayOn = false;
    int16_t BarbLineWidth = 0;
    QString ChartFileName;         // text 128: chart file name with extension
    QString ChartFolder;           // text 128: folder of the charts
    float Reserved9 = 0;
    bool ShowWindOverRoute = false;
    bool ShowVectors = false;
    int16_t Reserved10 = 0;
    int16_t Reserved11 = 0;
    int32_t HazardColour = 0;
    int32_t Reserved12 = 0;
    int32_t Reserved13 = 0;
    int16_t Reserved14 = 0;
    int16_t Reserved15 = 0;
    bool FollowVessel = false;
    bool UseTides = false;
    int32_t TrackColour = 0;
    int32_t AisClassAColour = 0;
    int32_t AisClassBColour = 0;
    int32_t CogColour = 0;
    int32_t BoatColour = 0;
    int32_t WindColour = 0;
    int32_t WindFontColour = 0;
    int32_t WindFontSize = 0;
    float BarbLength = 0;
    int16_t BarbSpacing = 0;
    bool BarbDisplayText = false;
    bool UserEnteredWind = false;  // true: the wind settings file; false: the GRIB wind file
    bool ShowWind = false;
    int16_t TideDisplayOption = 0; // 1 heights; 2 also user depth; 3 also draught curve
    int16_t Reserved16 = 0;
    int16_t StreamLength = 0;      // 2 to 12
    int16_t StreamFilled = 0;      // 1 fill, 0 no fill (not a -1 flag)
    int16_t StreamLineWidth = 0;
    int32_t StreamColour = 0;
    bool StreamAsShape = false;
    int32_t StreamFontSize = 0;
    int32_t StreamFontColour = 0;
    int32_t TextSize = 0;
    int32_t TextColour = 0;
    int32_t WaypointColour = 0;
    int32_t WaypointTextColour = 0;
    int32_t WaypointTextSize = 0;
    int16_t WaypointLineWidth = 0;
    int16_t WaypointFill = 0;      // 1 fill, 0 no fill (not a -1 flag)
    int16_t WaypointSize = 0;      // 6 small, 8 medium, 10 large
    bool WaypointIcons = false;
    int32_t CursorX = 0;           // touch cursor, chart viewer pixels
    int32_t CursorY = 0;
    bool MouseAttached = false;    // true mouse, false touch input
    int16_t Reserved17 = 0;
    bool HazardFill = false;
    bool WreckNames = false;
    bool WreckFill = false;
    int32_t WreckColour = 0;
    int32_t UserWreckLineColour = 0;
    int32_t WreckOutlineColour = 0;
    int16_t WreckLineWidth = 0;
    float WreckSearchRange = 0;    // nautical miles
    int32_t DiveSiteColour = 0;
    int32_t ObstructionColour = 0;
    bool WreckAsBoat = false;
    bool ShowObstructionDetails = false;
    int16_t ObstructionLineWidth = 0;
    bool ShowWrecks = false;
    bool ShowObstructions = false;
    bool DisplayDead = false;
    bool DisplayLive = false;
    bool ShowWrecksLayer = false;
    bool ShowObstructionsLayer = false;
    bool ShowUserWrecksLayer = false;
    bool ShowChartName = false;
    bool ShowChartNumber = false;

    bool operator==(const ConfigRecord&) const = default;
};

// The user-entered wind and the wind dialogs' last choices.
struct WindSettingsRecord {
    int16_t ApparentForceOption = 0;
    int16_t ApparentDirOption = 0;
    QString ApparentWindSpeed;  // text 4, knots
    QString ApparentWindDir;    // text 3, degrees
    int16_t TrueForceOption = 0;
    int16_t TrueDirOption = 0;
    QString TrueWindSpeed;      // text 4, knots
    QString TrueWindDir;        // text 3, degrees true the wind blows from
    int16_t PolarSetUp = 0;

    bool operator==(const WindSettingsRecord&) const = default;
};

// Encoding and decoding at the record's fixed offsets. Decoding needs a
// whole record; a shorter buffer gives nothing.
QByteArray EncodeConfigRecord(const ConfigRecord& c);
std::optional<ConfigRecord> DecodeConfigRecord(const QByteArray& bytes);

// The names of the fields of a configuration that no setting of the program
// can hold, in record order: a chart, area or port file name that is not a
// bare file name, a chart file outside the Charts folder of programFolder, a
// real that is not a finite number, a number outside its range or not one
// of its listed values (TideDisplayOption 1 to 3, ...). Empty when the
// configuration is sound. Flags take any value: nonzero is true.
QStringList ImpossibleConfigFields(const ConfigRecord& c, const QString& programFolder);
// The wind settings' fields that no wind can hold, in record order: a speed
// outside 0 to 150 kn or a direction outside 0 to 360 degrees (an empty text
// is allowed). Empty when the settings are sound.
QStringList ImpossibleWindSettingsFields(const WindSettingsRecord& ws);
// The rules of that check that name no field of the record (a misspelt
// rule would never apply); empty when every rule is in use.
QStringList ConfigRulesNamingNoField();
// What the check above lets a field hold, for a message: "from 2 to 12",
// "one of 6, 8, 10"; empty for a field with no rule of its own.
QString ConfigFieldAllowed(const QString& field);
QByteArray EncodeWindSettings(const WindSettingsRecord& w);
std::optional<WindSettingsRecord> DecodeWindSettings(const QByteArray& bytes);

// The defaults of a new configuration. The port of the tide-height window
// and the chart of a first start belong to the sample area that ships in the
// program folder; they are kept here together so that they change in one place.
namespace ConfigDefaults {
inline const QString kChartName = QStringLiteral("Sample Outline");
inline const QString kStreamArea = QStringLiteral("Sample Outline");
inline const QString kChartImage = QStringLiteral("N11-0");           // in Charts, without extension
inline const QString kChartFileName = QStringLiteral("N11-0.cht");
inline const QString kWaypointFile = QStringLiteral("Sample.gpx");
inline const QString kPortFile = QStringLiteral("Sample Outline.hc");  // in TS
inline const QString kPortName = QStringLiteral("Woods Hole");
inline constexpr int16_t kPortNumber = 39;  // Woods Hole in that file
}  // namespace ConfigDefaults

// Sets every field that the defaults writer owns; HazardFile, ShowWind and
// AisLabelData[8] keep the values they have in `base`.
ConfigRecord DefaultConfig(const ConfigRecord& base, const QString& programFolder,
                           const QString& documentsFolder);
// The two sets of wind defaults: written with a new configuration, and
// written at start when only the wind settings file is missing.
WindSettingsRecord DefaultWindSettings();
WindSettingsRecord StartUpWindSettings();


namespace CMQuorvel1 {

// Full paths of the two files: the application data folder +
// ConfigFileName and + WindConfigFileName.
QString ConfigFilePath(const QString& appDataFolder);
QString WindConfigFilePath(const QString& appDataFolder);

// Loading, re-reading and changing the configuration are the settings'
// (SettingsState::LoadConfiguration, ReloadConfiguration,
// ChangeConfiguration).

// The first 25 route points (entries 0 to 24) take the hand-entered wind
// (the settings' ManualWindSpeed and ManualWindDir, as
// SettingsState::LoadConfiguration left them); the other entries are kept.
// The chart window's load calls it right after the load with the route
// owner's winds.
void StartingLegWinds(float manualWindSpeed, float manualWindDir, LegWindList& legWinds);

// The outcome of writing a settings file: true when written; otherwise the
// old file is kept and `failure` says why ("<path> not saved: no space left
// on device"). It stands for a bool wherever one was tested before.
struct SaveResult {
    std::optional<QString> failure;
    operator bool() const { return !failure; }  // NOLINT: tested as a bool by every caller
    QString reason() const { return failure.value_or(QString()); }
};

// How a settings file of one record stands: absent, usable (a file that
// can be read and holds exactly one record of `recordLength` bytes) or
// unusable (anything else at that path).
enum class SettingsFileCheck { Absent, Usable, Unusable };
SettingsFileCheck CheckSettingsFile(const QString& path, qsizetype recordLength);

// Record 1 of the configuration file of `appDataFolder`; nothing when the
// file is not usable or its record holds impossible settings, whose names
// (ImpossibleConfigFields) then go into `impossible` when given.
std::optional<ConfigRecord> ReadConfiguration(const QString& appDataFolder, QStringList* impossible = nullptr);
// A new configuration on this machine: DefaultConfig for the program
// folder, with the variation of the default area for the present year when
// its chart database states one (magnetic_variation.h).
ConfigRecord NewConfiguration(const ConfigRecord& base, const QString& documentsFolder);

// Writes `config` as record 1 of the configuration file of `appDataFolder`,
// atomically.
SaveResult SaveConfiguration(const QString& appDataFolder, const ConfigRecord& config);
// The same pair for the wind settings: re-read into `windSettings` (false,
// and it unchanged, when the file cannot be read as one whole record), and
// written.
bool ReloadWindSettings(const QString& appDataFolder, WindSettingsRecord& windSettings);
SaveResult SaveWindSettings(const QString& appDataFolder, const WindSettingsRecord& windSettings);

// True when `path` names a file that can be opened for reading; a folder,
// an empty text or a missing file gives false.
bool FileExists(const QString& path);

}  // namespace CMQuorvel1
