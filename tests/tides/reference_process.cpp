/*
 * Runs the outside reference tools as child processes. Each gets one compact JSON request on
 * standard input and must print one JSON document on standard output. toolMissing is set only when
 * the tool or its package cannot be found or started. A run that crashes, exits non-zero, times
 * out or prints bad JSON fills in problem but leaves toolMissing false. RunNeaps needs node on
 * PATH and the installed package. RunEphem picks the first candidate Python that can import ephem.
 */
#include "reference_process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace TideTestReference {

namespace {

Answer Run(const QString& program, const QStringList& args, const QJsonDocument& request)
{
    Answer a;
    QProcess p;
    p.setWorkingDirectory(QStringLiteral(QUORVEL_TEST_REFERENCE_DIR));
    p.start(program, args);
    // If the process has not started within 20 seconds, the tool counts as missing rather than
    // failed.
    if (!p.waitForStarted(20000)) {
        a.problem = QStringLiteral("cannot start ") + program;
        a.toolMissing = true;
        return a;
    }
    p.write(request.toJson(QJsonDocument::Compact));
    // Closing the write channel gives the child end-of-input. Without it, a tool that reads all of
    // standard input would wait until the time limit.
    p.closeWriteChannel();
    // Allows up to 180 seconds. The error text comes from standard error.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        a.problem = program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError());
        return a;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &err);
    if (err.error != QJsonParseError::NoError) {
        a.problem = QStringLiteral("bad answer: ") + err.errorString();
        return a;
    }
    a.json = doc;
    return a;
}

bool HasEphem(const QString& python)
{
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import ephem")});
    // Succeeds only if the import runs and exits with code 0 within 20 seconds.
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

Answer RunNeaps(const QJsonDocument& request)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString dir = QStringLiteral(QUORVEL_TEST_REFERENCE_DIR);
    if (node.isEmpty() || !QFileInfo(dir + QStringLiteral("/node_modules/@neaps/tide-predictor")).isDir()) {
        Answer a;
        a.toolMissing = true;
        a.problem = QStringLiteral("node or @neaps/tide-predictor is not installed");
        return a;
    }
    return Run(node, {dir + QStringLiteral("/tide_reference.mjs")}, request);
}

Answer RunEphem(const QJsonDocument& request)
{
    // The Debian python3-ephem belongs to the system Python, which may not be
    // the first python3 on PATH.
    QStringList candidates = {QStringLiteral("/usr/bin/python3")};
    // If this is /usr/bin/python3 itself, the same interpreter is simply checked twice.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    // The first candidate that is executable and has ephem is used, and no later one is tried.
    for (const QString& python : candidates) {
        if (QFileInfo(python).isExecutable() && HasEphem(python))
            return Run(python, {QStringLiteral(QUORVEL_TEST_REFERENCE_DIR) + QStringLiteral("/sun_moon_reference.py")},
                       request);
    }
    Answer a;
    a.toolMissing = true;
    a.problem = QStringLiteral("no python3 with ephem");
    return a;
}

}  // namespace TideTestReference
