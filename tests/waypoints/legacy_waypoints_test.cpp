// Older .way waypoint files converted to GPX: the document's lines, escaped
// names, and the saved file as gpsbabel and xmllint read it.
#include "waypoints/legacy_waypoints.h"

#include "support/gpx_references.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace LegacyWaypoints;

// GPXText builds the whole document as CR LF lines, so each expected string here spells out every
// byte, line endings included.
TEST(LegacyWaypoints, GPXDocument)
{
    EXPECT_EQ(GPXText({}), QStringLiteral("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n</gpx>\r\n")) << "three lines";
    // Coordinates print with nine decimal places (50.5f gives 50.500000000), and the name and an
    // empty desc each sit on their own line, indented by three spaces.
    EXPECT_EQ(GPXText({{QStringLiteral("Hurst"), 50.5f, -1.25f}}),
              QStringLiteral("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n<wpt lat=\"50.500000000\" lon=\"-1.250000000\">\r\n"
                             "   <name>Hurst</name>\r\n   <desc></desc>\r\n</wpt>\r\n</gpx>\r\n"));
    // Each record is converted alone: a case whose position is off the Earth (latitude 91) or NaN
    // expects no point at all, and every other case expects its escaped name line.
    const struct {
        const char* what;
        WaypointRecord record;
        QString nameLine;  // empty: left out
    } cases[] = {
        {"ampersand and less-than escaped", {QStringLiteral("Rock & <Roll>"), 1, 2},
         QStringLiteral("   <name>Rock &amp; &lt;Roll&gt;</name>")},
        {"control character a space", {QStringLiteral("A\x01" "B"), 1, 2}, QStringLiteral("   <name>A B</name>")},
        {"blank name still a point", {QString(), 0, 0}, QStringLiteral("   <name></name>")},
        {"off the Earth left out", {QStringLiteral("Far"), 91, 0}, QString()},
        {"not a number left out", {QStringLiteral("NaN"), std::nanf(""), 0}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GPXBits::GPXCounts counts;
        const QString text = GPXText({c.record}, &counts);
        if (c.nameLine.isEmpty()) {
            EXPECT_FALSE(text.contains(QStringLiteral("<wpt")));
            EXPECT_EQ(counts.positionsLeftOut, 1);
        } else {
            // The name line is matched together with its CR LF, so one check covers the escaping
            // (& and angle brackets to entities, a control character to a space) and the line
            // ending.
            EXPECT_TRUE(text.contains(c.nameLine + QStringLiteral("\r\n"))) << text.toStdString();
        }
    }
}

TEST(LegacyWaypoints, SavedNames)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("charts.2024")));
    // Each row pairs the chosen path with the written one: a .gpx ending is kept, another ending
    // such as .old is replaced by .gpx, and a name with no ending gains .gpx, even inside a folder
    // whose name holds a dot.
    const struct {
        QString chosen;
        QString written;
    } cases[] = {
        {dir.filePath("solent.old.gpx"), dir.filePath("solent.old.gpx")},
        {dir.filePath("solent.old"), dir.filePath("solent.gpx")},
        {dir.filePath("solent"), dir.filePath("solent.gpx")},
        {dir.filePath("charts.2024/solent"), dir.filePath("charts.2024/solent.gpx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const Saved saved = SaveGPXText(c.chosen, GPXText({{QStringLiteral("A"), 1, 2}}));
        ASSERT_FALSE(saved.error);
        EXPECT_EQ(saved.path, c.written);
        QFile f(saved.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // GPXText ends with </gpx> and one CR LF, but the saved file ends with one more, so saving
        // adds a blank CR LF line after the document.
        EXPECT_TRUE(f.readAll().endsWith("</gpx>\r\n\r\n"));
    }
}

TEST(LegacyWaypoints, SavedFileReadByGpsbabelAndXmllint)
{
    REQUIRE_GPSBABEL_AND_XMLLINT();
    QTemporaryDir tmp;
    // The third name is 35 characters long (26 letters and 9 digits), the same width as the
    // 35-byte name field that the Python test below packs.
    const QVector<WaypointRecord> records = {{QStringLiteral("Hurst & Castle"), 50.708333f, -1.55f},
                                             {QStringLiteral("Caf\u00e9 <1>"), -33.5f, 151.25f},
                                             {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789"), 0, 0}};
    // A description typed into the text is saved as typed; LF from the text box
    // becomes CR LF.
    QString text = GPXText(records).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("<desc></desc>"), QStringLiteral("<desc>typed</desc>"));
    const Saved saved = SaveGPXText(QDir(tmp.path()).filePath("out"), text);
    ASSERT_FALSE(saved.error);
    EXPECT_EQ(GpxReferences::XmllintComplaint(saved.path), QString());
    QString error;
    const auto babel = GpxReferences::GpsbabelPoints(saved.path, &error);
    ASSERT_TRUE(babel) << error.toStdString();
    // gpsbabel must give back exactly as many points as were written, in the same order, with
    // names unescaped back to the originals, including the UTF-8 é.
    ASSERT_EQ(babel->size(), records.size());
    for (size_t i = 0; i < babel->size(); ++i) {
        EXPECT_EQ((*babel)[i].name, records[int(i)].Name);
        EXPECT_NEAR((*babel)[i].lat, records[int(i)].Pos.Lat, 1e-5);
        EXPECT_NEAR((*babel)[i].lon, records[int(i)].Pos.Lon, 1e-5);
    }
    QFile f(saved.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // In CR LF text every LF follows a CR, so two LFs side by side would mean a line still ends in
    // a bare LF; the closing CR LF CR LF passes this check.
    EXPECT_FALSE(bytes.contains("\n\n")) << "CR LF throughout";
    EXPECT_TRUE(bytes.contains("<desc>typed</desc>\r\n"));
}

// A .way file packed by Python (Latin-1 names padded with spaces, a 22-byte
// tail): the converted file read by gpsbabel holds the names in order and
// the reals Python unpacks (within 1e-5 degrees: GPX files keep seven
// significant digits, so the positions stay below 100 degrees).
TEST(LegacyWaypoints, PythonPackedFileConvertsToWhatGpsbabelReads)
{
    REQUIRE_GPSBABEL_AND_XMLLINT();
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // QStandardPaths::findExecutable returns an empty string when python3 is not on the PATH.
    if (python.isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    QTemporaryDir tmp;
    const QString way = QDir(tmp.path()).filePath(QStringLiteral("old.way"));
    // py runs a script with the .way path as sys.argv[1], allows it 60 s, expects exit code 0
    // (showing stderr if not) and returns its standard output decoded as UTF-8.
    const auto py = [&](const QString& script) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), script, way});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // '<35sff' packs 35 bytes of space-padded Latin-1 name and two little-endian floats with no
    // padding, 43 bytes per record; the 22 'x' bytes after three records are too few for a fourth.
    py(QStringLiteral("import struct,sys\n"
                      "recs=[('Hurst & Castle',50.708333,-1.55),('Caf\\u00e9',-33.123457,71.987654),"
                      "('  Outer  ',0.0,-0.000001)]\n"
                      "b=b''.join(struct.pack('<35sff',n.encode('latin-1').ljust(35),a,o) for n,a,o in recs)\n"
                      "open(sys.argv[1],'wb').write(b+b'x'*22)"));
    // len(d)//43 drops the tail, since 151 bytes give 3 records; each output line holds the name
    // with its spaces stripped and the repr of each float, split by |.
    const QStringList unpacked =
        py(QStringLiteral("import struct,sys\n"
                          "d=open(sys.argv[1],'rb').read()\n"
                          "for i in range(len(d)//43):\n"
                          "  n,a,o=struct.unpack('<35sff',d[43*i:43*i+43])\n"
                          "  sys.stdout.buffer.write(('%s|%r|%r\\n'%(n.decode('latin-1').strip(),a,o)).encode('utf-8'))"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(unpacked.size(), 3);
    const LegacyWaypointFile::Contents file = LegacyWaypointFile::Read(way);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.trailingBytes, 22);
    const Saved saved = SaveGPXText(QDir(tmp.path()).filePath(QStringLiteral("old")), GPXText(file.points));
    ASSERT_FALSE(saved.error);
    EXPECT_EQ(GpxReferences::XmllintComplaint(saved.path), QString());
    const auto babel = GpxReferences::GpsbabelPoints(saved.path);
    ASSERT_TRUE(babel.has_value());
    ASSERT_EQ(babel->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QStringList f = unpacked[i].split(QLatin1Char('|'));
        // The expected name is Python's strip() of the padded field, so the converted '  Outer  '
        // must read back as 'Outer'.
        EXPECT_EQ((*babel)[i].name, f[0]);
        EXPECT_NEAR((*babel)[i].lat, f[1].toDouble(), 1e-5);
        EXPECT_NEAR((*babel)[i].lon, f[2].toDouble(), 1e-5);
    }
}
