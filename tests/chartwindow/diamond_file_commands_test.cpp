// The Tools menu's diamond file commands on the sample area: Streams to
// CSV writes every diamond's components files; the diamond editor leaves
// the chart's diamonds and streams as they were.
#include "chartwindow/sample_area_window.h"
#include "support/recorder.h"

#include "charts/ui/chart_viewer.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/ui/frm_edit_diamond.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

// Counts the diamonds whose stream result is marked valid. The editor test compares this count
// before and after the editor runs.
int ValidResults(const TidalModelState& model)
{
    int n = 0;
    for (const Streams::StreamResult& r : model.Area.Results())
        n += r.Valid ? 1 : 0;
    return n;
}

}  // namespace

class DiamondFileCommandsTest : public SampleAreaWindowTest {};

TEST_F(DiamondFileCommandsTest, StreamsToCsvWritesEveryDiamondOfTheArea)
{
    frmChart& w = open();
    const int diamonds = static_cast<int>(owners_.model.Area.Diamonds().size());
    ASSERT_EQ(diamonds, 99);
    // Selects 20 December 2026 at 10.5 h as the user's time. The files start on that date at
    // 00:00.
    ASSERT_TRUE(
        SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 12, 20), 10.5f));
    const QString folder = DocumentsFolder + QStringLiteral("/QuorvelFiles/TidalComponents");
    ASSERT_FALSE(QDir(folder).exists());

    TestSupport::DialogRecorder rec;
    QAction* item = w.menuItem(QStringLiteral("mnuStreamstoCSV"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.texts()[0], QStringLiteral("End of routine"));

    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 2 * diamonds) << "the command makes the folder; one east and one north file per diamond";
    for (const QString& f : files)
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(f)).size(), 28 * 817) << f.toStdString();
    QFile x(QDir(folder).filePath(QStringLiteral("1101-5-X.txt")));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const QByteArray bytes = x.readAll();
    // Row 1 starts at byte 28 and holds 20/12/2026 00:00. Row 816, at 28*816, holds 22/01/2027
    // 23:00.
    EXPECT_TRUE(bytes.mid(28, 19) == QByteArray("20/12/2026,00:00:00")) << bytes.mid(28, 28).toStdString();
    EXPECT_TRUE(bytes.mid(28 * 816, 19) == QByteArray("22/01/2027,23:00:00"));

    // Left at 00:00 of the day after the last, in user time.
    EXPECT_TRUE(Time.UserTime);
    EXPECT_EQ(Time.SelYear, 2027);
    // The selected time ends one day past the last row, on day 23 of 2027, which is 23 January, at
    // 0.0 h.
    EXPECT_EQ(Time.SelDayOfYear, 23);
    EXPECT_EQ(Time.SelTime, 0.0f);
}

TEST_F(DiamondFileCommandsTest, TheChartStillDrawsItsStreamsAfterTheEditor)
{
    frmChart& w = open();
    const QVector<Diamond> before = owners_.model.Area.Diamonds();
    ASSERT_EQ(before.size(), 99);
    const int validBefore = ValidResults(owners_.model);
    ASSERT_GT(validBefore, 0);

    TestSupport::DialogRecorder rec;
    // The editor's file open is given this diamond file instead of asking the user.
    rec.queueFile(Platform::ProgramFolder() + QStringLiteral("/TS/Sample Outline.l25"));
    bool seen = false;
    // The timer fires inside the editor's modal loop, the only place the test can act on the
    // editor while trigger() is blocked.
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<frmEditDiamond*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor) << "the editor is not showing";
        seen = true;
        editor->mnuFileOpen->trigger();
        ASSERT_EQ(editor->List1->count(), 99);
        QListWidgetItem* item = editor->List1->item(4);
        QTest::mouseClick(editor->List1->viewport(), Qt::LeftButton, {}, editor->List1->visualItemRect(item).center());
        // Row 4 is record 5; records are counted from 1.
        EXPECT_EQ(editor->SelectedRecord(), 5);
        editor->close();
    });
    w.menuItem(QStringLiteral("mnuDiamondsEdit"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(owners_.model.Area.Diamonds(), before);
    // Refreshing and grabbing the viewer makes the chart paint again, and that repaint is what the
    // count of valid results is checked after.
    w.RefreshView();
    w.viewer()->grab();
    EXPECT_EQ(ValidResults(owners_.model), validBefore);
}
