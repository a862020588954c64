// "Copy Waypoints Between Files" driven as a user drives it: every point is
// listed and copied (south of the equator too), the destination is saved in
// a file gpsbabel and xmllint read, closing asks about unsaved changes, and
// the copies, keys and printout hold the lists.
#include "waypoint_window_fixture.h"

#include "platform/ui/printing.h"
#include "support/pdf_text.h"
#include "waypoints/ui/frm_way_point_copy.h"
#include "waypoints/waypoint_list.h"

#include <QClipboard>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>

namespace {

using WaypointPointsList = QVector<GPXWaypoint>;

// Builds one waypoint from a fresh record: the name and description are stored in fixed-width text
// fields of kTextChars, and the position is kept as two floats. With no description given, Desc is
// built from an empty string.
GPXWaypoint pt(const QString& name, float lat, float lon, const QString& desc = {})
{
    GPXWaypoint w = GPXBits::NewWaypointRecord();
    w.Name = GPXBits::FixedField(name, GPXWaypoint::kTextChars);
    w.Desc = GPXBits::FixedField(desc, GPXWaypoint::kTextChars);
    w.Pos = {lat, lon};
    return w;
}

// Adds three things to the window fixture: a writer for the source file, a lookup for the copy
// window's menu actions, and a check of a saved file against gpsbabel and xmllint.
class WayPointCopyTest : public WaypointWindowTest {
protected:
    // The current file: a point north, one south of the equator, one at
    // 0, 0 and one whose name needs escaping.
    QVector<GPXWaypoint> writeSource()
    {
        // The points cover four cases: north, south of the equator, exactly 0, 0, and a name and
        // description holding XML characters that must be escaped.
        const QVector<GPXWaypoint> points = {pt("Hurst", 50.708333f, -1.55f, "Castle"),
                                             pt("Cape Horn", -55.98f, -67.275f),
                                             pt("Null Island", 0, 0),
                                             pt("Fish & <Chips>", 0.5f, 1.25f, "a & b")};
        // WritePoints returns a value only on failure, so EXPECT_FALSE checks that the write
        // worked. Writing to the current file's path makes these points the list the copy window
        // opens with.
        EXPECT_FALSE(WaypointFiles::WritePoints(WaypointFiles::CurrentFilePath(settings.Config), points));
        return points;
    }
    static QAction* action(QWidget& d, const char* name)
    {
        // Menu actions are found by object name on the dialog itself; buttons are found through
        // child<QPushButton> instead.
        auto* a = d.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    static void expectBabel(const QString& path, const QVector<GPXWaypoint>& points)
    {
        REQUIRE_GPSBABEL_AND_XMLLINT();
        // An empty complaint means xmllint accepted the file.
        EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString()) << path.toStdString();
        QString error;
        const auto babel = GpxReferences::GpsbabelPoints(path, &error);
        ASSERT_TRUE(babel.has_value()) << error.toStdString();
        // gpsbabel must read back the same number of points, and the loop then checks them in the
        // same order.
        ASSERT_EQ(babel->size(), size_t(points.size()));
        for (qsizetype i = 0; i < points.size(); ++i) {
            EXPECT_EQ((*babel)[i].name, GPXBits::FieldText(points[i].Name));
            // The file holds each 4-byte real so that it reads back unchanged.
            EXPECT_EQ(static_cast<float>((*babel)[i].lat), points[i].Pos.lat);
            EXPECT_EQ(static_cast<float>((*babel)[i].lon), points[i].Pos.lon);
        }
    }
};

// Adds the southern point, then Add All twice, then removes the last line, saves through Save As
// and exits.
TEST_F(WayPointCopyTest, EveryPointIsListedAddedAndSaved)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QVector<GPXWaypoint> source = writeSource();
    const QString target = QDir(waypointFolder()).filePath(QStringLiteral("harbours.gpx"));
    bool ran = false;
    // whenShown only schedules the driver, and trigger at the end opens the modal window it acts
    // on. The driver runs inside the window's event loop, so ran proves that it ran at all.
    whenShown<frmWayPointCopy>([&](frmWayPointCopy& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Copy Waypoints Between Files"));
        EXPECT_EQ(child<QLabel>(d, "lblFileName")->text(), QStringLiteral("Sample.gpx"));
        EXPECT_EQ(child<QLabel>(d, "lblNumPoints")->text(), QStringLiteral("4 Waypoints"));
        ASSERT_EQ(d.sourceList()->model()->rowCount(), 4) << "every point has its line";
        // Shows how a listed line is formed. For Cape Horn, 55.98 degrees south is 55 degrees and
        // 0.98 × 60 = 58.80 minutes, giving 55.58.80S. The longitude 67.275 W is 67 degrees and
        // 16.50 minutes, with the degrees padded to three digits: 067.16.50W.
        EXPECT_EQ(d.sourceList()->model()->index(1, 0).data().toString(),
                  QStringLiteral("Cape Horn:  (55.58.80S,067.16.50W)"));
        EXPECT_TRUE(d.DestPoints().isEmpty());
        EXPECT_FALSE(d.DestChanged());

        // The southern point: its details shown (read-only), then added.
        clickRow(d.sourceList(), 1);
        EXPECT_EQ(child<QLineEdit>(d, "txtWayName")->text(), QStringLiteral("Cape Horn"));
        EXPECT_EQ(child<QLineEdit>(d, "txtLat")->text(), QStringLiteral("55.58.80S"));
        EXPECT_TRUE(child<QLineEdit>(d, "txtLat")->isReadOnly());
        // Adding appends the selected source point and marks the destination as changed.
        click(d, "cmdAdd");
        EXPECT_EQ(names(d.DestPoints()), QStringList{"Cape Horn"});
        EXPECT_TRUE(d.DestChanged());

        // Add all twice appends every source point twice and drops nothing.
        click(d, "cmdAddAll");
        // After one Add and two Add Alls, the destination holds 1 + 4 + 4 = 9 points; expected is
        // built in that same order.
        click(d, "cmdAddAll");
        QStringList expected = {"Cape Horn"};
        for (int i = 0; i < 2; ++i)
            expected << names(source);
        EXPECT_EQ(names(d.DestPoints()), expected);

        // Removing the last line selects the one before.
        clickRow(d.destList(), int(expected.size()) - 1);
        click(d, "cmdRemoveRoutePoint");
        expected.removeLast();
        EXPECT_EQ(names(d.DestPoints()), expected);
        EXPECT_EQ(d.selectedDest(), int(expected.size()) - 1);

        // Save As: the name chosen keeps its dots; the destination is written.
        dialogs.queueFile(target);
        // The queued file answers the Save As dialog. No message must appear, and saving clears
        // DestChanged.
        QTest::mouseClick(child<QWidget>(d, "cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        EXPECT_FALSE(d.DestChanged());
        expectBabel(target, d.DestPoints());
        click(d, "cmdExit");
        // Exit asks nothing here because the save cleared the changed flag.
        EXPECT_TRUE(dialogs.texts().isEmpty()) << "nothing unsaved";
    });
    trigger(w, "mnuwaycopy");
    EXPECT_TRUE(ran);
    // The first recorded file dialog must have opened in the waypoint folder.
    ASSERT_FALSE(dialogs.fileDialogs().empty());
    EXPECT_EQ(QDir(dialogs.fileDialogs().front().folder).absolutePath(), QDir(waypointFolder()).absolutePath());
}

// Covers the refusals: saving an empty list, declining to overwrite, and the save question asked
// before opening another destination and before exiting.
TEST_F(WayPointCopyTest, NothingToSaveAndUnsavedChangesAreAskedAbout)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    writeSource();
    const QString other = QDir(waypointFolder()).filePath(QStringLiteral("other.gpx"));
    // otherBytes is kept so the test can prove that declining writes nothing to this file.
    ASSERT_FALSE(WaypointFiles::WritePoints(other, {pt("Other", 10, 10)}));
    const QByteArray otherBytes = readAll(other);
    whenShown<frmWayPointCopy>([&](frmWayPointCopy& d) {
        // The only point removed, then Save As: nothing to save.
        clickRow(d.sourceList(), 0);
        // Adding the first point and removing it again leaves the destination empty but still
        // marked changed.
        click(d, "cmdAdd");
        clickRow(d.destList(), 0);
        click(d, "cmdRemoveRoutePoint");
        EXPECT_TRUE(d.DestPoints().isEmpty());
        EXPECT_EQ(d.selectedDest(), -1);
        EXPECT_TRUE(d.DestChanged());
        action(d, "mnuSaveAs")->trigger();
        // An empty destination is refused before any file dialog opens.
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nothing to save!")});
        EXPECT_TRUE(dialogs.fileDialogs().empty());

        // No to overwriting writes nothing and keeps the closing question.
        dialogs.clear();
        click(d, "cmdAddAll");
        dialogs.queueFile(other);
        // The No answers the overwrite question, which is asked because other.gpx already exists.
        dialogs.queueAnswer(Platform::MsgResult::No);
        action(d, "mnuSaveAs")->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File exist - Overwrite?")});
        EXPECT_EQ(readAll(other), otherBytes);
        EXPECT_TRUE(d.DestChanged());

        // Opening a destination over unsaved changes asks first.
        dialogs.clear();
        // The save question is asked before the file dialog, so its No answer is queued first.
        // Answering No drops the unsaved points, and the opened file then becomes an unchanged
        // destination.
        dialogs.queueAnswer(Platform::MsgResult::No);
        dialogs.queueFile(other);
        QTest::mouseClick(child<QWidget>(d, "cmdOpen"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Changes have been made, do you wish to Save")});
        EXPECT_EQ(names(d.DestPoints()), QStringList{"Other"});
        EXPECT_FALSE(d.DestChanged());

        // Clear sets it; Exit asks, No closes without writing.
        dialogs.clear();
        QTest::mouseClick(child<QWidget>(d, "cmdClearList"), Qt::LeftButton);
        EXPECT_TRUE(d.DestChanged());
        dialogs.queueAnswer(Platform::MsgResult::No);
        click(d, "cmdExit");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Changes have been made, do you wish to Save")});
        EXPECT_FALSE(d.isVisible());
    });
    trigger(w, "mnuwaycopy");
    // Checked again after the window closes: declining at exit wrote nothing either.
    EXPECT_EQ(readAll(other), otherBytes);
}

// Save As proposes the destination opened last; saving over the current
// file shows its new points on the chart once the window closes.
TEST_F(WayPointCopyTest, SavedOverTheCurrentFileTheChartDrawsIt)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QVector<GPXWaypoint> source = writeSource();
    const QString current = WaypointFiles::CurrentFilePath(settings.Config);
    const QString other = QDir(waypointFolder()).filePath(QStringLiteral("other.gpx"));
    ASSERT_FALSE(WaypointFiles::WritePoints(other, {pt("Other", 10, 10)}));
    whenShown<frmWayPointCopy>([&](frmWayPointCopy& d) {
        // The chart's list is recorded so the test can show that picking a source file does not
        // reload the chart.
        const QStringList onChart = names(owners_.waypoints.Waypoints);
        clickFile(child<QListWidget>(d, "File1"), QStringLiteral("other.gpx"));
        EXPECT_EQ(child<QLabel>(d, "lblNumPoints")->text(), QStringLiteral("1 Waypoints"));
        EXPECT_EQ(names(owners_.waypoints.Waypoints), onChart) << "a source file is read for the dialog alone";
        dialogs.queueFile(current);
        QTest::mouseClick(child<QWidget>(d, "cmdOpen"), Qt::LeftButton);
        EXPECT_EQ(names(d.DestPoints()), names(source));
        // The source is now other.gpx, so row 0 is "Other". The destination becomes the four
        // current points followed by "Other".
        clickRow(d.sourceList(), 0);
        click(d, "cmdAdd");
        dialogs.queueFile(current);
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        action(d, "mnuSaveAs")->trigger();
        ASSERT_EQ(dialogs.fileDialogs().size(), 2u);
        // The second file dialog proposes the name of the destination opened last, here the
        // current file.
        EXPECT_EQ(dialogs.fileDialogs()[1].fileName, QFileInfo(current).fileName());
        d.accept();
    });
    trigger(w, "mnuwaycopy");
    // Once the window has closed, the chart shows the saved current file: the four source names,
    // then "Other".
    EXPECT_EQ(names(owners_.waypoints.Waypoints), names(source) << QStringLiteral("Other"));
    expectBabel(current, WaypointFiles::ReadForEditor(current).points);
}

// A destination that cannot be fully read says so, keeping the points read.
TEST_F(WayPointCopyTest, BrokenDestinationIsSaid)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString broken = QDir(waypointFolder()).filePath(QStringLiteral("broken.gpx"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first wpt is complete. The second is cut off inside its start tag, so only one point
        // can be read.
        f.write("<?xml version=\"1.0\"?>\r\n<gpx>\r\n<wpt lat=\"-10.5\" lon=\"20\">\r\n<name>South</name>\r\n</wpt>\r\n"
                "<wpt lat=\"1\"\r\n");
    }
    whenShown<frmWayPointCopy>([&](frmWayPointCopy& d) {
        dialogs.queueFile(broken);
        QTest::mouseClick(child<QWidget>(d, "cmdOpen"), Qt::LeftButton);
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("The destination gpx file cannot be fully read")))
            << dialogs.texts()[0].toStdString();
        // The point read before the cut-off is kept as the destination.
        EXPECT_EQ(names(d.DestPoints()), QStringList{"South"});
        d.accept();
    });
    trigger(w, "mnuwaycopy");
}

