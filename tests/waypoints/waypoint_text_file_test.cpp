// Waypoint text files: the exported lines in both forms, the import of each
// kind of line, and both read by outside CSV readers (gpsbabel, Python's
// csv module).
#include "waypoints/waypoint_text_file.h"
#include "waypoint_points.h"

#include "exchange/gpx_waypoint_file.h"
#include "support/gpx_references.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <string_view>

using namespace WaypointTextFile;
using WaypointPoints::point;

namespace {

const QByteArray kHeader = "name,latitude,longitude,description,symbol\r\n";

QByteArray fileOf(const QByteArray& lines) { return kHeader + lines + "\r\n"; }

QStringList names(const QVector<GPXWaypoint>& list)
{
    QStringList out;
    for (const GPXWaypoint& w : list)
        out << GPXBits::FieldText(w.Name);
    return out;
}

QByteArray run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The points of the references below: south, west, 0 degrees, a full
// 20-character name, a comma, a quote and a letter outside ASCII.
QVector<GPXWaypoint> referencePoints()
{
    return {point(QStringLiteral("Hurst"), 50.708333f, -1.55f, QStringLiteral("Castle"), QStringLiteral("R")),
            point(QStringLiteral("Cape Horn"), -55.98f, -67.275f),
            point(QStringLiteral("Null Island"), 0, 0, QStringLiteral("origin")),
            point(QStringLiteral("ABCDEFGHIJKLMNOPQRST"), 12.345678f, 123.456789f),
            point(QStringLiteral("Bee, West"), -33.5f, -70.25f, QStringLiteral("say \"hi\""), QStringLiteral("G")),
            point(QStringLiteral("\u00cele de Batz"), 48.78f, -4.026667f, QStringLiteral("caf\u00e9"))};
}

}  // namespace

TEST(WaypointTextFile, ExportLines)
{
    const struct {
        const char* what;
        QVector<GPXWaypoint> points;
        QByteArray coordinates;
        QByteArray decimal;
    } cases[] = {
        {"empty list: the header alone", {}, "", ""},
        {"50 30 N, 1 15 W", {point(QStringLiteral("A"), 50.5f, -1.25f, QStringLiteral("Desc"), QStringLiteral("BYB"))},
         "A,50.30.000N,001.15.000W,Desc,BYB\r\n", "A,50.500000,-1.250000,Desc,BYB\r\n"},
        {"a real point at 0, 0", {point(QStringLiteral("Zero"), 0, 0)}, "Zero,00.00.000N,000.00.000E,,\r\n",
         "Zero,0.000000,0.000000,,\r\n"},
        {"comma and quote quoted, quotes doubled",
         {point(QStringLiteral("Bee, West"), -33.5f, 151.25f, QStringLiteral("a \"q\""), QStringLiteral("x,y"))},
         "\"Bee, West\",33.30.000S,151.15.000E,\"a \"\"q\"\"\",\"x,y\"\r\n",
         "\"Bee, West\",-33.500000,151.250000,\"a \"\"q\"\"\",\"x,y\"\r\n"},
        {"control characters become spaces", {point(QStringLiteral("A\nB"), 1, 2, QStringLiteral("c\rd\te"))},
         "A B,01.00.000N,002.00.000E,c d e,\r\n", "A B,1.000000,2.000000,c d e,\r\n"},
        {"unnamed point quoted so it reads back", {point(QString(), 1, 2)}, "\"\",01.00.000N,002.00.000E,,\r\n",
         "\"\",1.000000,2.000000,,\r\n"},
        {"UTF-8", {point(QStringLiteral("caf\u00e9"), 1, 2)}, "caf\xc3\xa9,01.00.000N,002.00.000E,,\r\n",
         "caf\xc3\xa9,1.000000,2.000000,,\r\n"},
        {"the reset record is no point", {GPXWaypoint{}}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExportText(c.points, false).toStdString(), fileOf(c.coordinates).toStdString());
        EXPECT_EQ(ExportText(c.points, true).toStdString(), fileOf(c.decimal).toStdString());
    }
    int leftOut = 0;
    EXPECT_EQ(ExportText({point(QStringLiteral("Bad"), 95, 0), point(QStringLiteral("Ok"), 1, 1)}, true, &leftOut),
              fileOf("Ok,1.000000,1.000000,,\r\n"));
    EXPECT_EQ(leftOut, 1);
}

