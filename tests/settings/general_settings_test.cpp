// The general settings dialog's load and OK, as conversions between the
// configuration record and the dialog's texts and choices.
#include "settings/general_settings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Settings;

namespace {

// One program folder is handed to both DefaultConfig and StoreGeneralSettings, so defaults that
// depend on it agree on both sides.
const QString kProgramFolder = QStringLiteral("/opt/quorvel");

// Defaults built from an empty record, so every test starts from the same known configuration.
ConfigRecord defaults() { return DefaultConfig(ConfigRecord{}, kProgramFolder, QStringLiteral("/home/me")); }

// The fields of the default configuration, as the dialog opens on them.
GeneralSettingsFields loadedDefaults()
{
    const ConfigRecord c = defaults();
    // The same record serves as both file and memory, so it makes no difference which of the two a
    // field is read from.
    return LoadGeneralSettings(c, c);
}

// What OK leaves of a record besides the dialog's fields: the track colour
// follows the boat's, and two reserved fields are set.
ConfigRecord afterOk(ConfigRecord c)
{
    // A round trip must equal the loaded record with only these three changes, so any other field
    // that OK alters makes the unchanged-dialog test fail.
    c.TrackColour = c.BoatColour;
    c.Reserved5 = 1.0f;
    c.Reserved8 = 0;
    return c;
}

}  // namespace

// Variation shows as its magnitude followed by E for zero or east and W for west. It keeps two
// decimals at most and drops a leading zero, so -0.5 gives ".5W" and -14.2333 rounds to "14.23W".
// Every case stays within six characters.
TEST(GeneralSettingsLoad, VariationFitsItsBoxWithItsLetter)
{
    const struct {
        float variation;
        const char* text;
    } cases[] = {
        {-2.0f, "2W"},  {0.0f, "0E"},     {1.5f, "1.5E"},     {-0.5f, ".5W"},
        {-12.5f, "12.5W"}, {179.5f, "179.5E"}, {-14.2333f, "14.23W"},
    };
    // Each case starts from fresh defaults and changes only the variation.
    for (const auto& t : cases) {
        ConfigRecord c = defaults();
        c.Variation = t.variation;
        const GeneralSettingsFields f = LoadGeneralSettings(c, c);
        EXPECT_EQ(f.Variation, QLatin1String(t.text)) << t.variation;
        EXPECT_LE(f.Variation.size(), 6);
    }
}

TEST(GeneralSettingsLoad, NumbersListsAndColoursShowAsTheDialogOffersThem)
{
    // Each case pairs a label, a change to the record, the dialog field to read back and the text
    // expected there.
    const struct {
        const char* what;
        std::function<void(ConfigRecord&)> set;
        std::function<QString(const GeneralSettingsFields&)> shown;
        const char* expected;
    } cases[] = {
        {"speed kept whole", [](ConfigRecord& c) { c.BoatSpeed = 12.25f; }, [](auto& f) { return f.BoatSpeed; }, "12.25"},
        {"slack one decimal", [](ConfigRecord& c) { c.SlackThreshold = 2; }, [](auto& f) { return f.Threshold; }, "2.0"},
        {"slack off the list", [](ConfigRecord& c) { c.SlackThreshold = 0.25f; }, [](auto& f) { return f.Threshold; }, "0.25"},
        {"wreck range whole", [](ConfigRecord& c) { c.WreckSearchRange = 2; }, [](auto& f) { return f.WreckRange; }, "2"},
        {"wreck range quarter", [](ConfigRecord& c) { c.WreckSearchRange = 0.25f; }, [](auto& f) { return f.WreckRange; }, "0.25"},
        {"waypoint 6", [](ConfigRecord& c) { c.WaypointSize = 6; }, [](auto& f) { return f.WaypointSize; }, "Small"},
        {"waypoint 8", [](ConfigRecord& c) { c.WaypointSize = 8; }, [](auto& f) { return f.WaypointSize; }, "Medium"},
        {"waypoint 10", [](ConfigRecord& c) { c.WaypointSize = 10; }, [](auto& f) { return f.WaypointSize; }, "Large"},
        {"waypoint 7", [](ConfigRecord& c) { c.WaypointSize = 7; }, [](auto& f) { return f.WaypointSize; }, "Medium"},
        {"outline 0,128,0", [](ConfigRecord& c) { c.UserWreckLineColour = RgbColour(0, 128, 0); },
         [](auto& f) { return f.DiveSiteOutlineColour; }, "Green"},
        {"outline 0,128,128", [](ConfigRecord& c) { c.UserWreckLineColour = RgbColour(0, 128, 128); },
         [](auto& f) { return f.DiveSiteOutlineColour; }, "Dark Green"},
        {"outline black", [](ConfigRecord& c) { c.UserWreckLineColour = 0; },
         [](auto& f) { return f.DiveSiteOutlineColour; }, "Black"},
        {"wreck outline red", [](ConfigRecord& c) { c.WreckOutlineColour = RgbColour(255, 0, 0); },
         [](auto& f) { return f.WreckOutlineColour; }, "Red"},
        {"width off the list", [](ConfigRecord& c) { c.WreckLineWidth = 7; }, [](auto& f) { return f.WreckLineWidth; }, "7"},
    };
    // From the rows: boat speed keeps its two decimals. A slack threshold of 2 shows as "2.0", but
    // 0.25 keeps both decimals. A whole wreck range drops its decimals. Waypoint sizes 6, 8 and 10
    // show as Small, Medium and Large, and 7 falls to Medium. Colours show by name, and a width of
    // 7 shows as its number.
    for (const auto& t : cases) {
        ConfigRecord c = defaults();
        t.set(c);
        EXPECT_EQ(t.shown(LoadGeneralSettings(c, c)), QLatin1String(t.expected)) << t.what;
    }
}

