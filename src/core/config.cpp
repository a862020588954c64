/*
 * Converts the configuration and wind-settings records between their structs and fixed-size byte
 * records, checks decoded values against per-field rules, builds default records, and reads and
 * writes each record as record 1 of its own settings file. One layout function per record gives
 * every field's offset, size and name once. Several visitors drive that layout: Decoder fills a
 * struct from a RecordReader, Encoder writes a struct into a RecordWriter, Validator checks values
 * against a rule table, and a local collector gathers the field names. Reading goes from file
 * check to record read, then decode, then validation, and any failed step gives no record. Rules
 * are looked up by the same name strings the layouts pass, so a rule applies only when its name
 * matches exactly.
 */
#include "core/config.h"
#include "platform/file_names.h"

#include "core/area_clock.h"
#include "core/folders.h"
#include "core/leading_number.h"
#include "core/magnetic_variation.h"
#include "core/records.h"
#include "platform/program_folder.h"

#include "core/record_limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>


namespace {

// A fixed text as stored: a field whose first byte is zero was never
// assigned and reads as a null text; otherwise the text up to its first
// null, without surrounding spaces, and never null.
QString readText(const Records::RecordReader& r, qsizetype offset, qsizetype length)
{
    // A zero first byte marks a field that was never written, because the encoder leaves zero
    // bytes for a null text. The null QString therefore survives a round trip, while a field of
    // spaces reads as an assigned text.
    if (r.u8(offset) == 0)
        return QString();
    QString s = r.text(offset, length).trimmed();
    // If trimming gives a null string, an empty non-null one is returned instead, so
    // assigned-but-empty stays distinct from never assigned.
    return s.isNull() ? QStringLiteral("") : s;
}

// This is the counterpart of readText: together they carry the null-versus-assigned distinction
// through the file.
void writeText(Records::RecordWriter& w, qsizetype offset, qsizetype length, const QString& s)
{
    if (!s.isNull())
        w.text(offset, length, s);  // zero bytes stay for a text never assigned
}

// The record layout, written once: each call names a field's offset, for
// texts its length, and its name (for the messages about impossible values).
struct Decoder {
    // Each callback reads one field at its byte offset into the member passed by reference. The
    // name argument is ignored here and matters only to the Validator.
    const Records::RecordReader& r;
    // Texts go through readText, so a never-written field decodes to a null QString rather than an
    // empty one.
    void text(qsizetype o, qsizetype n, const char*, QString& v) { v = readText(r, o, n); }
    void i16(qsizetype o, const char*, int16_t& v) { v = r.i16(o); }
    void i32(qsizetype o, const char*, int32_t& v) { v = r.i32(o); }
    void f32(qsizetype o, const char*, float& v) { v = r.f32(o); }
    void flag(qsizetype o, const char*, bool& v) { v = r.flag(o); }  // any nonzero value is true
};

// Encoder mirrors Decoder. Both are driven by the same layout calls, so encoding and decoding
// cannot disagree about where a field lies.
struct Encoder {
    Records::RecordWriter& w;
    void text(qsizetype o, qsizetype n, const char*, const QString& v) { writeText(w, o, n, v); }
    void i16(qsizetype o, const char*, int16_t v) { w.i16(o, v); }
    void i32(qsizetype o, const char*, int32_t v) { w.i32(o, v); }
    void f32(qsizetype o, const char*, float v) { w.f32(o, v); }
    void flag(qsizetype o, const char*, bool v) { w.flag(o, v); }
};

// Rec is ConfigRecord when decoding and const ConfigRecord when encoding, validating or collecting
// names. One field list therefore serves every visitor. Fields follow each other with no gap and
// flags take 2 bytes. For example, PortNumber at 2944 is PortName's 2816 + 128, and
// ShowChartBoundaries at 2946 is 2944 + 2.
template <typename Rec, typename F>
void configLayout(Rec& c, F&& f)
{
    // Twelve texts fill bytes 0 to 2943: ten of 256 or 128 bytes, TextFileFolder's 512, and
    // PortName ending at 2816 + 128 = 2944.
    f.text(0, 256, "ChartName", c.ChartName);
    f.text(256, 256, "ChartFile", c.ChartFile);
    f.text(512, 256, "StreamArea", c.StreamArea);
    f.text(768, 256, "WaypointFile", c.WaypointFile);
    f.text(1024, 256, "WaypointFolder", c.WaypointFolder);
    f.text(1280, 128, "GpsType", c.GpsType);
    f.text(1408, 512, "TextFileFolder", c.TextFileFolder);
    f.text(1920, 256, "HazardFile", c.HazardFile);
    f.text(2176, 256, "GribFolder", c.GribFolder);
    f.text(2432, 128, "Reserved1", c.Reserved1);
    f.text(2560, 256, "PortFile", c.PortFile);
    f.text(2816, 128, "PortName", c.PortName);
    f.i16(2944, "PortNumber", c.PortNumber);
    f.flag(2946, "ShowChartBoundaries", c.ShowChartBoundaries);
    f.flag(2948, "ShowTideHeights", c.ShowTideHeights);
    f.f32(2950, "CpaAlarmRange", c.CpaAlarmRange);
    f.f32(2954, "VhfRange", c.VhfRange);
    f.f32(2958, "RadarRange", c.RadarRange);
    f.f32(2962, "HorizonRange", c.HorizonRange);
    f.f32(2966, "SearchCircle", c.SearchCircle);
    f.f32(2970, "Draught", c.Draught);
    f.f32(2974, "UnderKeelClearance", c.UnderKeelClearance);
    f.f32(2978, "SlackThreshold", c.SlackThreshold);
    f.flag(2982, "ShowRangeRings", c.ShowRangeRings);
    f.i16(2984, "Reserved2", c.Reserved2);
    f.flag(2986, "AisAsBoatIcon", c.AisAsBoatIcon);
    f.i16(2988, "BoatLineWidth", c.BoatLineWidth);
    f.flag(2990, "BoatAheadTidePlot", c.BoatAheadTidePlot);
    f.f32(2992, "BoatAheadInterval", c.BoatAheadInterval);
    f.i16(2996, "AisLineWidth", c.AisLineWidth);
    f.flag(2998, "ShowToolbar", c.ShowToolbar);
    f.flag(3000, "NmeaLogOn", c.NmeaLogOn);
    f.flag(3002, "GpsThroughAis", c.GpsThroughAis);
    f.flag(3004, "ShowAisDetails", c.ShowAisDetails);
    f.flag(3006, "AisHistoricalTrack", c.AisHistoricalTrack);
    f.flag(3008, "AisPredictedTrack", c.AisPredictedTrack);
    f.flag(3010, "AisHeadingVector", c.AisHeadingVector);
    // The nine 16-bit entries occupy bytes 3012 to 3029, with entry i at 3012 + 2i. They share one
    // name, so one range rule checks each entry and a failure is reported once.
    for (int i = 0; i < 9; ++i)
        f.i16(3012 + 2 * i, "AisLabelData", c.AisLabelData[i]);
    // ShowStreams and ShowWaypoints are stored as 4-byte reals, not flags. With no rule of their
    // own, any finite value passes validation.
    f.f32(3030, "ShowStreams", c.ShowStreams);
    f.f32(3034, "ShowWaypoints", c.ShowWaypoints);
    f.i32(3038, "Reserved3", c.Reserved3);
    f.f32(3042, "TrackLineWidth", c.TrackLineWidth);
    f.i16(3046, "AisPort", c.AisPort);
    f.i16(3048, "AisBaudCode", c.AisBaudCode);
    f.i16(3050, "GpsPort", c.GpsPort);
    f.i16(3052, "GpsBaudCode", c.GpsBaudCode);
    f.f32(3054, "CalcInterval", c.CalcInterval);
    f.f32(3058, "AisMinSpeed", c.AisMinSpeed);
    f.f32(3062, "BoatSpeed", c.BoatSpeed);
    f.f32(3066, "ErrorCircle", c.ErrorCircle);
    f.f32(3070, "Variation", c.Variation);
    f.f32(3074, "ShowTrackComments", c.ShowTrackComments);
    f.f32(3078, "Reserved4", c.Reserved4);
    f.i16(3082, "GpsRecordInterval", c.GpsRecordInterval);
    f.f32(3084, "ShowTrackPlot", c.ShowTrackPlot);
    f.f32(3088, "Reserved5", c.Reserved5);
    f.i32(3092, "Reserved6", c.Reserved6);
    f.flag(3096, "SummerTime", c.SummerTime);
    f.f32(3098, "ClosestSailingAngle", c.ClosestSailingAngle);
    f.f32(3102, "LeewayAngle", c.LeewayAngle);
    f.flag(3106, "VariationSetByUser", c.VariationSetByUser);
    f.f32(3108, "BoatVectorLength", c.BoatVectorLength);
    f.flag(3112, "HideStreamId", c.HideStreamId);
    f.i16(3114, "Reserved8", c.Reserved8);
    f.flag(3116, "LeewayOn", c.LeewayOn);
    f.i16(3118, "BarbLineWidth", c.BarbLineWidth);
    // The two 128-byte texts here sit after the numeric block: 3120 + 128 = 3248 and 3248 + 128 =
    // 3376, where Reserved9 starts.
    f.text(3120, 128, "ChartFileName", c.ChartFileName);
    f.text(3248, 128, "ChartFolder", c.ChartFolder);
    f.f32(3376, "Reserved9", c.Reserved9);
    f.flag(3380, "ShowWindOverRoute", c.ShowWindOverRoute);
    f.flag(3382, "ShowVectors", c.ShowVectors);
    f.i16(3384, "Reserved10", c.Reserved10);
    f.i16(3386, "Reserved11", c.Reserved11);
    f.i32(3388, "HazardColour", c.HazardColour);
    f.i32(3392, "Reserved12", c.Reserved12);
    f.i32(3396, "Reserved13", c.Reserved13);
    f.i16(3400, "Reserved14", c.Reserved14);
    f.i16(3402, "Reserved15", c.Reserved15);
    f.flag(3404, "FollowVessel", c.FollowVessel);
    f.flag(3406, "UseTides", c.UseTides);
    f.i32(3408, "TrackColour", c.TrackColour);
    f.i32(3412, "AisClassAColour", c.AisClassAColour);
    f.i32(3416, "AisClassBColour", c.AisClassBColour);
    f.i32(3420, "CogColour", c.CogColour);
    f.i32(3424, "BoatColour", c.BoatColour);
    f.i32(3428, "WindColour", c.WindColour);
    f.i32(3432, "WindFontColour", c.WindFontColour);
    f.i32(3436, "WindFontSize", c.WindFontSize);
    f.f32(3440, "BarbLength", c.BarbLength);
    f.i16(3444, "BarbSpacing", c.BarbSpacing);
    f.flag(3446, "BarbDisplayText", c.BarbDisplayText);
    f.flag(3448, "UserEnteredWind", c.UserEnteredWind);
    f.flag(3450, "ShowWind", c.ShowWind);
    f.i16(3452, "TideDisplayOption", c.TideDisplayOption);
    f.i16(3454, "Reserved16", c.Reserved16);
    f.i16(3456, "StreamLength", c.StreamLength);
    f.i16(3458, "StreamFilled", c.StreamFilled);
    f.i16(3460, "StreamLineWidth", c.StreamLineWidth);
    f.i32(3462, "StreamColour", c.StreamColour);
    f.flag(3466, "StreamAsShape", c.StreamAsShape);
    f.i32(3468, "StreamFontSize", c.StreamFontSize);
    f.i32(3472, "StreamFontColour", c.StreamFontColour);
    f.i32(3476, "TextSize", c.TextSize);
    f.i32(3480, "TextColour", c.TextColour);
    f.i32(3484, "WaypointColour", c.WaypointColour);
    f.i32(3488, "WaypointTextColour", c.WaypointTextColour);
    f.i32(3492, "WaypointTextSize", c.WaypointTextSize);
    f.i16(3496, "WaypointLineWidth", c.WaypointLineWidth);
    f.i16(3498, "WaypointFill", c.WaypointFill);
    f.i16(3500, "WaypointSize", c.WaypointSize);
    f.flag(3502, "WaypointIcons", c.WaypointIcons);
    f.i32(3504, "CursorX", c.CursorX);
    f.i32(3508, "CursorY", c.CursorY);
    f.flag(3512, "MouseAttached", c.MouseAttached);
    f.i16(3514, "Reserved17", c.Reserved17);
    f.flag(3516, "HazardFill", c.HazardFill);
    f.flag(3518, "WreckNames", c.WreckNames);
    f.flag(3520, "WreckFill", c.WreckFill);
    f.i32(3522, "WreckColour", c.WreckColour);
    f.i32(3526, "UserWreckLineColour", c.UserWreckLineColour);
    f.i32(3530, "WreckOutlineColour", c.WreckOutlineColour);
    f.i16(3534, "WreckLineWidth", c.WreckLineWidth);
    f.f32(3536, "WreckSearchRange", c.WreckSearchRange);
    f.i32(3540, "DiveSiteColour", c.DiveSiteColour);
    f.i32(3544, "ObstructionColour", c.ObstructionColour);
    f.flag(3548, "WreckAsBoat", c.WreckAsBoat);
    f.flag(3550, "ShowObstructionDetails", c.ShowObstructionDetails);
    f.i16(3552, "ObstructionLineWidth", c.ObstructionLineWidth);
    f.flag(3554, "ShowWrecks", c.ShowWrecks);
    f.flag(3556, "ShowObstructions", c.ShowObstructions);
    f.flag(3558, "DisplayDead", c.DisplayDead);
    f.flag(3560, "DisplayLive", c.DisplayLive);
    f.flag(3562, "ShowWrecksLayer", c.ShowWrecksLayer);
    f.flag(3564, "ShowObstructionsLayer", c.ShowObstructionsLayer);
    f.flag(3566, "ShowUserWrecksLayer", c.ShowUserWrecksLayer);
    f.flag(3568, "ShowChartName", c.ShowChartName);
    f.flag(3570, "ShowChartNumber", c.ShowChartNumber);
    // This ties the last field's end, 3570 + 2, to kConfigRecordBytes at compile time, so the
    // constant and the layout's end must change together.
    static_assert(3570 + 2 == kConfigRecordBytes);
}

// There is no padding here either. The 4-byte speed text and 3-byte direction text put the 16-bit
// TrueForceOption at 11 and TrueDirOption at 13.
template <typename Rec, typename F>
void windLayout(Rec& w, F&& f)
{
    f.i16(0, "ApparentForceOption", w.ApparentForceOption);
    f.i16(2, "ApparentDirOption", w.ApparentDirOption);
    f.text(4, 4, "ApparentWindSpeed", w.ApparentWindSpeed);
    f.text(8, 3, "ApparentWindDir", w.ApparentWindDir);
    f.i16(11, "TrueForceOption", w.TrueForceOption);
    f.i16(13, "TrueDirOption", w.TrueDirOption);
    f.text(15, 4, "TrueWindSpeed", w.TrueWindSpeed);
    f.text(19, 3, "TrueWindDir", w.TrueWindDir);
    f.i16(22, "PolarSetUp", w.PolarSetUp);
    static_assert(22 + 2 == kWindSettingsRecordBytes);
}

// What a stored setting may hold. A configuration whose record has the
// right size but holds a value no dialog of the program can store is as
// unreadable as a short one: it is kept aside and the defaults are used.
// Fields not listed take any value, except that every real must be a
// finite number; a flag is true for any nonzero value.
enum class Rule {
    BareFileName,    // a file name with no folder: empty, or no separator, drive, control character, "." or ".."
    InChartsFolder,  // a path inside the program folder's Charts folder
    Range,           // a number from low to high
    Listed,          // one of the listed whole numbers (a text: written as one, or empty)
    NumberText,      // a text that is empty or starts with a number from low to high
};

// low and high apply to Range and NumberText, and listed applies to Listed; the members a rule
// kind does not use stay zero or empty. field must match a layout name character for character.
struct FieldRule {
    const char* field;
    Rule rule;
    double low = 0, high = 0;
    std::vector<int> listed = {};
};

// This is the largest value RgbColour can give: 255 + 256 × 255 + 65536 × 255 = 16777215.
constexpr double kColourMax = 0xFFFFFF;

const std::vector<FieldRule>& configRules()
{
    using R = Rule;
    // The table is built once, on the first call, as a function-local static. GpsType is a text
    // with a Listed rule: when not empty, it must parse as a whole number from 0 to 7.
    static const std::vector<FieldRule> rules = {
        {"ChartName", R::BareFileName},
        {"ChartFile", R::InChartsFolder},
        {"StreamArea", R::BareFileName},
        {"GpsType", R::Listed, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"PortFile", R::BareFileName},
        {"PortNumber", R::Range, 0, RecordLimits::kMaxRecordNumber},
        {"CpaAlarmRange", R::Range, 0, 1000},
        {"VhfRange", R::Range, 0, 1000},
        {"RadarRange", R::Range, 0, 1000},
        {"HorizonRange", R::Range, 0, 1000},
        {"SearchCircle", R::Range, 0, 1000},
        {"Draught", R::Range, 0, 100},
        {"UnderKeelClearance", R::Range, 0, 100},
        {"SlackThreshold", R::Range, 0, RecordLimits::kMaxStreamRateKn},
        {"BoatLineWidth", R::Range, 0, 100},
        {"BoatAheadInterval", R::Range, 0, 1440},
        {"AisLineWidth", R::Range, 0, 100},
        {"AisLabelData", R::Range, 0, 100},
        {"TrackLineWidth", R::Range, 0, 100},
        {"AisPort", R::Range, 0, 255},
        {"AisBaudCode", R::Range, 0, 9},
        {"GpsPort", R::Range, 0, 255},
        {"GpsBaudCode", R::Range, 0, 9},
        {"CalcInterval", R::Range, RecordLimits::kMinCalcIntervalMin, RecordLimits::kMaxCalcIntervalMin},
        {"AisMinSpeed", R::Range, 0, 100},
        {"BoatSpeed", R::Range, 0, 100},
        {"ErrorCircle", R::Range, 0, 1000},
        {"Variation", R::Range, -180, 180},
        {"GpsRecordInterval", R::Range, 0, 3600},
        {"ClosestSailingAngle", R::Range, 0, 180},
        {"LeewayAngle", R::Range, -90, 90},
        {"BoatVectorLength", R::Range, 0, 1000},
        {"BarbLineWidth", R::Range, 0, 100},
        {"ChartFileName", R::BareFileName},
        {"HazardColour", R::Range, 0, kColourMax},
        {"TrackColour", R::Range, 0, kColourMax},
        {"AisClassAColour", R::Range, 0, kColourMax},
        {"AisClassBColour", R::Range, 0, kColourMax},
        {"CogColour", R::Range, 0, kColourMax},
        {"BoatColour", R::Range, 0, kColourMax},
        {"WindColour", R::Range, 0, kColourMax},
        {"WindFontColour", R::Range, 0, kColourMax},
        {"WindFontSize", R::Range, 0, 500},
        {"BarbLength", R::Range, 0, 1000},
        {"BarbSpacing", R::Range, 0, 1000},
        {"TideDisplayOption", R::Listed, 0, 0, {1, 2, 3}},
        {"StreamLength", R::Range, 2, 12},
        {"StreamFilled", R::Listed, 0, 0, {0, 1}},
        {"StreamLineWidth", R::Range, 0, 100},
        {"StreamColour", R::Range, 0, kColourMax},
        {"StreamFontSize", R::Range, 0, 500},
        {"StreamFontColour", R::Range, 0, kColourMax},
        {"TextSize", R::Range, 0, 500},
        {"TextColour", R::Range, 0, kColourMax},
        {"WaypointColour", R::Range, 0, kColourMax},
        {"WaypointTextColour", R::Range, 0, kColourMax},
        {"WaypointTextSize", R::Range, 0, 500},
        {"WaypointLineWidth", R::Range, 0, 100},
        {"WaypointFill", R::Listed, 0, 0, {0, 1}},
        {"WaypointSize", R::Listed, 0, 0, {6, 8, 10}},
        {"CursorX", R::Range, -100000, 100000},
        {"CursorY", R::Range, -100000, 100000},
        {"WreckColour", R::Range, 0, kColourMax},
        {"UserWreckLineColour", R::Range, 0, kColourMax},
        {"WreckOutlineColour", R::Range, 0, kColourMax},
        {"WreckLineWidth", R::Range, 0, 100},
        {"WreckSearchRange", R::Range, 0, 1000},
        {"DiveSiteColour", R::Range, 0, kColourMax},
        {"ObstructionColour", R::Range, 0, kColourMax},
        {"ObstructionLineWidth", R::Range, 0, 100},
    };
    return rules;
}

// The wind settings' speeds and directions are texts typed in the wind
// dialog: a speed no wind can have or a direction off the compass would
// reach every leg's wind and boat speed.
const std::vector<FieldRule>& windRules()
{
    using R = Rule;
    // Only the four wind texts have rules. The option fields and PolarSetUp take any 16-bit value.
    static const std::vector<FieldRule> rules = {
        {"ApparentWindSpeed", R::NumberText, 0, 150},
        {"ApparentWindDir", R::NumberText, 0, 360},
        {"TrueWindSpeed", R::NumberText, 0, 150},
        {"TrueWindDir", R::NumberText, 0, 360},
    };
    return rules;
}

// A linear search by exact, case-sensitive name. It returns the first match, so a duplicated name
// would hide later entries. Null means the field has no rule, which the Validator treats as no
// limit beyond finiteness for reals.
const FieldRule* ruleIn(const std::vector<FieldRule>& rules, const char* field)
{
    for (const FieldRule& r : rules)
        if (std::strcmp(r.field, field) == 0)
            return &r;
    return nullptr;
}

const FieldRule* ruleFor(const char* field) { return ruleIn(configRules(), field); }

// An empty name is allowed: the setting is then simply not made.
bool isBareFileName(const QString& name)
{
    return name.isEmpty() || !Platform::BareFileNameProblem(name);
}

// Stored paths may carry either separator; ".." is resolved before the
// comparison, so "Charts/../../x" is outside.
bool isInChartsFolder(const QString& path, const QString& programFolder)
{
    if (programFolder.isEmpty())
        return true;  // no program folder known: nothing to compare with
    // Backslashes become slashes in both path and folder, so cleanPath and the prefix test see one
    // separator. For example, "C:\P\Charts\A" becomes "C:/P/Charts/A".
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString charts = programFolder + QStringLiteral("/Charts");
    charts.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The trailing slash makes the test stop at a folder boundary. With folder "/p",
    // "/p/ChartsOld/x" fails because it does not start with "/p/Charts/".
    const QString inside = QDir::cleanPath(charts) + QLatin1Char('/');
    const QString cleaned = QDir::cleanPath(p);
    // The cleaned path must be strictly longer than the prefix. "/p/Charts" itself (cleanPath
    // drops a trailing slash) and an empty path, which cleans to empty, are both refused. Unlike
    // the bare-file-name fields, an empty ChartFile is therefore impossible whenever a program
    // folder is given.
    return cleaned.size() > inside.size() && cleaned.startsWith(inside);
}

// Visits the record's fields through the layout and collects the names of
// those whose values break their rule, in record order, each once.
struct Validator {
    // Passed to isInChartsFolder. It is empty for the wind check, whose rules have no
    // InChartsFolder entry.
    QString programFolder;
    // Names of the refused fields, in the order the layout first reaches them, each listed once.
    QStringList impossible;
    // Defaults to the configuration rules. The wind check points it at windRules, so one visitor
    // type serves both layouts.
    const std::vector<FieldRule>* rules = &configRules();

