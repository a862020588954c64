// The polar diagram and graphs checked pixel by pixel against the cells as
// sqlite3 prints them, and the viewer and the editor driven as a user
// would, their changes read back by sqlite3.
#include "polars/ui/frm_edit_plot.h"
#include "polars/ui/frm_polar_plot.h"
#include "polars/ui/polar_drawing.h"

#include "polars/polar_database.h"
#include "polars/polar_plot.h"
#include "support/gui_app.h"
#include "support/pdf_text.h"
#include "support/recorder.h"
#include "support/sqlite3_reference.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

using namespace Polars;
using TestSupport::RunSqlite3;
using TestSupport::Sqlite3Column;

namespace {

// Each test gets a writable copy of the sample database in its own temporary directory. Tests that
// change the file with sqlite3 do so before open, which loads set-up Racer36 into db_, so the
// loaded table holds their change.
class PolarWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets and font metrics need the application object first.
        TestSupport::GuiApp();
        ASSERT_TRUE(tmp_.isValid());
        path_ = QDir(tmp_.path()).filePath(QStringLiteral("Polars.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Polars.mdb"), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    void open()
    {
        ASSERT_TRUE(db_.Open(path_).ok);
        ASSERT_TRUE(db_.OpenSetUp(QStringLiteral("Racer36")).ok);
    }
    // Returns the values of one field in rowid order, to line up with the rows of the loaded
    // table.
    QVector<double> column(const char* field)
    {
        return Sqlite3Column(path_, QStringLiteral("SELECT \"%1\" FROM Racer36 ORDER BY rowid").arg(field));
    }
    // Declared before db_, so db_ is destroyed first and the temporary directory is removed after
    // it.
    QTemporaryDir tmp_;
    QString path_;
    PolarDatabase db_;
};

// True when a pixel of `colour` lies within one pixel of `at`.
bool ColourNear(const QImage& image, QPointF at, QColor colour)
{
    // Floors to the pixel holding the point and looks through its 3 x 3 neighbourhood for an exact
    // RGB match, skipping pixels outside the image; a blended edge pixel does not match.
    const QPoint c(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint p = c + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixelColor(p).rgb() == colour.rgb())
                return true;
        }
    return false;
}

QColor ColourOf(int w)
{
    const Rgb c = CurveColour(w);
    return QColor(c.r, c.g, c.b);
}

// Filled with the box background, so any other pixel was drawn.
QImage Blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBoxBackground);
    return image;
}

// Takes a point in the canvas's own units, the units of the diagram points, and clicks the widget
// pixel it maps to.
void Press(PolarCanvas* canvas, QPointF user, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(canvas, button, {}, canvas->toWidget(user).toPoint());
}

// A move with no button held, sent straight to the canvas; sendEvent handles it before returning.
void Move(PolarCanvas* canvas, QPointF user)
{
    const QPointF at = canvas->toWidget(user);
    QMouseEvent e(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
}

// Sets the whole text at once, with no key events.
void Type(QLineEdit* e, const QString& text)
{
    e->setText(text);
}

}  // namespace

TEST_F(PolarWindowsTest, DiagramCurvesLieOnTheCellsSqlite3Prints)
{
    REQUIRE_SQLITE3();
    // A 0 cell: 90 degrees at 12 kn.
    RunSqlite3(path_, {QStringLiteral("UPDATE Racer36 SET Wind12kn = 0 WHERE windangle = 90")});
    open();
    const QVector<double> angles = column("windangle");
    ASSERT_EQ(angles.size(), 31);
    const QRectF target(0, 0, 229, 400);
    // One curve is drawn at a time, so a pixel in that curve's colour can only come from it.
    // SpeedFieldNames()[w / 2] is the field for w kn.
    for (int w = 2; w <= 30; w += 2) {
        const QString field = SpeedFieldNames()[w / 2];
        const QVector<double> speeds = column(field.toLatin1().constData());
        QImage image = Blank(target.size().toSize());
        {
            QPainter p(&image);
            DrawPolarDiagram(p, target, db_.Table(), {w});
        }
        // The transform depends on font metrics, which are measured on the same image the diagram
        // was drawn on.
        const QTransform t = DiagramTransform(target, db_.Table(), QFontMetricsF(QFont(), &image));
        for (int i = 0; i < 31; ++i) {
            const double a = angles[i] * M_PI / 180, v = speeds[i];
            // Each cell is placed in diagram units of 10 per knot: x = 10v sin a, y = -10v cos a.
            const QPointF at = t.map(QPointF(10 * v * std::sin(a), -10 * v * std::cos(a)));
            if (!target.adjusted(1, 1, -1, -1).contains(at))
                continue;  // cut off at the box's edge
            // A positive cell has a point in the curve's colour; the 0 at 90 degrees and 12 kn
            // must have none there.
            if (v > 0)
                EXPECT_TRUE(ColourNear(image, at, ColourOf(w))) << w << " kn at " << angles[i];
            else
                EXPECT_FALSE(ColourNear(image, at, ColourOf(w))) << w << " kn at " << angles[i];
        }
    }
}

