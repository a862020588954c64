#include "ais/ais_messages.h"

#include "ais/ais_texts.h"

#include <QLocale>
#include <algorithm>

namespace AIS {

namespace {

double Degrees(int32_t raw) { return raw / 600000.0; }

// Call signs are sent padded with spaces (and "@" fill); every space goes.
QString CallSign(const PayloadBits& b, int start)
{
    QString s = b.Text(start, 7);
    s.remove(QLatin1Char(' '));
    return s;
}

// The message is of `type` and holds the fields its decoder reads.
bool Takes(const PayloadBits& b, int type)
{
    return b.size() >= 6 && static_cast<int>(b.Unsigned(0, 6)) == type &&
           b.size() >= MinimumBits(type, static_cast<int>(b.Unsigned(38, 2)));
}

std::optional<ClassAPosition> DecodeClassA(const PayloadBits& b, int type)
{
    if (!Takes(b, type))
        return std::nullopt;
    ClassAPosition r;
    r.type = type;
    r.repeat = static_cast<int>(b.Unsigned(6, 2));
    r.mmsi = b.Unsigned(8, 30);
    r.navStatus = static_cast<int>(b.Unsigned(38, 4));
    r.rateOfTurn = b.Signed(42, 8);
    r.sogKn = static_cast<float>(b.Unsigned(50, 10) / 10.0);
    r.accuracy = b.Unsigned(60, 1) != 0;
    r.position = {Degrees(b.Signed(89, 27)), Degrees(b.Signed(61, 28))};
    r.cogTrueDeg = static_cast<float>(b.Unsigned(116, 12) / 10.0);
    r.headingTrueDeg = static_cast<int>(b.Unsigned(128, 9));
    r.second = static_cast<int>(b.Unsigned(137, 6));
    r.manoeuvre = static_cast<int>(b.Unsigned(143, 2));
    r.raim = b.Unsigned(148, 1) != 0;
    r.radio = b.Unsigned(149, 19);
    return r;
}

}  // namespace

int MinimumBits(int type, int type24Part)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
        return 163;  // the communication state may be cut short
    case 5:
        return 420;  // the last destination character may be cut short
    case 9:
    case 18:
        return 168;
    case 19:
        return 312;
    case 21:
        return 272;  // the name extension is optional
    case 24:
        return type24Part == 0 ? 160 : type24Part == 1 ? 168 : 40;
    default:
        return 0;
    }
}

QString DimensionsText(int bow, int stern, int port, int starboard, float draughtM)
{
    // Shortest decimal form: 1.5, 12, never 1.50 or 12.0.
    QString draught = QString::number(static_cast<double>(draughtM), 'g', 6);
    draught.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return DimensionsText(bow, stern, port, starboard) + QStringLiteral(" x ") + draught;
}

QString DimensionsText(int bow, int stern, int port, int starboard)
{
    return QStringLiteral("%1 x %2").arg(bow + stern).arg(port + starboard);
}

std::optional<ClassAPosition> DecodeType1(const PayloadBits& bits) { return DecodeClassA(bits, 1); }
std::optional<ClassAPosition> DecodeType2(const PayloadBits& bits) { return DecodeClassA(bits, 2); }
std::optional<ClassAPosition> DecodeType3(const PayloadBits& bits) { return DecodeClassA(bits, 3); }

