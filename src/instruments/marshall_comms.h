#pragma once
// Opening an instrument port with its line settings, and reading what a
// port has received: the two sequences the instrument windows share.
#include <QByteArray>
#include <QString>

namespace MarshallComms {

// Opens `port` at the speed of `baudCode` (0-9), 8 data bits, no parity, one
// stop bit, DTR and RTS on, buffers cleared. 1 when open, 0 when not (a
// setting the device refuses does not fail the open).
int OpenComPort(int port, int baudCode);

struct PortRead {
    QByteArray text;  // what was received, at most kMaxRead characters
    int count = 0;    // characters read, or the negative code of the read
};
inline constexpr int kMaxRead = 4096;

// Everything received up to kMaxRead characters; the rest is discarded.
PortRead ReadPortBuffer(int port);
// Up to `maxChars` received characters, the rest left for a later read (the
// instrument loop's read).
PortRead ReadPort(int port, int maxChars);

}  // namespace MarshallComms

namespace Instruments {
// The nine port-line lines of the GPS monitor (each ending CR LF): DCD, data
// in, data out, DTR, signal ground, DSR, RTS, CTS, RI, from the line
// queries of `port` (port_diagnostics.h). A line the device cannot report
// reads UNKNOWN.
QString PortLinesText(int port);
}  // namespace Instruments