TEST(GeneralSettingsLoad, ChoicesFollowTheirFlags)
{
    ConfigRecord c = defaults();
    c.UserEnteredWind = false;  // the GRIB wind
    c.ShowWind = true;
    c.ShowWindOverRoute = false;
    c.SummerTime = true;
    c.WaypointIcons = false;
    c.ShowObstructionDetails = true;
    GeneralSettingsFields f = LoadGeneralSettings(c, c);
    // The GRIB wind box is ticked exactly when the wind is not user-entered, so the two flags are
    // inverses.
    EXPECT_TRUE(f.UseGribWind);
    EXPECT_TRUE(f.ShowWind);
    EXPECT_TRUE(f.SummerTime);
    EXPECT_FALSE(f.WaypointIcons);
    EXPECT_TRUE(f.ObstructionDetails);

    c.UserEnteredWind = true;
    c.ShowWind = false;
    f = LoadGeneralSettings(c, c);
    EXPECT_FALSE(f.UseGribWind);
    EXPECT_FALSE(f.ShowWind);
}

TEST(GeneralSettingsLoad, FiveFieldsComeFromMemoryAndAllWhenTheFileIsUnread)
{
    ConfigRecord file = defaults();
    ConfigRecord memory = file;
    // Search circle, the stream id, barb text and stream shape flags, and the stream fill are set
    // differently in memory than in the file.
    memory.SearchCircle = 3.5f;
    memory.HideStreamId = !file.HideStreamId;
    memory.BarbDisplayText = !file.BarbDisplayText;
    memory.StreamAsShape = !file.StreamAsShape;
    memory.StreamFilled = file.StreamFilled ? 0 : 1;
    memory.BoatSpeed = 7.5f;  // not one of the five: the file's holds
    memory.CogColour = RgbColour(1, 2, 3);

    // The file record comes first and memory second. Only the five fields changed above are read
    // from memory.
    const GeneralSettingsFields f = LoadGeneralSettings(file, memory);
    EXPECT_EQ(f.SearchCircle, QStringLiteral("3.5"));
    EXPECT_EQ(f.HideStreamId, memory.HideStreamId);
    EXPECT_EQ(f.BarbDisplayText, memory.BarbDisplayText);
    EXPECT_EQ(f.StreamAsShape, memory.StreamAsShape);
    EXPECT_EQ(f.StreamFilled, memory.StreamFilled != 0);
    // Boat speed and COG colour come from the file, even though memory holds other values.
    EXPECT_EQ(f.BoatSpeed, NumberText(file.BoatSpeed));
    EXPECT_EQ(f.CogColour, file.CogColour);

    // With no file record, every field comes from memory.
    const GeneralSettingsFields unread = LoadGeneralSettings(std::nullopt, memory);
    EXPECT_EQ(unread.BoatSpeed, QStringLiteral("7.5"));
    EXPECT_EQ(unread.CogColour, RgbColour(1, 2, 3));
}

