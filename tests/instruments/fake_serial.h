#pragma once
// A serial layer for tests: ports that exist or not, hold queued text and
// fail on demand.
#include "core/nmea.h"
#include "instruments/instrument_loop.h"

#include <QByteArray>
#include <map>

namespace Instruments {

// Ports that exist or not, hold queued text, and fail on demand.
class FakeSerial final : public SerialLayer {
public:
    struct Port {
        bool present = true;
        bool open = false;
        bool fail = false;
        QByteArray pending;
        int opens = 0;
    };
    std::map<int, Port>* ports;
    explicit FakeSerial(std::map<int, Port>* p) : ports(p) {}
    bool Open(int port, int) override
    {
        Port& p = (*ports)[port];
        ++p.opens;
        p.open = p.present;
        return p.open;
    }
    MarshallComms::PortRead Read(int port, int maxChars) override
    {
        Port& p = (*ports)[port];
        if (!p.open)
            return {{}, -3};
        if (p.fail)
            return {{}, -6};
        MarshallComms::PortRead r{p.pending.left(maxChars), 0};
        p.pending.remove(0, r.text.size());
        r.count = static_cast<int>(r.text.size());
        return r;
    }
    void Close(int port) override { (*ports)[port].open = false; }
    QString Describe(int port) const override { return QString::number(port + 1); }
};

inline QByteArray Nmea(const QByteArray& body)
{
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

}  // namespace Instruments