TEST(WaypointTextFile, ImportLines)
{
    const struct {
        const char* what;
        QByteArray line;
        LineRead::Kind kind;
        QString name;
        float lat;
        float lon;
        QString desc = {};
        QString sym = {};
    } cases[] = {
        {"coordinates", "A,50.30.000N,001.15.000W", LineRead::Kind::Point, "A", 50.5f, -1.25f},
        {"decimal", "A,50.500000,-1.250000", LineRead::Kind::Point, "A", 50.5f, -1.25f},
        {"small hemisphere letters", "A,33.30.000s,070.15.000w", LineRead::Kind::Point, "A", -33.5f, -70.25f},
        // A line cut inside its longitude has lost the letter: no guess at east.
        {"degrees and minutes without a letter", "A,50.30.000N,001.15.05", LineRead::Kind::Refused, "", 0, 0},
        {"latitude without a letter", "A,50.30.000,001.15.05W", LineRead::Kind::Refused, "", 0, 0},
        // An edited export keeps its descriptions and symbols.
        {"description and symbol read", "A,1.5,2.5,Castle,R", LineRead::Kind::Point, "A", 1.5f, 2.5f, "Castle", "R"},
        {"fields after the symbol ignored", "A,1.5,2.5,desc,sym,more", LineRead::Kind::Point, "A", 1.5f, 2.5f, "desc",
         "sym"},
        {"a quoted description with a comma", "A,1.5,2.5,\" Bee, West \",", LineRead::Kind::Point, "A", 1.5f, 2.5f,
         "Bee, West"},
        {"quoted name with comma and quotes", "\"Bee, \"\"W\"\"\",1,2", LineRead::Kind::Point, "Bee, \"W\"", 1, 2},
        {"quoted empty name is a point", "\"\",1,2", LineRead::Kind::Point, "", 1, 2},
        {"name cut to 20", "ABCDEFGHIJKLMNOPQRSTUVWXYZ,1,2", LineRead::Kind::Point, "ABCDEFGHIJKLMNOPQRST", 1, 2},
        {"only one comma", "A,50.30.000N", LineRead::Kind::Skipped, "", 0, 0},
        {"shorter than 3 characters", "A,", LineRead::Kind::Skipped, "", 0, 0},
        {"starts with a comma", ",50.30.000N,001.15.000W", LineRead::Kind::Skipped, "", 0, 0},
        {"bad latitude", "A,north,001.15.000W", LineRead::Kind::Refused, "", 0, 0},
        {"bad longitude", "A,50.5,200", LineRead::Kind::Refused, "", 0, 0},
        {"no position is no 0", "A,,", LineRead::Kind::Refused, "", 0, 0},
        {"unclosed quote", "\"A,1,2", LineRead::Kind::Refused, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LineRead r = ReadPointLine(QString::fromUtf8(c.line), false);
        EXPECT_EQ(r.kind, c.kind);
        if (c.kind == LineRead::Kind::Refused)
            EXPECT_FALSE(r.reason.isEmpty());
        if (c.kind != LineRead::Kind::Point)
            continue;
        EXPECT_EQ(GPXBits::FieldText(r.point.Name), c.name);
        EXPECT_FLOAT_EQ(r.point.Pos.lat, c.lat);
        EXPECT_FLOAT_EQ(r.point.Pos.lon, c.lon);
        EXPECT_EQ(GPXBits::FieldText(r.point.Desc), c.desc);
        EXPECT_EQ(GPXBits::FieldText(r.point.Sym), c.sym);
    }
    // The header is passed over only as the first line, in any letter case.
    EXPECT_EQ(ReadPointLine(QStringLiteral("NAME, Latitude ,LONGITUDE,description"), true).kind, LineRead::Kind::Header);
    EXPECT_EQ(ReadPointLine(QStringLiteral("name,latitude,longitude"), false).kind, LineRead::Kind::Refused);
}

TEST(WaypointTextFile, ImportTakesTheWholeFileOrNothing)
{
    const Read good = ParseImportText("\xef\xbb\xbfname,latitude,longitude\nA,50.30.000N,001.15.000W\r\n\r\nB,1,2\n");
    ASSERT_TRUE(good.ok()) << good.problem().toStdString();
    EXPECT_EQ(names(good.points), (QStringList{"A", "B"}));

    const Read bad = ParseImportText("name,latitude,longitude\r\nA,1,2\r\nB,north,2\r\nC,1,2\r\n");
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.points.isEmpty());
    EXPECT_EQ(bad.failedLine, 3);
    EXPECT_TRUE(bad.problem().startsWith(QStringLiteral("Line 3: "))) << bad.problem().toStdString();

    const Read none = ParseImportText("name,latitude,longitude\r\nx\r\n");
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(none.problem().isEmpty());

    // Latin-1 bytes that are not UTF-8.
    const Read latin = ParseImportText("caf\xe9,1,2\r\n");
    ASSERT_TRUE(latin.ok());
    EXPECT_EQ(names(latin.points), QStringList{QStringLiteral("caf\u00e9")});
}

