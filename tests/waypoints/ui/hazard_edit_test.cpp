// "Hazard Area Edit" driven as a user drives it over the sample area:
// points added, changed and deleted, the area saved and opened, the
// unsaved-edits question, Set Hazard Area drawing the hatched area on the
// chart, copies and the printout.
#include "waypoint_window_fixture.h"

#include "exchange/waypoints_state.h"
#include "support/pdf_text.h"
#include "support/widget_places.h"
#include "waypoints/hazard_file.h"
#include "waypoints/ui/frm_hazard_edit.h"
#include "core/position_text.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>

namespace {

class HazardEditTest : public WaypointWindowTest {
protected:
    void add(frmHazardEdit& e, const QString& lat, const QString& lon)
    {
        e.txtLat->setText(lat);
        e.txtLong->setText(lon);
        QTest::mouseClick(e.cmdAdd, Qt::LeftButton);
    }
};

}  // namespace

TEST_F(HazardEditTest, PointsAreAddedChangedAndDeletedInMemory)
{
    TestSupport::DialogRecorder dialogs;
    open();
    frmHazardEdit e(owners_.waypoints, owners_.settings);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Hazard Area Edit"));
    EXPECT_TRUE(e.lblNumPoints->text().isEmpty());
    EXPECT_FALSE(e.changesPending());
    add(e, "41.30.00N", "070.45.00W");
    add(e, "41.20.00S", "070.40.00W");
    add(e, "00.00.00N", "070.35.00W");  // the equator is a latitude like any other
    EXPECT_EQ(e.points().size(), 3);
    EXPECT_EQ(e.lblNumPoints->text(), QStringLiteral("3 Waypoints"));
    EXPECT_EQ(e.List1->item(1)->text(), QStringLiteral("41.20.00S,070.40.00W"));
    EXPECT_TRUE(e.changesPending());

    // Refusals name their box and change nothing.
    const struct { const char* lat; const char* lon; const char* message; } refused[] = {
        {"", "070.00.00W", "Check Latitude entry"},
        {"95.00.00N", "070.00.00W", "Check Latitude entry"},
        {"41.00.00N", "", "Check Longitude entry"},
        {"41.00.00N", "181.00.00E", "Check Longitude entry"},
    };
    for (const auto& r : refused) {
        dialogs.clear();
        add(e, QString::fromLatin1(r.lat), QString::fromLatin1(r.lon));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(r.message)}) << r.lat << " " << r.lon;
    }
    EXPECT_EQ(e.points().size(), 3);

    // Change: a selection first; then the point replaced.
    dialogs.clear();
    QTest::mouseClick(e.cmdChangeSelected, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Select the waypoint to change")});
    e.List1->setCurrentRow(2);
    e.txtWayName->setText(QStringLiteral("typed before"));
    e.showSelected();
    EXPECT_EQ(e.txtLat->text(), QStringLiteral("00.00.00N"));
    EXPECT_EQ(e.txtWayName->text(), QString()) << "the point shown has no name";
    e.txtLat->setText(QStringLiteral("41.25.00N"));
    QTest::mouseClick(e.cmdChangeSelected, Qt::LeftButton);
    EXPECT_NEAR(e.points()[2].Pos.lat, 41.0f + 25.0f / 60.0f, 1e-5);

    // Delete asks first; No keeps the point.
    dialogs.clear();
    dialogs.queueAnswer(Platform::MsgResult::No);
    e.List1->setCurrentRow(0);
    QTest::mouseClick(e.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(e.points().size(), 3);
    dialogs.queueAnswer(Platform::MsgResult::Yes);
    e.List1->setCurrentRow(0);
    QTest::mouseClick(e.cmdDeleteSelected, Qt::LeftButton);
    EXPECT_EQ(e.points().size(), 2);

    // Copies: all lines with CR LF; the selected one without.
    QTest::mouseClick(e.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("41.20.00S,070.40.00W\r\n41.25.00N,070.35.00W\r\n"));
    e.List1->setCurrentRow(1);
    e.copySelected();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("41.25.00N,070.35.00W"));
}

