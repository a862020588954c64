#pragma once
// The general settings dialog's conversions and checks, free of any window:
// the configuration record in, the dialog's texts and choices out (the
// load), and those texts and choices back to a new record or the first
// reason to refuse them (OK). Nothing is stored until every check passes.
#include "core/config.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace Settings {

// Every text and choice of the dialog, by page. Texts are what the entry
// fields and editable lists hold; colours are 4-byte RGB values with red in
// the low byte.
struct GeneralSettingsFields {
    // General
    QString BoatSpeed;            // "Vessel Speed"
    bool UseTides = false;        // "Use Tidal Streams in Calculations"
    bool Leeway = false;          // "Use Leeway"
    QString Variation;            // "Variation": magnitude then "E" or "W"
    QString CalcInterval;         // "Calculation Interval"
    QString TextSize;             // "Animation Text Font Size"
    QString LineSize;             // "Course &Track Line Width"
    int32_t CogColour = 0;        // "Predicted COG Colour"
    QString ErrorCircle;          // "Course to Steer Range Alarm  (nm)"
    bool ShowChartNumber = false;
    bool ShowChartName = false;
    // Wind
    bool UseGribWind = false;     // "Use Imported GRIB Wind"
    bool ShowWind = false;        // "Show Wind": the wind layer
    QString ClosestSailingAngle;  // "Min Sailing Angle to Wind (Deg)"
    QString LeewayAngle;          // "Leeway Angle"
    QString WindFontSize;         // "Wind Text Font Size"
    int32_t WindFontColour = 0;
    int32_t WindColour = 0;
    bool BarbDisplayText = false;
    QString BarbLineWidth;        // "Line Width"
    QString BarbSpacing;          // "Barb Spacing (Pixels)"
    QString BarbLength;           // "Arrow Length (Pixels)"
    // Time
    bool SummerTime = false;      // "PC Clock set to Summer Time" (else Standard Time)
    // Tidal Streams
    QString SearchCircle;         // "Search Circle radius (nm)"
    bool HideStreamId = false;
    QString Threshold;            // "Slack Water Reporting Threshold"
    QString StreamFontSize;       // "Tidal Stream Text Font Size"
    int32_t StreamFontColour = 0;
    QString StreamLineWidth;      // "Outline Width"
    QString StreamLength;         // "Length (Pixels)"
    bool StreamAsShape = false;
    int32_t StreamColour = 0;     // "Fill Colour"
    bool StreamFilled = false;
    // Waypoints
    bool WaypointIcons = false;   // "Draw Waypoint as an Icon" (else as a circle)
    bool WaypointFill = false;    // "Solid Waypoint"
    QString WaypointSize;         // "Small", "Medium" or "Large"
    QString WaypointLineWidth;    // "Waypoint Line Thickness"
    QString WaypointTextSize;     // "Waypoint Text Size"
    int32_t WaypointTextColour = 0;  // "Text Colour": the record's WaypointColour
    int32_t WaypointColour = 0;      // "Waypoint Colour": the record's WaypointTextColour
    // Wrecks
    bool ShowWrecks = false;
    bool WreckNames = false;
    bool ShowObstructions = false;
    bool ObstructionDetails = false;
    bool DisplayLive = false;
    bool DisplayDead = false;
    QString WreckRange;           // "Wreck Search Range"
    int32_t WreckColour = 0;
    bool WreckFill = false;
    QString WreckOutlineColour;   // a colour name
    bool WreckAsBoat = false;
    QString WreckLineWidth;       // "Wreck Outline Width"
    QString DiveSiteOutlineColour;  // a colour name: "My DiveSites  Outline Colour"
    QString ObstructionLineWidth;   // "Obstruction Outline Width"
    int32_t DiveSiteColour = 0;
    int32_t ObstructionColour = 0;
    // Carried through with no control.
    int32_t TextColour = 0;

    bool operator==(const GeneralSettingsFields&) const = default;
};

// The dialog's fields for the record read from the configuration file;
// five of them (wind strength as text, search circle, stream details, stream
// shape and fill) come from the settings in memory. With no record read,
// every field comes from the settings in memory.
GeneralSettingsFields LoadGeneralSettings(const std::optional<ConfigRecord>& fromFile,
                                          const ConfigRecord& inMemory);

// Why OK refuses the fields: the message, and whether the beep sounds first.
struct SettingsRefusal {
    QString message;
    bool beep = false;
    bool operator==(const SettingsRefusal&) const = default;
};

struct StoredSettings {
    std::optional<ConfigRecord> record;      // set when every check passed
    std::optional<SettingsRefusal> refusal;  // else the first refusal
};

// The record that OK writes: `fromFile` (the record just read from the
// file) with the dialog's fields stored into it, or the first refusal in
// the dialog's fixed order. The new record must also pass
// ImpossibleConfigFields (programFolder as there).
StoredSettings StoreGeneralSettings(const GeneralSettingsFields& fields, const ConfigRecord& fromFile,
                                    const QString& programFolder);

// The texts of the conversions, for the dialog's boxes and its tests.
QString VariationText(float variation);
QString NumberText(float value);
QString ColourName(int32_t colour);        // one of the nine names; "Green" for any other colour
int32_t NamedColour(const QString& name);  // the nine names; yellow for any other text

}  // namespace Settings
