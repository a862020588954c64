// The Waypoint Manager on the sample area: adds, changes and deletes are
// written at once (gpsbabel and xmllint read every file written), the chart
// draws the edited file after Exit, Save as asks before writing over a
// file, the copies and the printout hold the list.
#include "waypoint_window_fixture.h"

#include "core/position_text.h"
#include "platform/ui/printing.h"
#include "support/pdf_text.h"
#include "waypoints/ui/frm_single_way_point.h"
#include "waypoints/ui/frm_way_edit.h"
#include "waypoints/waypoint_list.h"
#include "waypoints/waypoint_list_model.h"
#include "waypoints/waypoint_points.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

class WayEditWindowTest : public WaypointWindowTest {
protected:
    // Fills the detail fields by typing.
    static void typePoint(frmWayEdit& d, const QString& name, const QString& lat, const QString& lon,
                          const QString& desc = {}, const QString& sym = {})
    {
        typeInto(child<QLineEdit>(d, "txtWayName"), name);
        typeInto(child<QLineEdit>(d, "txtLat"), lat);
        typeInto(child<QLineEdit>(d, "txtLong"), lon);
        typeInto(child<QLineEdit>(d, "txtDescription"), desc);
        typeInto(child<QLineEdit>(d, "txtSymbol"), sym);
    }
    static QAction* action(frmWayEdit& d, const char* name)
    {
        auto* a = d.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

TEST_F(WayEditWindowTest, AddChangeDeleteAreWrittenAndDrawnAfterExit)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    const QStringList sample = names(owners_.waypoints.Waypoints);
    ASSERT_GT(sample.size(), 3);
    // A place in the middle of the view, where the chart will draw the point.
    const QSize view = w.viewer()->viewport()->size();
    float lat = 0, lon = 0;
    w.coordsFromPixels(view.width() / 2, view.height() / 2, lon, lat);
    const QImage before = w.viewer()->grab().toImage();

    bool ran = false;
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        ran = true;
        EXPECT_EQ(d.WayFilePath(), path);
        EXPECT_EQ(child<QLabel>(d, "lblFileName")->text(), QStringLiteral("Sample.gpx"));
        EXPECT_EQ(names(d.model()->points()), sample);
        EXPECT_EQ(child<QLabel>(d, "lblNumPoints")->text(), WaypointList::CountText(int(sample.size())));

        // Add: south and west, markup and accents, a 25-character name.
        typePoint(d, QStringLiteral("Fish & <Chips> \"Caf\u00e9\" x"), QStringLiteral("33.51.36s"),
                  QStringLiteral("070.40.00w"), QStringLiteral("a & b"), QStringLiteral("R"));
        click(d, "cmdAdd");
        QStringList expected = sample;
        expected << QStringLiteral("Fish & <Chips> \"Caf\u00e9");
        EXPECT_EQ(names(d.model()->points()), expected);
        expectReadableFile(path, expected);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

        // A refused latitude: nothing written, the message said.
        const QByteArray written = readAll(path);
        typePoint(d, QStringLiteral("Bad"), QStringLiteral("50.61.00N"), QStringLiteral("001.00.00W"));
        click(d, "cmdAdd");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Check Latitude entry")});
        EXPECT_EQ(readAll(path), written);
        dialogs.clear();

        // Change the first point: its fields are shown when it is clicked.
        clickRow(d.list(), 0);
        EXPECT_EQ(child<QLineEdit>(d, "txtWayName")->text(), sample[0]);
        typeInto(child<QLineEdit>(d, "txtWayName"), QStringLiteral("Renamed"));
        click(d, "cmdChangeSelected");
        expected[0] = QStringLiteral("Renamed");
        EXPECT_EQ(names(d.model()->points()), expected);
        expectReadableFile(path, expected);

        // Delete the second point: No keeps it, Yes removes it.
        clickRow(d.list(), 1);
        dialogs.queueAnswer(Platform::MsgResult::No);
        click(d, "cmdDelete");
        EXPECT_EQ(names(d.model()->points()), expected);
        clickRow(d.list(), 1);
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        click(d, "cmdDelete");
        expected.removeAt(1);
        EXPECT_EQ(names(d.model()->points()), expected);
        expectReadableFile(path, expected);
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.messages().back().title, QStringLiteral("Waypoint Manager"));