TEST(GeneralSettingsOk, RefusesTheFirstFailingCheckWithItsMessage)
{
    // Each case spoils one or two fields of the loaded defaults and gives the expected message and
    // whether it beeps.
    const struct {
        const char* what;
        std::function<void(GeneralSettingsFields&)> set;
        const char* message;
        bool beep;
    } cases[] = {
        {"variation without a letter", [](auto& f) { f.Variation = QStringLiteral("12"); }, "Enter a valid for Variation", false},
        {"variation empty", [](auto& f) { f.Variation = QStringLiteral("  "); }, "Enter a valid for Variation", false},
        {"error distance empty", [](auto& f) { f.ErrorCircle = QString(); },
         "Enter a value for Acceptable Calculation Error Distance", true},
        {"error distance 0", [](auto& f) { f.ErrorCircle = QStringLiteral("0"); },
         "Enter a value greater than 0 for Acceptable Calculation Error Distance", true},
        {"error distance point", [](auto& f) { f.ErrorCircle = QStringLiteral("."); },
         "Enter a value greater than 0 for Acceptable Calculation Error Distance", true},
        {"speed 0", [](auto& f) { f.BoatSpeed = QStringLiteral("0"); }, "Enter a value for Vessel Speed", true},
        {"sailing angle 0", [](auto& f) { f.ClosestSailingAngle = QStringLiteral("0"); },
         "Enter a value for Closest Sailing Angle", true},
        {"interval 0", [](auto& f) { f.CalcInterval = QStringLiteral("0"); }, "Enter a value for Calculation Interval", true},
        {"interval empty", [](auto& f) { f.CalcInterval = QString(); }, "Enter a value for Calculation Interval", true},
        {"barb width 0", [](auto& f) { f.BarbLineWidth = QStringLiteral("0"); }, "Barb line width =0 !!", false},
        {"barb length 0", [](auto& f) { f.BarbLength = QStringLiteral("0"); }, "Barb length =0 !!", false},
        {"barb spacing 0", [](auto& f) { f.BarbSpacing = QStringLiteral("0"); }, "Barb spacing =0 !!", false},
        {"stream width 0", [](auto& f) { f.StreamLineWidth = QStringLiteral("0"); }, "Tidal Stream line width =0 !!", false},
        {"stream length 0", [](auto& f) { f.StreamLength = QStringLiteral("0"); }, "Tidal Stream line length =0 !!", false},
        {"font size 0", [](auto& f) { f.TextSize = QStringLiteral("0"); }, "Font Size = 0 !!", false},
        // Sizes and widths of 0 that would draw nothing, and list texts
        // that are no number.
        {"stream font 0", [](auto& f) { f.StreamFontSize = QStringLiteral("0"); },
         "Enter a value greater than 0 for Tidal Stream Text Font Size", true},
        {"wind font 0", [](auto& f) { f.WindFontSize = QStringLiteral("0"); },
         "Enter a value greater than 0 for Wind Text Font Size", true},
        {"waypoint text 0", [](auto& f) { f.WaypointTextSize = QStringLiteral("0"); },
         "Enter a value greater than 0 for Waypoint Text Size", true},
        {"wreck width 0", [](auto& f) { f.WreckLineWidth = QStringLiteral("0"); },
         "Enter a value greater than 0 for Wreck Outline Width", true},
        {"obstruction width 0", [](auto& f) { f.ObstructionLineWidth = QStringLiteral("0"); },
         "Enter a value greater than 0 for Obstruction Outline Width", true},
        {"wind font empty", [](auto& f) { f.WindFontSize = QString(); }, "Enter a number for Wind Text Font Size", true},
        {"threshold text", [](auto& f) { f.Threshold = QStringLiteral("slack"); },
         "Enter a number for Slack Water Reporting Threshold", true},
        {"barb width text", [](auto& f) { f.BarbLineWidth = QStringLiteral("thin"); }, "Enter a number for Line Width", true},
        {"waypoint width text", [](auto& f) { f.WaypointLineWidth = QStringLiteral("2px"); },
         "Enter a number for Waypoint Line Thickness", true},
        // Values the configuration could not be started with again.
        {"variation 200E", [](auto& f) { f.Variation = QStringLiteral("200E"); }, "Variation must be from -180 to 180", true},
        {"stream length 14", [](auto& f) { f.StreamLength = QStringLiteral("14"); }, "Length (Pixels) must be from 2 to 12", true},
        {"interval 2000", [](auto& f) { f.CalcInterval = QStringLiteral("2000"); },
         "Calculation Interval must be from 1 to 1440", true},
        {"spacing beyond its type", [](auto& f) { f.BarbSpacing = QStringLiteral("70000"); },
         "Barb Spacing (Pixels) must be from 0 to 1000", true},
        // The first failing row is the one reported.
        {"variation before barb width", [](auto& f) {
             // The barb width would also fail, but variation is checked first, so its message is
             // the one reported.
             f.BarbLineWidth = QStringLiteral("0");
             f.Variation = QStringLiteral("3");
         }, "Enter a valid for Variation", false},
        {"speed before interval", [](auto& f) {
             // Both interval and speed fail. Speed is checked first.
             f.CalcInterval = QStringLiteral("0");
             f.BoatSpeed = QString();
         }, "Enter a value for Vessel Speed", true},
    };
    // The same file record is used for every case, so only the dialog fields differ between them.
    const ConfigRecord file = defaults();
    for (const auto& t : cases) {
        GeneralSettingsFields f = loadedDefaults();
        t.set(f);
        // A refusal carries no record, only a message and a beep flag. In these rows "." counts as
        // zero for the error distance, and a barb spacing of 70000 falls outside the 0 to 1000
        // range.
        const StoredSettings s = StoreGeneralSettings(f, file, kProgramFolder);
        EXPECT_FALSE(s.record) << t.what;
        ASSERT_TRUE(s.refusal) << t.what;
        EXPECT_EQ(s.refusal->message, QLatin1String(t.message)) << t.what;
        EXPECT_EQ(s.refusal->beep, t.beep) << t.what;
    }
}

