#include "core/sample_waypoints.h"

#include "core/folders.h"
#include "core/gpx_start_tag.h"
#include "platform/messages.h"

#include "platform/whole_file.h"

namespace GPXBits {
namespace {

// The default sea area's (Sample Outline) sample waypoints: its NOAA current
// stations, as tools/sample_area/waypoints.py writes them into
// data/Waypoints/Sample Outline.gpx, the file these bytes must equal.
// Positions are kept as the texts that go into the file, character for
// character.
struct SampleWaypoint {
    const char* name;
    const char* lat;
    const char* lon;
    const char* desc;
    const char* sym;
};

constexpr SampleWaypoint kSamples[] = {
    {"Providence River", "41.8087", "-71.39747", "NOAA nb0101", ""},
    {"Sagamore Bridge", "41.77617", "-70.5433", "NOAA COD0902", ""},
    {"Cape Cod Canal", "41.77553", "-70.49932", "NOAA COD0901", ""},
    {"Bournedale", "41.76654", "-70.56702", "NOAA COD0903", ""},
    {"Wareham River", "41.745", "-70.70667", "NOAA ACT2031", ""},
    {"Nayatt Point", "41.72833", "-71.36", "NOAA ACT2246", ""},
    {"Warren", "41.72833", "-71.28833", "NOAA ACT2196", ""},
    {"Barnstable Harbor", "41.72667", "-70.27333", "NOAA ACT1546", ""},
    {"Hog Neck", "41.72389", "-70.63938", "NOAA COD0905", ""},
    {"Fall River Entrance", "41.6999", "-71.17842", "NOAA nb0201", ""},
    {"Abiels Ledge", "41.68973", "-70.67081", "NOAA COD0906", ""},
    {"Mount Hope Point", "41.68", "-71.21167", "NOAA ACT2181", ""},
    {"Patience Island", "41.65833", "-71.35333", "NOAA ACT2236", ""},
    {"Common Fence Point", "41.65", "-71.245", "NOAA ACT2176", ""},
    {"Hog Island", "41.64667", "-71.295", "NOAA ACT2171", ""},
    {"Mount Hope Bridge", "41.64", "-71.25833", "NOAA ACT2166", ""},
    {"Cleveland Ledge", "41.63223", "-70.69685", "NOAA COD0907", ""},
    {"Almy Point Bridge", "41.62167", "-71.22", "NOAA ACT2076", ""},
    {"Dennis Port", "41.61667", "-70.115", "NOAA ACT1641", ""},
    {"Point Gammon", "41.58833", "-70.25667", "NOAA ACT1741", ""},
    {"Dyer Island", "41.58667", "-71.30833", "NOAA ACT2156", ""},
    {"Quonset Point", "41.5834", "-71.3957", "NOAA nb0301", ""},
    {"Conanicut Point", "41.575", "-71.34167", "NOAA ACT2151", ""},
    {"West Island", "41.5657", "-70.81098", "NOAA COD0908", ""},
    {"Pollock Rip Channel", "41.565", "-69.92333", "NOAA ACT1611", ""},
    {"Monomoy Point", "41.55833", "-70.15", "NOAA ACT1646", ""},
    {"Monomoy Pt.", "41.55", "-70.02167", "NOAA ACT1626", ""},
    {"Waquoit Bay Entrance", "41.54833", "-70.53", "NOAA ACT1811", ""},
    {"Dumpling Rocks", "41.53333", "-70.91833", "NOAA ACT1966", ""},
    {"Gould Island", "41.53167", "-71.35833", "NOAA ACT2141", ""},
    {"L'Hommedieu Shoal", "41.52667", "-70.57667", "NOAA ACT1816", ""},
    {"Woods Hole", "41.51929", "-70.68289", "NOAA COD0911", ""},
    {"Nobska Point", "41.51833", "-70.61833", "NOAA ACT1821", ""},
    {"Juniper Point", "41.51588", "-70.67167", "NOAA COD0912", ""},
    {"Rose Island", "41.50667", "-71.35167", "NOAA ACT2126", ""},
    {"Black Point", "41.50667", "-71.22", "NOAA ACT2071", ""},
    {"Weepecket Island", "41.50667", "-70.73833", "NOAA ACT1951", ""},
    {"Dutch Island", "41.505", "-71.41", "NOAA ACT2216", ""},
    {"West Chop", "41.49333", "-70.595", "NOAA ACT1801", ""},
    {"East Chop", "41.485", "-70.55833", "NOAA ACT1791", ""},
    {"Halfmoon Shoal", "41.48417", "-70.1925", "NOAA ACT1656", ""},
    {"Bull Point", "41.48", "-71.35", "NOAA ACT2106", ""},
    {"Tarpaulin Cove", "41.47167", "-70.725", "NOAA ACT1841", ""},
    {"Norton Point", "41.46833", "-70.665", "NOAA ACT1836", ""},
    {"Penikese Island", "41.465", "-70.93667", "NOAA ACT1936", ""},
    {"Beavertail Point", "41.45833", "-71.41167", "NOAA ACT2201", ""},
    {"Cape Poge Lt.", "41.45833", "-70.4", "NOAA ACT1731", ""},
    {"Castle Hill", "41.45667", "-71.37833", "NOAA ACT2101", ""},
    {"Robinsons Hole", "41.44972", "-70.8067", "NOAA COD0913", ""},
    {"Cross Rip Channel", "41.44833", "-70.29167", "NOAA ACT1726", ""},
    {"Brenton Point", "41.43167", "-71.37667", "NOAA ACT2096", ""},
    {"Cape Poge Light", "41.42417", "-70.48333", "NOAA ACT1771", ""},
    {"Canapitsit Channel", "41.42414", "-70.90788", "NOAA COD0915", ""},
    {"Tuckernuck Shoal", "41.405", "-70.17333", "NOAA ACT1676", ""},
    {"Gay Head", "41.40167", "-70.85333", "NOAA ACT1861", ""},
    {"Great Point", "41.39333", "-70.06167", "NOAA ACT1666", ""},
    {"Muskeget I.", "41.35", "-70.285", "NOAA ACT1696", ""},
    {"Muskeget Channel", "41.34833", "-70.42", "NOAA ACT1706", ""},
    {"Eel Pt.", "41.32167", "-70.17", "NOAA ACT1691", ""},
    {"Muskeget Rock", "41.32", "-70.39333", "NOAA ACT1701", ""},
    {"Old Man Shoal", "41.22667", "-69.98333", "NOAA ACT1591", ""},
    {"Tuckernuck Island", "41.22617", "-70.28167", "NOAA ACT1601", ""},
};
static_assert(std::size(kSamples) == 62);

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

bool WriteSampleWaypointFile(const QString& documentsFolder)
{
    return WriteSampleWaypointFileTo(CORE::SampleWaypointFilePath(documentsFolder));
}

}  // namespace GPXBits