    const FieldRule* ruleFor(const char* field) const { return ruleIn(*rules, field); }

    // Duplicates are dropped, so AisLabelData, visited nine times under one name, appears at most
    // once.
    void refuse(const char* field)
    {
        const QString name = QLatin1String(field);
        if (!impossible.contains(name))
            impossible << name;
    }
    // Every 16-bit, 32-bit and real value arrives as a double, so it compares exactly with the
    // bounds, which are inclusive. For example, StreamLength 1 fails 1 >= 2 and is refused, while
    // 12 passes. The negated test would also refuse NaN.
    void number(const char* field, double v)
    {
        const FieldRule* r = ruleFor(field);
        if (!r)
            return;
        if (r->rule == Rule::Range && !(v >= r->low && v <= r->high))
            refuse(field);
        // Each listed int is converted to double for the comparison. For example, WaypointSize 7
        // is not among 6, 8 and 10, so it is refused.
        if (r->rule == Rule::Listed && std::find(r->listed.begin(), r->listed.end(), v) == r->listed.end())
            refuse(field);
    }
    // The offset and length are ignored. readText has already trimmed the text, and ruleIn gives
    // each text at most one rule.
    void text(qsizetype, qsizetype, const char* field, const QString& v)
    {
        const FieldRule* r = ruleFor(field);
        if (!r)
            return;
        if ((r->rule == Rule::BareFileName && !isBareFileName(v)) ||
            (r->rule == Rule::InChartsFolder && !isInChartsFolder(v, programFolder)))
            refuse(field);
        // toInt must parse the whole text, so "3" passes, while "8" (not listed) and "3a" (not a
        // number) are refused. An empty text is allowed.
        if (r->rule == Rule::Listed && !v.isEmpty()) {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || std::find(r->listed.begin(), r->listed.end(), n) == r->listed.end())
                refuse(field);
        }
        // Only a leading number is needed, and its value is range-checked. For example, "225" lies
        // within 0 to 360, "400" is refused, and a text with no leading number gives nullopt and
        // is refused.
        if (r->rule == Rule::NumberText && !v.trimmed().isEmpty()) {
            const std::optional<float> n = CMQuorvel1::LeadingNumber(v);
            if (!n || !(*n >= r->low && *n <= r->high))
                refuse(field);
        }
    }
    void i16(qsizetype, const char* field, int16_t v) { number(field, v); }
    void i32(qsizetype, const char* field, int32_t v) { number(field, v); }
    // Infinity and NaN are refused for every real, including reals with no rule. Only finite
    // values go on to their rule.
    void f32(qsizetype, const char* field, float v)
    {
        if (!std::isfinite(v))
            refuse(field);
        else
            number(field, v);
    }
    // Flags are never refused, because the decoder reads any nonzero value as true.
    void flag(qsizetype, const char*, bool) {}
};

}  // namespace

