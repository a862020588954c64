/*
 * Converts between the stored configuration record and the text and flag fields of the general
 * settings dialog. LoadGeneralSettings reads most values from the file's record when one is given,
 * else from the in-memory one, and turns numbers into box text; the barb text, search circle,
 * stream id, stream shape and stream fill fields always come from the in-memory record.
 * StoreGeneralSettings starts from the file's record, parses and writes the fields in a fixed
 * order, and stops at the first refused value with its message and no record. A record that passes
 * every check is tested last with ImpossibleConfigFields. The helpers parse, round and clamp
 * numbers so that out-of-range input reaches those checks instead of overflowing.
 */
#include "settings/general_settings.h"

#include "core/leading_number.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>

namespace Settings {
namespace {

// A list name paired with the RGB value RgbColour packs for it.
struct NamedRgb {
    const char* name;
    int32_t colour;
};

// The outline colours offered by the wreck and dive-site lists, in list order.
const std::array<NamedRgb, 9> kOutlineColours = {{
    {"Cyan", RgbColour(0, 255, 255)},
    {"Magenta", RgbColour(255, 0, 255)},
    {"Yellow", RgbColour(255, 255, 0)},
    {"Blue", RgbColour(0, 0, 255)},
    {"Dark Green", RgbColour(0, 128, 128)},
    {"Green", RgbColour(0, 255, 0)},
    {"Red", RgbColour(255, 0, 0)},
    {"White", RgbColour(255, 255, 255)},
    {"Black", RgbColour(0, 0, 0)},
}};

// The longest variation text the box takes: "179.5W".
constexpr int kVariationChars = 6;

QString integerText(qint64 v) { return QString::number(v); }

// One decimal ("2.0", "0.5") as the threshold list shows it, unless that
// would lose a stored value the list does not hold.
QString oneDecimalText(float v)
{
    // 2.0f gives "2.0", which reads back equal; 0.05f gives "0.1", which does not, so NumberText's
    // "0.05" is shown instead.
    const QString one = QString::number(double(v), 'f', 1);
    return one.toFloat() == v ? one : NumberText(v);
}

QString sizeName(int16_t size)
{
    // 6 and 10 are the stored Small and Large sizes; any other value, including the 8 stored for
    // Medium, shows as Medium.
    if (size == 6)
        return QStringLiteral("Small");
    if (size == 10)
        return QStringLiteral("Large");
    return QStringLiteral("Medium");
}

// The number at the start of a text: blanks skipped, reading stops at the
// first character that cannot continue the number; 0 when there is none.
double leadingNumber(const QString& text)
{
    QString s = text;
    // Spaces anywhere are removed before reading, so "1 2" reads as 12.
    s.remove(QLatin1Char(' '));
    return CMQuorvel1::LeadingNumberText(s, {.leadingSpace = false}).toDouble();
}

// A whole list text as a number: nothing when it is empty or not a number.
std::optional<double> listNumber(const QString& text)
{
    bool ok = false;
    // Unlike leadingNumber the whole trimmed text must parse, so "12px" is refused; a non-finite
    // result is refused too.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Halves go to the even neighbour; a value beyond the field's type is held
// at the type's limit, where the configuration's ranges refuse it.
template <typename Int>
Int wholeNumber(double v)
{
    // nearbyint in the default rounding mode sends halves to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4; comparing in double makes 40000 for int16_t give 32767 instead of wrapping.
    const double r = std::nearbyint(v);
    if (r <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (r >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return Int(r);
}

float toFloat(double v)
{
    // A finite double beyond float's range becomes the largest float of its sign instead of an
    // infinity.
    if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max()))
        return v > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    return float(v);
}

// The dialog's label for each field of the record it stores, for the
// messages that name a field out of range.
QString fieldLabel(const QString& field)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("BoatSpeed"), QStringLiteral("Vessel Speed")},
        {QStringLiteral("Variation"), QStringLiteral("Variation")},
        {QStringLiteral("CalcInterval"), QStringLiteral("Calculation Interval")},
        {QStringLiteral("TextSize"), QStringLiteral("Animation Text Font Size")},
        {QStringLiteral("TrackLineWidth"), QStringLiteral("Course &Track Line Width")},
        {QStringLiteral("ErrorCircle"), QStringLiteral("Course to Steer Range Alarm (nm)")},
        {QStringLiteral("ClosestSailingAngle"), QStringLiteral("Min Sailing Angle to Wind (Deg)")},
        {QStringLiteral("LeewayAngle"), QStringLiteral("Leeway Angle")},
        {QStringLiteral("WindFontSize"), QStringLiteral("Wind Text Font Size")},
        {QStringLiteral("BarbLineWidth"), QStringLiteral("Line Width")},
        {QStringLiteral("BarbSpacing"), QStringLiteral("Barb Spacing (Pixels)")},
        {QStringLiteral("BarbLength"), QStringLiteral("Arrow Length (Pixels)")},
        {QStringLiteral("SearchCircle"), QStringLiteral("Search Circle radius (nm)")},
        {QStringLiteral("SlackThreshold"), QStringLiteral("Slack Water Reporting Threshold")},
        {QStringLiteral("StreamFontSize"), QStringLiteral("Tidal Stream Text Font Size")},
        {QStringLiteral("StreamLineWidth"), QStringLiteral("Outline Width")},
        {QStringLiteral("StreamLength"), QStringLiteral("Length (Pixels)")},
        {QStringLiteral("WaypointLineWidth"), QStringLiteral("Waypoint Line Thickness")},
        {QStringLiteral("WaypointTextSize"), QStringLiteral("Waypoint Text Size")},
        {QStringLiteral("WreckSearchRange"), QStringLiteral("Wreck Search Range")},
        {QStringLiteral("WreckLineWidth"), QStringLiteral("Wreck Outline Width")},
        {QStringLiteral("ObstructionLineWidth"), QStringLiteral("Obstruction Outline Width")},
    };
    // A field with no entry is named by its record name.
    return labels.value(field, field);
}

