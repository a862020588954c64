// The course-over-ground text export: its numbering and lines, the file as
// python's `re` reads it, and the failures it reports.
#include "core/cog_export.h"

#include "support/full_disk.h"
#include "support/reference_tools.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CMQuorvel1;

namespace {

// Builds a track of the given length: it starts at 50N 1W, and each later point moves by fixed
// latitude and longitude steps. The tests show that an n-point track exports n-1 lines, so point 0
// gets no line.
QVector<CogPoint> Track(int points)
{
    QVector<CogPoint> t(1);
    t[0] = CogPoint{{50.0f, -1.0f}, 9.0f, 156, 2026};
    for (int i = 1; i < points; ++i)
        t << CogPoint{{50.0f + i * 0.00173f, -1.0f + i * 0.00291f}, 9.0f, 156, 2026};
    return t;
}

// A missing or unreadable file reads as empty bytes.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(CogExport, NumbersEveryPointTheEquatorToo)
{
    QVector<CogPoint> t = Track(3);
    // The equator and the prime meridian are written with the hemisphere letters N and E.
    t[2].Pos.lat = 0;  // on the equator
    t[2].Pos.lon = 0;
    EXPECT_EQ(CogExportLines(t), (QStringList{QStringLiteral("0001, 50.00.10N, 000.59.83W"),
                                              QStringLiteral("0002, 00.00.00N, 000.00.00E")}));
    // 1002 points give 1001 lines. The numbers are zero-padded to four digits and keep counting
    // past 999.
    const QStringList many = CogExportLines(Track(1002));
    ASSERT_EQ(many.size(), 1001);
    EXPECT_TRUE(many[998].startsWith(QStringLiteral("0999, ")));
    EXPECT_TRUE(many[999].startsWith(QStringLiteral("1000, ")));
    EXPECT_TRUE(many[1000].startsWith(QStringLiteral("1001, ")));
    // Every line, the last one included, ends in CR LF.
    EXPECT_TRUE(CogExportText(Track(3)).endsWith("\r\n"));
}

TEST(CogExport, OutcomesOfTheExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuorvelCOG.txt"));
    // An empty path gives an empty message.
    EXPECT_EQ(ExportCOG(QString(), Track(5)).message, QString());
    // A single point is not a route: the export reports this and creates no file.
    EXPECT_EQ(ExportCOG(path, Track(1)).message, QStringLiteral("Please calculate a route"));
    EXPECT_FALSE(QFile::exists(path));
    // A path through folders that do not exist fails to write and reports a disk error.
    const CogExportOutcome missing = ExportCOG(dir.filePath(QStringLiteral("no/such/folder/x.txt")), Track(5));
    EXPECT_FALSE(missing.written);
    EXPECT_EQ(missing.message, QStringLiteral("Disk Error - file not written"));
    const CogExportOutcome ok = ExportCOG(path, Track(5));
    EXPECT_TRUE(ok.written);
    // On success the message puts a CR LF before the path.
    EXPECT_EQ(ok.message, QStringLiteral("File Exported to \r\n") + path);
    EXPECT_EQ(ReadAll(path), CogExportText(Track(5)));
}

// A failed write leaves the file that was there whole.
TEST(CogExport, AFullDiskKeepsTheOldFile)
{
    TestSupport::FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString path = disk.path(QStringLiteral("QuorvelCOG.txt"));
    ASSERT_TRUE(ExportCOG(path, Track(3)).written);
    const QByteArray old = ReadAll(path);
    ASSERT_TRUE(disk.Fill());
    // 3000 points do not fit on the filled disk. The old file must come through byte for byte, so
    // the export must not truncate it before the new text is known to fit.
    EXPECT_EQ(ExportCOG(path, Track(3000)).message, QStringLiteral("Disk Error - file not written"));
    EXPECT_EQ(ReadAll(path), old);
}

// python3's `re` takes every line and reads back its position.
TEST(CogExport, PythonReadsTheFile)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cog.txt"));
    QVector<CogPoint> t = Track(1003);
    // Point 7 lies in the southern and eastern hemispheres, so the S and E letters get exercised
    // too.
    t[7].Pos.lat = -33.5f;  // south and east as well
    t[7].Pos.lon = 151.25f;
    ASSERT_TRUE(ExportCOG(path, t).written);
    // The script decodes the file as ASCII and splits it on LF. The last piece must be empty,
    // which proves the file ends with a line break. Each line must match the pattern, including a
    // CR before the LF. For good lines it prints the line number and signed decimal degrees; bad
    // lines print "BAD" and then fail the field-count check below.
    const char* script = R"PY(
import re, sys
pat = re.compile(r'^\d{4,}, \d\d\.\d\d\.\d\d[NS], \d{3}\.\d\d\.\d\d[EW]\r$')
data = open(sys.argv[1], 'rb').read().decode('ascii')
lines = data.split('\n')
assert lines[-1] == '', 'no line end after the last line'
for line in lines[:-1]:
    if not pat.match(line):
        print('BAD', repr(line)); continue
    n, lat, lon = [f.strip() for f in line.split(',')]
    def deg(t):
        d, m, h = t[:-1].split('.', 1)[0], t[:-1].split('.', 1)[1], t[-1]
        v = int(d) + float(m) / 60
        return -v if h in 'SW' else v
    print(int(n), '%.9f %.9f' % (deg(lat), deg(lon)))
)PY";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One output line per exported point: point 0 gets no line.
    ASSERT_EQ(out.size(), t.size() - 1);
    for (const QString& line : out) {
        const QStringList f = line.split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        const int i = f[0].toInt();
        // Minutes carry two decimals, so one step is 0.01/60 ≈ 1.7e-4 degrees. Rounding to the
        // nearest step errs by at most about 8.3e-5, which is within 1e-4. The printed number n
        // indexes t directly, so line n belongs to point n.
        EXPECT_NEAR(f[1].toDouble(), t[i].Pos.lat, 1e-4) << i;
        EXPECT_NEAR(f[2].toDouble(), t[i].Pos.lon, 1e-4) << i;
    }
}
