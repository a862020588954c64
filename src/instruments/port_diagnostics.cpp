/*
 * Turns the serial layer's line-query results into the lines of the port diagnostics text, lists
 * the speeds on offer, and maps a speed to its code by its place in the full list. It also shows
 * received bytes for the received box, and builds and appends to the raw log file. QueryLines asks
 * the serial layer about the six control lines of one port. LinesText then passes each of those
 * results through LineText to build the nine-line pin listing. Nothing here keeps state between
 * calls; the two speed lists are built once, on first use, and then shared.
 */
#include "instruments/port_diagnostics.h"

#include "platform/file_names.h"
#include "platform/serial_ports.h"

#include <QDir>
#include <QFile>

namespace Instruments {

namespace {
// The display name and pin text of one control line; both are used in the status texts.
struct LineNames {
    const char* name;
    const char* pin;
};
LineNames NamesOf(PortLine line)
{
    // For example, CTS gives the name "CTS" and the pin "Pin 8-IN".
    switch (line) {
    case PortLine::DCD: return {"DCD", "Pin 1-IN"};
    case PortLine::DTR: return {"DTR", "Pin 4-OUT"};
    case PortLine::DSR: return {"DSR", "Pin 6-IN"};
    case PortLine::RTS: return {"RTS", "Pin 7-OUT"};
    case PortLine::CTS: return {"CTS", "Pin 8-IN"};
    case PortLine::RI: return {"RI", "Pin 9-IN"};
    }
    // Reached only for a value outside the six enumerators; it gives an empty name and an empty
    // pin.
    return {"", ""};
}
}  // namespace

QString LineText(PortLine line, int result)
{
    const auto [name, pin] = NamesOf(line);
    // The DTR's two error texts carry no line name.
    const QString prefix = line == PortLine::DTR ? QString() : QString::fromLatin1(name) + QLatin1Char(' ');
    if (result == Platform::kPortNotOpen)
        return prefix + QStringLiteral("Port Not Open\r\n");
    if (result == Platform::kNoSuchPort)
        return prefix + QStringLiteral("Port Doesnt exist\r\n");
    if (result == 0)
        return QStringLiteral("%1 Status = CLEAR(%2)\r\n").arg(QLatin1String(name), QLatin1String(pin));
    if (result == Platform::kLineUnknown)
        return QStringLiteral("%1 Status = UNKNOWN (%2)\r\n").arg(QLatin1String(name), QLatin1String(pin));
    // For example, DTR with result 5 gives "DTR Status = SET (Pin 4-OUT)". DCD with result 1 is
    // not set, so it gives an empty text and adds no line to the listing.
    const bool set = line == PortLine::DTR || result > 1;
    if (!set)
        return {};
    return QStringLiteral("%1 Status = SET (%2)\r\n").arg(QLatin1String(name), QLatin1String(pin));
}

LineResults QueryLines(int port)
{
    LineResults r;
    r.dcd = Platform::SioDCD(port);
    // DTR and RTS are the PC's outputs, so their queries take kLineRead as a second argument; the
    // four input lines take only the port.
    r.dtr = Platform::SioDTR(port, Platform::kLineRead);
    r.dsr = Platform::SioDSR(port);
    r.rts = Platform::SioRTS(port, Platform::kLineRead);
    r.cts = Platform::SioCTS(port);
    r.ri = Platform::SioRI(port);
    return r;
}

QString LinesText(const LineResults& r)
{
    QString t;
    t += LineText(PortLine::DCD, r.dcd);
    // The data and ground lines are fixed texts with no query behind them; they keep the nine pins
    // listed in order.
    t += QStringLiteral("Data In to PC PIN 2\r\n");
    t += QStringLiteral("Data Out of PC PIN 3\r\n");
    t += LineText(PortLine::DTR, r.dtr);
    t += QStringLiteral("Signal ground PIN 5\r\n");
    t += LineText(PortLine::DSR, r.dsr);
    t += LineText(PortLine::RTS, r.rts);
    t += LineText(PortLine::CTS, r.cts);
    t += LineText(PortLine::RI, r.ri);
    return t;
}

const QStringList& CommonBaudRates()
{
    static const QStringList rates = {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                                      QStringLiteral("38400")};
    return rates;
}

const QStringList& AllBaudRates()
{
    static const QStringList rates = {QStringLiteral("110"),   QStringLiteral("300"),   QStringLiteral("1200"),
                                      QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
                                      QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
                                      QStringLiteral("115200")};
    return rates;
}

int BaudCodeOfRate(const QString& rate)
{
    // The code is the index in AllBaudRates after trimming. For example, " 9600 " gives 5, "57600"
    // gives 8, and any text not in the list gives -1 from indexOf.
    return static_cast<int>(AllBaudRates().indexOf(rate.trimmed()));
}

QString ReceivedText(const QByteArray& bytes)
{
    QString t;
    t.reserve(bytes.size());
    for (const char c : bytes) {
        if (c == '\0')
            t += QStringLiteral("<00>");
        else
            t += QChar(static_cast<uchar>(c));
    }
    return t;
}

RawLogName RawLogPath(const QString& folder, const QString& typed)
{
    QString name = typed.trimmed();
    // The check runs on the name as typed, before ".txt" is added; a problem gives an empty path.
    if (const std::optional<QString> problem = Platform::BareFileNameProblem(name))
        return {{}, *problem};
    // For example, "log" becomes "log.txt", while "Log.TXT" is kept as typed because the test
    // ignores case.
    if (!name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        name += QStringLiteral(".txt");
    return {QDir(folder).filePath(name), {}};
}

std::optional<QString> AppendRawLog(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The file is opened, and so created, even when there is nothing to write, so an empty call
    // still reports a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (bytes.isEmpty())
        return std::nullopt;
    // A short write or a failed flush gives the native path and Qt's error text.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
}

}  // namespace Instruments