// An export edited in a spreadsheet lost every description and symbol on
// import, and a text longer than a waypoint holds was cut without a word.
TEST(WaypointTextFile, ImportKeepsDescriptionsAndSaysWhatWasCut)
{
    const Read read = ParseImportText("name,latitude,longitude,description,symbol\r\n"
                                      "Hurst,50.42.500N,001.33.000W,Castle,R\r\n"
                                      "Cap Frehel,48.41.100N,002.19.200W,Gray square tower and green lantern,gray\r\n"
                                      "Needles,50.39.700N,001.35.500W,\"Lighthouse, red and white bands\",WRW\r\n"
                                      "Bare,50.00.000N,001.00.000W\r\n");
    ASSERT_TRUE(read.ok()) << read.problem().toStdString();
    ASSERT_EQ(read.points.size(), 4);
    struct Case {
        std::string_view name;
        int index;
        const char* desc;
        const char* sym;
    };
    const Case cases[] = {
        {"short texts whole", 0, "Castle", "R"},
        {"a description cut", 1, "Gray square tower an", "gray"},
        {"a quoted description cut", 2, "Lighthouse, red and", "WRW"},
        {"no such columns", 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GPXBits::FieldText(read.points[c.index].Desc), QString::fromUtf8(c.desc));
        EXPECT_EQ(GPXBits::FieldText(read.points[c.index].Sym), QString::fromUtf8(c.sym));
    }
    EXPECT_EQ(read.descriptionsCut, 2);
    EXPECT_EQ(read.cutTexts(), QStringLiteral("2 descriptions were longer than 20 characters and were cut to 20."));

    const Read one = ParseImportText("A twenty-one long nam,1,2,d,s\r\n");
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.cutTexts(), QStringLiteral("1 name was longer than 20 characters and was cut to 20."));
    EXPECT_EQ(ParseImportText("A,1,2,d,s\r\n").cutTexts(), QString());
}

TEST(WaypointTextFile, BothExportsReadBack)
{
    const QVector<GPXWaypoint> points = referencePoints();
    for (const bool decimal : {false, true}) {
        SCOPED_TRACE(decimal ? "decimal" : "coordinates");
        const Read back = ParseImportText(ExportText(points, decimal));
        ASSERT_TRUE(back.ok()) << back.problem().toStdString();
        ASSERT_EQ(back.points.size(), points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            EXPECT_EQ(GPXBits::FieldText(back.points[i].Name), GPXBits::FieldText(points[i].Name));
            EXPECT_EQ(GPXBits::FieldText(back.points[i].Desc), GPXBits::FieldText(points[i].Desc));
            EXPECT_EQ(GPXBits::FieldText(back.points[i].Sym), GPXBits::FieldText(points[i].Sym));
            // The coordinates form holds thousandths of a minute, the
            // decimal form millionths of a degree of a 4-byte real.
            const double tol = decimal ? 1e-6 + 1.6e-5 * std::fabs(points[i].Pos.lon) / 128 : 0.001 / 60 + 1e-6;
            EXPECT_NEAR(back.points[i].Pos.lat, points[i].Pos.lat, tol);
            EXPECT_NEAR(back.points[i].Pos.lon, points[i].Pos.lon, tol);
        }
    }
}

TEST(WaypointTextFile, DecimalExportReadByGpsbabel)
{
    REQUIRE_GPSBABEL();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("out.txt"));
    const QVector<GPXWaypoint> points = referencePoints();
    ASSERT_FALSE(WriteExport(path, points, true));
    const QString out = QString::fromUtf8(run(GpxReferences::Gpsbabel(),
                                              {"-i", "unicsv", "-f", path, "-o", "unicsv", "-F", "-"}));
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), points.size() + 1) << out.toStdString();
    const QStringList header = GpxReferences::CsvFields(lines[0].trimmed());
    const auto col = [&](const char* name) { return header.indexOf(QLatin1String(name)); };
    // The positions as our file holds them, in full.
    const QStringList ours = QString::fromUtf8(ExportText(points, true)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(ours.size(), points.size() + 1);
    for (qsizetype i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList f = GpxReferences::CsvFields(lines[i + 1].trimmed());
        EXPECT_EQ(f[col("Name")], GPXBits::FieldText(points[i].Name));
        const QStringList o = GpxReferences::CsvFields(ours[i + 1]);
        EXPECT_NEAR(f[col("Latitude")].toDouble(), o[1].toDouble(), 1e-6);
        EXPECT_NEAR(f[col("Longitude")].toDouble(), o[2].toDouble(), 1e-6);
        EXPECT_NEAR(o[1].toDouble(), points[i].Pos.lat, 1e-6 + 8e-6);  // a 4-byte real's step below 128
        EXPECT_NEAR(o[2].toDouble(), points[i].Pos.lon, 1e-6 + 8e-6);
        // gpsbabel fills an empty description and symbol with its own.
        if (const QString d = GPXBits::FieldText(points[i].Desc); !d.isEmpty())
            EXPECT_EQ(f[col("Description")], d);
        if (const QString s = GPXBits::FieldText(points[i].Sym); !s.isEmpty())
            EXPECT_EQ(f[col("Symbol")], s);
    }
}

