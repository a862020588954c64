#pragma once
// The port diagnostics without their window: the texts of a port's control
// lines from the serial layer's result codes, the speeds offered with their
// baud-rate codes, how received bytes show in the received box, and the
// comms raw log (the received bytes, unchanged and in order, appended to a
// text file of the user's documents folder).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace Instruments {

enum class PortLine { DCD, DTR, DSR, RTS, CTS, RI };

// One line's text ending CR LF, from its query's result: "Port Not Open"
// (-3), "Port Doesnt exist" (-1), CLEAR (0), SET, or UNKNOWN where the
// device cannot report the line (kLineUnknown). The input lines and RTS
// read as set above 1; DTR reads as set on any other result. A result no
// rule covers gives an empty text.
QString LineText(PortLine line, int result);

// The results of the six line queries of one port.
struct LineResults {
    int dcd = 0, dtr = 0, dsr = 0, rts = 0, cts = 0, ri = 0;
};
LineResults QueryLines(int port);
// The nine lines in pin order: DCD, data in, data out, DTR, signal
// ground, DSR, RTS, CTS, RI.
QString LinesText(const LineResults& results);

// The speeds first offered, and all ten.
const QStringList& CommonBaudRates();
const QStringList& AllBaudRates();
// The baud-rate code of a listed speed ("4800" -> 4); -1 for any other text.
int BaudCodeOfRate(const QString& rate);

// Received bytes as the received box shows them: each byte as its
// Latin-1 character, NUL as "<00>".
QString ReceivedText(const QByteArray& bytes);

// The comms raw log.
struct RawLogName {
    QString path;     // the file, when the name is usable
    QString problem;  // why not, to show
};
// The log file of a typed name in `folder`: surrounding blanks removed, a
// bare file name, ".txt" added unless it ends so.
RawLogName RawLogPath(const QString& folder, const QString& typed);
// Appends `bytes` to the file at `path` in one write, creating it; the
// reason when the file could not be opened or the write fell short.
std::optional<QString> AppendRawLog(const QString& path, const QByteArray& bytes);

}  // namespace Instruments