TEST_F(PolarWindowsTest, GraphsLieOnTheCellsSqlite3Prints)
{
    REQUIRE_SQLITE3();
    open();
    const QVector<double> angles = column("windangle");
    // The graph is 133 pixels high over a 21-pixel scale strip, 154 pixels in all.
    const QRectF graph(0, 0, 269, 133), scale(0, 133, 269, 21);
    for (int w : {4, 12, 24}) {
        const QVector<double> speeds = column(SpeedFieldNames()[w / 2].toLatin1().constData());
        QImage image = Blank(QSize(269, 154));
        int top = 0;
        {
            QPainter p(&image);
            top = DrawSpeedVsAngleGraph(p, graph, scale, db_.Table(), w);
        }
        double largest = 0;
        for (double s : speeds)
            largest = std::max(largest, s);
        // The returned top is the scale chosen from the largest cell sqlite3 prints.
        EXPECT_EQ(top, ScaleTop(static_cast<float>(largest)));
        // The same mapping the graph was drawn with, with 180 and top as its two extents.
        const QTransform t = GraphTransform(graph, 180, top);
        for (int i = 0; i < 31; ++i)
            EXPECT_TRUE(ColourNear(image, t.map(QPointF(angles[i], speeds[i])), ColourOf(w)))
                << w << " kn at " << angles[i];
    }
    // Against wind speed at 90 degrees: the black curve through each cell.
    const QVector<double> row = Sqlite3Column(
        path_, QStringLiteral("SELECT wind2kn,wind4kn,wind6kn,wind8kn,wind10kn,Wind12kn,wind14kn,wind16kn,wind18kn,"
                              "wind20kn,Wind22kn,Wind24kn,Wind26kn,Wind28kn,Wind30kn FROM Racer36 "
                              "WHERE windangle = 90"));
    // The 90-degree row appears once in the file.
    ASSERT_EQ(row.size(), 1);
    // The same row as comma-separated text. The cell for w kn is taken from column 1 + w / 2, so
    // the curve is checked against sqlite3's own printing.
    const QStringList cells = RunSqlite3(path_, {QStringLiteral("-csv"),
                                                 QStringLiteral("SELECT * FROM Racer36 WHERE windangle = 90")})
                                  .trimmed()
                                  .split(QLatin1Char(','));
    QImage image = Blank(QSize(269, 154));
    int top = 0;
    {
        QPainter p(&image);
        top = DrawSpeedVsWindGraph(p, graph, scale, db_.Table(), 90);
    }
    // Here the first extent is 30 kn.
    const QTransform t = GraphTransform(graph, 30, top);
    for (int w = 2; w <= 30; w += 2)
        EXPECT_TRUE(ColourNear(image, t.map(QPointF(w, cells.value(1 + w / 2).toDouble())), Qt::black)) << w;
}