// The writer covers kConfigRecordBytes, and the layout writes each field at its offset. Texts
// never assigned leave their zero bytes. The assertion on w.ok() is active only in debug builds.
QByteArray EncodeConfigRecord(const ConfigRecord& c)
{
    Records::RecordWriter w(kConfigRecordBytes);
    configLayout(c, Encoder{w});
    Q_ASSERT(w.ok());
    return w.bytes();
}

QStringList ImpossibleConfigFields(const ConfigRecord& c, const QString& programFolder)
{
    // The rules pointer keeps its default, the configuration table. Only the visitor differs from
    // encoding.
    Validator v{programFolder, {}};
    configLayout(c, v);
    return v.impossible;
}

QStringList ImpossibleWindSettingsFields(const WindSettingsRecord& ws)
{
    // No program folder is needed, because no wind rule is InChartsFolder.
    Validator v{QString(), {}, &windRules()};
    windLayout(ws, v);
    return v.impossible;
}

QStringList ConfigRulesNamingNoField()
{
    // Every field name of the layout, then the rules that name none of them.
    struct Names {
        QStringList names;
        void text(qsizetype, qsizetype, const char* n, const QString&) { names << QLatin1String(n); }
        void i16(qsizetype, const char* n, int16_t) { names << QLatin1String(n); }
        void i32(qsizetype, const char* n, int32_t) { names << QLatin1String(n); }
        void f32(qsizetype, const char* n, float) { names << QLatin1String(n); }
        void flag(qsizetype, const char* n, bool) { names << QLatin1String(n); }
    } visitor;
    // A default-constructed record is enough: the collector keeps only the names the layout
    // passes, never the values.
    const ConfigRecord blank;
    configLayout(blank, visitor);
    QStringList orphans;
    for (const FieldRule& r : configRules())
        if (!visitor.names.contains(QLatin1String(r.field)))
            orphans << QLatin1String(r.field);
    return orphans;
}