        // A point where the chart shows it.
        typePoint(d, QStringLiteral("Chart Mark"), CMQuorvel1::LatitudeToText(lat), CMQuorvel1::LongitudeToText(lon));
        click(d, "cmdAdd");
        expected << QStringLiteral("Chart Mark");
        expectReadableFile(path, expected);
        click(d, "cmdCancel");  // Exit
    });
    trigger(w, "mnuwayedit");
    EXPECT_TRUE(ran);
    EXPECT_EQ(names(owners_.waypoints.Waypoints), names(WaypointFiles::ReadForEditor(path).points));
    EXPECT_TRUE(names(owners_.waypoints.Waypoints).contains(QStringLiteral("Chart Mark")));
    QCoreApplication::processEvents();
    EXPECT_NE(w.viewer()->grab().toImage(), before);
}

// Every line of the point list shows whole or scrolls into view: rows of
// one size took the last row's width, so a line longer than the last was
// cut and the list had nothing to scroll to.
TEST_F(WayEditWindowTest, EveryLineOfThePointListShowsWhole)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    const QVector<GPXWaypoint> points = {
        WaypointPoints::point(QStringLiteral("Gurnard Ledge Buoy W"), 50.7633f, -1.3325f,
                              QStringLiteral("Lit cardinal, W side")),
        WaypointPoints::point(QStringLiteral("Middle"), 50.75f, -1.30f, QStringLiteral("Mooring")),
        WaypointPoints::point(QStringLiteral("A"), 50.74f, -1.29f),
    };
    ASSERT_FALSE(WaypointFiles::WritePoints(path, points).has_value());
    bool ran = false;
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        ran = true;
        QListView* list = d.list();
        ASSERT_EQ(d.model()->rowCount(), 3);
        QCoreApplication::processEvents();
        int widest = 0;
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const QModelIndex index = d.model()->index(row, 0);
            const int needed = list->sizeHintForIndex(index).width();
            widest = std::max(widest, needed);
            EXPECT_GE(list->visualRect(index).width(), needed);
        }
        // The widest line lies inside the viewport or the scroll bar reaches it.
        EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), widest);
        d.accept();
    });
    trigger(w, "mnuwayedit");
    EXPECT_TRUE(ran);
}

// Deleting the only point leaves the empty document, never a point at 0, 0;
// adding to the empty list writes one point.
TEST_F(WayEditWindowTest, DeleteTheOnlyPointAndAddToAnEmptyList)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    ASSERT_FALSE(WaypointFiles::WritePoints(path, {WaypointFiles::ReadForEditor(path).points.first()}).has_value());
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        ASSERT_EQ(d.model()->rowCount(), 1);
        clickRow(d.list(), 0);
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        click(d, "cmdDelete");
        EXPECT_EQ(d.model()->rowCount(), 0);
        EXPECT_EQ(child<QLabel>(d, "lblNumPoints")->text(), QStringLiteral("0 Waypoints"));
        EXPECT_EQ(readAll(path), QByteArray("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n</gpx>\r\n\r\n"));
        typePoint(d, QStringLiteral("Equator"), QStringLiteral("00.00.00N"), QStringLiteral("000.30.00E"));
        click(d, "cmdAdd");
        EXPECT_EQ(d.model()->rowCount(), 1);
        expectReadableFile(path, {QStringLiteral("Equator")});
        d.accept();
    });
    trigger(w, "mnuwayedit");
    EXPECT_EQ(names(owners_.waypoints.Waypoints), QStringList{QStringLiteral("Equator")});
}

// Save as: the toolkit's question off, the Manager's own asked; No writes
// nothing; a text name is written as GPX; the edited file stays the same.
TEST_F(WayEditWindowTest, SaveAsAsksBeforeWritingOver)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString other = QDir(waypointFolder()).filePath(QStringLiteral("Other.gpx"));
    ASSERT_FALSE(WaypointFiles::WriteEmptyDocument(other).has_value());
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        dialogs.queueFile(other);
        dialogs.queueAnswer(Platform::MsgResult::No);
        action(d, "mnuSaveAs")->trigger();
        ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
        EXPECT_FALSE(dialogs.fileDialogs()[0].confirmOverwrite);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File exist - Overwrite?")});
        EXPECT_EQ(readAll(other), QByteArray("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n</gpx>\r\n\r\n"));

        dialogs.queueFile(QDir(waypointFolder()).filePath(QStringLiteral("a.txt")));
        action(d, "mnuSaveAs")->trigger();
        const QString copy = QDir(waypointFolder()).filePath(QStringLiteral("a.gpx"));
        EXPECT_FALSE(QFile::exists(QDir(waypointFolder()).filePath(QStringLiteral("a.txt"))));
        expectReadableFile(copy, names(d.model()->points()));
        EXPECT_EQ(d.WayFilePath(), path);
        d.accept();
    });
    trigger(w, "mnuwayedit");
}