SettingsRefusal notANumber(const QString& label)
{
    return {QStringLiteral("Enter a number for %1").arg(label), true};
}

SettingsRefusal zeroSize(const QString& label)
{
    return {QStringLiteral("Enter a value greater than 0 for %1").arg(label), true};
}

}  // namespace

QString NumberText(float value)
{
    // Up to seven significant digits, the shortest form.
    return QString::number(double(value), 'g', 7);
}

QString VariationText(float variation)
{
    // Negative is west, zero and positive east; only the magnitude is written, the letter carries
    // the sign.
    const QString letter = variation < 0 ? QStringLiteral("W") : QStringLiteral("E");
    const double magnitude = std::fabs(double(variation));
    // Fewer significant digits until the text and its letter fit the box.
    for (int digits = 7; digits >= 1; --digits) {
        // Exponent forms are skipped and "0." loses its zero, so 0.5 gives ".5E". 12.3456 is too
        // long at 7, 6 and 5 digits and gives "12.35E" at 4; 179.5 gives "179.5W", exactly six
        // characters.
        QString text = QString::number(magnitude, 'g', digits);
        if (text.contains(QLatin1Char('e')))
            continue;
        if (text.startsWith(QLatin1String("0.")))
            text.remove(0, 1);
        if (text.size() + 1 <= kVariationChars)
            return text + letter;
    }
    // Reached when no digit count fits without an exponent, e.g. 123456 gives "123456E", seven
    // characters.
    return QString::number(std::lround(magnitude)) + letter;
}

QString ColourName(int32_t colour)
{
    for (const NamedRgb& c : kOutlineColours)
        if (c.colour == colour)
            return QLatin1String(c.name);
    // A colour not in the list shows as Green.
    return QStringLiteral("Green");
}

int32_t NamedColour(const QString& name)
{
    for (const NamedRgb& c : kOutlineColours)
        if (name == QLatin1String(c.name))
            return c.colour;
    // An unknown name stores the Yellow entry's value.
    return RgbColour(255, 255, 0);
}

