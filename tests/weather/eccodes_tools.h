#pragma once
// The eccodes command-line tools (Debian libeccodes-tools) as the outside
// reference for GRIB edition 1: fixtures are made with grib_filter from
// eccodes' own template and the decoded values, grid points and valid
// times are read back with grib_get_data and grib_ls.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

namespace EccodesTools {

inline bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("grib_filter")).isEmpty(); }

// Runs a tool without a shell; its standard output, empty on failure.
inline QByteArray Run(const QString& program, const QStringList& args, QString* error = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return p.readAllStandardOutput();
}

inline QString SamplesFolder() { return QString::fromLocal8Bit(Run(QStringLiteral("codes_info"), {QStringLiteral("-s")})).trimmed(); }

// The GRIB edition 1 template of a regular latitude/longitude surface field.
inline QString Grib1Template() { return QDir(SamplesFolder()).filePath(QStringLiteral("regular_ll_sfc_grib1.tmpl")); }

// Runs `rules` (grib_filter's language) over `input` in `folder`; the rules'
// write statements name files in that folder. Empty text when it worked.
inline QString Filter(const QString& folder, const QString& rules, const QString& input = Grib1Template())
{
    const QString rulesPath = QDir(folder).filePath(QStringLiteral("rules.txt"));
    QFile f(rulesPath);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write rules");
    f.write(rules.toUtf8());
    f.close();
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("grib_filter"), {rulesPath, input});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("grib_filter failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

struct Point {
    double lat = 0, lon = 0, value = 0;
};
// grib_get_data -m 1e30: one list of points per message, in data order;
// missing points read 1e30.
inline std::vector<std::vector<Point>> GetData(const QString& path)
{
    std::vector<std::vector<Point>> messages;
    const QByteArray out = Run(QStringLiteral("grib_get_data"), {QStringLiteral("-m"), QStringLiteral("1e30"), path});
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (line.startsWith("Latitude")) {
            messages.emplace_back();
            continue;
        }
        if (f.size() < 3 || messages.empty())
            continue;
        messages.back().push_back({f[0].toDouble(), f[1].toDouble(), f[2].toDouble()});
    }
    return messages;
}

// grib_ls -p of some keys: one list of texts per message.
inline std::vector<QStringList> Keys(const QString& path, const QString& keys)
{
    std::vector<QStringList> rows;
    const QByteArray out = Run(QStringLiteral("grib_ls"), {QStringLiteral("-p"), keys, path});
    const int wanted = int(keys.count(QLatin1Char(',')) + 1);
    const QList<QByteArray> lines = out.split('\n');
    for (qsizetype k = 2; k < lines.size(); ++k) {  // after the file name and the heading
        const QList<QByteArray> f = lines[k].simplified().split(' ');
        if (f.size() != wanted || lines[k].contains("messages in"))
            continue;
        QStringList row;
        for (const QByteArray& x : f)
            row << QString::fromLatin1(x);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace EccodesTools