TEST_F(PolarWindowsTest, ViewerPreselectsReadsOutAndPicks)
{
    open();
    struct Case {
        float wind;
        int option;  // -1: none, "No Plot" stays
    };
    // Option ids follow the preselection, with 0 when there is none: 12 kn gives 5, 12.5 gives 6,
    // and -1 and 30.5 give 0 and leave the graph hidden.
    const Case cases[] = {{12, 5}, {12.5f, 6}, {0, 1}, {30, 14}, {2.005f, 1}, {-1, 0}, {30.5f, 0}};
    for (const Case& c : cases) {
        frmPolarPlot w(db_, c.wind, QStringLiteral("Racer36"), {});
        EXPECT_EQ(w.optWindPlot->checkedId(), c.option) << c.wind;
        EXPECT_EQ(w.graphShown(), c.option != 0) << c.wind;
    }
    QStringList picked;
    // The callback collects every value picked in the window.
    frmPolarPlot w(db_, 12, QStringLiteral("Racer36"), [&picked](const QString& s) { picked << s; });
    w.show();
    // Option 5 is titled for 10 kn, twice its id; option 15 below gives 30 kn.
    EXPECT_EQ(w.lblBoatSpeedvsWindAngle->text(), QStringLiteral("Boat Speed Vs Wind Angle for 10kn Wind"));
    // The image the canvas keeps, taken before any cursor move.
    const QImage cached = w.Picture1->image();
    // (50, -50) lies 70.7 units out at 45 degrees.
    Move(w.Picture1, QPointF(50, -50));
    EXPECT_EQ(w.lblPolarCursor->text(), QStringLiteral("Boat Speed=7.1 kn\r\nWind Angle=45°"));
    // The move paints the cross-hair over the cached diagram, which stays.
    EXPECT_EQ(w.Picture1->image(), cached);
    QImage shown(w.Picture1->size(), QImage::Format_RGB32);
    w.Picture1->render(&shown);
    // A point on the cross-hair line level with the cursor, away from it. The rendered widget
    // shows the WindowText colour there, and the cached image does not.
    const QPoint onLine = w.Picture1->toWidget(QPointF(105, -50)).toPoint();
    EXPECT_EQ(shown.pixelColor(onLine).rgb(), w.Picture1->palette().color(QPalette::WindowText).rgb());
    EXPECT_NE(cached.pixelColor(onLine).rgb(), shown.pixelColor(onLine).rgb());
    // A right click 75 units out gives 7.5 kn.
    Press(w.Picture1, QPointF(75, 0), Qt::RightButton);
    EXPECT_EQ(w.txtEstBoatSpeed->text(), QStringLiteral("7.5"));
    // A left click on the speed graph at 6.04 passes 6.0 to the callback, after the 7.5 from the
    // diagram.
    Press(w.pctSpeedVsAngle, QPointF(90, 6.04));
    EXPECT_EQ(picked, (QStringList{"7.5", "6.0"}));
    // "No Plot" hides the graph; another option shows it again.
    w.optWindPlot->button(0)->click();
    EXPECT_FALSE(w.graphShown());
    w.optWindPlot->button(15)->click();
    EXPECT_TRUE(w.graphShown());
    EXPECT_EQ(w.lblBoatSpeedvsWindAngle->text(), QStringLiteral("Boat Speed Vs Wind Angle for 30kn Wind"));
}