// A file clicked in the list is opened whole, dots and all; a new name in
// the open dialog is created as the empty document and edited.
TEST_F(WayEditWindowTest, OpensClickedAndNewFiles)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString dotted = QDir(waypointFolder()).filePath(QStringLiteral("my.route.gpx"));
    const QString current = WaypointFiles::CurrentFilePath(settings.Config);
    const GPXWaypoint first = WaypointFiles::ReadForEditor(current).points.first();
    ASSERT_FALSE(WaypointFiles::WritePoints(dotted, {first}).has_value());
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        clickFile(child<QListWidget>(d, "File1"), QStringLiteral("my.route.gpx"));
        EXPECT_EQ(d.WayFilePath(), dotted);
        EXPECT_EQ(d.model()->rowCount(), 1);
        const QString fresh = QDir(waypointFolder()).filePath(QStringLiteral("Fresh"));
        dialogs.queueFile(fresh);
        QTest::mouseClick(child<QWidget>(d, "cmdOpenWayFile"), Qt::LeftButton);
        ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
        EXPECT_TRUE(dialogs.fileDialogs()[0].acceptNewName);
        EXPECT_EQ(d.WayFilePath(), fresh + QStringLiteral(".gpx"));
        EXPECT_EQ(d.model()->rowCount(), 0);
        EXPECT_EQ(readAll(fresh + QStringLiteral(".gpx")),
                  QByteArray("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n</gpx>\r\n\r\n"));
        d.accept();
    });
    trigger(w, "mnuwayedit");
}

// The three clipboard copies and Ctrl+C in the list, each line ended by
// CR LF; "Edit Selected" changes the point's name and position.
TEST_F(WayEditWindowTest, CopiesAndEditSelected)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    QVector<GPXWaypoint> three = WaypointFiles::ReadForEditor(path).points.mid(0, 3);
    ASSERT_EQ(three.size(), 3);
    ASSERT_FALSE(WaypointFiles::WritePoints(path, three).has_value());
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        QClipboard* c = QGuiApplication::clipboard();
        QTest::mouseClick(child<QWidget>(d, "cmdCopy"), Qt::LeftButton);
        EXPECT_EQ(c->text(), WaypointList::CopyText(three));
        EXPECT_EQ(c->text().count(QStringLiteral("\r\n")), 3);
        action(d, "mnuCopyAll")->trigger();
        EXPECT_EQ(c->text(), WaypointList::CopyAllText(three));
        c->setText(QStringLiteral("kept"));
        action(d, "mnuCopy")->trigger();  // nothing selected
        EXPECT_EQ(c->text(), QStringLiteral("kept"));
        clickRow(d.list(), 1);
        action(d, "mnuCopy")->trigger();
        EXPECT_EQ(c->text(), WaypointList::CopyAllText(three).split(QStringLiteral("\r\n"))[1]);
        d.list()->setFocus();
        QTest::keyClick(d.list(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(c->text(), WaypointList::ListLinesText(three, WaypointList::LineStyle::Editor));
        // The selection moved once, to the last line, its point shown.
        EXPECT_EQ(d.selectedRow(), 2);
        EXPECT_EQ(child<QLineEdit>(d, "txtWayName")->text(), GPXBits::FieldText(three[2].Name));

        whenShown<frmSingleWayPoint>([&](frmSingleWayPoint& s) {
            typeInto(child<QLineEdit>(s, "txtName"), QStringLiteral("Single"));
            typeInto(child<QLineEdit>(s, "txtLat"), QStringLiteral("10.30.00S"));
            click(s, "cmdOK");
            EXPECT_FALSE(s.isVisible());
        });
        action(d, "mnuEditSelected")->trigger();
        const GPXWaypoint changed = d.model()->point(2);
        EXPECT_EQ(GPXBits::FieldText(changed.Name), QStringLiteral("Single"));
        EXPECT_NEAR(changed.Pos.lat, -10.5, 1e-5);
        EXPECT_EQ(changed.Desc, three[2].Desc);
        EXPECT_EQ(GPXBits::FieldText(WaypointFiles::ReadForEditor(path).points[2].Name), QStringLiteral("Single"));
        d.accept();
    });
    trigger(w, "mnuwayedit");
}

