#include "instruments/marshall_comms.h"

#include "instruments/port_diagnostics.h"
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

QString PortLinesText(int port)
{
    return LinesText(QueryLines(port));
}

}  // namespace Instruments
