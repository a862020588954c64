#pragma once
// Small ports made by the tests.
#include "tides/astronomy.h"
#include "tides/port_record.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

#include <QString>
#include <QVector>

namespace TideFixtures {

// A semidiurnal port of moderate range (spring range about 3.7 m) with all
// four constituents, no shallow water and no seasonal change.
inline TidePorts::PortRecord FourConstituentPort()
{
    TidePorts::PortRecord p;
    p.PortNo = QStringLiteral("1");
    p.PortName = QStringLiteral("Testhaven");
    p.Lat = 50.5f;
    p.Lon = -1.5f;
    p.Z0 = 3.0f;
    p.M2g = 150.0f;
    p.M2Hm = 1.4f;
    p.S2g = 190.0f;
    p.S2Hm = 0.45f;
    p.K1g = 40.0f;
    p.K1Hm = 0.08f;
    p.O1g = 350.0f;
    p.O1Hm = 0.07f;
    p.MonthHM2.fill(p.M2Hm);
    p.MonthDZ0.fill(0.0f);
    return p;
}

// Every port of the shipped port files: the two sample areas and the
// reference ports. `file` names the file for test messages.
struct SamplePort {
    QString file;
    TidePorts::PortRecord port;
};
inline QVector<SamplePort> SamplePorts()
{
    QVector<SamplePort> out;
    for (const char* name : {"TS/Sample Outline.hc", "TS/UK.hc", "Refports.hc"}) {
        const TidePorts::PortFile file =
            TidePorts::ReadPortFile(QStringLiteral(QUORVEL_SOURCE_DIR "/data/") + QLatin1String(name));
        for (const TidePorts::PortRecord& p : file.ports)
            out.push_back({QLatin1String(name), p});
    }
    return out;
}

// The constituents the four composites stand for, as the reference takes
// them: each family member with its share of the composite's amplitude and
// the composite's phase lag less the member's fixed lag offset.
inline QJsonArray ReferenceConstituents(const TidePorts::PortRecord& p)
{
    QJsonArray out;
    const double H[4] = {p.MonthHM2[0], p.S2Hm, p.K1Hm, p.O1Hm};
    const double g[4] = {p.M2g, p.S2g, p.K1g, p.O1g};
    for (const TideAstronomy::FamilyMember& m : TideAstronomy::FamilyMembers(2000, 1)) {
        const int c = int(m.composite);
        double phase = std::fmod(g[c] - m.offsetDeg + 360.0, 360.0);
        out.append(QJsonObject{{"name", m.name}, {"amplitude", m.ratio * H[c]}, {"phase", phase}});
    }
    return out;
}

}  // namespace TideFixtures