// The printed list, read back from the PDF: every point's line in order,
// below seven empty lines and one empty line after each.
TEST_F(WayEditWindowTest, PrintedListReadsBackFromPdf)
{
    REQUIRE_PDFTOTEXT();
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QPrinter& p = PdfText::PrintToPdf(pdf);
    QStringList printed;
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        printed = WaypointList::PrintedLines(d.model()->points());
        QTest::mouseClick(child<QWidget>(d, "cmdPrint"), Qt::LeftButton);
        d.accept();
    });
    trigger(w, "mnuwayedit");
    p.setOutputFileName({});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const std::optional<QString> read = PdfText::LayoutText(pdf);
    ASSERT_TRUE(read.has_value());
    const QString text = *read;
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(PdfText::PrintedLines(text), printed);
    // Double spacing: on the first page an empty line stands between two
    // printed lines.
    const QString firstPage = text.split(QChar(u'\f')).first();
    const qsizetype a = firstPage.indexOf(printed[0]);
    const qsizetype b = firstPage.indexOf(printed[1]);
    ASSERT_GE(a, 0);
    ASSERT_GT(b, a);
    EXPECT_GE(firstPage.mid(a, b - a).count(QLatin1Char('\n')), 2);
}

}  // namespace

namespace {

// Pasted text passes the position fields' key filters as typed text does.
TEST_F(WayEditWindowTest, PastedPositionsAreFiltered)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        QClipboard* c = QGuiApplication::clipboard();
        const struct {
            const char* box;
            QString pasted;
            QString kept;
        } cases[] = {{"txtLat", QStringLiteral(" 50\u00b030.5' n"), QStringLiteral("5030.5N")},
                     {"txtLong", QStringLiteral("-001.15.00w <b>"), QStringLiteral("001.15.00W")}};
        for (const auto& k : cases) {
            SCOPED_TRACE(k.box);
            auto* box = child<QLineEdit>(d, k.box);
            box->clear();
            box->setFocus();
            c->setText(k.pasted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), k.kept);
        }
        d.accept();
    });
    trigger(w, "mnuwayedit");
}

}  // namespace

namespace {

class WayEditTextFilesTest : public WayEditWindowTest {};

}  // namespace

