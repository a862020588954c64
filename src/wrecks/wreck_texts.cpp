/*
 * Turns the coded columns of a wreck row into English text. Each numeric code is looked up in its
 * own fixed table, and each flag code in a table of countries. A code missing from its table gives
 * that function's fallback text, which differs per function and is empty for the depth method,
 * depth quality, water level, datum and bottom texture lookups. The code tables are constant; only
 * the flag lookup keeps state, a hash filled on its first call.
 */
#include "wrecks/wreck_texts.h"

#include <QHash>
#include <algorithm>
#include <iterator>

namespace WrecksModule {

namespace {

// One entry of a code table. The codes within each table are distinct, so the first match is the
// only one.
struct Code {
    int32_t code;
    const char* text;
};

// Scans the table from its start and returns the first entry with the code, read as Latin-1, which
// suits the plain ASCII texts of these tables. For example, looking up 2 in kWreckCategory gives
// "Dangerous wreck", while 0 gives the fallback.
template <size_t N>
QString lookUp(const Code (&table)[N], int32_t code, const char* fallback)
{
    const auto it = std::find_if(std::begin(table), std::end(table), [code](const Code& c) { return c.code == code; });
    return QString::fromLatin1(it == std::end(table) ? fallback : it->text);
}

// Wreck categories 1 to 5; any other code, 0 included, reads "Un categorised".
constexpr Code kWreckCategory[] = {
    {1, "Non dangerous wreck"},
    {2, "Dangerous wreck"},
    {3, "Distributed remains of wreck"},
    {4, "Wreck showing mast(s)"},
    {5, "Wreck showing any portion of hull or superstructure"},
};

// Obstruction categories 1 to 10 and a second run from 501 to 509. A code between the runs, such
// as 11 or 500, falls back to "Uncategorised".
constexpr Code kObstructionCategory[] = {
    {1, "Snag/stump"},
    {2, "wellhead"},
    {3, "diffuser"},
    {4, "crib"},
    {5, "fish haven"},
    {6, "foul area"},
    {7, "foul ground"},
    {8, "Ice Boom"},
    {9, "ground tackle"},
    {10, "Boom"},
    {501, "well protection structure"},
    {502, "subsea installation"},
    {503, "pipeline obstruction"},
    {504, "free standing conductor pipe"},
    {505, "manifold"},
    {506, "storage tank"},
    {507, "template"},
    {508, "pontoon"},
    {509, "sundry objects"},
};

// Status codes 1 to 18 without 10, and 501 to 510. Code 10 reads "Not classified", like any other
// code not listed.
constexpr Code kWreckStatus[] = {
    {1, "permanent"},
    {2, "occasional"},
    {3, "recommended"},
    {4, "not in use"},
    {5, "periodic/intermittent"},
    {6, "reserved"},
    {7, "temporary"},
    {8, "private"},
    {9, "mandatory"},
    {11, "extinguished"},
    {12, "illuminated"},
    {13, "historic"},
    {14, "public"},
    {15, "synchronised"},
    {16, "watched"},
    {17, "un-watched"},
    {18, "existence doubtful"},
    {501, "active/in use"},
    {502, "claimed"},
    {503, "practice and/or exercise purposes"},
    {504, "recognised"},
    {505, "dead"},
    {506, "lifted"},
    {507, "mass grave"},
    {508, "exploration"},
    {509, "production"},
    {510, "suspended"},
};

// Positioning methods 1 to 26; anything else reads "Not Specified".
constexpr Code kPositionMethod[] = {
    {1, "Compass Cross Bearings"},
    {2, "Compass Bearing and Radar Range"},
    {3, "DECCA navigator"},
    {4, "Differential Global Positioning System"},
    {5, "Distance Line"},
    {6, "Electronic Distance Measuring System"},
    {7, "Electronic Optical Distance Measuring System"},
    {8, "Global Positioning System"},
    {9, "HI-FIX Parabolic or Hydrotrac"},
    {10, "HI-FIX 6 Parabolic"},
    {11, "Two-range HI-FIX"},
    {12, "Horizontal sextant angle"},
    {13, "Hyper-Fix"},
    {14, "Lambda Parabolic"},
    {15, "Two-range Lambda"},
    {16, "LORAN Chain C"},
    {17, "Air photography"},
    {18, "Pulse"},
    {19, "Radar (Navigational)"},
    {20, "Radar (Alpine or other precise Radar)"},
    {21, "Sea-Fix"},
    {22, "Ships Inertial Navigation System"},
    {23, "Satnav transit"},
    {24, "Syledis"},
    {25, "Theodolite"},
    {26, "Triangulation"},
};

// Depth methods 1 to 14. An unlisted code gives an empty string, so the caller gets no text rather
// than a placeholder.
constexpr Code kDepthMethod[] = {
    {1, "found by echo-sounder/precision depth recorder"},
    {2, "found by side scan sonar"},
    {3, "found by multi-beam/sonar array"},
    {4, "found by diver"},
    {5, "found by lead-line"},
    {6, "swept by wire-drag"},
    {7, "found by laser"},
    {8, "swept by vertical acoustic system"},
    {9, "found by electromagnetic sensor"},
    {10, "photogrammetry"},
    {11, "satellite imagery"},
    {12, "found by levelling"},
    {13, "swept by side-scan sonar"},
    {14, "computer generated"},
};

// Depth quality codes 1 to 11; any other code gives empty text.
constexpr Code kDepthQuality[] = {
    {1, "depth known"},
    {2, "depth unknown"},
    {3, "doubtful sounding"},
    {4, "unreliable sounding"},
    {5, "no bottom found at value shown"},
    {6, "least depth known"},
    {7, "least depth unknown, safe clearance at depth shown"},
    {8, "value reported (not surveyed)"},
    {9, "value reported (not confirmed)"},
    {10, "maintained depth"},
    {11, "not regularly maintained"},
};

// Water level effect codes 1 to 7; any other code gives empty text.
constexpr Code kWaterLevelEffect[] = {
    {1, "partly submerged at high water"},
    {2, "always dry"},
    {3, "always under water/submerged"},
    {4, "covers and uncovers"},
    {5, "awash"},
    {6, "subject to inundation and flooding"},
    {7, "floating"},
};

// Vertical datums 1 to 30, and 501; any other code gives empty text.
constexpr Code kVerticalDatum[] = {
    {1, "Mean Low Water Springs"},
    {2, "Mean lower low water springs"},
    {3, "Mean Sea Level"},
    {4, "Lowest Low Water"},
    {5, "Mean Low Water"},
    {6, "Lowest Low water Springs"},
    {7, "Approximate mean low water springs"},
    {8, "Indian Spring Low Water"},
    {9, "Low water springs"},
    {10, "Approximate lowest astronomical tide"},
    {11, "Nearly lowest low water"},
    {12, "Mean lower low water"},
    {13, "Low water"},
    {14, "Approximate mean low water"},
    {15, "Approximate mean lower low water"},
    {16, "Mean High Water"},
    {17, "Mean High Water Springs"},
    {18, "High Water"},
    {19, "Approximate mean sea Level"},
    {20, "High Water Springs"},
    {21, "Mean higher high water"},
    {22, "Equinoctial spring low water"},
    {23, "Lowest Astronomical Tide"},
    {24, "Local Datum"},
    {25, "International Great Lakes Datum 1985 (IGLD 1985)"},
    {26, "Mean Water Level"},
    {27, "Lower low water large tide"},
    {28, "Higher high water large tide"},
    {29, "Nearly highest high water"},
    {30, "Highest Astronomical Tide"},
    {501, "Mean Tide Level"},
};

// Bottom textures. The listed codes skip 10, 12, 13, 15 and 16, which give empty text like any
// unlisted code.
constexpr Code kBottomTexture[] = {
    {1, "mud"},
    {2, "clay"},
    {3, "silt"},
    {4, "sand"},
    {5, "stone"},
    {6, "gravel"},
    {7, "pebbles"},
    {8, "cobbles"},
    {9, "rock"},
    {11, "lava"},
    {14, "coral"},
    {17, "shells"},
    {18, "boulder"},
};

// Magnetic anomaly codes start at 501, so any code below that, 0 included, reads "No Data".
constexpr Code kMagneticAnomaly[] = {
    {501, "nil"},
    {502, "slight"},
    {503, "moderate"},
    {504, "strong"},
};

// A flag entry: a two-letter code and the country's name. Names are stored as UTF-8 because some
// use letters outside ASCII.
struct Country {
    const char* code;
    const char* name;  // UTF-8
};

// Ordered by name; the codes are unique.
constexpr Country kFlags[] = {
    {"AL", "Albania"},
    {"DZ", "Algeria"},
    {"AO", "Angola"},
    {"AG", "Antigua and Barbuda"},
    {"AR", "Argentina"},
    {"AW", "Aruba"},
    {"AU", "Australia"},
    {"AT", "Austria"},
    {"BS", "Bahamas"},
    {"BH", "Bahrain"},
    {"BD", "Bangladesh"},
    {"BB", "Barbados"},
    {"BE", "Belgium"},
    {"BZ", "Belize"},
    {"BJ", "Benin"},
    {"BO", "Bolivia"},
    {"BR", "Brazil"},
    {"BN", "Brunei Darussalam"},
    {"BG", "Bulgaria"},
    {"KH", "Cambodia"},
    {"CM", "Cameroon"},
    {"CA", "Canada"},
    {"CV", "Cape Verde"},
    {"CL", "Chile"},
    {"CN", "China"},
    {"CO", "Colombia"},
    {"KM", "Comoros"},
    {"CD", "Congo (Democratic Republic of)"},
    {"CG", "Congo (Republic of)"},
    {"CK", "Cook Islands"},
    {"CR", "Costa-Rica"},
    {"CI", "Côte d'Ivoire"},
    {"HR", "Croatia"},
    {"CU", "Cuba"},
    {"CY", "Cyprus"},
    {"DK", "Denmark"},
    {"DJ", "Djibouti"},
    {"DM", "Dominica"},
    {"DO", "Dominican Republic"},
    {"EC", "Ecuador"},
    {"EG", "Egypt"},
    {"SV", "El Salvador"},
    {"GQ", "Equatorial Guinea"},
    {"ER", "Eritrea"},
    {"EE", "Estonia"},
    {"ET", "Ethiopia"},
    {"FJ", "Fiji"},
    {"FI", "Finland"},
    {"FR", "France"},
    {"GA", "Gabon"},
    {"GM", "Gambia"},
    {"DE", "Germany"},
    {"GH", "Ghana"},
    {"GR", "Greece"},
    {"GD", "Grenada"},
    {"GT", "Guatemala"},
    {"GN", "Guinea"},
    {"GW", "Guinea-Bissau"},
    {"GY", "Guyana"},
    {"HT", "Haiti"},
    {"HN", "Honduras"},
    {"IS", "Iceland"},
    {"IN", "India"},
    {"ID", "Indonesia"},
    {"IR", "Iran"},
    {"IQ", "Iraq"},
    {"IE", "Ireland"},
    {"IL", "Israel"},
    {"IT", "Italy"},
    {"JM", "Jamaica"},
    {"JP", "Japan"},
    {"JO", "Jordan"},
    {"KE", "Kenya"},
    {"KI", "Kiribati"},
    {"KP", "Korea (Democratic Peoples Republic of)"},
    {"KR", "Korea (Republic of)"},
    {"KW", "Kuwait"},
    {"LV", "Latvia"},
    {"LB", "Lebanon"},
    {"LR", "Liberia"},
    {"LY", "Libyan Arab Jamahiriya"},
    {"LT", "Lithuania"},
    {"MG", "Madagascar"},
    {"MW", "Malawi"},
    {"MY", "Malaysia"},
    {"MV", "Maldives"},
    {"MT", "Malta"},
    {"MH", "Marshall Islands"},
    {"MR", "Mauritania"},
    {"MU", "Mauritius"},
    {"MX", "Mexico"},
    {"FM", "Micronesia (Federated States of)"},
    {"MC", "Monaco"},
    {"MA", "Morocco"},
    {"MZ", "Mozambique"},
    {"MM", "Myanmar"},
    {"NA", "Namibia"},
    {"NR", "Nauru"},
    {"NL", "Netherlands"},
    {"NZ", "New Zealand"},
    {"NI", "Nicaragua"},
    {"NG", "Nigeria"},
    {"NU", "Niue"},
    {"NO", "Norway"},
    {"OM", "Oman"},
    {"PK", "Pakistan"},
    {"PW", "Palau"},
    {"PA", "Panama"},
    {"PG", "Papua New Guinea"},
    {"PY", "Paraguay"},
    {"PE", "Peru"},
    {"PH", "Philippines"},
    {"PL", "Poland"},
    {"PT", "Portugal"},
    {"QA", "Qatar"},
    {"RO", "Romania"},
    {"RU", "Russian Federation"},
    {"KN", "Saint Kitts and Nevis"},
    {"LC", "Saint Lucia"},
    {"VC", "Saint Vincent and the Grenadines"},
    {"WS", "Samoa"},
    {"ST", "Sao Tome and Principe"},
    {"SA", "Saudi Arabia"},
    {"SN", "Senegal"},
    {"CS", "Serbia and Montenegro"},
    {"SC", "Seychelles"},
    {"SL", "Sierra Leone"},
    {"SG", "Singapore"},
    {"SI", "Slovenia"},
    {"SB", "Solomon Islands"},
    {"SO", "Somalia"},
    {"ZA", "South Africa (Republic of)"},
    {"ES", "Spain"},
    {"LK", "Sri Lanka"},
    {"SD", "Sudan"},
    {"SR", "Suriname"},
    {"SE", "Sweden"},
    {"SY", "Syrian Arab Republic"},
    {"TZ", "Tanzania"},
    {"TH", "Thailand"},
    {"TG", "Togo"},
    {"TK", "Tokelau"},
    {"TO", "Tonga"},
    {"TT", "Trinidad & Tobago"},
    {"TN", "Tunisia"},
    {"TR", "Turkey"},
    {"TV", "Tuvalu"},
    {"GB", "United Kingdom"},
    {"UA", "Ukraine"},
    {"AE", "United Arab Emirates"},
    {"UY", "Uruguay"},
    {"US", "United States of America"},
    {"VU", "Vanuatu"},
    {"VE", "Venezuela"},
    {"VN", "Viet Nam"},
    {"YE", "Yemen"},
};

}  // namespace

// Each function pairs one table with its fallback. The int16_t codes widen to int32_t for the
// search, so a negative code simply misses and takes the fallback.
QString WreckCategoryText(int32_t code) { return lookUp(kWreckCategory, code, "Un categorised"); }
QString ObstructionCategoryText(int32_t code) { return lookUp(kObstructionCategory, code, "Uncategorised"); }
QString WreckStatusText(int32_t code) { return lookUp(kWreckStatus, code, "Not classified"); }
QString PositionMethodText(int32_t code) { return lookUp(kPositionMethod, code, "Not Specified"); }
QString DepthMethodText(int16_t code) { return lookUp(kDepthMethod, code, ""); }
QString DepthQualityText(int16_t code) { return lookUp(kDepthQuality, code, ""); }
QString WaterLevelEffectText(int16_t code) { return lookUp(kWaterLevelEffect, code, ""); }
QString VerticalDatumText(int16_t code) { return lookUp(kVerticalDatum, code, ""); }
QString BottomTextureText(int16_t code) { return lookUp(kBottomTexture, code, ""); }
QString MagneticAnomalyText(int16_t code) { return lookUp(kMagneticAnomaly, code, "No Data"); }

QString FlagText(const QString& code)
{
    // The hash is built once, on the first call, from every flag entry; C++ initialises this
    // static only once, even when first calls run at the same time.
    static const QHash<QString, QString> byCode = [] {
        QHash<QString, QString> h;
        for (const Country& c : kFlags)
            h.insert(QString::fromLatin1(c.code), QString::fromUtf8(c.name));
        return h;
    }();
    // The match is exact and case-sensitive: "GB" gives "United Kingdom", but "gb", an empty code
    // or an unlisted code gives "unknown".
    return byCode.value(code, QStringLiteral("unknown"));
}

}  // namespace WrecksModule