TEST(GeneralSettingsOk, StoresTheConvertedFields)
{
    // Each case changes the loaded defaults and states a condition the stored record must meet.
    const struct {
        const char* what;
        std::function<void(GeneralSettingsFields&)> set;
        std::function<bool(const ConfigRecord&)> stored;
    } cases[] = {
        {"12W", [](auto& f) { f.Variation = QStringLiteral("12W"); }, [](auto& c) { return c.Variation == -12.0f; }},
        {"12w pasted", [](auto& f) { f.Variation = QStringLiteral("12w"); }, [](auto& c) { return c.Variation == -12.0f; }},
        {"12E", [](auto& f) { f.Variation = QStringLiteral(" 12E "); }, [](auto& c) { return c.Variation == 12.0f; }},
        {"12.5W", [](auto& f) { f.Variation = QStringLiteral("12.5W"); }, [](auto& c) { return c.Variation == -12.5f; }},
        {"a changed variation is the user's", [](auto& f) { f.Variation = QStringLiteral("3W"); },
         [](auto& c) { return c.Variation == -3.0f && c.VariationSetByUser; }},
        {"W alone", [](auto& f) { f.Variation = QStringLiteral("W"); }, [](auto& c) { return c.Variation == 0.0f; }},
        {"search circle 0", [](auto& f) { f.SearchCircle = QStringLiteral("0"); },
         [](auto& c) { return c.SearchCircle == 0.01f; }},
        {"wreck range 0.05", [](auto& f) { f.WreckRange = QStringLiteral("0.05"); },
         [](auto& c) { return c.WreckSearchRange == 0.05f; }},
        {"wreck range 0", [](auto& f) { f.WreckRange = QStringLiteral("0"); },
         [](auto& c) { return c.WreckSearchRange == 0.1f; }},
        {"wreck range x", [](auto& f) { f.WreckRange = QStringLiteral("x"); },
         [](auto& c) { return c.WreckSearchRange == 0.1f; }},
        {"track width 0", [](auto& f) { f.LineSize = QStringLiteral("0"); },
         [](auto& c) { return c.TrackLineWidth == 1.0f; }},
        {"waypoint Huge", [](auto& f) { f.WaypointSize = QStringLiteral("Huge"); },
         [](auto& c) { return c.WaypointSize == 8; }},
        {"waypoint Large", [](auto& f) { f.WaypointSize = QStringLiteral("Large"); },
         [](auto& c) { return c.WaypointSize == 10; }},
        {"outline purple", [](auto& f) { f.DiveSiteOutlineColour = QStringLiteral("purple"); },
         [](auto& c) { return c.UserWreckLineColour == RgbColour(255, 255, 0); }},
        {"outline Dark Green", [](auto& f) { f.DiveSiteOutlineColour = QStringLiteral("Dark Green"); },
         [](auto& c) { return c.UserWreckLineColour == 8421376; }},
        {"wreck outline Blue", [](auto& f) { f.WreckOutlineColour = QStringLiteral("Blue"); },
         [](auto& c) { return c.WreckOutlineColour == RgbColour(0, 0, 255); }},
        {"halves to even", [](auto& f) {
             // 2.5 stores as 2 and 3.5 as 4: halves round to the even integer.
             f.BarbSpacing = QStringLiteral("2.5");
             f.StreamLineWidth = QStringLiteral("3.5");
         }, [](auto& c) { return c.BarbSpacing == 2 && c.StreamLineWidth == 4; }},
        {"GRIB wind unticked", [](auto& f) { f.UseGribWind = false; }, [](auto& c) { return c.UserEnteredWind; }},
        {"show wind", [](auto& f) { f.ShowWind = true; }, [](auto& c) { return c.ShowWind; }},
        {"two waypoint colours", [](auto& f) {
             f.WaypointTextColour = 11;
             f.WaypointColour = 22;
         }, [](auto& c) { return c.WaypointColour == 11 && c.WaypointTextColour == 22; }},
        {"obstruction details", [](auto& f) { f.ObstructionDetails = true; },
         [](auto& c) { return c.ShowObstructionDetails; }},
        {"stream fill", [](auto& f) { f.StreamFilled = true; }, [](auto& c) { return c.StreamFilled == 1; }},
    };
    const ConfigRecord file = defaults();
    // From the rows: W makes the variation negative in either letter case, surrounding spaces are
    // dropped, and a bare "W" stores 0. A changed variation sets VariationSetByUser. A search
    // circle of 0 stores 0.01. A wreck range of 0, or one that is not a number, stores 0.1, while
    // 0.05 is kept. A track width of 0 stores 1. An unlisted waypoint size stores 8, and an
    // unlisted colour name stores a fixed colour.
    for (const auto& t : cases) {
        GeneralSettingsFields f = loadedDefaults();
        t.set(f);
        const StoredSettings s = StoreGeneralSettings(f, file, kProgramFolder);
        // If there is a refusal, its message is printed to explain why no record came back.
        ASSERT_TRUE(s.record) << t.what << ": " << (s.refusal ? s.refusal->message.toStdString() : "");
        EXPECT_TRUE(t.stored(*s.record)) << t.what;
    }
}

