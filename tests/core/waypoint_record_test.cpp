// The older 43-byte waypoint records and their files, checked against
// files packed by Python's struct module ('<35sff': a Latin-1 name padded
// with spaces, two little-endian singles).
#include "core/waypoint_record.h"

#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Returns the path of python3, or an empty string when none is on the search path. REQUIRE_PYTHON
// checks for that empty string so the tests that need the reference bytes stop before any process
// is started.
QString python()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Bytes Python prints (hex) for `expression`.
QByteArray pythonBytes(const QString& expression)
{
    // Runs Python with a script that writes the hex of the packed bytes to stdout, and decodes it
    // with fromHex. Hex keeps binary bytes out of the text pipe. A failed run is reported through
    // EXPECT, not ASSERT, so the caller still gets whatever bytes came back, and its size check
    // then stops the case.
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QStringLiteral("import struct,sys\nsys.stdout.write((%1).hex())").arg(expression)});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QByteArray::fromHex(p.readAllStandardOutput());
}

// Builds the Python expression for one record: the name is padded to 35 characters with spaces and
// encoded as Latin-1, then the two coordinates follow as little-endian singles, 35 + 4 + 4 = 43
// bytes. Coordinates are formatted with 17 significant digits so Python parses the same double
// that the C++ side later narrows to float.
QString pack(const char* name, double lat, double lon)
{
    return QStringLiteral("struct.pack('<35sff', '%1'.ljust(35).encode('latin-1'), %2, %3)")
        .arg(QString::fromUtf8(name))
        .arg(lat, 0, 'g', 17)
        .arg(lon, 0, 'g', 17);
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

// Wrapped in do/while(0) so the macro acts as one statement, even as the body of an unbraced if.
#define REQUIRE_PYTHON()                                  \
    do {                                                  \
        if (python().isEmpty())                           \
            QUORVEL_REFERENCE_MISSING("python3", "python3"); \
    } while (0)

TEST(WaypointRecordFile, RecordsAsPythonPacksThem)
{
    REQUIRE_PYTHON();
    const struct {
        const char* what;
        const char* name;
        double lat, lon;
        QString expected;
    } cases[] = {
        {"35 characters kept whole", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789", 50.5, -1.25,
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789")},
        {"outer blanks go, inner stay", "  Hurst  Castle ", -33.5, 151.25, QStringLiteral("Hurst  Castle")},
        {"Latin-1", "Caf\u00e9", 0, 0, QStringLiteral("Caf\u00e9")},
    };
    // For "  Hurst  Castle " the decoder drops the padding and the leading blanks but keeps the
    // double blank inside, giving "Hurst  Castle".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = pythonBytes(pack(c.name, c.lat, c.lon));
        ASSERT_EQ(bytes.size(), LegacyWaypointFile::kRecordBytes);
        const WaypointRecord r = LegacyWaypointFile::DecodeRecord(bytes);
        EXPECT_EQ(r.Name, c.expected);
        // Compared with float(c.lat) because the record holds singles; 50.5 and -1.25 are exact in
        // a float, so the equality is strict.
        EXPECT_EQ(r.Pos.Lat, float(c.lat));
        EXPECT_EQ(r.Pos.Lon, float(c.lon));
        // Written back byte for byte once the name is padded as Python did.
        WaypointRecord again = r;
        // The decoded name has lost its outer blanks. Only the name as first given, padded as
        // Python padded it, reproduces the bytes exactly.
        again.Name = QString::fromUtf8(c.name);
        EXPECT_EQ(LegacyWaypointFile::EncodeRecord(again), bytes);
    }
}

TEST(WaypointRecordFile, OnlyWholeRecordsAreRead)
{
    REQUIRE_PYTHON();
    QTemporaryDir dir;
    // Python's + joins the two packed byte strings, so the file holds two records of 43 bytes
    // each: 86 bytes.
    const QByteArray two = pythonBytes(pack("One", 50.5, -1.25) + " + " + pack("Two", -10, 20));
    ASSERT_EQ(two.size(), 86);
    const struct {
        qsizetype bytes;
        qsizetype points;
        qsizetype trailing;
    } cases[] = {{0, 0, 0}, {86, 2, 0}, {86 + 21, 2, 21}, {86 + 22, 2, 22}, {86 + 42, 2, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("f%1.way").arg(c.bytes));
        // The 'x' padding supplies the part record. For example, 107 bytes is the two records plus
        // 21 'x' bytes.
        ASSERT_TRUE(writeBytes(path, (two + QByteArray(64, 'x')).left(c.bytes)));
        const LegacyWaypointFile::Contents file = LegacyWaypointFile::Read(path);
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.points.size(), c.points);
        EXPECT_EQ(file.trailingBytes, c.trailing);
        // A message is produced exactly when a part record was found.
        EXPECT_EQ(file.message(path).isEmpty(), c.trailing == 0);
        // No waypoint is made up of a part record, and an append would not
        // start on a record boundary: refused.
        EXPECT_EQ(LegacyWaypointFile::Append(path, {QStringLiteral("New"), 1, 2}).has_value(), c.trailing > 0);
    }
    // A missing file is not ok and still yields a message naming the problem.
    const LegacyWaypointFile::Contents missing = LegacyWaypointFile::Read(QDir(dir.path()).filePath("none.way"));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.message("none.way").isEmpty());
}

TEST(WaypointRecordFile, AtMost32767Records)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("full.way"));
    const QByteArray one = LegacyWaypointFile::EncodeRecord({QStringLiteral("P"), 1, 2});
    // One record short of the limit, so this append must succeed: Append returns no message on
    // success.
    ASSERT_TRUE(writeBytes(path, one.repeated(LegacyWaypointFile::kMaxRecords - 1)));
    ASSERT_FALSE(LegacyWaypointFile::Append(path, {QStringLiteral("Last"), 3, 4}));
    LegacyWaypointFile::Contents file = LegacyWaypointFile::Read(path);
    ASSERT_EQ(file.points.size(), LegacyWaypointFile::kMaxRecords);
    EXPECT_EQ(file.points.last().Name, QStringLiteral("Last"));
    EXPECT_TRUE(file.message(path).isEmpty());

    // Snapshot of the full file, to show that the refused append below writes nothing.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const std::optional<QString> refused = LegacyWaypointFile::Append(path, {QStringLiteral("More"), 5, 6});
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("32767"))) << refused->toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "a refused append leaves the file as it was";
    f.close();

    // Three records past the limit: Read keeps kMaxRecords points and counts the other 3 in
    // recordsLeftOut, which the message reports.
    ASSERT_TRUE(writeBytes(path, one.repeated(LegacyWaypointFile::kMaxRecords + 3)));
    file = LegacyWaypointFile::Read(path);
    EXPECT_EQ(file.points.size(), LegacyWaypointFile::kMaxRecords);
    EXPECT_EQ(file.recordsLeftOut, 3);
    EXPECT_TRUE(file.message(path).contains(QStringLiteral("3"))) << file.message(path).toStdString();
}
