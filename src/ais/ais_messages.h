#pragma once
// Decoders of the AIS messages the program keeps (ITU-R M.1371-5): class A
// position reports (types 1, 2, 3), static and voyage data (5), search and
// rescue aircraft (9), class B position reports (18) and extended class B
// position reports (19), aids to navigation (21) and class B static data
// (24, parts A and B).
//
// Each decoder takes the message bits and returns every field of its
// message, or nothing when the message is not of its type or is shorter
// than its fields (kMinimumBits, the lengths gpsd's decoder also takes:
// transmitters in the wild send type 1 to 3 from 163 bits, type 5 from 420
// and type 24 part A from 160; a missing field is never read as 0). Values
// the standard marks as not available pass through unchanged: longitude 181,
// latitude 91, speed 102.3 kn (1023 kn for type 9), course 360, heading 511,
// altitude 4095, status 15.
//
// Units: positions decimal degrees, north and east positive (the raw field
// / 600000); speeds knots; courses and headings degrees true; dimensions
// metres; draught metres.
#include "ais/ais_bits.h"
#include "core/navigation.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace AIS {

inline constexpr float kLonNotAvailable = 181.0f;
inline constexpr float kLatNotAvailable = 91.0f;
inline constexpr float kCogNotAvailable = 360.0f;

// The shortest message each decoder takes, by type; 0 for types not kept.
int MinimumBits(int type, int type24Part = 0);

struct ClassAPosition {  // types 1, 2 and 3
    int type = 0;
    int repeat = 0;
    uint32_t mmsi = 0;
    int navStatus = 0;
    int rateOfTurn = 0;   // raw ROT indicator, -128..127 (-128: not available)
    float sogKn = 0;      // 102.3: not available
    bool accuracy = false;
    CMQuorvel1::Position position;  // longitude 181, latitude 91: not available
    float cogTrueDeg = 0;
    int headingTrueDeg = 0;  // 511: not available
    int second = 0;          // UTC second of the report, 60..63 special
    int manoeuvre = 0;
    bool raim = false;
    uint32_t radio = 0;
};

struct StaticVoyage {  // type 5
    int repeat = 0;
    uint32_t mmsi = 0;
    int aisVersion = 0;
    uint32_t imo = 0;
    QString callSign;        // every space removed
    QString name;            // fill characters dropped, spaces kept
    int shipType = 0;
    QString shipTypeText;
    int toBowM = 0, toSternM = 0, toPortM = 0, toStarboardM = 0;
    int epfd = 0;
    int etaMonth = 0, etaDay = 0, etaHour = 24, etaMinute = 60;  // 0 / 24 / 60: not available
    float draughtM = 0;
    QString destination;
    bool dte = false;
    QString dimensions;      // "12 x 4 x 1.5": length x beam x draught
};

struct SarAircraft {  // type 9
    int repeat = 0;
    uint32_t mmsi = 0;
    int altitudeM = 0;       // 4095: not available
    float sogKn = 0;         // whole knots; 1023: not available
    bool accuracy = false;
    CMQuorvel1::Position position;  // longitude 181, latitude 91: not available
    float cogTrueDeg = 0;
    int second = 0;
    int regional = 0;
    bool dte = false;
    bool assigned = false;
    bool raim = false;
    uint32_t radio = 0;
};

// The opening of both class B position reports (types 18 and 19): the
// same fields at the same bits up to the time stamp.
struct ClassBMotion {
    int repeat = 0;
    uint32_t mmsi = 0;
    float sogKn = 0;
    bool accuracy = false;
    CMQuorvel1::Position position;  // longitude 181, latitude 91: not available
    float cogTrueDeg = 0;
    int headingTrueDeg = 0;
    int second = 0;
    int regional = 0;
};

struct ClassBPosition : ClassBMotion {  // type 18
    bool csUnit = false, display = false, dsc = false, band = false, msg22 = false, assigned = false;
    bool raim = false;
    uint32_t radio = 0;
};

struct ExtendedClassB : ClassBMotion {  // type 19
    QString name;
    int shipType = 0;
    QString shipTypeText;
    int toBowM = 0, toSternM = 0, toPortM = 0, toStarboardM = 0;
    int epfd = 0;
    bool raim = false;
    bool dte = false;
    bool assigned = false;
    QString dimensions;  // "30 x 8": length x beam
};

struct AidToNavigation {  // type 21
    int repeat = 0;
    uint32_t mmsi = 0;
    int aidType = 0;
    QString aidTypeText;
    QString name;  // with its name extension (up to 14 more characters)
    bool accuracy = false;
    CMQuorvel1::Position position;  // longitude 181, latitude 91: not available
    int toBowM = 0, toSternM = 0, toPortM = 0, toStarboardM = 0;
    int epfd = 0;
    int second = 0;
    bool offPosition = false;
    int regional = 0;
    bool raim = false;
    bool virtualAid = false;
    bool assigned = false;
    QString dimensions;  // "30 x 8": length x beam
};

struct ClassBStatic {  // type 24
    int repeat = 0;
    uint32_t mmsi = 0;
    int part = 0;              // 0: part A (name), 1: part B (the rest)
    QString name;              // part A
    int shipType = 0;          // part B
    QString shipTypeText;      // part B
    QString vendorId;          // part B
    QString callSign;          // part B, every space removed
    int toBowM = 0, toSternM = 0, toPortM = 0, toStarboardM = 0;
    QString dimensions;        // part B: "30 x 8"
};

std::optional<ClassAPosition> DecodeType1(const PayloadBits& bits);  // type 1 only
std::optional<ClassAPosition> DecodeType2(const PayloadBits& bits);  // type 2 only
std::optional<ClassAPosition> DecodeType3(const PayloadBits& bits);  // type 3 only
std::optional<StaticVoyage> DecodeType5(const PayloadBits& bits);
std::optional<SarAircraft> DecodeType9(const PayloadBits& bits);
std::optional<ClassBPosition> DecodeType18(const PayloadBits& bits);
std::optional<ExtendedClassB> DecodeType19(const PayloadBits& bits);
std::optional<AidToNavigation> DecodeType21(const PayloadBits& bits);
std::optional<ClassBStatic> DecodeType24(const PayloadBits& bits);

// The dimensions texts: "12 x 4 x 1.5" (draught in the user's decimal
// separator, without trailing zeros) and "30 x 8".
QString DimensionsText(int bow, int stern, int port, int starboard, float draughtM);
QString DimensionsText(int bow, int stern, int port, int starboard);

}  // namespace AIS