// Searches only the configuration rules, so wind fields give an empty text.
QString ConfigFieldAllowed(const QString& field)
{
    for (const FieldRule& r : configRules()) {
        if (field != QLatin1String(r.field))
            continue;
        switch (r.rule) {
        case Rule::Range:
        case Rule::NumberText:
            // QString::number uses its default format. For example, StreamLength gives "from 2 to
            // 12".
            return QStringLiteral("from %1 to %2").arg(QString::number(r.low), QString::number(r.high));
        case Rule::Listed: {
            QStringList values;
            for (int v : r.listed)
                values << QString::number(v);
            return QStringLiteral("one of %1").arg(values.join(QStringLiteral(", ")));
        }
        case Rule::BareFileName:
            return QStringLiteral("a file name without a folder");
        case Rule::InChartsFolder:
            return QStringLiteral("a file in the Charts folder");
        }
    }
    // Empty for a name with no rule, including fields that take any value.
    return {};
}

// A longer buffer is accepted and only its first kConfigRecordBytes are read; a shorter one gives
// nothing. Decoding does not validate: ReadConfiguration runs ImpossibleConfigFields afterwards.
std::optional<ConfigRecord> DecodeConfigRecord(const QByteArray& bytes)
{
    if (bytes.size() < kConfigRecordBytes)
        return std::nullopt;
    Records::RecordReader r(bytes.constData(), kConfigRecordBytes);
    // The struct's member defaults are all overwritten, because the layout visits every member.
    ConfigRecord c;
    configLayout(c, Decoder{r});
    return c;
}