GeneralSettingsFields LoadGeneralSettings(const std::optional<ConfigRecord>& fromFile,
                                          const ConfigRecord& inMemory)
{
    // The fields below that read inMemory ignore the file's record.
    const ConfigRecord& c = fromFile ? *fromFile : inMemory;
    GeneralSettingsFields f;
    f.BoatSpeed = NumberText(c.BoatSpeed);
    f.UseTides = c.UseTides;
    f.Leeway = c.LeewayOn;
    f.Variation = VariationText(c.Variation);
    f.CalcInterval = NumberText(c.CalcInterval);
    f.TextSize = integerText(c.TextSize);
    f.LineSize = NumberText(c.TrackLineWidth);
    f.CogColour = c.CogColour;
    f.ErrorCircle = NumberText(c.ErrorCircle);
    f.ShowChartNumber = c.ShowChartNumber;
    f.ShowChartName = c.ShowChartName;

    // The box's flag is the inverse of the stored flag; StoreGeneralSettings inverts it back.
    f.UseGribWind = !c.UserEnteredWind;
    f.ShowWind = c.ShowWind;
    f.ClosestSailingAngle = NumberText(c.ClosestSailingAngle);
    f.LeewayAngle = NumberText(c.LeewayAngle);
    f.WindFontSize = integerText(c.WindFontSize);
    f.WindFontColour = c.WindFontColour;
    f.WindColour = c.WindColour;
    f.BarbDisplayText = inMemory.BarbDisplayText;
    f.BarbLineWidth = integerText(c.BarbLineWidth);
    f.BarbSpacing = integerText(c.BarbSpacing);
    f.BarbLength = NumberText(c.BarbLength);

    f.SummerTime = c.SummerTime;

    f.SearchCircle = NumberText(inMemory.SearchCircle);
    f.HideStreamId = inMemory.HideStreamId;
    // oneDecimalText keeps the threshold in the list's one-decimal form.
    f.Threshold = oneDecimalText(c.SlackThreshold);
    f.StreamFontSize = integerText(c.StreamFontSize);
    f.StreamFontColour = c.StreamFontColour;
    f.StreamLineWidth = integerText(c.StreamLineWidth);
    f.StreamLength = integerText(c.StreamLength);
    f.StreamAsShape = inMemory.StreamAsShape;
    f.StreamColour = c.StreamColour;
    f.StreamFilled = inMemory.StreamFilled != 0;

    f.WaypointIcons = c.WaypointIcons;
    f.WaypointFill = c.WaypointFill != 0;
    f.WaypointSize = sizeName(c.WaypointSize);
    f.WaypointLineWidth = integerText(c.WaypointLineWidth);
    f.WaypointTextSize = integerText(c.WaypointTextSize);
    f.WaypointTextColour = c.WaypointColour;
    f.WaypointColour = c.WaypointTextColour;

    f.ShowWrecks = c.ShowWrecks;
    f.WreckNames = c.WreckNames;
    f.ShowObstructions = c.ShowObstructions;
    f.ObstructionDetails = c.ShowObstructionDetails;
    f.DisplayLive = c.DisplayLive;
    f.DisplayDead = c.DisplayDead;
    f.WreckRange = NumberText(c.WreckSearchRange);
    f.WreckColour = c.WreckColour;
    f.WreckFill = c.WreckFill;
    // An RGB value not among the list's colours loads as Green and is stored as Green's value at
    // the next save.
    f.WreckOutlineColour = ColourName(c.WreckOutlineColour);
    f.WreckAsBoat = c.WreckAsBoat;
    f.WreckLineWidth = integerText(c.WreckLineWidth);
    f.DiveSiteOutlineColour = ColourName(c.UserWreckLineColour);
    f.ObstructionLineWidth = integerText(c.ObstructionLineWidth);
    f.DiveSiteColour = c.DiveSiteColour;
    f.ObstructionColour = c.ObstructionColour;
    f.TextColour = c.TextColour;
    return f;
}