std::optional<StaticVoyage> DecodeType5(const PayloadBits& b)
{
    if (!Takes(b, 5))
        return std::nullopt;
    StaticVoyage r;
    r.repeat = static_cast<int>(b.Unsigned(6, 2));
    r.mmsi = b.Unsigned(8, 30);
    r.aisVersion = static_cast<int>(b.Unsigned(38, 2));
    r.imo = b.Unsigned(40, 30);
    r.callSign = CallSign(b, 70);
    r.name = b.Text(112, 20);
    r.shipType = static_cast<int>(b.Unsigned(232, 8));
    r.shipTypeText = ShipTypeText(r.shipType);
    r.toBowM = static_cast<int>(b.Unsigned(240, 9));
    r.toSternM = static_cast<int>(b.Unsigned(249, 9));
    r.toPortM = static_cast<int>(b.Unsigned(258, 6));
    r.toStarboardM = static_cast<int>(b.Unsigned(264, 6));
    r.epfd = static_cast<int>(b.Unsigned(270, 4));
    r.etaMonth = static_cast<int>(b.Unsigned(274, 4));
    r.etaDay = static_cast<int>(b.Unsigned(278, 5));
    r.etaHour = static_cast<int>(b.Unsigned(283, 5));
    r.etaMinute = static_cast<int>(b.Unsigned(288, 6));
    r.draughtM = static_cast<float>(b.Unsigned(294, 8) / 10.0);
    r.destination = b.Text(302, 20);
    r.dte = b.Unsigned(422, 1) != 0;
    r.dimensions = DimensionsText(r.toBowM, r.toSternM, r.toPortM, r.toStarboardM, r.draughtM);
    return r;
}

std::optional<SarAircraft> DecodeType9(const PayloadBits& b)
{
    if (!Takes(b, 9))
        return std::nullopt;
    SarAircraft r;
    r.repeat = static_cast<int>(b.Unsigned(6, 2));
    r.mmsi = b.Unsigned(8, 30);
    r.altitudeM = static_cast<int>(b.Unsigned(38, 12));
    r.sogKn = static_cast<float>(b.Unsigned(50, 10));
    r.accuracy = b.Unsigned(60, 1) != 0;
    r.position = {Degrees(b.Signed(89, 27)), Degrees(b.Signed(61, 28))};
    r.cogTrueDeg = static_cast<float>(b.Unsigned(116, 12) / 10.0);
    r.second = static_cast<int>(b.Unsigned(128, 6));
    r.regional = static_cast<int>(b.Unsigned(134, 8));
    r.dte = b.Unsigned(142, 1) != 0;
    r.assigned = b.Unsigned(146, 1) != 0;
    r.raim = b.Unsigned(147, 1) != 0;
    r.radio = b.Unsigned(148, 20);
    return r;
}

namespace {

// Bits 6 to 138 of types 18 and 19 (ITU-R M.1371): repeat, MMSI, speed,
// accuracy, position, course, heading and time stamp. The regional bits
// after them differ in width.
void readClassBMotion(const PayloadBits& b, ClassBMotion& r)
{
    r.repeat = static_cast<int>(b.Unsigned(6, 2));
    r.mmsi = b.Unsigned(8, 30);
    r.sogKn = static_cast<float>(b.Unsigned(46, 10) / 10.0);
    r.accuracy = b.Unsigned(56, 1) != 0;
    r.position = {Degrees(b.Signed(85, 27)), Degrees(b.Signed(57, 28))};
    r.cogTrueDeg = static_cast<float>(b.Unsigned(112, 12) / 10.0);
    r.headingTrueDeg = static_cast<int>(b.Unsigned(124, 9));
    r.second = static_cast<int>(b.Unsigned(133, 6));
}

}  // namespace

std::optional<ClassBPosition> DecodeType18(const PayloadBits& b)
{
    if (!Takes(b, 18))
        return std::nullopt;
    ClassBPosition r;
    readClassBMotion(b, r);
    r.regional = static_cast<int>(b.Unsigned(139, 2));
    r.csUnit = b.Unsigned(141, 1) != 0;
    r.display = b.Unsigned(142, 1) != 0;
    r.dsc = b.Unsigned(143, 1) != 0;
    r.band = b.Unsigned(144, 1) != 0;
    r.msg22 = b.Unsigned(145, 1) != 0;
    r.assigned = b.Unsigned(146, 1) != 0;
    r.raim = b.Unsigned(147, 1) != 0;
    r.radio = b.Unsigned(148, 20);
    return r;
}