// Built the same way as the configuration record, sized kWindSettingsRecordBytes.
QByteArray EncodeWindSettings(const WindSettingsRecord& ws)
{
    Records::RecordWriter w(kWindSettingsRecordBytes);
    windLayout(ws, Encoder{w});
    Q_ASSERT(w.ok());
    return w.bytes();
}

// As with the configuration, only the first 24 bytes of a longer buffer are read, and no rules are
// applied.
std::optional<WindSettingsRecord> DecodeWindSettings(const QByteArray& bytes)
{
    if (bytes.size() < kWindSettingsRecordBytes)
        return std::nullopt;
    Records::RecordReader r(bytes.constData(), kWindSettingsRecordBytes);
    WindSettingsRecord ws;
    windLayout(ws, Decoder{r});
    return ws;
}

// Paths are joined by plain concatenation, so the folders are expected without a trailing
// separator. For example, "/p" gives ChartFile "/p/Charts/N11-0" and ChartFolder "/p/Charts", and
// that ChartFile passes isInChartsFolder for the same "/p".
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
    // A text, and "1" meets GpsType's Listed rule of 0 to 7.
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
    // The values 1, 4 and 5 and the zeros all lie within AisLabelData's range of 0 to 100.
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
    // -2 degrees (west) is a fallback. NewConfiguration replaces it when the default area's chart
    // database states a variation.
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
    c.VariationSetByUser = false;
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
    // RgbColour(0, 128, 128) is 128 × 256 + 128 × 65536 = 32768 + 8388608 = 8421376, well within
    // kColourMax.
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
    // TideDisplayOption 2, StreamLength 2 (its lower bound), StreamFilled 1, WaypointFill 1 and
    // WaypointSize 6 each satisfy their rules, so a fresh default validates.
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
    // Every wreck and obstruction is read, live and dead alike; the View
    // switches decide what the chart shows. (All four off would select no
    // wreck at all, with no place to change them.)
    c.ShowWrecks = true;
    c.ShowObstructions = true;
    c.DisplayDead = true;
    c.DisplayLive = true;
    c.ShowWrecksLayer = false;
    c.ShowObstructionsLayer = false;
    c.ShowUserWrecksLayer = false;
    c.ShowChartName = false;
    c.ShowChartNumber = false;
    return c;
}