// Both exports are written and opened in the text editor, and both read
// back by the import; the imported list is unsaved until Save as writes it,
// and Exit asks about it.
TEST_F(WayEditTextFilesTest, ExportBothFormsImportThemAndAskOnExit)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString path = WaypointFiles::CurrentFilePath(settings.Config);
    const QByteArray current = readAll(path);
    const QStringList sample = names(WaypointFiles::ReadForEditor(path).points);
    // A folder with a dot and a chosen name with two: only the last suffix goes.
    const QString folder = QDir(documentsFolder()).filePath(QStringLiteral("exports.2024"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString coords = QDir(folder).filePath(QStringLiteral("solent.old.txt"));
    const QString decimal = QDir(folder).filePath(QStringLiteral("solent.txt"));
    const QString saved = QDir(folder).filePath(QStringLiteral("imported.gpx"));
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        dialogs.queueFile(coords);
        action(d, "mnuExport1")->trigger();
        dialogs.queueFile(QDir(folder).filePath(QStringLiteral("solent.csv")));
        action(d, "mnuExportAsDecimal")->trigger();
        ASSERT_EQ(dialogs.textEditorRequests().size(), 2u);
        EXPECT_EQ(dialogs.textEditorRequests()[0].path, coords);
        EXPECT_EQ(dialogs.textEditorRequests()[1].path, decimal);
        EXPECT_TRUE(readAll(coords).startsWith("name,latitude,longitude,description,symbol\r\n"));
        EXPECT_TRUE(readAll(decimal).endsWith("\r\n\r\n"));
        EXPECT_FALSE(d.ChangesPending());

        // An export over an existing file asks; No writes nothing.
        const QByteArray before = readAll(decimal);
        dialogs.queueFile(decimal);
        dialogs.queueAnswer(Platform::MsgResult::No);
        action(d, "mnuExportAsDecimal")->trigger();
        EXPECT_EQ(dialogs.texts().last(), QStringLiteral("File exist - Overwrite?"));
        EXPECT_EQ(readAll(decimal), before);

        // A line that cannot be read: the list stays, the line is named,
        // Yes opens the file in the text editor.
        const QString bad = QDir(folder).filePath(QStringLiteral("bad.txt"));
        {
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("name,latitude,longitude\r\nA,50.30.000N,001.15.000W\r\nB,north,001.00.000W\r\n");
        }
        dialogs.clear();
        dialogs.queueFile(bad);
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        action(d, "mnuImport")->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("The file did not import correctly\r\nLine 3: ")))
            << dialogs.texts()[0].toStdString();
        ASSERT_EQ(dialogs.textEditorRequests().size(), 1u);
        EXPECT_EQ(dialogs.textEditorRequests()[0].path, bad);
        EXPECT_EQ(names(d.model()->points()), sample);
        EXPECT_FALSE(d.ChangesPending());

        // A missing file.
        dialogs.clear();
        dialogs.queueFile(QDir(folder).filePath(QStringLiteral("none")));
        action(d, "mnuImport")->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File does not exist")});

        // Both forms read back; nothing is written.
        for (const QString& file : {coords, decimal}) {
            dialogs.clear();
            dialogs.queueFile(file);
            action(d, "mnuImport")->trigger();
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
            EXPECT_EQ(names(d.model()->points()), sample);
            EXPECT_TRUE(d.ChangesPending());
            EXPECT_EQ(readAll(path), current);
        }
        // Exit asks; Yes saves the list under a chosen name.
        dialogs.clear();
        dialogs.queueAnswer(Platform::MsgResult::Yes);
        dialogs.queueFile(saved);
        click(d, "cmdCancel");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Changes have been made, do you wish to Save")});
        EXPECT_FALSE(d.isVisible());
    });
    trigger(w, "mnuwayedit");
    expectReadableFile(saved, sample);
}

// An import replaced by a click on another file asks first; an edit that
// writes the list clears the question.
TEST_F(WayEditTextFilesTest, OpeningAnotherFileAsksAndAnEditSaves)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    const QString text = QDir(waypointFolder()).filePath(QStringLiteral("two.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"Bee, West\",33.30.000S,070.15.000W\r\nZero,0,0\r\n");
    }
    ASSERT_FALSE(WaypointFiles::WritePoints(QDir(waypointFolder()).filePath("other.gpx"), {}));
    whenShown<frmWayEdit>([&](frmWayEdit& d) {
        dialogs.queueFile(text);
        action(d, "mnuImport")->trigger();
        EXPECT_EQ(names(d.model()->points()), (QStringList{"Bee, West", "Zero"}));
        dialogs.queueAnswer(Platform::MsgResult::No);
        d.OpenWaypointFile();  // the file dialog is cancelled after the question
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Changes have been made, do you wish to Save")});
        dialogs.clear();
        dialogs.queueFile(text);
        action(d, "mnuImport")->trigger();
        ASSERT_TRUE(d.ChangesPending());
        // An add writes the whole imported list into the edited file.
        typeInto(child<QLineEdit>(d, "txtWayName"), QStringLiteral("Third"));
        typeInto(child<QLineEdit>(d, "txtLat"), QStringLiteral("1.00.00N"));
        typeInto(child<QLineEdit>(d, "txtLong"), QStringLiteral("2.00.00E"));
        click(d, "cmdAdd");
        EXPECT_FALSE(d.ChangesPending());
        EXPECT_EQ(names(WaypointFiles::ReadForEditor(d.WayFilePath()).points), (QStringList{"Bee, West", "Zero", "Third"}));
        dialogs.clear();
        click(d, "cmdCancel");
        EXPECT_TRUE(dialogs.texts().isEmpty());
    });
    trigger(w, "mnuwayedit");
}