TEST(GeneralSettingsOk, AnUnchangedDialogStoresWhatItLoaded)
{
    // This record holds values off the dialog's lists or with fractions (slack 0.25, wreck range
    // 0.05, interval 2.5, width 7). It shows that these survive a load followed by OK.
    ConfigRecord odd = defaults();
    odd.Variation = -12.5f;
    odd.BoatSpeed = 12.25f;
    odd.SlackThreshold = 0.25f;
    odd.WreckSearchRange = 0.05f;
    odd.WaypointSize = 10;
    odd.WaypointIcons = true;
    odd.WaypointFill = 1;
    odd.UserWreckLineColour = RgbColour(0, 128, 128);
    odd.WreckOutlineColour = RgbColour(255, 255, 255);
    odd.CogColour = RgbColour(12, 34, 56);
    odd.SummerTime = true;
    odd.UserEnteredWind = false;
    odd.ShowWind = true;
    odd.BoatColour = RgbColour(9, 8, 7);
    odd.StreamLength = 12;
    odd.WreckLineWidth = 7;
    odd.CalcInterval = 2.5f;

    // Both records go through load and then store with no edits. The result must equal the input
    // apart from what afterOk sets.
    for (const ConfigRecord& file : {defaults(), odd}) {
        const StoredSettings s = StoreGeneralSettings(LoadGeneralSettings(file, file), file, kProgramFolder);
        ASSERT_TRUE(s.record) << (s.refusal ? s.refusal->message.toStdString() : "");
        // Compares the whole record, so any field the dialog loses or reshapes on the way through
        // shows up here.
        EXPECT_EQ(*s.record, afterOk(file));
    }
}

TEST(GeneralSettingsOk, OutOfListValuesMapOnTheWayBack)
{
    ConfigRecord file = defaults();
    file.WaypointSize = 7;
    file.UserWreckLineColour = RgbColour(1, 2, 3);
    file.SearchCircle = 0;
    const StoredSettings s = StoreGeneralSettings(LoadGeneralSettings(file, file), file, kProgramFolder);
    ASSERT_TRUE(s.record);
    // Size 7 shows as Medium and stores back as 8, not as 7.
    EXPECT_EQ(s.record->WaypointSize, 8);
    // An unlisted colour does not come back as itself: the round trip stores this green.
    EXPECT_EQ(s.record->UserWreckLineColour, RgbColour(0, 255, 0));
    // A search circle of 0 stores back as 0.01, the same floor as an entered 0.
    EXPECT_EQ(s.record->SearchCircle, 0.01f);
}