TEST(WaypointTextFile, CoordinatesExportMatchesGpsbabelGrid)
{
    REQUIRE_GPSBABEL();
    QTemporaryDir dir;
    const QString gpx = QDir(dir.path()).filePath(QStringLiteral("in.gpx"));
    const QVector<GPXWaypoint> points = referencePoints();
    ASSERT_FALSE(GPXBits::WriteGPXWaypoints(gpx, points));
    const QString out = QString::fromUtf8(run(GpxReferences::Gpsbabel(),
                                              {"-i", "gpx", "-f", gpx, "-o", "unicsv,grid=1", "-F", "-"}));
    const QStringList babel = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList ours = QString::fromUtf8(ExportText(points, false)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(babel.size(), points.size() + 1) << out.toStdString();
    ASSERT_EQ(ours.size(), points.size() + 1);
    const QStringList header = GpxReferences::CsvFields(babel[0].trimmed());
    // "N50 30.000" against "50.30.000N": hemisphere, degrees, minutes.
    const auto split = [](const QString& t, bool babelForm, QChar* hemi, int* deg, double* min) {
        QString s = t.trimmed();
        if (babelForm) {
            *hemi = s[0];
            const QStringList parts = s.mid(1).split(QLatin1Char(' '));
            *deg = parts[0].toInt();
            *min = parts[1].toDouble();
        } else {
            *hemi = s.back();
            s.chop(1);
            const qsizetype dot = s.indexOf(QLatin1Char('.'));
            *deg = s.left(dot).toInt();
            *min = s.mid(dot + 1).toDouble();
        }
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList b = GpxReferences::CsvFields(babel[i + 1].trimmed());
        const QStringList o = GpxReferences::CsvFields(ours[i + 1]);
        for (const auto& [babelCol, ourCol] : {std::pair{"Latitude", 1}, std::pair{"Longitude", 2}}) {
            QChar bh, oh;
            int bd = 0, od = 0;
            double bm = 0, om = 0;
            split(b[header.indexOf(QLatin1String(babelCol))], true, &bh, &bd, &bm);
            split(o[ourCol], false, &oh, &od, &om);
            if (bd == 0 && bm == 0 && od == 0 && om == 0)
                continue;  // gpsbabel and we may differ on the letter of 0
            EXPECT_EQ(bh, oh);
            EXPECT_EQ(bd, od);
            EXPECT_NEAR(bm, om, 0.001 + 1e-9);
        }
    }
}

TEST(WaypointTextFile, ImportsPythonCsv)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QUORVEL_REFERENCE_MISSING("python3", "python3");
    const QByteArray script = R"(import csv, sys
sys.stdout.reconfigure(encoding="utf-8")
w = csv.writer(sys.stdout, lineterminator="\r\n")
w.writerow(["name", "latitude", "longitude", "description", "symbol"])
w.writerow(["Bee, West", "33.30.000S", "070.15.000W", "a \"q\", b", ""])
w.writerow(['say "hi"', "-12.5", "120.25", "", "R"])
w.writerow(["caf\u00e9", "50.500000", "-1.250000", "", ""])
)";
    const QByteArray csvText = run(python, {QStringLiteral("-c"), QString::fromUtf8(script)});
    const Read read = ParseImportText(csvText);
    ASSERT_TRUE(read.ok()) << read.problem().toStdString() << "\n" << csvText.toStdString();
    EXPECT_EQ(names(read.points), (QStringList{"Bee, West", "say \"hi\"", QStringLiteral("caf\u00e9")}));
    const float expected[][2] = {{-33.5f, -70.25f}, {-12.5f, 120.25f}, {50.5f, -1.25f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(read.points[i].Pos.lat, expected[i][0]);
        EXPECT_FLOAT_EQ(read.points[i].Pos.lon, expected[i][1]);
    }
}
