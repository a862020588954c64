#include "instruments/marshall_comms.h"

#include "platform/serial_ports.h"

namespace MarshallComms {

int OpenComPort(int port, int baudCode)
{
    if (Platform::SioReset(port, kMaxRead, kMaxRead) < 0)
        return 0;
    Platform::SioBaud(port, baudCode);
    Platform::SioDTR(port, Platform::kLineSet);
    Platform::SioRTS(port, Platform::kLineSet);
    Platform::SioParms(port, 0, 0, 8);
    Platform::SioRxClear(port);
    Platform::SioTxClear(port);
    return 1;
}

PortRead ReadPort(int port, int maxChars)
{
    PortRead r;
    r.text.resize(maxChars);
    r.count = Platform::SioGets(port, r.text.data(), maxChars);
    r.text.truncate(r.count > 0 ? r.count : 0);
    return r;
}

PortRead ReadPortBuffer(int port)
{
    PortRead r = ReadPort(port, kMaxRead);
    Platform::SioRxClear(port);
    return r;
}

}  // namespace MarshallComms

namespace Instruments {

namespace {
// The monitor's text of one queried line: `name` and its pin ("Pin 1-IN").
QString LineText(int result, const QString& name, const QString& pin, bool dtrRule)
{
    const QString prefix = name == "DTR" ? QString() : name + " ";
    if (result == Platform::kPortNotOpen)
        return prefix + "Port Not Open\r\n";
    if (result == Platform::kNoSuchPort)
        return prefix + "Port Doesnt exist\r\n";
    if (result == 0)
        return QStringLiteral("%1 Status = CLEAR(%2)\r\n").arg(name, pin);
    // DTR counts as set on any other result; the others only above 1 (a
    // line the device cannot report gives a negative code: no line).
    const bool set = dtrRule ? result > 0 : result > 1;
    if (!set)
        return {};
    return QStringLiteral("%1 Status = SET (%2)\r\n").arg(name, pin);
}
}  // namespace

QString PortLinesText(int port)
{
    QString t;
    t += LineText(Platform::SioDCD(port), "DCD", "Pin 1-IN", false);
    t += "Data In to PC PIN 2\r\n";
    t += "Data Out of PC PIN 3\r\n";
    t += LineText(Platform::SioDTR(port, Platform::kLineRead), "DTR", "Pin 4-OUT", true);
    t += "Signal ground PIN 5\r\n";
    t += LineText(Platform::SioDSR(port), "DSR", "Pin 6-IN", false);
    t += LineText(Platform::SioRTS(port, Platform::kLineRead), "RTS", "Pin 7-OUT", false);
    t += LineText(Platform::SioCTS(port), "CTS", "Pin 8-IN", false);
    t += LineText(Platform::SioRI(port), "RI", "Pin 9-IN", false);
    return t;
}

}  // namespace Instruments