// Apparent wind 5.0 kn from 225 and true wind 5.0 kn from 290. Each text fits its 4- or 3-byte
// field and its NumberText range.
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

// This differs from DefaultWindSettings in the apparent options, both set to 4, and in the wind:
// 14.0 kn from 292 for both apparent and true. "14.0" fills the 4-byte speed field exactly.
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

// The file check comes first, so a missing, wrong-sized or unreadable file gives nothing before
// any record read is tried.
std::optional<QByteArray> readRecord1(const QString& path, qsizetype recordLength)
{
    if (CheckSettingsFile(path, recordLength) != SettingsFileCheck::Usable)
        return std::nullopt;
    return Records::ReadRecord(path, recordLength, 1);
}

// The file is written holding just this one record. WriteRecordFile's result initialises
// SaveResult::failure, so no failure text means the write succeeded.
SaveResult writeRecord1(const QString& path, const QByteArray& record)
{
    return {Records::WriteRecordFile(path, {record})};
}

// The variation of the default area on `date` when its chart database
// states one.
std::optional<float> defaultAreaVariation(const QString& programFolder, const QDate& date)
{
    // The default area's chart database is kChartName + ".l35" in the program folder's Charts
    // folder.
    const QString path =
        QDir(programFolder + QStringLiteral("/Charts")).filePath(ConfigDefaults::kChartName + QStringLiteral(".l35"));
    const AreaVariationRead read = ReadAreaVariationFile(path);
    // When no variation is stated, the caller keeps the record's fallback.
    if (!read.variation)
        return std::nullopt;
    return VariationOnDate(*read.variation, date);
}

}  // namespace