TEST_F(PolarWindowsTest, EditorColumnBoxesAcceptChangeAndSqlite3ReadsIt)
{
    REQUIRE_SQLITE3();
    // Set before open, so box 14 must show two decimals.
    RunSqlite3(path_, {QStringLiteral("UPDATE Racer36 SET Wind12kn = 10.25 WHERE windangle = 100")});
    const QString before = RunSqlite3(path_, {QStringLiteral(".dump")});
    open();
    // Records dialogs instead of showing them; an empty record means no message appeared.
    TestSupport::DialogRecorder dialogs;
    frmEditPlot w(db_, QStringLiteral("Racer36"));
    w.show();
    w.optWindPlot->button(6)->click();  // 12 kn
    const QVector<double> stored = column("Wind12kn");
    QVector<double> shown;
    // The boxes, in row order, equal the stored column value for value.
    for (const QString& b : w.boxes())
        shown << b.toDouble();
    EXPECT_EQ(shown, stored);
    // Box 14 is 100 degrees.
    EXPECT_EQ(w.txtEditSpeed[14]->text(), QStringLiteral("10.25"));  // never cut
    // Box 0 is the 30-degree row.
    w.txtEditSpeed[0]->setText(QStringLiteral("2.5"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // The values read back must equal the boxes, 10.25 included.
    const QVector<double> pairs =
        Sqlite3Column(path_, QStringLiteral("SELECT windangle, \"Wind12kn\" FROM Racer36 ORDER BY rowid"), 1);
    QVector<double> boxes;
    for (const QString& b : w.boxes())
        boxes << b.toDouble();
    EXPECT_EQ(pairs, boxes);
    EXPECT_DOUBLE_EQ(pairs[14], 10.25);
    // Row 0, field 6: the loaded table takes the new 12 kn value at 30 degrees.
    EXPECT_FLOAT_EQ(*db_.Table()->rows[0].speeds[6], 2.5f);
    // Only the changed cell differs in the dump.
    const QStringList a = before.split('\n'), b = RunSqlite3(path_, {QStringLiteral(".dump")}).split('\n');
    ASSERT_EQ(a.size(), b.size());
    QStringList changed;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed << b[i];
    ASSERT_EQ(changed.size(), 1);
    // The changed line is the 30-degree row; the 100-degree row holding 10.25 is not among the
    // changes.
    EXPECT_TRUE(changed[0].startsWith(QStringLiteral("INSERT INTO Racer36 VALUES(30,"))) << changed[0].toStdString();
    EXPECT_EQ(RunSqlite3(path_, {QStringLiteral("PRAGMA integrity_check")}).trimmed(), QStringLiteral("ok"));
}

TEST_F(PolarWindowsTest, EditorSingleCellsAndTheirMessages)
{
    REQUIRE_SQLITE3();
    open();
    TestSupport::DialogRecorder dialogs;
    frmEditPlot w(db_, QStringLiteral("Racer36"));
    w.show();
    w.optWindPlot->button(6)->click();  // 12 kn

    // Before any pick "Change Data" asks for one and writes nothing.
    Type(w.txtWindSpeed1, "12");
    Type(w.txtBoatSpeed1, "6");
    QTest::mouseClick(w.cmdChange1, Qt::LeftButton);
    // kPickAngleFirst is the only dialog shown.
    EXPECT_EQ(dialogs.texts(), QStringList{kPickAngleFirst});

    // A right click at 90 degrees picks the angle first (and stores 7.5 at 12 kn).
    dialogs.clear();
    // The click is 75 units out along the 90-degree line. With 12 kn shown, the right click both
    // picks the angle and writes 7.5 into that cell.
    Press(w.Picture1, QPointF(75, 0), Qt::RightButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(w.lblAngletoWind->text(), QStringLiteral("Boat Speed vs Wind Speed at Wind Angle of 90°"));
    EXPECT_EQ(Sqlite3Column(path_, QStringLiteral("SELECT Wind12kn FROM Racer36 WHERE windangle = 90")),
              QVector<double>{7.5});
    // Box 12 is 90 degrees.
    EXPECT_EQ(w.txtEditSpeed[12]->text(), QStringLiteral("7.5"));  // the boxes show 12 kn

    const struct {
        bool picked;
        const char *wind, *boat;
        const char* message;
    } modify[] = {
        {true, "12", "-2", "Invalid entry for boat speed"},
        {true, "7", "6", "Wind speed must be a multiple of 2"},
    };
    // Each refused entry shows exactly its own message.
    for (const auto& c : modify) {
        dialogs.clear();
        Type(w.txtWindSpeed1, c.wind);
        Type(w.txtBoatSpeed1, c.boat);
        QTest::mouseClick(w.cmdChange1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
    }
    EXPECT_EQ(w.txtEditSpeed[12]->text(), QStringLiteral("7.5"));  // kept on refusal
    // +6 is 6 kn: the cell of 6 kn changes, the boxes (12 kn) stay.
    dialogs.clear();
    // +6 selects 6 kn, and the value is written at the picked 90 degrees.
    Type(w.txtWindSpeed1, "+6");
    Type(w.txtBoatSpeed1, "4.4");
    QTest::mouseClick(w.cmdChange1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(Sqlite3Column(path_, QStringLiteral("SELECT wind6kn FROM Racer36 WHERE windangle = 90")),
              QVector<double>{4.4});
    EXPECT_EQ(w.txtEditSpeed[12]->text(), QStringLiteral("7.5"));

    const struct {
        const char *angle, *boat;
        const char* message;
    } typed[] = {
        {"20", "6", "No row of the polar table holds 20°"},
        {"abc", "6", "Check Wind Angle Entry"},
        {"90", "-2", "Check Boat Speed Entry)"},
        {"90", "6..1", "Check Boat Speed Entry)"},
    };
    // Typed angles: 20 degrees passes the checks and is then refused by the write, which shows its
    // own message.
    for (const auto& c : typed) {
        dialogs.clear();
        Type(w.txtAngle, c.angle);
        Type(w.txtBoatSpeed2, c.boat);
        QTest::mouseClick(w.cmdChangeData2, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.angle;
    }
    dialogs.clear();
    // 180 degrees is row 30 and box 30.
    Type(w.txtAngle, "180");
    Type(w.txtBoatSpeed2, "3.3");
    QTest::mouseClick(w.cmdChangeData2, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(w.txtEditSpeed[30]->text(), QStringLiteral("3.3"));
    EXPECT_FLOAT_EQ(*db_.Table()->rows[30].speeds[6], 3.3f);

    // A negative adjustment changes no box.
    dialogs.clear();
    const QStringList now = w.boxes();
    // -50 would make every box negative.
    w.txtAddSubtract->setText(QStringLiteral("-50"));
    QTest::mouseClick(w.cmdAdjust, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"This produces a negative value - Please study your entries"});
    EXPECT_EQ(w.boxes(), now);
    // "No Plot" empties the boxes, and "Accept Change" then writes nothing.
    w.optWindPlot->button(0)->click();
    // All 31 boxes are empty.
    EXPECT_EQ(w.boxes(), QStringList(31, QString()));
    EXPECT_FALSE(w.speedVsAngleShown());
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    // Exactly one dialog appears.
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(PolarWindowsTest, ARefusedWriteIsReportedAndNothingRedrawn)
{
    REQUIRE_SQLITE3();
    // Read-only for a user; a trigger refuses the write too, as root writes
    // past file permissions.
    RunSqlite3(path_, {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Racer36 "
                                      "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;")});
    QFile::setPermissions(path_, QFile::ReadOwner);
    open();
    TestSupport::DialogRecorder dialogs;
    frmEditPlot w(db_, QStringLiteral("Racer36"));
    w.show();
    w.optWindPlot->button(6)->click();
    // The diagram and the boxes before the refused writes.
    const QImage diagram = w.Picture1->image();
    const QStringList boxes = w.boxes();
    // Picking at 90 degrees tries to write 7.5 at 12 kn; the refusal shows one dialog and changes
    // neither the diagram nor the boxes.
    Press(w.Picture1, QPointF(75, 0), Qt::RightButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("The polar table could not be written")));
    EXPECT_EQ(w.Picture1->image(), diagram);
    EXPECT_EQ(w.boxes(), boxes);
    dialogs.clear();
    w.txtEditSpeed[0]->setText(QStringLiteral("9"));
    // Accepting a changed box is refused in the same way.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(w.Picture1->image(), diagram);
    // The recorded dialog's title is checked as well.
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quorvel"));
}

TEST_F(PolarWindowsTest, BothWindowsPrintOnePage)
{
    REQUIRE_PDFTOTEXT();
    open();
    const QString pdf = QDir(tmp_.path()).filePath(QStringLiteral("polar.pdf"));
    // Set up before each print; LayoutText then reads that file's text.
    PdfText::PrintToPdf(pdf);
    frmPolarPlot viewer(db_, 12, QStringLiteral("Racer36"), {});
    viewer.show();
    QTest::mouseClick(viewer.cmdPrint, Qt::LeftButton);
    const std::optional<QString> text = PdfText::LayoutText(pdf);
    ASSERT_TRUE(text);
    // The set-up name, the axis title, the graph title for 10 kn and the angle labels.
    for (const char* want : {"Racer36", "True Wind Angle", "Boat Speed Vs Wind Angle for 10kn Wind", "30°", "40°",
                             "90°", "130°", "160°"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(want))) << want;
    QProcess info;
    info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    info.waitForFinished(30000);
    // pdfinfo must report one page.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));

    frmEditPlot editor(db_, QStringLiteral("Racer36"));
    editor.show();
    editor.optWindPlot->button(6)->click();
    // A left click 60 units out on the 90-degree line picks that angle, so the editor's
    // speed-against-wind title is printed too.
    Press(editor.Picture1, QPointF(60, 0));
    PdfText::PrintToPdf(pdf);
    editor.mnuFilePrint->trigger();
    const std::optional<QString> edited = PdfText::LayoutText(pdf);
    ASSERT_TRUE(edited);
    for (const char* want : {"Racer36", "True Wind Angle", "Boat Speed Vs Wind Angle for 12kn Wind",
                             "Boat Speed vs Wind Speed at Wind Angle of 90°"})
        EXPECT_TRUE(edited->contains(QString::fromUtf8(want))) << want;
}

namespace {

// A table of rows 30 to 180 degrees whose every cell is `speed(angle, wind)`.
PolarTable TableOf(const std::function<float(int angle, int windKn)>& speed)
{
    // Index 0 stays unset, and indexes 1 to 15 get speed(angle, 2i).
    PolarTable t;
    for (int a = 30; a <= 180; a += 5) {
        PolarRow row;
        row.angle = a;
        for (int i = 1; i < kSpeedFieldCount; ++i)
            row.speeds[size_t(i)] = speed(a, 2 * i);
        t.rows << row;
    }
    return t;
}

}  // namespace

// The diagram was drawn from the frame's left edge at a fixed 10 kn: the
// half circle was cut at the bottom, angles beyond about 155 degrees were
// missing, a fast boat's curves left the frame, and the rings carried no
// speed. At any size of box the whole diagram (0 to 180 degrees, every
// curve, the labels) lies inside the frame, its rings labelled in knots.
TEST(PolarDiagram, TheWholeDiagramLiesInsideItsFrameAtAnySize)
{
    TestSupport::GuiApp();
    struct Table {
        std::string_view name;
        PolarTable table;
        int outerKn;
    };
    // The cruiser's fastest cell is 14 * 0.6 = 8.4 kn, so its outer ring is 10, and it holds 0 at
    // 40 degrees and below. The multihull reaches 30 * (0.4 + 0.5) = 27 kn at 180 degrees, which
    // sets 27.
    const Table tables[] = {
        {"a cruiser under 10 kn", TableOf([](int a, int w) { return float(std::min(w, 14)) * 0.6f * float(a > 40); }),
         10},
        {"a multihull at 27 kn running",
         TableOf([](int a, int w) { return float(w) * (0.4f + 0.5f * float(a) / 180.0f) * float(a > 35); }), 27},
    };
    // Tall, wide, square, large and tiny boxes.
    const QSize sizes[] = {{160, 280}, {229, 400}, {480, 300}, {300, 300}, {640, 960}, {120, 60}};
    // A margin around the target catches any pixel drawn outside it.
    constexpr int kMargin = 40;
    for (const Table& t : tables) {
        EXPECT_EQ(DiagramOuterKn(&t.table), t.outerKn) << t.name;
        for (const QSize size : sizes) {
            SCOPED_TRACE(std::string(t.name) + " in " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            QImage image = Blank(size + QSize(2 * kMargin, 2 * kMargin));
            const QRectF target(QPointF(kMargin, kMargin), QSizeF(size));
            QVector<int> all;
            for (int w = 2; w <= 30; w += 2)
                all << w;
            {
                QPainter p(&image);
                DrawPolarDiagram(p, target, &t.table, all);
            }
            // Every pixel whose centre lies outside the target must be background.
            int outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!target.contains(QPointF(x + 0.5, y + 0.5)) && image.pixelColor(x, y) != kBoxBackground)
                        ++outside;
            EXPECT_EQ(outside, 0);

            // The layout FitDiagram gives for the outer speed must equal the transform the table's
            // diagram uses.
            const DiagramFrame f = FitDiagram(target, t.outerKn, QFontMetricsF(QFont(), &image));
            EXPECT_EQ(f.toTarget, DiagramTransform(target, &t.table, QFontMetricsF(QFont(), &image)));
            if (size.height() >= 280)
                EXPECT_TRUE(f.labelled) << "labels wherever the box has room for them";
            // The rings may reach past the table's fastest speed, but only by whole ring steps, so
            // the outer ring is one of them.
            EXPECT_GE(f.outerKn, t.outerKn);
            EXPECT_EQ(f.outerKn % f.ringStepKn, 0) << "the outer ring is drawn";
            // The radial line straight down, to the outer ring.
            for (double share : {0.3, 0.6, 0.95})
                EXPECT_TRUE(ColourNear(image, f.toTarget.map(QPointF(0, 10.0 * f.outerKn * share)), Qt::black)) << share;
            // Every curve's point at 180 degrees, inside the frame.
            for (int w = 2; w <= 30; w += 2) {
                // The last point of each curve is its 180-degree cell.
                const QVector<QPointF> points = DiagramPoints(&t.table, w);
                ASSERT_FALSE(points.isEmpty());
                const QPointF last = f.toTarget.map(points.last());
                EXPECT_TRUE(target.contains(last)) << w << " kn";
            }
            if (f.labelled) {
                // Labelled rings a text's height apart or more.
                EXPECT_GE(f.labelStepKn * 10 * f.toTarget.m11(), QFontMetricsF(QFont(), &image).height());
            }
        }
    }
}
