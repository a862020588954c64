#include "core/sample_waypoints.h"

#include "core/folders.h"
#include "core/gpx_start_tag.h"
#include "platform/messages.h"

#include "platform/whole_file.h"

namespace GPXBits {
namespace {

// Headlands, buoys and light vessels on both sides of the English Channel.
// Positions are kept as the texts that go into the file, character for
// character (most longitudes begin with a space, which GPX readers skip).
struct SampleWaypoint {
    const char* name;
    const char* lat;
    const char* lon;
    const char* desc;
    const char* sym;
};

constexpr SampleWaypoint kSamples[] = {
    {"Anvil Point", "50.58233", " -1.930833", "White Tower", "W"},
    {"Bassurelle Buoy", "50.54667", " 0.9633333", "", ""},
    {"Berry Head", "50.4", " -3.455", "White Tower", "W"},
    {"Bridge Buoy(Needles)", "50.66", " -1.613333", "West Cardinal Buoy", "YBY"},
    {"Brighton", "50.8", " -0.105", "", ""},
    {"Cap Frehel", "48.685", " -2.32", "Gray square tower, green lantern", "gray"},
    {"Ch 1 Buoy", "49.72167", " -1.701667", "Gray square tower, green lantern;", "RW"},
    {"Ch de Sein Buoy", "48.06333", " -5.128333", "", ""},
    {"Channel Met Stn", "49.90667", " -2.895", "Racon(O)", "R"},
    {"Dartmouth Approaches", "50.31667", " -3.533333", "", ""},
    {"Dieppe D1 Buoy", "49.95", " 1.025", "", ""},
    {"Dungeness", "50.9", " 0.9783334", "", ""},
    {"East Channel", "49.97833", " -2.481667", "Racon(T)", "Y"},
    {"Exmouth Appr", "50.615", " -3.376667", "", ""},
    {"Granvill Buoy", "48.81667", " -2.7", "", ""},
    {"Greenwich LV", "50.40833", " 0.00166", "", "R"},
    {"Ile de Batz", "48.78", " -4.026667", "", ""},
    {"L Aberwratch Buoy", "48.625", " -4.64", "", ""},
    {"Le Four", "48.525", " -4.833333", "", ""},
    {"Le Harve LV", "49.52833", " -0.17", "", "OWO"},
    {"Le Trieux", "48.93333", " -2.933333", "", ""},
    {"Les Vieux Moines", "48.31667", " -4.783333", "", ""},
    {"Lizard", "49.91667", " -5.2", "", ""},
    {"Manacles Buoy", "50.045", " -5.03", "", ""},
    {"N Alderney", "49.7475", " -2.171667", "", ""},
    {"NE Guernsey", "49.51667", " -2.466667", "", ""},
    {"Ouistreham Buoy", "49.33333", " -0.2416667", "", ""},
    {"Owers Lanby", "50.62167", " -0.7766666", "", ""},
    {"Perros Guirec (E)", "48.86167", " -3.35", "", ""},
    {"Plymouth Appr", "50.31667", " -4.183333", "", ""},
    {"Portland Bill", "50.48333", " -2.455", "", ""},
    {"Royal Sovereign", "50.725", " 0.435", "Wh tower, heli platform", "WRW"},
    {"Runnel Stone", "50.01416", " -5.666667", "South Cardinal Buoy", "YB"},
    {"Salcombe", "50.18333", " -3.776667", "", ""},
    {"SE Guernsey", "49.41667", " -2.508333", "", ""},
    {"Shoreham", "50.81667", " -0.245", "", ""},
    {"St Catherines", "50.55833", " -1.296667", "", ""},
    {"St Malo Freeway", "48.71667", " -2.15", "", ""},
    {"St Vaast Entrance", "49.58717", " -1.251667", "", ""},
    {"Start Point", "50.18833", " -3.641667", "", "WB"},
    {"SW Jersey", "49.16667", " -2.283333", "", ""},
    {"Treguier", "48.90833", " -3.2", "", ""},
    {"Ushant NE Buoy", "48.765", " -5.193333", "", ""},
    {"Bembridge Ledge Buoy", "50.685833333", "-1.046833333", "", "BYB"},
    {"East Bramble", "50.787166667", "-1.227333333", "", "BYB"},
    {"Hamble Point", "50.835833333", "-1.311", "", "YB"},
    {"Lepe Spit", "50.779666667", "-1.344", "", "YB"},
};
static_assert(std::size(kSamples) == 47);

QByteArray sampleText()
{
    QByteArray t;
    const QByteArray crlf("\r\n");
    t += "<?xml version=\"1.0\"?>" + crlf;
    t += kGpxStartTag + crlf;
    for (const auto& w : kSamples) {
        t += QByteArray("<wpt lat=\"") + w.lat + "\" lon=\"" + w.lon + "\">" + crlf;
        t += QByteArray("   <name>") + w.name + "</name>" + crlf;
        t += QByteArray("   <desc>") + w.desc + "</desc>" + crlf;
        t += QByteArray("   <sym>") + w.sym + "</sym>" + crlf;
        t += "</wpt>" + crlf;
    }
    t += "</gpx>" + crlf;
    return t;
}

}  // namespace

bool WriteSampleWaypointFileTo(const QString& path)
{
    if (const std::optional<QString> failed = Platform::SaveWholeFile(path, sampleText() + "\r\n")) {
        Platform::MsgBox(QStringLiteral("Unable to create a Sample Waypoint File.\n") + *failed);
        return false;
    }
    return true;
}

bool WriteSampleWaypointFile(const SettingsState& settings)
{
    return WriteSampleWaypointFileTo(CORE::SampleWaypointFilePath(settings));
}

}  // namespace GPXBits
