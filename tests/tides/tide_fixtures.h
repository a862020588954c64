#pragma once
// Small ports made by the tests.
#include "tides/port_record.h"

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

}  // namespace TideFixtures
