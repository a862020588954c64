// The point list of the waypoint windows: list lines, the checks of the
// detail fields, the key filters, the sorts, the name search and the texts
// printed and copied.
#include "exchange/gpx_waypoint.h"
#include "waypoints/waypoint_points.h"
#include "waypoints/waypoint_list.h"
#include "waypoints/waypoint_list_model.h"

#include <gtest/gtest.h>

using namespace WaypointList;

namespace {

using WaypointPoints::point;

// Gives each point's name as FieldText returns it, in list order, so a whole sorted order is
// checked with one comparison.
QStringList names(const QVector<GPXWaypoint>& points)
{
    QStringList out;
    for (const GPXWaypoint& w : points)
        out << GPXBits::FieldText(w.Name);
    return out;
}

}  // namespace

// Each LineStyle formats the same point in its own way. For example, latitude -34.3566 gives 34
// degrees and 0.3566 × 60 = 21.396 minutes, shown as 34.21.40S. Longitude -18.4977 gives 0.4977 ×
// 60 = 29.862 minutes, shown as 018.29.86W with three degree digits.
TEST(WaypointList, ListLinesOfEachWindow)
{
    const GPXWaypoint south = point(QStringLiteral("Cape Point"), -34.3566f, -18.4977f, QStringLiteral("Light"));
    struct Case {
        const char* name;
        GPXWaypoint w;
        LineStyle style;
        QString line;
    };
    // Editor puts a tab after the name. Locator pads the name to 20 characters and keeps the
    // description's stored width. DeleteList pads the name but trims the description. Copy has no
    // tab and turns a line break into a space.
    const Case cases[] = {
        {"editor, south and west", south, LineStyle::Editor,
         QStringLiteral("Cape Point\t: Light (34.21.40S,018.29.86W)")},
        {"locator keeps the stored spaces", south, LineStyle::Locator,
         QStringLiteral("Cape Point          : Light                (34.21.40S,018.29.86W)")},
        {"delete list trims the description", south, LineStyle::DeleteList,
         QStringLiteral("Cape Point          : Light (34.21.40S,018.29.86W)")},
        {"editor, nameless point", point(QString(), 50.5f, 1.25f), LineStyle::Editor,
         QStringLiteral("\t:  (50.30.00N,001.15.00E)")},
        {"locator, description never set", [] {
             // The lambda fills Desc with kTextChars null characters, the state of a field that
             // was never set, and the expected Locator line shows that description as empty.
             GPXWaypoint w = point(QStringLiteral("Buoy"), 50.5f, 0);
             w.Desc = QString(GPXWaypoint::kTextChars, QChar(0));
             return w;
         }(),
         LineStyle::Locator, QStringLiteral("Buoy                :  (50.30.00N,000.00.00E)")},
        {"copy dialog, south and west, no tab", south, LineStyle::Copy,
         QStringLiteral("Cape Point: Light (34.21.40S,018.29.86W)")},
        {"copy dialog, a line break in a name stays one line", point(QStringLiteral("A\nB"), 0, 0), LineStyle::Copy,
         QStringLiteral("A B:  (00.00.00N,000.00.00E)")},
    };
    // Every case goes through ListLine alone, so each expected text is the whole line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListLine(c.w, c.style), c.line);
    }
}

