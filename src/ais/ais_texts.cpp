/*
 * Maps the numeric codes carried in AIS messages to the English texts shown for them. Each
 * function checks its code's range before indexing a fixed table, or tests ranges and then single
 * values.
 */
#include "ais/ais_texts.h"

#include <array>

namespace AIS {

QString NavStatusText(int status)
{
    // Codes 0 to 8 index this table; 9 and above, kClassBNavStatus 15 included, read "Not defined"
    // unless the code is the aid marker.
    static const std::array<const char*, 9> texts = {
        "Underway engine", "At anchor", "Not Under Command", "Restricted manoeuvrability",
        "Constrained by draught", "Moored", "Aground", "Fishing", "Underway sailing",
    };
    if (status >= 0 && status < static_cast<int>(texts.size()))
        return QString::fromLatin1(texts[static_cast<size_t>(status)]);
    // The program's own aid marker 100 lies outside the table, so it is tested after it.
    if (status == kAidNavStatus)
        return QStringLiteral("AIS Virtual Mark (Aid to Navigation)");
    return QStringLiteral("Not defined");
}

QString ShipTypeText(int code)
{
    // Ranges are tested before the switch, so e.g. 45 reads "High speed craft" and 72 "Cargo,
    // Hazardous", while 70 and 75 to 79 fall to the switch's "Cargo".
    if (code == 0)
        return QStringLiteral("Not available");
    if (code >= 1 && code <= 19)
        return QStringLiteral("reserved");
    if (code >= 40 && code <= 49)
        return QStringLiteral("High speed craft");
    if (code >= 60 && code <= 69)
        return QStringLiteral("Passenger");
    if (code >= 71 && code <= 74)
        return QStringLiteral("Cargo, Hazardous");
    if (code >= 81 && code <= 84)
        return QStringLiteral("Tanker, Hazardous");
    if (code >= 91 && code <= 94)
        return QStringLiteral("Hazardous");
    // Single codes not covered by the ranges; anything unlisted, such as 90, 95 and above, or a
    // negative code, reads "Not Classified".
    switch (code) {
    case 20: return QStringLiteral("Hazardous");
    case 21: return QStringLiteral("Hazardous category A");
    case 22: return QStringLiteral("Hazardous category B");
    case 23: return QStringLiteral("Hazardous category C");
    case 24: return QStringLiteral("Hazardous category D");
    case 25: case 26: case 27: case 28: case 29: case 38: case 39: return QStringLiteral("Reserved");
    case 30: return QStringLiteral("Fishing");
    case 31: return QStringLiteral("Towing");
    case 32: return QStringLiteral("Towing: exceeds 200m or breadth exceeds 25m");
    case 33: return QStringLiteral("Dredging or underwater ops");
    case 34: return QStringLiteral("Diving ops");
    case 35: return QStringLiteral("Military ops");
    case 36: return QStringLiteral("Sailing");
    case 37: return QStringLiteral("Pleasure Craft");
    case 50: return QStringLiteral("Pilot Vessel");
    case 51: return QStringLiteral("Search and Rescue vessel");
    case 52: return QStringLiteral("Tug");
    case 53: return QStringLiteral("Port Tender");
    case 54: return QStringLiteral("Anti-pollution equipment");
    case 55: return QStringLiteral("55");
    case 56: case 57: return QStringLiteral("Local Vessel");
    case 58: return QStringLiteral("Medical Transport");
    case 59: return QStringLiteral("Ship according to RR Resolution No. 18");
    case 70: case 75: case 76: case 77: case 78: case 79: return QStringLiteral("Cargo");
    case 80: case 85: case 86: case 87: case 88: case 89: return QStringLiteral("Tanker");
    default: return QStringLiteral("Not Classified");  // 90, 95 and above, negative
    }
}

QString AidTypeText(int aidType)
{
    // One text per aid type in code order, so the code is the index, e.g. 9 reads "Beacon,
    // Cardinal N".
    static const std::array<const char*, 32> texts = {
        "Default",
        "Reference point",
        "RACON",
        "Structure",
        "Un-Specified",
        "Light, without sectors",
        "Light, with sectors",
        "Leading Light Front",
        "Leading Light Rear",
        "Beacon, Cardinal N",
        "Beacon, Cardinal E",
        "Beacon, Cardinal S",
        "Beacon, Cardinal W",
        "Beacon, Port hand",
        "Beacon, Starboard hand",
        "Beacon, Preferred Channel port hand",
        "Beacon, Preferred Channel starboard hand",
        "Beacon, Isolated danger",
        "Beacon, Safe water",
        "Beacon, Special mark",
        "Cardinal Mark N",
        "Cardinal Mark E",
        "Cardinal Mark S",
        "Cardinal Mark W",
        "Port hand Mark",
        "Starboard hand Mark",
        "Preferred Channel Port hand",
        "Preferred Channel Starboard hand ",
        "Isolated danger",
        "Safe Water",
        "Special Mark",
        "Light Starboard hand Mark",
    };
    // Codes 0 to 31 index the table; any other code, negative ones included, gives an empty
    // QString.
    if (aidType >= 0 && aidType < static_cast<int>(texts.size()))
        return QString::fromLatin1(texts[static_cast<size_t>(aidType)]);
    return {};
}

}  // namespace AIS
