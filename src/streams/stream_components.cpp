/*
 * Exports hourly east and north stream components for a run of days into per-diamond text files.
 * Blank and refused diamonds are set aside, and each accepted diamond is mapped to an east and a
 * north batch keyed by file name. Existing files are checked first, then every hour of every day
 * gets a stream result for all diamonds at once, and its two components are added to the batches
 * in memory. Only after all hours are worked out is each batch appended to its file, in a single
 * call per file.
 */
#include "streams/stream_components.h"

#include "core/angles.h"
#include "core/number_patterns.h"
#include "streams/diamond_streams.h"
#include "streams/stream_at.h"
#include "streams/tidal_model.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace StreamComponents {
namespace {

constexpr double kDegToRad = Angles::kRadiansPerDegree;

struct FileBatch {
    QString name;
    QString latText;
    QString lonText;
    QByteArray lines;
};

}  // namespace

QString ComponentText(float knots) { return CMQuorvel1::FormatFixed(knots, 4); }

// Gives up to 15 significant digits, then cuts to 9 characters: 50.123456789 gives "50.123456".
QString LatitudeText(double latDeg) { return QString::number(latDeg, 'g', 15).left(9); }

// Leaves one extra character for the minus sign: -1.23456789 gives "-1.2345678".
QString LongitudeText(double lonDeg) { return QString::number(lonDeg, 'g', 15).left(lonDeg < 0 ? 10 : 9); }

QString DateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString HourText(int hour) { return QStringLiteral("%1:00:00").arg(hour, 2, 10, QLatin1Char('0')); }

ExportResult ExportStreamComponents(Streams::TideSource& tides, const QVector<Diamond>& diamonds,
                                    const QString& folder, const QDate& firstDay, int days)
{
    ExportResult out;
    // Set before any check, so an export that stops still reports the day after the run.
    out.nextDay = firstDay.addDays(days);
    if (!QFileInfo(folder).isDir()) {
        out.error = QStringLiteral("%1: the folder does not exist").arg(QDir::toNativeSeparators(folder));
        return out;
    }

    // The files in the order of their first diamond; entry i of `fileOf`
    // gives diamond i's east and north files.
    QVector<FileBatch> files;
    QHash<QString, int> byName;
    QVector<std::pair<int, int>> fileOf(diamonds.size(), {-1, -1});
    // Returns the batch already named, else starts one whose header position comes from this
    // diamond; a later diamond with the same label writes into that batch under the first one's
    // position.
    auto fileFor = [&](const QString& name, const Diamond& d) {
        auto it = byName.constFind(name);
        if (it != byName.constEnd())
            return *it;
        files.append(FileBatch{name, LatitudeText(d.lat), LongitudeText(d.Lon), {}});
        byName.insert(name, static_cast<int>(files.size() - 1));
        return static_cast<int>(files.size() - 1);
    };
    for (int i = 0; i < diamonds.size(); ++i) {
        if (Streams::IsBlankDiamond(diamonds[i]))
            continue;
        // A refused diamond (values out of range, not numbers) has no
        // stream and no label to name a file by.
        if (DiamondProblem(diamonds[i])) {
            out.withoutStream << Streams::StreamResultLabel(diamonds[i]).trimmed();
            continue;
        }
        const QString label = Streams::StreamResultLabel(diamonds[i]).trimmed();
        // The -X file takes the east component and the -Y file the north one.
        const int x = fileFor(label + QStringLiteral("-X.txt"), diamonds[i]);
        const int y = fileFor(label + QStringLiteral("-Y.txt"), diamonds[i]);
        fileOf[i] = {x, y};
    }

    // Checked before anything is written, so a stop leaves no file half
    // a run longer than the others.
    for (const FileBatch& f : files) {
        const QFileInfo info(QDir(folder).filePath(f.name));
        // A partial line from an earlier run stops the export before any file is touched.
        if (info.exists() && info.size() % TidalModelBits::kStreamLineBytes != 0) {
            out.error = QStringLiteral("%1: %2 bytes is not a whole number of %3-byte lines; the file is left as it is")
                            .arg(QDir::toNativeSeparators(info.filePath()))
                            .arg(info.size())
                            .arg(TidalModelBits::kStreamLineBytes);
            return out;
        }
    }

    // A diamond's valid hours are still written; it is listed once in withoutStream if any hour
    // had no result.
    QVector<bool> missing(diamonds.size(), false);
    for (int day = 0; day < days; ++day) {
        const QDate date = firstDay.addDays(day);
        const QString dateText = DateText(date);
        const int dayOfYear = date.dayOfYear();
        const int year = date.year();
        for (int hour = 0; hour < 24; ++hour) {
            const QString timeText = HourText(hour);
            // The results come back indexed like `diamonds`; the callback gives the tide of the
            // asked port at this day and hour.
            const QVector<Streams::StreamResult> results = Streams::CalculateStreamResults(diamonds, [&](int port) {
                return tides.At(port, Moment::FromDayOfYear(year, dayOfYear, static_cast<float>(hour)));
            });
            for (int i = 0; i < diamonds.size(); ++i) {
                if (fileOf[i].first < 0)
                    continue;
                const Streams::StreamResult& r = results[i];
                if (!r.Valid) {
                    missing[i] = true;
                    continue;
                }
                const double rate = r.Rate;
                // Direction is where the stream sets, so east is rate·sin and north is rate·cos: 2
                // kn at 90° gives east "2.0000" and north "0.0000".
                const double rad = r.Direction * kDegToRad;
                files[fileOf[i].first].lines += TidalModelBits::StreamDataLine(
                    dateText, timeText, ComponentText(static_cast<float>(rate * std::sin(rad))));
                files[fileOf[i].second].lines += TidalModelBits::StreamDataLine(
                    dateText, timeText, ComponentText(static_cast<float>(rate * std::cos(rad))));
            }
        }
    }
    for (int i = 0; i < diamonds.size(); ++i)
        if (missing[i])
            out.withoutStream << Streams::StreamResultLabel(diamonds[i]).trimmed();
    // For example, 34 days give 816.
    out.linesPerFile = days * 24;

    // Files are appended in batch order; a failure returns at once, leaving earlier files appended
    // and counted in out.files.
    for (const FileBatch& f : files) {
        if (const std::optional<QString> why =
                TidalModelBits::AppendStreamLines(folder, f.name, f.latText, f.lonText, f.lines)) {
            out.error = *why;
            return out;
        }
        ++out.files;
    }
    return out;
}

}  // namespace StreamComponents