// Delete Selected takes a point out of the source list only.
TEST_F(WayPointCopyTest, DeleteSelectedLeavesTheFile)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString one = QDir(waypointFolder()).filePath(QStringLiteral("one.gpx"));
    ASSERT_FALSE(WaypointFiles::WritePoints(one, {pt("Only", -5, 5)}));
    const QByteArray bytes = readAll(one);
    whenShown<frmWayPointCopy>([&](frmWayPointCopy& d) {
        clickFile(child<QListWidget>(d, "File1"), QStringLiteral("one.gpx"));
        clickRow(d.sourceList(), 0);
        // Delete takes the point out of the list and the count drops to 0, while the file's bytes
        // stay as they were.
        action(d, "mnuDelete")->trigger();
        EXPECT_EQ(d.sourceList()->model()->rowCount(), 0);
        EXPECT_EQ(child<QLabel>(d, "lblNumPoints")->text(), QStringLiteral("0 Waypoints"));
        d.accept();
    });
    trigger(w, "mnuwaycopy");
    EXPECT_EQ(readAll(one), bytes);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(WayPointCopyTest, CopiesKeysAndPrintout)
{
    REQUIRE_PDFTOTEXT();
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QVector<GPXWaypoint> source = writeSource();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dest.pdf"));
    // Print output goes to the PDF, whose text is compared after the window closes.
    QPrinter& p = PdfText::PrintToPdf(pdf);
    QStringList printed;
    whenShown<frmWayPointCopy>([&](frmWayPointCopy& d) {
        QClipboard* clip = QGuiApplication::clipboard();
        // Copy All of an empty destination leaves the clipboard alone.
        clip->setText(QStringLiteral("before"));
        QTest::mouseClick(child<QWidget>(d, "cmdCopy"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nothing to copy")});
        EXPECT_EQ(clip->text(), QStringLiteral("before"));

        // Ctrl+C in the source list: every line, the last one selected.
        d.sourceList()->setFocus();
        // Ctrl+C copies every source line in Copy style and selects the last line, index 3, whose
        // details then fill the boxes.
        QTest::keyClick(d.sourceList(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clip->text(), WaypointList::ListLinesText(source, WaypointList::LineStyle::Copy));
        EXPECT_EQ(d.selectedSource(), int(source.size()) - 1);
        EXPECT_EQ(child<QLineEdit>(d, "txtWayName")->text(), QStringLiteral("Fish & <Chips>"));

        // Copy Selected: the selected source point.
        action(d, "mnuCopy")->trigger();
        EXPECT_EQ(clip->text(), WaypointList::CopySelectedText(source.last()));

        // Enter and a double click add the selected point.
        QTest::keyClick(d.sourceList(), Qt::Key_Return);
        clickRow(d.sourceList(), 1);
        const QRect r = d.sourceList()->visualRect(d.sourceList()->model()->index(1, 0));
        QTest::mouseDClick(d.sourceList()->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(names(d.DestPoints()), (QStringList{"Fish & <Chips>", "Cape Horn"}));

        action(d, "mnuCopyAll")->trigger();
        EXPECT_EQ(clip->text(), WaypointList::CopyText(d.DestPoints()));

        // The expected lines are computed from the destination before printing, while the window
        // is still open.
        printed = WaypointList::PrintedLines(d.DestPoints());
        QTest::mouseClick(child<QWidget>(d, "cmdPrint"), Qt::LeftButton);
        // The destination holds unsaved points, so a No answer is queued before the window is
        // accepted.
        dialogs.queueAnswer(Platform::MsgResult::No);
        d.accept();
    });
    trigger(w, "mnuwaycopy");
    p.setOutputFileName({});
    const std::optional<QString> text = PdfText::LayoutText(pdf);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(PdfText::PrintedLines(*text), printed);
}

}  // namespace