// Plain concatenation with no separator added, as in WindConfigFilePath below.
QString ConfigFilePath(const QString& appDataFolder) { return appDataFolder + ConfigFileName; }
QString WindConfigFilePath(const QString& appDataFolder)
{
    return appDataFolder + WindConfigFileName;
}

SettingsFileCheck CheckSettingsFile(const QString& path, qsizetype recordLength)
{
    // A dangling symbolic link is not Absent: exists() follows the link, so isSymLink catches it.
    // It then fails isFile and is Unusable.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return SettingsFileCheck::Absent;
    // The size must equal one record exactly. For example, a 3571-byte or 3573-byte configuration
    // file is Unusable.
    if (!info.isFile() || info.size() != recordLength)
        return SettingsFileCheck::Unusable;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return SettingsFileCheck::Unusable;
    // A read that returns fewer bytes than recordLength is also Unusable.
    return f.read(recordLength).size() == recordLength ? SettingsFileCheck::Usable : SettingsFileCheck::Unusable;
}

// The steps run in order: usable file, record 1, decode, validate. impossible is written only when
// validation refuses fields and is left untouched on every other outcome.
std::optional<ConfigRecord> ReadConfiguration(const QString& appDataFolder, QStringList* impossible)
{
    const auto rec = readRecord1(ConfigFilePath(appDataFolder), kConfigRecordBytes);
    if (!rec)
        return std::nullopt;
    const auto c = DecodeConfigRecord(*rec);
    if (!c)
        return std::nullopt;
    // Validation uses this running program's folder, so a ChartFile inside another folder's Charts
    // is refused.
    const QStringList bad = ImpossibleConfigFields(*c, Platform::ProgramFolder());
    if (!bad.isEmpty()) {
        if (impossible)
            *impossible = bad;
        return std::nullopt;
    }
    return c;
}

