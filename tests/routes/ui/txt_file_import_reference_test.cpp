// The text import against outside readers: each line's position as
// GeoConvert (geographiclib-tools) reads the same degrees and minutes, the
// records as Python's struct unpacks them ('<35sfff' for .rte, '<35sff' for
// .way), and the route converted by "Convert Existing Routes to GPX" as
// gpsbabel reads it.
#include "route_dialog_fixture.h"

#include "routes/ui/frm_convert_route_to_gpx.h"
#include "routes/ui/frm_txt_file_import.h"
#include "support/gpx_references.h"
#include "support/reference_tools.h"
#include "waypoints/waypoint_files.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <cmath>

namespace {

// One row of the text file fed to the import: a name, then the position fields exactly as written,
// with degrees, minutes and decimal minutes separated by dots and the hemisphere letter last.
struct Line {
    const char* name;
    const char* lat;  // as the text file holds them
    const char* lon;
};
// The four rows cover both hemispheres on each axis, a three-decimal minute next to 180 degrees
// and a position a hundredth of a minute from zero, so sign handling and minute fractions are both
// checked against GeoConvert.
const Line kLines[] = {
    {"Needles Fairway", "50.38.20N", "001.38.90W"},
    {"South Cardinal", "50.39.74S", "001.35.475E"},
    {"Long Minutes", "49.59.999N", "179.59.999W"},
    {"Equator Mark", "00.00.00N", "000.00.01E"},
};

// Runs an external tool and writes the input to its stdin. Closing stdin lets a tool that reads to
// end of input finish. A 60 s timeout or a nonzero exit yields an empty string, which the callers'
// count assertions then report.
QString RunTool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "50.38.20N" as GeoConvert's "50d38.20'N".
QString GeoForm(const QString& field)
{
    // Splits at the first dot only. "50.38.20N" has its dot at 2, giving "50" + "d" + mid(3, 5)
    // "38.20" + "'" + "N". For "179.59.999W" the dot is at 3 and mid(4, 6) keeps "59.999", so the
    // minute field may carry any number of decimals.
    const qsizetype dot = field.indexOf(QLatin1Char('.'));
    return field.left(dot) + QLatin1Char('d') + field.mid(dot + 1, field.size() - dot - 2) + QStringLiteral("'") +
           field.right(1);
}

// Python's struct over every record of the file: name, then the floats.
std::vector<QStringList> Unpacked(const QString& path, const char* format)
{
    // With -c, sys.argv[0] is "-c", so the file is argv[1] and the format argv[2]. The script
    // steps through whole records of calcsize bytes and ignores a trailing partial one. It strips
    // the name's space padding and prints each float with %.9g, which is enough digits to carry a
    // 32-bit float unchanged.
    const QString script = QStringLiteral(
        "import struct,sys\n"
        "f=sys.argv[2]; d=open(sys.argv[1],'rb').read(); n=struct.calcsize(f)\n"
        "for i in range(len(d)//n):\n"
        "  r=struct.unpack_from(f,d,i*n)\n"
        "  print('|'.join([r[0].decode('latin-1').rstrip(' ')]+['%.9g'%v for v in r[1:]]))\n");
    std::vector<QStringList> out;
    for (const QString& line : RunTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, path,
                                                              QString::fromLatin1(format)})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.push_back(line.split(QLatin1Char('|')));
    // Empty when python3 fails, so a failed unpack shows up as a record count of zero.
    return out;
}

}  // namespace

class TxtFileImportReferenceTest : public RouteDialogTest {};