StoredSettings StoreGeneralSettings(const GeneralSettingsFields& f, const ConfigRecord& fromFile,
                                    const QString& programFolder)
{
    // Starting from the file's record keeps every field this dialog does not show; each refusal
    // returns before a record is given back, so the caller gets a whole record or a message.
    ConfigRecord c = fromFile;
    auto refuse = [](SettingsRefusal r) { return StoredSettings{std::nullopt, std::move(r)}; };

    // A list's text as a number; a size or width of 0 is refused as well
    // when `positive`.
    std::optional<SettingsRefusal> listRefusal;
    auto list = [&](const QString& text, const char* label, bool positive) -> double {
        const std::optional<double> v = listNumber(text);
        if (!v) {
            listRefusal = notANumber(QLatin1String(label));
            return 0;
        }
        // The zero test is on the rounded value: with `positive`, "0.4" and "0.5" are refused
        // while "0.6" passes and is stored as 1.
        if (positive && std::nearbyint(*v) == 0)
            listRefusal = zeroSize(QLatin1String(label));
        return *v;
    };

    c.ShowChartName = f.ShowChartName;
    c.ShowChartNumber = f.ShowChartNumber;
    c.StreamFontColour = f.StreamFontColour;
    // Fields are stored and checked in this order, so when several are wrong the message names the
    // first of them here.
    c.StreamFontSize = wholeNumber<int32_t>(list(f.StreamFontSize, "Tidal Stream Text Font Size", true));
    if (listRefusal)
        return refuse(*listRefusal);
    c.WindFontSize = wholeNumber<int32_t>(list(f.WindFontSize, "Wind Text Font Size", true));
    if (listRefusal)
        return refuse(*listRefusal);
    c.WindFontColour = f.WindFontColour;

    {
        const QString v = f.Variation.trimmed();
        // The last character, made upper case, must be W or E; an empty box fails the test.
        const QChar last = v.isEmpty() ? QChar() : v.back().toUpper();
        if (last != QLatin1Char('W') && last != QLatin1Char('E'))
            return refuse({QStringLiteral("Enter a valid for Variation"), false});
        const double sign = last == QLatin1Char('W') ? -1 : 1;
        // The leading number times the letter's sign: "4.5W" gives -4.5 and "3E" gives 3.
        c.Variation = toFloat(leadingNumber(v) * sign);
        // A variation the user changed stays when the sea area changes.
        if (c.Variation != fromFile.Variation)
            c.VariationSetByUser = true;
    }

    // An empty box and one whose leading number is 0 get different messages; "abc" reads as 0 and
    // gets the second.
    if (f.ErrorCircle.trimmed().isEmpty())
        return refuse({QStringLiteral("Enter a value for Acceptable Calculation Error Distance"), true});
    if (leadingNumber(f.ErrorCircle) == 0)
        return refuse({QStringLiteral("Enter a value greater than 0 for Acceptable Calculation Error Distance"), true});

    c.SlackThreshold = toFloat(list(f.Threshold, "Slack Water Reporting Threshold", false));
    if (listRefusal)
        return refuse(*listRefusal);
    c.ErrorCircle = toFloat(leadingNumber(f.ErrorCircle));
    // The search circle is not refused; anything below 0.01, text with no number included, is
    // raised to 0.01.
    c.SearchCircle = std::max(toFloat(leadingNumber(f.SearchCircle)), 0.01f);

    const float speed = toFloat(leadingNumber(f.BoatSpeed));
    // Only exactly 0 is refused here; a negative speed passes this test.
    if (speed == 0)
        return refuse({QStringLiteral("Enter a value for Vessel Speed"), true});
    c.BoatSpeed = speed;

    c.SummerTime = f.SummerTime;

    const double sailingAngle = leadingNumber(f.ClosestSailingAngle);
    if (sailingAngle == 0)
        return refuse({QStringLiteral("Enter a value for Closest Sailing Angle"), true});
    c.ClosestSailingAngle = toFloat(sailingAngle);

    c.HideStreamId = f.HideStreamId;
    c.Reserved8 = 0;

    {
        const double width = list(f.LineSize, "Course &Track Line Width", false);
        if (listRefusal)
            return refuse(*listRefusal);
        // A width of 0 is stored as 1 instead of refused.
        c.TrackLineWidth = width == 0 ? 1.0f : toFloat(width);
        c.Reserved5 = 1.0f;
    }

    const double interval = leadingNumber(f.CalcInterval);
    // Anything below 1, text with no number included, is refused.
    if (interval < 1)
        return refuse({QStringLiteral("Enter a value for Calculation Interval"), true});
    c.CalcInterval = toFloat(interval);

    c.LeewayOn = f.Leeway;
    c.ShowWind = f.ShowWind;
    c.LeewayAngle = toFloat(leadingNumber(f.LeewayAngle));
    c.UseTides = f.UseTides;
    // The track colour is copied from the boat colour already in the record; the dialog has no
    // field for it.
    c.TrackColour = c.BoatColour;
    c.BarbDisplayText = f.BarbDisplayText;
    c.UserEnteredWind = !f.UseGribWind;

    // Rounding comes before the zero test: "0.4" passes list() since `positive` is false, becomes
    // 0 and gets the message below.
    c.BarbLineWidth = wholeNumber<int16_t>(list(f.BarbLineWidth, "Line Width", false));
    if (listRefusal)
        return refuse(*listRefusal);
    if (c.BarbLineWidth == 0)
        return refuse({QStringLiteral("Barb line width =0 !!"), false});
    // The length is rounded to a whole number though the record holds a float.
    c.BarbLength = float(wholeNumber<int32_t>(list(f.BarbLength, "Arrow Length (Pixels)", false)));
    if (listRefusal)
        return refuse(*listRefusal);
    if (c.BarbLength == 0)
        return refuse({QStringLiteral("Barb length =0 !!"), false});
    c.BarbSpacing = wholeNumber<int16_t>(list(f.BarbSpacing, "Barb Spacing (Pixels)", false));
    if (listRefusal)
        return refuse(*listRefusal);
    if (c.BarbSpacing == 0)
        return refuse({QStringLiteral("Barb spacing =0 !!"), false});

    c.StreamAsShape = f.StreamAsShape;
    c.StreamLineWidth = wholeNumber<int16_t>(list(f.StreamLineWidth, "Outline Width", false));
    if (listRefusal)
        return refuse(*listRefusal);
    if (c.StreamLineWidth == 0)
        return refuse({QStringLiteral("Tidal Stream line width =0 !!"), false});
    c.StreamLength = wholeNumber<int16_t>(list(f.StreamLength, "Length (Pixels)", false));
    if (listRefusal)
        return refuse(*listRefusal);
    if (c.StreamLength == 0)
        return refuse({QStringLiteral("Tidal Stream line length =0 !!"), false});
    c.StreamFilled = f.StreamFilled ? 1 : 0;

    c.TextColour = f.TextColour;
    c.StreamColour = f.StreamColour;
    c.CogColour = f.CogColour;
    c.WindColour = f.WindColour;

    c.TextSize = wholeNumber<int32_t>(list(f.TextSize, "Animation Text Font Size", false));
    if (listRefusal)
        return refuse(*listRefusal);
    if (c.TextSize == 0)
        return refuse({QStringLiteral("Font Size = 0 !!"), false});

    c.WaypointTextSize = wholeNumber<int32_t>(list(f.WaypointTextSize, "Waypoint Text Size", true));
    if (listRefusal)
        return refuse(*listRefusal);
    c.WaypointLineWidth = wholeNumber<int16_t>(list(f.WaypointLineWidth, "Waypoint Line Thickness", false));
    if (listRefusal)
        return refuse(*listRefusal);
    c.WaypointFill = f.WaypointFill ? 1 : 0;
    c.WaypointColour = f.WaypointTextColour;
    c.WaypointTextColour = f.WaypointColour;
    // Any text but Small or Large, Medium included, stores 8.
    if (f.WaypointSize == QLatin1String("Small"))
        c.WaypointSize = 6;
    else if (f.WaypointSize == QLatin1String("Large"))
        c.WaypointSize = 10;
    else
        c.WaypointSize = 8;
    c.WaypointIcons = f.WaypointIcons;
    c.UserWreckLineColour = NamedColour(f.DiveSiteOutlineColour);
    c.WreckOutlineColour = NamedColour(f.WreckOutlineColour);

    c.WreckColour = f.WreckColour;
    c.DiveSiteColour = f.DiveSiteColour;
    c.ObstructionColour = f.ObstructionColour;
    c.WreckAsBoat = f.WreckAsBoat;
    c.WreckNames = f.WreckNames;
    c.WreckFill = f.WreckFill;
    c.ShowObstructionDetails = f.ObstructionDetails;

    c.WreckLineWidth = wholeNumber<int16_t>(list(f.WreckLineWidth, "Wreck Outline Width", true));
    if (listRefusal)
        return refuse(*listRefusal);
    c.ObstructionLineWidth = wholeNumber<int16_t>(list(f.ObstructionLineWidth, "Obstruction Outline Width", true));
    if (listRefusal)
        return refuse(*listRefusal);

    c.ShowWrecks = f.ShowWrecks;
    c.ShowObstructions = f.ShowObstructions;
    c.DisplayDead = f.DisplayDead;
    c.DisplayLive = f.DisplayLive;
    {
        // Not a number reads as 0; below 0.01 the nearest sound range.
        const float range = toFloat(leadingNumber(f.WreckRange));
        // A range under 0.01, or text with no number, is stored as 0.1.
        c.WreckSearchRange = range < 0.01f ? 0.1f : range;
    }

    // Values the program could not start with again are refused here, not
    // found impossible at the next start.
    const QStringList impossible = ImpossibleConfigFields(c, programFolder);
    // Only the first impossible field is reported, by its dialog label and the values
    // ConfigFieldAllowed gives for it.
    if (!impossible.isEmpty()) {
        const QString& field = impossible.front();
        const QString allowed = ConfigFieldAllowed(field);
        return refuse({QStringLiteral("%1 must be %2").arg(fieldLabel(field), allowed), true});
    }
    return {c, std::nullopt};
}

}  // namespace Settings