// CheckFields looks at latitude, then longitude, then name, and reports only the first refusal. A
// zero coordinate is a real position, not a missing one.
TEST(WaypointList, ChecksRunInOrderAndLatitudeZeroIsAPosition)
{
    struct Case {
        const char* name;
        PointFields fields;
        QString message;  // empty: accepted
    };
    // Minutes of 60 and longitudes over 180 are out of range. A blank or all-space field is
    // refused the same way as a malformed one.
    const Case cases[] = {
        {"all empty: latitude first", {}, QStringLiteral("Check Latitude entry")},
        {"latitude refused before the longitude is looked at", {"50.3x.00N", "", "A"},
         QStringLiteral("Check Latitude entry")},
        {"minutes of 60 refused", {"50.60.00N", "001.00.00W", "A"}, QStringLiteral("Check Latitude entry")},
        {"longitude empty", {"50.30.00N", "  ", "A"}, QStringLiteral("Check Longitude entry")},
        {"longitude beyond 180", {"50.30.00N", "181.00.00E", "A"}, QStringLiteral("Check Longitude entry")},
        {"name empty after trimming", {"50.30.00N", "001.00.00W", "   "}, QStringLiteral("No Waypoint Name")},
        {"latitude 0 is the equator", {"00.00.00N", "001.00.00W", "Equator"}, QString()},
        {"longitude 0 is Greenwich", {"51.28.00N", "000.00.00E", "Greenwich"}, QString()},
        {"both 0", {"00.00.00N", "000.00.00E", "Null Island"}, QString()},
        {"south and west", {" 33.51.36S ", "070.40.00W", "Santiago"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldCheck check = CheckFields(c.fields);
        // An accepted entry must give a point that is not the reset record, even at 0, 0 ("Null
        // Island").
        if (c.message.isEmpty()) {
            ASSERT_TRUE(check.point.has_value()) << check.problem.text.toStdString();
            EXPECT_FALSE(GPXBits::IsResetRecord(*check.point));
        } else {
            EXPECT_FALSE(check.point.has_value());
            EXPECT_EQ(check.problem.text, c.message);
            EXPECT_EQ(check.problem.title, QStringLiteral("Quorvel"));
            EXPECT_EQ(check.problem.icon, Platform::MsgIcon::Warning);
        }
    }
    // The five fields are latitude, longitude, name, description and symbol. Spaces around each
    // field are trimmed, and the name is stored as a 20-character fixed field.
    const FieldCheck santiago = CheckFields({"33.51.36S", "070.40.00W", " Santiago ", " Plaza ", " R "});
    ASSERT_TRUE(santiago.point);
    // Here 33.51.36S is 33 + 51.36 / 60 = 33.856 degrees, negative for south, and 070.40.00W is
    // 70.6667 degrees, negative for west.
    EXPECT_NEAR(santiago.point->Pos.lat, -(33 + 51.36 / 60), 1e-5);
    EXPECT_NEAR(santiago.point->Pos.lon, -(70 + 40.0 / 60), 1e-5);
    EXPECT_EQ(santiago.point->Name, GPXBits::FixedField(QStringLiteral("Santiago"), 20));
    EXPECT_EQ(GPXBits::FieldText(santiago.point->Desc), QStringLiteral("Plaza"));
    EXPECT_EQ(GPXBits::FieldText(santiago.point->Sym), QStringLiteral("R"));
}

// The second argument is the point being edited. Fields the form does not show, such as elevation
// and time, are carried over from it.
TEST(WaypointList, NamesAreCutToTwentyCharactersAndOtherFieldsKept)
{
    GPXWaypoint base = point(QStringLiteral("Old"), 1, 1);
    base.Ele = 12.5f;
    base.Time = GPXBits::FixedField(QStringLiteral("2020-01-01T00:00:00Z"), 20);
    // The typed name has 24 characters, so only the first 20, "Twenty-five characte", are stored.
    const FieldCheck check =
        CheckFields({"50.30.00N", "001.00.00W", QStringLiteral("Twenty-five characters!!"), {}, {}}, base);
    ASSERT_TRUE(check.point);
    EXPECT_EQ(check.point->Name, QStringLiteral("Twenty-five characte"));
    EXPECT_EQ(check.point->Ele, 12.5f);
    EXPECT_EQ(check.point->Time, base.Time);
}

// Each filter returns the characters it keeps and sets the flag when any were removed. A
// lower-case hemisphere letter is raised to upper case and does not count as dropped.
TEST(WaypointList, PositionKeyFiltersTypedAndPasted)
{
    struct Case {
        const char* name;
        bool latitude;
        QString text;
        QString kept;
        bool dropped;
    };
    // In the pasted latitude, the spaces, the degree sign and the apostrophe are removed, leaving
    // 5030.5N.
    const Case cases[] = {
        {"latitude as typed", true, QStringLiteral("50.30.00N"), QStringLiteral("50.30.00N"), false},
        {"small s becomes S", true, QStringLiteral("33.51.36s"), QStringLiteral("33.51.36S"), false},
        {"small n becomes N", true, QStringLiteral("1.2n"), QStringLiteral("1.2N"), false},
        {"east is no latitude letter", true, QStringLiteral("50.3E"), QStringLiteral("50.3"), true},
        {"pasted text with spaces and a degree sign", true, QStringLiteral(" 50\u00b030.5' N"),
         QStringLiteral("5030.5N"), true},
        {"longitude as typed", false, QStringLiteral("001.30.00W"), QStringLiteral("001.30.00W"), false},
        {"small e and w", false, QStringLiteral("1.2e3.4w"), QStringLiteral("1.2E3.4W"), false},
        {"other letters dropped", false, QStringLiteral("1.2x"), QStringLiteral("1.2"), true},
        {"a minus sign dropped", false, QStringLiteral("-1.5"), QStringLiteral("1.5"), true},
        {"pasted markup dropped", false, QStringLiteral("<b>1.5</b>"), QStringLiteral("1.5"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool dropped = false;
        const QString kept = c.latitude ? FilterLatitudeText(c.text, &dropped) : FilterLongitudeText(c.text, &dropped);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(dropped, c.dropped);
    }
    // The new-file-name key filter refuses dot, backslash, comma and colon. It lets '/' through; a
    // name containing '/' is refused later as not a bare name.
    for (QChar k : QStringLiteral(".\\,:"))
        EXPECT_TRUE(NewFileNameKeyRefused(k)) << k.toLatin1();
    EXPECT_FALSE(NewFileNameKeyRefused(QLatin1Char('a')));
    EXPECT_FALSE(NewFileNameKeyRefused(QLatin1Char('/')));  // refused later as no bare name
    // The list has 20 characters and the expected total is 20, so the save-name filter refuses
    // every one of them, while '-' passes.
    int refused = 0;
    for (QChar k : QStringLiteral("*`!\u00a3$%^&=#~;:@?/.><,"))
        refused += SaveFileNameKeyRefused(k);
    EXPECT_EQ(refused, 20);
    EXPECT_FALSE(SaveFileNameKeyRefused(QLatin1Char('-')));
}

// Both sorts compare character codes, so capitals come before lower case, and both keep the order
// of equal keys.
TEST(WaypointList, SortsAreStableByCharacterCode)
{
    QVector<GPXWaypoint> points = {point(QStringLiteral("beta"), 1, 1, QStringLiteral("z")),
                                   point(QStringLiteral("Beta"), 2, 2, QStringLiteral("a")),
                                   point(QStringLiteral("alpha"), 3, 3, QStringLiteral("m")),
                                   point(QStringLiteral("Alpha"), 4, 4, QStringLiteral("m")),
                                   point(QStringLiteral("Beta"), 5, 5, QStringLiteral("b"))};
    SortByName(points);
    EXPECT_EQ(names(points), (QStringList{"Alpha", "Beta", "Beta", "alpha", "beta"}));
    // Equal names keep their order.
    EXPECT_EQ(points[1].Pos.lat, 2);
    EXPECT_EQ(points[2].Pos.lat, 5);
    // Starting from the name order, the descriptions are m, a, b, m, z. Sorting gives Beta(a),
    // Beta(b), Alpha(m), alpha(m), beta(z), and Alpha stays ahead of alpha because the sort is
    // stable.
    SortByDescription(points);
    EXPECT_EQ(names(points), (QStringList{"Beta", "Beta", "Alpha", "alpha", "beta"}));
    // A shorter name sorts before a longer one that begins with it, as the
    // padded 20-character texts compare.
    QVector<GPXWaypoint> prefix = {point(QStringLiteral("Abc"), 1, 1), point(QStringLiteral("Ab"), 1, 1)};
    SortByName(prefix);
    EXPECT_EQ(names(prefix), (QStringList{"Ab", "Abc"}));
}

// FindName matches part of a name regardless of case, so "wes" finds both Western and NEWES. The
// third argument is the index where the search starts, and the result is empty when no later point
// matches.
TEST(WaypointList, NameSearchAndSearchAgain)
{
    const QVector<GPXWaypoint> points = {point(QStringLiteral("Anvil"), 1, 1), point(QStringLiteral("Western"), 1, 1),
                                         point(QString(), 1, 1), point(QStringLiteral("NEWES"), 1, 1),
                                         point(QStringLiteral("East"), 1, 1)};
    EXPECT_EQ(FindName(points, QStringLiteral("wes")), 1);
    EXPECT_EQ(FindName(points, QStringLiteral("wes"), 2), 3);
    EXPECT_EQ(FindName(points, QStringLiteral("wes"), 4), std::nullopt);
    EXPECT_EQ(FindName(points, QStringLiteral("zzz")), std::nullopt);
    // An empty text: the first point with a name.
    EXPECT_EQ(FindName(points, QString(), 2), 3);
}

// PrintedLines gives name, description, latitude and longitude separated by commas, and a comma
// inside the description is left as it is. Needles at 50.6625 gives 0.6625 × 60 = 39.75 minutes,
// shown as 50.39.75N.
TEST(WaypointList, PrintedAndCopiedTexts)
{
    const QVector<GPXWaypoint> points = {
        point(QStringLiteral("Needles"), 50.6625f, -1.591667f, QStringLiteral("Light, white"), QStringLiteral("W")),
        point(QStringLiteral("Cape Point"), -34.3566f, 18.4977f),
        point(QStringLiteral("Buoy"), 0, 0, QString(), QStringLiteral("YBY"))};
    EXPECT_EQ(PrintedLines(points), (QStringList{"Needles,Light, white,50.39.75N,001.35.50W",
                                                 "Cape Point,,34.21.40S,018.29.86E", "Buoy,,00.00.00N,000.00.00E"}));
    EXPECT_EQ(CopyText(points), QStringLiteral("Needles,Light, white,50.39.75N,001.35.50W\r\n"
                                               "Cape Point,,34.21.40S,018.29.86E\r\n"
                                               "Buoy,,00.00.00N,000.00.00E\r\n"));
    // CopyAllText adds three spaces and the symbol to each printed line. Every line, the last one
    // included, ends in CRLF.
    EXPECT_EQ(CopyAllText(points), QStringLiteral("Needles,Light, white,50.39.75N,001.35.50W   W\r\n"
                                                  "Cape Point,,34.21.40S,018.29.86E   \r\n"
                                                  "Buoy,,00.00.00N,000.00.00E   YBY\r\n"));
    // Copying the selected second point gives exactly the second line of CopyAllText.
    EXPECT_EQ(CopySelectedText(points[1]) + QStringLiteral("\r\n"),
              CopyAllText(points).split(QStringLiteral("\r\n"))[1] + QStringLiteral("\r\n"));
    EXPECT_EQ(ListLinesText(points, LineStyle::Editor),
              QStringLiteral("Needles\t: Light, white (50.39.75N,001.35.50W)\r\n"
                             "Cape Point\t:  (34.21.40S,018.29.86E)\r\n"
                             "Buoy\t:  (00.00.00N,000.00.00E)\r\n"));
    // No points: nothing printed or copied.
    EXPECT_TRUE(PrintedLines({}).isEmpty());
    EXPECT_EQ(CopyText({}), QString());
    EXPECT_EQ(CopyAllText({}), QString());
    EXPECT_EQ(ListLinesText({}, LineStyle::Editor), QString());
}

// The model shows one row for each point, except the reset record, which gets no row and is left
// out of the count.
TEST(WaypointListModel, RowIsPointAndTheResetRecordIsNoRow)
{
    WaypointListModel model(LineStyle::Editor);
    model.setPoints({GPXWaypoint{}});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.countText(), QStringLiteral("0 Waypoints"));
    // A point read without a name (spaces) at 0, 0 is a point.
    model.setPoints({point(QString(), 0, 0), point(QStringLiteral("B"), -1, -2)});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.countText(), QStringLiteral("2 Waypoints"));
    // A row's text is the point's ListLine in the model's style, and a row past the end returns an
    // invalid value.
    EXPECT_EQ(model.data(model.index(1)).toString(), ListLine(model.point(1), LineStyle::Editor));
    EXPECT_FALSE(model.data(model.index(2)).isValid());
}