TEST_F(TxtFileImportReferenceTest, PositionsAndRecordsAsOutsideReadersReadThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("GeoConvert")).isEmpty())
        QUORVEL_REFERENCE_MISSING("GeoConvert", "geographiclib-tools");
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    if (GpxReferences::Gpsbabel().isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsbabel", "gpsbabel");

    // GeoConvert's reading of each line's position.
    std::vector<std::pair<double, double>> expected;
    for (const Line& l : kLines) {
        // -g asks GeoConvert for decimal degrees, latitude then longitude. simplified() collapses
        // the trailing newline and spacing, so exactly two fields are expected.
        const QString out = RunTool(QStringLiteral("GeoConvert"), {QStringLiteral("-g"), QStringLiteral("-p"), QStringLiteral("6")},
                                (GeoForm(QString::fromLatin1(l.lat)) + QLatin1Char(' ') +
                                 GeoForm(QString::fromLatin1(l.lon)) + QLatin1Char('\n'))
                                    .toUtf8());
        const QStringList f = out.simplified().split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 2) << l.name << ": " << out.toStdString();
        // For "50.38.20N 001.38.90W" this is about 50.636667 and -1.648333. These values are the
        // reference for both the binary files and the GPX.
        expected.emplace_back(f[0].toDouble(), f[1].toDouble());
    }

    const QString source = QDir(settings_.DocumentsFolder).filePath(QStringLiteral("Texts"));
    QDir().mkpath(source);
    // Pointing the text folder at the new directory makes refs.txt the only file the dialog lists,
    // which is why row 0 is selected below.
    settings_.Config.TextFileFolder = source;
    settings_.Config.BoatSpeed = 5.0f;
    QByteArray text;
    for (const Line& l : kLines)
        text += QByteArray(l.name) + ',' + l.lat + ',' + l.lon + ",6.5\r\n";
    {
        QFile f(QDir(source).filePath(QStringLiteral("refs.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    TestSupport::DialogRecorder recorder;
    frmTxtFileImport dialog(route_, settings_, chartView_);
    // One dialog writes both forms in turn: the .rte into the routes folder and the .way into the
    // standard waypoint folder, each named after the text file.
    for (const bool route : {true, false}) {
        SCOPED_TRACE(route ? "route" : "waypoints");
        (route ? dialog.optRoute : dialog.optWaypoint)->setChecked(true);
        dialog.fillist->setCurrentRow(0);
        // Called directly once the row is current; this is what fills List1.
        dialog.fillist_Click();
        ASSERT_EQ(dialog.List1->count(), int(std::size(kLines)));
        QTest::mouseClick(dialog.Save, Qt::LeftButton);
        const QString path = route ? inRoutes(QStringLiteral("refs.rte"))
                                   : QDir(WaypointFiles::StandardFolder(settings_.DocumentsFolder)).filePath(QStringLiteral("refs.way"));
        // '<35sfff' is a 35-byte name followed by latitude, longitude and speed as little-endian
        // floats. '<35sff' drops the speed.
        const std::vector<QStringList> records = Unpacked(path, route ? "<35sfff" : "<35sff");
        ASSERT_EQ(records.size(), std::size(kLines));
        for (size_t k = 0; k < records.size(); ++k) {
            ASSERT_EQ(records[k].size(), route ? 4 : 3);
            EXPECT_EQ(records[k][0], QString::fromLatin1(kLines[k].name));
            // The 1e-5 degree tolerance allows for the 32-bit floats the files store.
            EXPECT_NEAR(records[k][1].toDouble(), expected[k].first, 1e-5) << kLines[k].name;
            EXPECT_NEAR(records[k][2].toDouble(), expected[k].second, 1e-5) << kLines[k].name;
            if (route)
                EXPECT_DOUBLE_EQ(records[k][3].toDouble(), 6.5);
        }
    }

    // The .rte as "Convert Existing Routes to GPX" writes it, read by gpsbabel.
    frmConvertRouteToGPX convert(settings_);
    const auto found = convert.fillist->findItems(QStringLiteral("refs.rte"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    convert.fillist->setCurrentItem(found.first());
    // The item is made current and its click signal is emitted, so the converter's handler for
    // itemClicked runs as it would for a user's click.
    emit convert.fillist->itemClicked(found.first());
    const QString gpx = inRoutes(QStringLiteral("refs.gpx"));
    // The recorder answers the save-file prompt with this path.
    recorder.queueFile(gpx);
    QTest::mouseClick(convert.cmdSave, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(gpx));
    // -r reads the GPX routes, and unicsv with -F - writes a CSV with a header row to stdout.
    const QString csv = RunTool(GpxReferences::Gpsbabel(), {QStringLiteral("-r"), QStringLiteral("-i"), QStringLiteral("gpx"),
                                                        QStringLiteral("-f"), gpx, QStringLiteral("-o"),
                                                        QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")});
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(std::size(kLines)) + 1) << csv.toStdString();
    const QStringList header = GpxReferences::CsvFields(lines[0].trimmed());
    const qsizetype name = header.indexOf(QStringLiteral("Name")), lat = header.indexOf(QStringLiteral("Latitude")),
                    lon = header.indexOf(QStringLiteral("Longitude"));
    // Column positions are taken from the header rather than assumed. An absent column gives -1
    // and fails here.
    ASSERT_GE(std::min({name, lat, lon}), 0) << lines[0].toStdString();
    for (size_t k = 0; k < std::size(kLines); ++k) {
        const QStringList cols = GpxReferences::CsvFields(lines[qsizetype(k) + 1].trimmed());
        // GPX names keep the route file's 20-character form.
        EXPECT_TRUE(QString::fromLatin1(kLines[k].name).startsWith(cols.value(name))) << cols.value(name).toStdString();
        // GPX route files carry 7 significant digits: 1e-5 degrees below 100
        // degrees, 1e-4 beyond.
        const auto within = [](double degrees) { return std::fabs(degrees) < 100 ? 1e-5 : 5e-5; };
        // The Long Minutes longitude is -(179 + 59.999/60) ≈ -179.999983, past 100 degrees, so it
        // is allowed 5e-5.
        EXPECT_NEAR(cols.value(lat).toDouble(), expected[k].first, within(expected[k].first));
        EXPECT_NEAR(cols.value(lon).toDouble(), expected[k].second, within(expected[k].second));
    }
}
