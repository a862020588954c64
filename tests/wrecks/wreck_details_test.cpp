// The details of one wreck from its row: the list lines, the values for
// the dive-site editor, the position, and the report lines.
#include "wrecks/wreck_details.h"

#include "../charts/chart_fixtures.h"
#include "charts/chart_database.h"
#include "core/dates.h"

#include <gtest/gtest.h>

using namespace WreckDetails;

namespace {

// A full row of a wreck in the Solent; cases change single columns.
Row baseRow()
{
    return {
        {"id", 7},
        {"wreck_id", "12345"},
        {"name", "HMS EXAMPLE"},
        {"latitude", 50.5},
        {"longitude", -1.25},
        {"depth", 9.0},
        {"date_sunk", DecodeGrib::JulianDay(2, 3, 1917, 0, 0, 0)},
        {"type", "STEAMSHIP"},
        {"magnetic_anomaly", 0},
        {"cargo", "COAL"},
        {"flag", "GB"},
        {"wreck_category", 2},
        {"obstruction_category", 0},
        {"status", 0},
        {"bottom_texture", 4},
        {"position_method", 8},
        {"depth_method", 0},
        {"depth_quality", 0},
        {"depth_accuracy", 0.0},
        {"water_level_effect", 0},
        {"vertical_datum", 0},
        {"reported_year", 0},
        {"length", 0.0},
        {"width", 0.0},
        {"draught", 0.0},
        {"sonar_length", 0.0},
        {"sonar_width", 0.0},
        {"shadow_height", 0.0},
        {"orientation", 0.0},
        {"tonnage", 0.0},
        {"circumstances_of_loss", "Sank."},
        {"surveying_details", "Found."},
    };
}

Shown shownOf(const Row& row)
{
    Shown s;
    ApplyRow(row, s);
    return s;
}

// The value of the line with `label`; nothing when there is none.
std::optional<QString> lineValue(const Shown& s, const QString& label)
{
    for (const QString& l : s.lines)
        if (l.section(QLatin1Char('\t'), 0, 0) == label)
            return l.mid(l.indexOf(QStringLiteral(":  \t")) + 4);
    return std::nullopt;
}

}  // namespace

TEST(WreckDetails, LinesOfAFullRowInOrder)
{
    const Shown s = shownOf(baseRow());
    const QStringList want = {
        "Vessel Name\t :  \tHMS EXAMPLE",
        "Depth\t\t :  \t9 Metres",
        "Date Sunk\t :  \t2/3/1917",
        "Vessel Type\t :  \tSTEAMSHIP",
        "Position\t\t :  \t50.30.00N, 001.15.00W",
        "Magnetic Anomaly\t :  \tNo Data",
        "Cargo\t\t :  \tCOAL",
        "Vessel Type\t :  \tSTEAMSHIP",
        "Vessel Flag\t :  \tUnited Kingdom",
        "Wreck Category\t :  \tDangerous wreck",
        "Wreck Status\t :  \tNot classified",
        "Sea Bed\t\t :  \tsand",
        "UKHO Reference\t :  \t12345",
        "Position quality\t :  \tGlobal Positioning System",
    };
    EXPECT_EQ(s.lines, want);
    EXPECT_EQ(s.name, "HMS EXAMPLE");
    EXPECT_EQ(s.wreckRef, "12345");
    EXPECT_TRUE(s.hasPosition);
    EXPECT_FLOAT_EQ(s.wreckPosition.lat, 50.5f);
    EXPECT_EQ(s.transfer[0], "HMS EXAMPLE");
    EXPECT_EQ(s.transfer[1], "50.30.00N");
    EXPECT_EQ(s.transfer[2], "001.15.00W");
    EXPECT_EQ(s.transfer[3], "9");
    EXPECT_EQ(s.transfer[5], "sand");
    EXPECT_EQ(s.circumstances, "Sank.");
    EXPECT_EQ(s.survey, "Found.");
}