std::optional<ExtendedClassB> DecodeType19(const PayloadBits& b)
{
    if (!Takes(b, 19))
        return std::nullopt;
    ExtendedClassB r;
    readClassBMotion(b, r);
    r.regional = static_cast<int>(b.Unsigned(139, 4));
    r.name = b.Text(143, 20);
    r.shipType = static_cast<int>(b.Unsigned(263, 8));
    r.shipTypeText = ShipTypeText(r.shipType);
    r.toBowM = static_cast<int>(b.Unsigned(271, 9));
    r.toSternM = static_cast<int>(b.Unsigned(280, 9));
    r.toPortM = static_cast<int>(b.Unsigned(289, 6));
    r.toStarboardM = static_cast<int>(b.Unsigned(295, 6));
    r.epfd = static_cast<int>(b.Unsigned(301, 4));
    r.raim = b.Unsigned(305, 1) != 0;
    r.dte = b.Unsigned(306, 1) != 0;
    r.assigned = b.Unsigned(307, 1) != 0;
    r.dimensions = DimensionsText(r.toBowM, r.toSternM, r.toPortM, r.toStarboardM);
    return r;
}

std::optional<AidToNavigation> DecodeType21(const PayloadBits& b)
{
    if (!Takes(b, 21))
        return std::nullopt;
    AidToNavigation r;
    r.repeat = static_cast<int>(b.Unsigned(6, 2));
    r.mmsi = b.Unsigned(8, 30);
    r.aidType = static_cast<int>(b.Unsigned(38, 5));
    r.aidTypeText = AidTypeText(r.aidType);
    r.name = b.Text(43, 20);
    // A name of all 20 characters goes on in the name extension after the
    // fixed fields (whole characters, at most 14).
    if (r.name.size() == 20 && !r.name.endsWith(QLatin1Char(' ')) && b.size() >= 278)
        r.name += b.Text(272, std::min(14, (b.size() - 272) / 6));
    r.accuracy = b.Unsigned(163, 1) != 0;
    r.position = {Degrees(b.Signed(192, 27)), Degrees(b.Signed(164, 28))};
    r.toBowM = static_cast<int>(b.Unsigned(219, 9));
    r.toSternM = static_cast<int>(b.Unsigned(228, 9));
    r.toPortM = static_cast<int>(b.Unsigned(237, 6));
    r.toStarboardM = static_cast<int>(b.Unsigned(243, 6));
    r.epfd = static_cast<int>(b.Unsigned(249, 4));
    r.second = static_cast<int>(b.Unsigned(253, 6));
    r.offPosition = b.Unsigned(259, 1) != 0;
    r.regional = static_cast<int>(b.Unsigned(260, 8));
    r.raim = b.Unsigned(268, 1) != 0;
    r.virtualAid = b.Unsigned(269, 1) != 0;
    r.assigned = b.Unsigned(270, 1) != 0;
    r.dimensions = DimensionsText(r.toBowM, r.toSternM, r.toPortM, r.toStarboardM);
    return r;
}

std::optional<ClassBStatic> DecodeType24(const PayloadBits& b)
{
    if (!Takes(b, 24))
        return std::nullopt;
    ClassBStatic r;
    r.repeat = static_cast<int>(b.Unsigned(6, 2));
    r.mmsi = b.Unsigned(8, 30);
    r.part = static_cast<int>(b.Unsigned(38, 2));
    if (r.part == 0) {
        r.name = b.Text(40, 20);
    } else if (r.part == 1) {
        r.shipType = static_cast<int>(b.Unsigned(40, 8));
        r.shipTypeText = ShipTypeText(r.shipType);
        r.vendorId = b.Text(48, 7);
        r.callSign = CallSign(b, 90);
        r.toBowM = static_cast<int>(b.Unsigned(132, 9));
        r.toSternM = static_cast<int>(b.Unsigned(141, 9));
        r.toPortM = static_cast<int>(b.Unsigned(150, 6));
        r.toStarboardM = static_cast<int>(b.Unsigned(156, 6));
        r.dimensions = DimensionsText(r.toBowM, r.toSternM, r.toPortM, r.toStarboardM);
    }
    return r;
}

}  // namespace AIS