ConfigRecord NewConfiguration(const ConfigRecord& base, const QString& documentsFolder)
{
    // The date comes from AreaClockNow with a default AreaClock and base.SummerTime, not
    // DefaultConfig's SummerTime of false. A variation found there replaces the -2 fallback, and
    // VariationSetByUser stays false.
    ConfigRecord c = DefaultConfig(base, Platform::ProgramFolder(), documentsFolder);
    // A configuration is made before any area is loaded (at start-up and by
    // the start-up window's restore): its clock is UT's.
    if (const std::optional<float> v = defaultAreaVariation(
            Platform::ProgramFolder(), AreaClockNow(AreaClock{}, base.SummerTime).date()))
        c.Variation = *v;
    return c;
}

// Opening the file proves it is readable, not merely present. The QFile closes itself when the
// function returns.
bool FileExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

SaveResult SaveConfiguration(const QString& appDataFolder, const ConfigRecord& config)
{
    return writeRecord1(ConfigFilePath(appDataFolder), EncodeConfigRecord(config));
}

// windSettings is assigned only after both the read and the decode succeed. Unlike
// ReadConfiguration, no rules are checked here.
bool ReloadWindSettings(const QString& appDataFolder, WindSettingsRecord& windSettings)
{
    const auto rec = readRecord1(WindConfigFilePath(appDataFolder), kWindSettingsRecordBytes);
    if (!rec)
        return false;
    const auto w = DecodeWindSettings(*rec);
    if (!w)
        return false;
    windSettings = *w;
    return true;
}

SaveResult SaveWindSettings(const QString& appDataFolder, const WindSettingsRecord& windSettings)
{
    return writeRecord1(WindConfigFilePath(appDataFolder), EncodeWindSettings(windSettings));
}

// legWinds must hold at least 25 entries. Entries 0 to 24 get the same speed and direction.
void StartingLegWinds(float manualWindSpeed, float manualWindDir, LegWindList& legWinds)
{
    // The first 25 route points start with the hand-entered wind.
    for (int leg = 0; leg < 25; ++leg) {
        legWinds[leg].WindSpeed = manualWindSpeed;
        legWinds[leg].WindDirection = manualWindDir;
    }
}

}  // namespace CMQuorvel1
