#pragma once
// The records of a port file as Python's struct module reads them (197
// bytes each: '<5s31sfffc' for the header, then 37 little-endian floats),
// an outside reading of the layout the program writes.
#include "support/reference_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <optional>

namespace TestSupport {

struct PythonPortRecords {
    bool missing = false;        // no python3
    std::optional<QJsonArray> records;  // one object per record: no, name, depth, lat, lon, tz, values[37], hex
    QString problem;
};

inline PythonPortRecords ReadPortRecordsWithPython(const QString& path)
{
    PythonPortRecords out;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        out.missing = true;
        return out;
    }
    static const char* script = R"(import json, struct, sys
data = open(sys.argv[1], 'rb').read()
if len(data) % 197:
    sys.exit('not whole records: %d bytes' % len(data))
out = []
for i in range(0, len(data), 197):
    r = data[i:i + 197]
    no, name, depth, lat, lon, tz = struct.unpack_from('<5s31sfffc', r, 0)
    values = struct.unpack_from('<37f', r, 49)
    out.append(dict(no=no.decode('latin-1'), name=name.decode('latin-1'), depth=depth, lat=lat, lon=lon,
                    tz=tz.decode('latin-1'), values=values, hex=r.hex()))
print(json.dumps(out))
)";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        out.problem = QString::fromUtf8(p.readAllStandardError());
        return out;
    }
    out.records = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    return out;
}

}  // namespace TestSupport

// Reads the file with Python or ends the test (a skip locally, a failure
// under CI) when python3 is missing.
#define QUORVEL_PYTHON_RECORDS(var, path)                                          \
    const ::TestSupport::PythonPortRecords var##Read = ::TestSupport::ReadPortRecordsWithPython(path); \
    if (var##Read.missing)                                                         \
        QUORVEL_REFERENCE_MISSING("python3", "python3");                           \
    ASSERT_TRUE(var##Read.records) << var##Read.problem.toStdString();             \
    const QJsonArray& var = *var##Read.records