TEST(WreckDetails, ValuesAndThresholds)
{
    struct Case {
        const char* name;
        const char* column;
        QVariant value;
        const char* label;
        std::optional<QString> want;  // nothing: no line
    };
    const Case cases[] = {
        {"depth 0", "depth", 0.0, "Depth", "Not Recorded"},
        {"depth 990", "depth", 990.0, "Depth", "Not Recorded"},
        {"depth 989.9", "depth", 989.9, "Depth", "989.9 Metres"},
        {"negative depth", "depth", -3.5, "Depth", "-3.5 Metres"},
        {"depth missing costs its line", "depth", QVariant(), "Depth", std::nullopt},
        {"date sunk 1000", "date_sunk", 1000.0, "Date Sunk", "Not Recorded"},
        {"date sunk as text", "date_sunk", "2421289.5 approx", "Date Sunk", "2/3/1917"},
        {"date sunk not a number", "date_sunk", "unknown", "Date Sunk", "Not Recorded"},
        {"cargo a hyphen", "cargo", "-", "Cargo", "No Data available"},
        {"cargo empty", "cargo", "", "Cargo", "No Data available"},
        {"orientation 360.4", "orientation", 360.4, "Orientation", QString::fromUtf8("360\u00b0")},
        {"orientation 45", "orientation", 45.0, "Orientation", QString::fromUtf8("045\u00b0")},
        {"orientation 361", "orientation", 361.0, "Orientation", std::nullopt},
        {"orientation 0.1", "orientation", 0.1, "Orientation", std::nullopt},
        {"length 0.1", "length", 0.1, "Length", std::nullopt},
        {"length 76.25", "length", 76.25, "Length", "76.3 Metres"},
        {"depth accuracy 0.1", "depth_accuracy", 0.1, "Depth Accuracy", std::nullopt},
        {"depth accuracy 1.25", "depth_accuracy", 1.25, "Depth Accuracy", "1.3 Metres"},
        {"tonnage unchanged", "tonnage", 2400.5, "Tonnage", "2400.5"},
        {"reported year", "reported_year", 1917, "Reported Year", "1917"},
        {"wreck category 0", "wreck_category", 0, "Wreck Category", std::nullopt},
        {"obstruction category 3", "obstruction_category", 3, "Obstruction Category", "diffuser"},
        {"status 505", "status", 505, "Wreck Status", "dead"},
        {"anomaly 503", "magnetic_anomaly", 503, "Magnetic Anomaly", "moderate"},
        {"depth method 2", "depth_method", 2, "Depth Method", "found by side scan sonar"},
        {"datum 501", "vertical_datum", 501, "Vertical Datum", "Mean Tide Level"},
        {"tides 4", "water_level_effect", 4, "Effect of tides", "covers and uncovers"},
        {"quality 6", "depth_quality", 6, "Depth Quality", "least depth known"},
        {"flag lower case", "flag", "gb", "Vessel Flag", "unknown"},
        {"code beyond 16 bits", "bottom_texture", 70004, "Sea Bed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row = baseRow();
        row[QString::fromLatin1(c.column)] = c.value;
        const Shown s = shownOf(row);
        EXPECT_EQ(lineValue(s, QString::fromLatin1(c.label)), c.want);
    }
    Row row = baseRow();
    row["depth"] = 0.0;
    EXPECT_EQ(shownOf(row).transfer[3], "Not Recorded");
    row["depth"] = -3.5;
    EXPECT_EQ(shownOf(row).transfer[3], "-3.5");
}

TEST(WreckDetails, PositionWhateverItsSignAndNoneCarriedOver)
{
    Row south = baseRow();
    south["latitude"] = -33.9;
    south["longitude"] = 18.4;
    Shown s = shownOf(south);
    EXPECT_TRUE(s.hasPosition);
    EXPECT_EQ(lineValue(s, "Position"), "33.54.00S, 018.24.00E");
    EXPECT_EQ(s.transfer[1], "33.54.00S");

    // The next wreck has no position and no sea bed: nothing of the one
    // before stays to be sent or copied.
    Row none = baseRow();
    none["latitude"] = QVariant();
    none["bottom_texture"] = 0;
    ApplyRow(none, s);
    EXPECT_FALSE(s.hasPosition);
    EXPECT_EQ(s.wreckPosition.lat, 0.0f);
    EXPECT_EQ(s.wreckPosition.lon, 0.0f);
    EXPECT_TRUE(s.transfer[1].isEmpty());
    EXPECT_TRUE(s.transfer[2].isEmpty());
    EXPECT_TRUE(s.transfer[5].isEmpty());
    // Its lines follow the first wreck's; the list has one Position line.
    EXPECT_EQ(s.lines.filter(QRegularExpression("^Position\\t")).size(), 1);

    Row missingName = baseRow();
    missingName["name"] = QVariant();
    const Shown m = shownOf(missingName);
    EXPECT_EQ(lineValue(m, "Vessel Name"), std::nullopt);
    EXPECT_EQ(lineValue(m, "Cargo"), "COAL");  // the other lines still show
}

TEST(WreckDetails, ReportLines)
{
    const QStringList list = {ListLine("Depth", "9 Metres"), ListLine("Vessel Name", "A")};
    QStringList r = BuildReportLines(list, "A**B", "");
    ASSERT_GE(r.size(), 6);
    EXPECT_EQ(r[0], "Depth" + QString(15, ' ') + "\t:  \t9 Metres");
    EXPECT_EQ(r[1], "Vessel Name" + QString(9, ' ') + "\t:  \tA");
    // A letter, two asterisks, a letter: the second asterisk opens a
    // paragraph after an empty line.
    EXPECT_EQ(r.mid(2, 3), (QStringList{" A", "", "*B"}));
    EXPECT_EQ(r.mid(5), (QStringList{"", " ", "SURVEY DETAILS ", "", ""}));

    // 100 characters without a space: cut after the 81st.
    const QString longText(100, 'x');
    r = BuildReportLines({}, longText, "");
    EXPECT_EQ(r[0], " " + QString(81, 'x'));
    EXPECT_EQ(r[1], QString(19, 'x'));

    // Empty circumstances leave the one-space line as it is.
    r = BuildReportLines({}, "", "Found\r\nintact");
    EXPECT_EQ(r, (QStringList{" ", "", " ", "SURVEY DETAILS ", "Foundintact", ""}));

    // A line breaks at a space after column 70.
    const QString words = QString("word ").repeated(20);
    r = BuildReportLines({}, words, "");
    EXPECT_EQ(r[0].size(), 1 + 75);
    EXPECT_TRUE(r[0].endsWith(' '));

    // The clipboard: every line from the first, then the acknowledgement.
    const QString clip = ClipboardText({"one", "two"});
    EXPECT_TRUE(clip.startsWith("one\r\ntwo\r\n"));
    EXPECT_EQ(clip.count("\r\n"), 5);
    EXPECT_TRUE(clip.contains("made up"));
    EXPECT_TRUE(clip.contains("NOT FOR NAVIGATION"));
    EXPECT_EQ(ClipboardText({}).count("\r\n"), 3);
}

TEST(WreckDetails, RowsAreReadByBoundIdFromAReadOnlyFile)
{
    ChartFixtures::EnsureGuiApp();
    ChartFixtures::ProgramFolder folder;
    const QString path = folder.chartsPath("Area.l35");
    ASSERT_FALSE(ReadDataBases::CreateChartDatabase(path).has_value());
    {
        ChartFixtures::Db db(path);
        db.exec("INSERT INTO wrecks (iD, wreck_id, Name, latitude, longitude, wreck_category, obstruction_category, "
                "status, depth, cargo, Flag) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                {3, "R3", "O'BRIEN", 50.1, -1.1, 1, 0, 1, 12.0, "COAL", "IE"});
    }
    const QDateTime before = QFileInfo(path).lastModified();
    const RowsRead r = ReadWreckRows("Area", 3);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    const Shown s = shownOf(r.rows[0]);
    EXPECT_EQ(lineValue(s, "Vessel Name"), "O'BRIEN");
    EXPECT_EQ(lineValue(s, "Vessel Flag"), "Ireland");
    EXPECT_EQ(QFileInfo(path).lastModified(), before);

    EXPECT_TRUE(ReadWreckRows("Area", 4).rows.isEmpty());
    // A missing file is reported, never created.
    const RowsRead missing = ReadWreckRows("Nowhere", 3);
    EXPECT_TRUE(missing.error.startsWith("53 = ")) << missing.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.chartsPath("Nowhere.l35")));
}
