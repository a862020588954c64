#pragma once
// pynmea2 (Debian's python3-nmea2, run by Debian's own /usr/bin/python3) as
// an outside reader of the sentences the program sends: each line is parsed
// with its checksum checked, and one line comes back per sentence:
//   "ok|<field>|<field>|..." or "checksum|..." or "error|<reason>".
#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <optional>

namespace TestSupport {

inline std::optional<QStringList> Pynmea2Parse(const QList<QByteArray>& sentences)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        return std::nullopt;
    const char* script = R"(
import sys
try:
    import pynmea2
except ImportError:
    sys.exit(3)
for line in sys.stdin.read().split('\r\n'):
    if not line:
        continue
    try:
        m = pynmea2.parse(line, check=True)
        print('ok|' + '|'.join(str(f) for f in m.data))
    except pynmea2.ChecksumError:
        print('checksum|')
    except Exception as e:
        print('error|' + str(e).replace('\n', ' '))
)";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script)});
    if (!p.waitForStarted(10000))
        return std::nullopt;
    for (const QByteArray& s : sentences)
        p.write(s);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    if (p.exitCode() == 3)
        return std::nullopt;
    return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace TestSupport