TEST_F(HazardEditTest, SaveOpenAndTheUnsavedQuestion)
{
    TestSupport::DialogRecorder dialogs;
    open();
    const QString folder = owners_.settings.Config.WaypointFolder.trimmed();
    ASSERT_TRUE(QDir(folder).exists()) << folder.toStdString();
    frmHazardEdit e(owners_.waypoints, owners_.settings);
    add(e, "41.30.00N", "070.45.00W");
    add(e, "41.20.00N", "070.40.00W");
    dialogs.queueFile(QDir(folder).filePath(QStringLiteral("shoal.txt")));
    e.saveAs();
    const QString saved = QDir(folder).filePath(QStringLiteral("shoal.haz"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(e.changesPending());
    EXPECT_EQ(HazardFile::ReadHazardFile(saved).points, e.points());
    EXPECT_EQ(e.File1->findItems(QStringLiteral("shoal.haz"), Qt::MatchExactly).size(), 1);

    // Declining to overwrite writes nothing and keeps the reminder.
    add(e, "41.10.00N", "070.30.00W");
    dialogs.queueFile(QDir(folder).filePath(QStringLiteral("shoal")));
    dialogs.queueAnswer(Platform::MsgResult::No);
    e.saveAs();
    EXPECT_EQ(HazardFile::ReadHazardFile(saved).points.size(), 2);
    EXPECT_TRUE(e.changesPending());

    // A file click with edits pending asks first; No drops the edits.
    dialogs.clear();
    dialogs.queueAnswer(Platform::MsgResult::No);
    e.fileClicked(QStringLiteral("shoal.haz"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Changes have been made, do you wish to Save")});
    EXPECT_EQ(e.points().size(), 2);
    EXPECT_EQ(e.lblFileName->text(), QStringLiteral("shoal.haz"));

    // Opening a name that does not exist makes the empty area under exactly it.
    dialogs.queueFile(QDir(folder).filePath(QStringLiteral("fresh")));
    e.openHazardFile();
    EXPECT_TRUE(e.points().isEmpty());
    EXPECT_EQ(e.lblNumPoints->text(), QStringLiteral("0 Waypoints"));
    QFile fresh(QDir(folder).filePath(QStringLiteral("fresh")));
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    EXPECT_EQ(fresh.readAll(), HazardFile::HazardText({}));
}

// The Name box took a name that nothing kept: H1 to H3 typed with their
// points were gone once the area was saved and opened again.
TEST_F(HazardEditTest, NamesTypedInTheEditorSurviveSaveAndLoad)
{
    TestSupport::DialogRecorder dialogs;
    open();
    const QString folder = owners_.settings.Config.WaypointFolder.trimmed();
    frmHazardEdit e(owners_.waypoints, owners_.settings);
    const struct { const char* name; const char* lat; const char* lon; } typed[] = {
        {"H1", "41.30.00N", "070.45.00W"}, {"  H2  ", "41.20.00N", "070.40.00W"}, {"", "41.10.00N", "070.30.00W"}};
    for (const auto& t : typed) {
        e.txtWayName->setText(QString::fromLatin1(t.name));
        add(e, QString::fromLatin1(t.lat), QString::fromLatin1(t.lon));
    }
    EXPECT_EQ(e.List1->item(0)->text(), QStringLiteral("H1: 41.30.00N,070.45.00W"));
    EXPECT_EQ(e.List1->item(2)->text(), QStringLiteral("41.10.00N,070.30.00W"));
    // Change keeps the name typed with it.
    e.List1->setCurrentRow(2);
    e.txtWayName->setText(QStringLiteral("H3"));
    QTest::mouseClick(e.cmdChangeSelected, Qt::LeftButton);
    const QStringList names = {QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")};
    const auto namesOf = [](const HazardFile::Points& points) {
        QStringList out;
        for (const HazardPoint& p : points)
            out << p.Name;
        return out;
    };
    EXPECT_EQ(namesOf(e.points()), names);

    dialogs.queueFile(QDir(folder).filePath(QStringLiteral("named")));
    e.saveAs();
    ASSERT_FALSE(e.changesPending());

    // Opened in a fresh editor, the names come back in the list and the box.
    frmHazardEdit again(owners_.waypoints, owners_.settings);
    again.fileClicked(QStringLiteral("named.haz"));
    EXPECT_EQ(namesOf(again.points()), names);
    again.List1->setCurrentRow(1);
    again.showSelected();
    EXPECT_EQ(again.txtWayName->text(), QStringLiteral("H2"));
    EXPECT_EQ(again.txtLat->text(), QStringLiteral("41.20.00N"));

    // Set on the chart and reopened from it, the area keeps them too.
    again.setHazardArea();
    EXPECT_EQ(namesOf(owners_.waypoints.HazardPolygon), names);
    frmHazardEdit fromChart(owners_.waypoints, owners_.settings);
    EXPECT_EQ(namesOf(fromChart.points()), names);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(HazardEditTest, SetHazardAreaDrawsTheHatchedAreaOnTheChart)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    owners_.settings.Config.HazardFill = true;
    owners_.settings.Config.HazardColour = 0x0000FF;  // red
    const float lat = (owners_.area.CurrentChart.UpperLat + owners_.area.CurrentChart.LowerLat) / 2;
    const float lon = (owners_.area.CurrentChart.LeftLon + owners_.area.CurrentChart.rightLon) / 2;
    whenShown<frmHazardEdit>([&](frmHazardEdit& e) {
        for (const auto& [dLat, dLon] : {std::pair{0.05f, -0.08f}, {0.05f, 0.08f}, {-0.05f, 0.08f}, {-0.05f, -0.08f}})
            add(e, CMQuorvel1::LatitudeToText3(lat + dLat), CMQuorvel1::LongitudeToText3(lon + dLon));
        QTest::mouseClick(e.cmdSet, Qt::LeftButton);
    });
    w.menuItem(QStringLiteral("mnuHazardEdit"))->trigger();
    ASSERT_EQ(owners_.waypoints.HazardPolygon.size(), 4);
    w.centreOnPosition({lat, lon});
    const QImage shot = w.viewer()->grab().toImage();
    // Red hatch lines inside the area.
    int red = 0;
    for (int y = shot.height() / 2 - 20; y < shot.height() / 2 + 20; ++y) {
        const QColor c = shot.pixelColor(shot.width() / 2, y);
        red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
    EXPECT_GT(red, 2);
    // Reopened, the editor lists the area set.
    whenShown<frmHazardEdit>([](frmHazardEdit& e) { EXPECT_EQ(e.List1->count(), 4); });
    w.menuItem(QStringLiteral("mnuHazardEdit"))->trigger();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(HazardEditTest, ThePrintoutListsThePointsDoubleSpaced)
{
    REQUIRE_PDFTOTEXT();
    TestSupport::DialogRecorder dialogs;
    open();
    frmHazardEdit e(owners_.waypoints, owners_.settings);
    add(e, "41.30.00N", "070.45.00W");
    add(e, "41.20.00S", "070.40.00W");
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("hazard.pdf"));
    PdfText::PrintToPdf(pdf);
    QTest::mouseClick(e.cmdPrint, Qt::LeftButton);
    Platform::Printer().setOutputFileName({});
    const std::optional<QString> text = PdfText::LayoutText(pdf);
    ASSERT_TRUE(text);
    EXPECT_EQ(PdfText::PrintedLines(*text),
              (QStringList{QStringLiteral("41.30.00N,070.45.00W"), QStringLiteral("41.20.00S,070.40.00W")}));
}

// The red reminder that edits are unsaved came after the first "Add
// Waypoint" and pushed every field 20 px up: the next latitude went into
// Longitude. It appears in room kept for it.
TEST_F(HazardEditTest, TheUnsavedReminderMovesNoField)
{
    TestSupport::DialogRecorder dialogs;
    open();
    frmHazardEdit e(owners_.waypoints, owners_.settings);
    e.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(e.changesPending());
    const TestSupport::WidgetPlaces before = TestSupport::ShownPlaces(e);
    add(e, "41.30.00N", "070.45.00W");
    QCoreApplication::processEvents();
    ASSERT_TRUE(e.changesPending());
    const QLabel* reminder = e.findChild<QLabel*>(QStringLiteral("lblChangesMade"));
    ASSERT_NE(reminder, nullptr);
    EXPECT_TRUE(reminder->isVisible());
    const QStringList moved = TestSupport::MovedBetween(before, TestSupport::ShownPlaces(e));
    EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}
