// The diamond editor driven as a maintainer drives it: opening a diamond
// file, selecting, changing, adding and deleting records, the reference
// ports, the CSV export, the tab import and the graphs. Its own file only:
// the chart's diamonds stay as they were.
#include "support/gui_app.h"
#include "core/settings_state.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include "core/diamond.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "core/ui/frmdisclaimer.h"
#include "streams/program_streams.h"
#include "core/number_patterns.h"
#include "streams/diamond_reports.h"
#include "streams/ui/diamond_editor_graphs.h"
#include "streams/ui/diamond_rate_graph.h"
#include "streams/ui/frm_edit_diamond.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

Diamond Sample(float chart, float ref, float refPort = 1)
{
    Diamond d;
    d.chartNumber = chart;
    d.DiaRef = ref;
    d.RefPort = refPort;
    d.Sprange = 1.226f;
    d.Nprange = 0.794f;
    d.lat = 41.5f;
    d.Lon = -70.75f;
    for (int k = 1; k <= 13; ++k) {
        d.Direction(k) = k <= 7 ? 45.0f : 225.0f;
        d.SpringRate(k) = 0.2f * static_cast<float>(k % 7);
        d.NeapRate(k) = 0.1f * static_cast<float>(k % 7);
    }
    return d;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class EditDiamondTest : public UserFoldersTest {
protected:
    SettingsState settings_;
    SelectedTimeState time_;
    // The chart's diamonds and the tides the editor's day graph reads.
    TidalModelState model_;
    void SetUp() override
    {
        TestSupport::GuiApp();
        UserFoldersTest::SetUp();
        settings_.SetUpUserFolders();
        QDir(programFolder()).mkpath(QStringLiteral("TS"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Refports.hc"),
                                programFolder() + QStringLiteral("/Refports.hc")));
        time_.SelYear = 2026;
        time_.SelMonth = 6;
        time_.SelDay = 21;
        time_.SelDayOfYear = 172;
        Streams::LoadAreaDiamonds(model_, {}, settings_.Config);
    }
    void TearDown() override
    {
        Streams::LoadAreaDiamonds(model_, {}, settings_.Config);
        UserFoldersTest::TearDown();
    }
    QString ts(const QString& name) const { return programFolder() + QStringLiteral("/TS/") + name; }

    // "Open l25 File" answered with `path`.
    void open(frmEditDiamond& w, const QString& path)
    {
        rec.queueFile(path);
        w.mnuFileOpen->trigger();
    }
    void click(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_TRUE(item);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    void type(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }

    TestSupport::DialogRecorder rec;
};

}  // namespace

TEST_F(EditDiamondTest, RecordCommandsOnAFile)
{
    const QString file = ts(QStringLiteral("Edit.l25"));
    { QFile f(file); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    ASSERT_EQ(w.lstPorts->count(), 2);
    EXPECT_TRUE(w.lstPorts->item(0)->text().startsWith(QStringLiteral("1:")));
    EXPECT_FALSE(w.cmdExtract->isEnabled());

    open(w, ts(QStringLiteral("Edit.txt")));  // the suffix becomes .l25 on the name
    EXPECT_EQ(w.CurrentFile(), file);
    EXPECT_EQ(w.List1->count(), 0) << "an empty file lists nothing";

    // The fields of a new diamond; the sample's reference port is not a
    // standard port of the built-in table, so its ranges read 0 and Add
    // refuses.
    type(w.txtChart, QStringLiteral("2675"));
    type(w.txtId, QStringLiteral("3"));
    type(w.txtLat, QStringLiteral("50.30.00N"));
    type(w.txtLon, QStringLiteral("001.30.00W"));
    for (int j = 0; j < 13; ++j) {
        type(w.Dir[j], QStringLiteral("045"));
        type(w.spRate[j], QStringLiteral("1.50"));
        type(w.txtNprate[j], QStringLiteral("0.70"));
    }
    click(w.lstPorts, 0);
    EXPECT_EQ(w.txtRefPort->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtSprange->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtNpRange->text(), QStringLiteral("0"));
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(rec.texts().value(0), QStringLiteral("Refport spring or Neap range not set. Nothing saved"));
    EXPECT_EQ(QFileInfo(file).size(), 0);

    // Ranges typed: Add appends record 1.
    rec.clear();
    type(w.txtSprange, QStringLiteral("4.7"));
    type(w.txtNpRange, QStringLiteral("2.2"));
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("2675-3: \t50.30.00N,001.30.00W"));
    DiamondCodec::FileContents back = DiamondCodec::ReadFile(file);
    ASSERT_EQ(back.diamonds.size(), 1);
    EXPECT_EQ(back.diamonds[0].Lon, -1.5f);
    EXPECT_EQ(back.diamonds[0].Direction(0), 0.0f);
    EXPECT_EQ(back.diamonds[0].SpringRate(13), 1.5f);

    // Change Selected after a re-list, with nothing selected: nothing written.
    const QByteArray one = Bytes(file);
    QTest::mouseClick(w.cmdAmend, Qt::LeftButton);
    EXPECT_TRUE(rec.texts().value(0).startsWith(QStringLiteral("Change Entry Error"))) << rec.texts().join('|').toStdString();
    EXPECT_EQ(Bytes(file), one);
    // Delete with nothing selected: the file stays as it is.
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(Bytes(file), one);

    // Select, change a rate, Change Selected writes over record 1.
    rec.clear();
    click(w.List1, 0);
    EXPECT_EQ(w.SelectedRecord(), 1);
    EXPECT_EQ(w.Dir[0]->text(), QStringLiteral("045"));
    EXPECT_EQ(w.spRate[0]->text(), QStringLiteral("1.50"));
    EXPECT_EQ(w.txtSprange->text(), QStringLiteral("4.7"));
    type(w.spRate[6], QStringLiteral("2.25"));
    type(w.txtId, QStringLiteral("4"));
    QTest::mouseClick(w.cmdAmend, Qt::LeftButton);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("2675-4: \t50.30.00N,001.30.00W"));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    back = DiamondCodec::ReadFile(file);
    ASSERT_EQ(back.diamonds.size(), 1);
    EXPECT_EQ(back.diamonds[0].SpringRate(7), 2.25f);

    // Delete the only record: an empty file and an empty list.
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.SelectedRecord(), 0);
}

TEST_F(EditDiamondTest, DeleteRemovesTheSelectedRecordAndKeepsTheOrder)
{
    const QString file = ts(QStringLiteral("Three.l25"));
    ASSERT_FALSE(DiamondCodec::WriteFile(file, {Sample(1, 1), Sample(1, 2), Sample(1, 3)}));
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    open(w, file);
    click(w.List1, 1);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    const DiamondCodec::FileContents back = DiamondCodec::ReadFile(file);
    ASSERT_EQ(back.diamonds.size(), 2);
    EXPECT_EQ(back.diamonds[0].DiaRef, 1.0f);
    EXPECT_EQ(back.diamonds[1].DiaRef, 3.0f);
    // The list was read again: a second Delete has nothing selected.
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(DiamondCodec::ReadFile(file).diamonds.size(), 2);
}

TEST_F(EditDiamondTest, CancelledDialogsAndTabFilesWriteNothing)
{
    const QString file = ts(QStringLiteral("One.l25"));
    ASSERT_FALSE(DiamondCodec::WriteFile(file, {Sample(1, 1)}));
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    open(w, file);
    rec.queueFile(std::nullopt);
    w.mnuFileOpen->trigger();
    EXPECT_EQ(w.CurrentFile(), file) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(rec.texts().isEmpty());

    // A tab file chosen: the record commands refuse, the tab file is untouched.
    const QString tab = frmEditDiamond::ImportFolder(settings_) + QStringLiteral("/table.tab");
    QDir().mkpath(frmEditDiamond::ImportFolder(settings_));
    { QFile f(tab); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write("ID\n"); }
    rec.queueFile(tab);
    w.mnuReadTabFile->trigger();
    EXPECT_EQ(rec.fileDialogs().back().folder, frmEditDiamond::ImportFolder(settings_));
    EXPECT_EQ(w.CurrentFile(), tab);
    type(w.txtLat, QStringLiteral("50.30.00N"));
    type(w.txtLon, QStringLiteral("001.30.00W"));
    type(w.txtSprange, QStringLiteral("4.7"));
    type(w.txtNpRange, QStringLiteral("2.2"));
    for (QPushButton* b : {w.cmdAdd, w.cmdAmend, w.cmdDelete, w.cmdDiamondsToCSV}) {
        rec.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(rec.texts().size(), 1) << b->objectName().toStdString();
    }
    EXPECT_EQ(Bytes(tab), QByteArray("ID\n"));
    EXPECT_EQ(DiamondCodec::ReadFile(file).diamonds.size(), 1);
}

TEST_F(EditDiamondTest, CsvExportToTheDocumentsFolder)
{
    const QString file = ts(QStringLiteral("Csv.l25"));
    Diamond d = Sample(75, 1, 2);
    ASSERT_FALSE(DiamondCodec::WriteFile(file, {d}));
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    QTest::mouseClick(w.cmdDiamondsToCSV, Qt::LeftButton);
    EXPECT_EQ(rec.texts().value(0), QStringLiteral("Select a file"));

    open(w, file);
    for (const char* bad : {"../escape", "sub/name", "", ".."}) {
        rec.clear();
        w.txtAreaName->setText(QString::fromLatin1(bad));
        QTest::mouseClick(w.cmdDiamondsToCSV, Qt::LeftButton);
        ASSERT_EQ(rec.texts().size(), 1) << bad;
        EXPECT_TRUE(rec.texts()[0].startsWith(QStringLiteral("Output File Name"))) << rec.texts()[0].toStdString();
    }
    EXPECT_FALSE(QDir(frmEditDiamond::CsvFolder(settings_)).exists()) << "nothing written for a name that is not bare";
    EXPECT_FALSE(QFile::exists(documents() + QStringLiteral("/QuorvelFiles/escape.csv")));

    rec.clear();
    w.txtAreaName->setText(QStringLiteral("Mine"));
    QTest::mouseClick(w.cmdDiamondsToCSV, Qt::LeftButton);
    const QString csv = frmEditDiamond::CsvFolder(settings_) + QStringLiteral("/Mine.csv");
    EXPECT_EQ(rec.texts().value(0), QStringLiteral("Exported to \r\n") + QDir::toNativeSeparators(csv));
    const QList<QByteArray> lines = Bytes(csv).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("1,0075,1,41.5,-70.75,2,0.794,1.226,45.0,0.2,0.1,45.0")) << lines[1].toStdString();
}

TEST_F(EditDiamondTest, TabImportIntoTheDocumentsFolder)
{
    QDir().mkpath(frmEditDiamond::ImportFolder(settings_));
    const QString tab = frmEditDiamond::ImportFolder(settings_) + QStringLiteral("/channel.tab");
    {
        QFile f(tab);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray line = "A\t501234\t-012345\t0089\t";
        for (int k = 0; k < 13; ++k)
            line += "2451207\t";
        f.write("ID\tLAT\n" + line + "\r\n" + "B\tshort\r\n" + line + "\r\n");
    }
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    rec.queueFile(tab);
    QTest::mouseClick(w.cmdTabFileOpen, Qt::LeftButton);
    EXPECT_TRUE(w.cmdExtract->isEnabled());
    w.seaAreas[0]->click();
    EXPECT_EQ(w.txtAreaName->text(), QStringLiteral("EnglishChannel"));
    EXPECT_EQ(w.txtULat->text(), QStringLiteral("51.248"));
    w.seaAreas[4]->click();
    EXPECT_EQ(w.txtAreaName->text(), QStringLiteral("EnglishChannel")) << "East Coast fills nothing";

    rec.clear();
    QTest::mouseClick(w.cmdExtract, Qt::LeftButton);
    const QString out = frmEditDiamond::ImportFolder(settings_) + QStringLiteral("/EnglishChannel.l25");
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith(QStringLiteral("2 diamonds written to \r\n") + QDir::toNativeSeparators(out)))
        << rec.texts()[0].toStdString();
    EXPECT_TRUE(rec.texts()[0].contains(QStringLiteral("1 lines skipped")));
    const DiamondCodec::FileContents back = DiamondCodec::ReadFile(out);
    ASSERT_EQ(back.diamonds.size(), 2);
    EXPECT_EQ(back.diamonds[0].DiaRef, 1.0f);
    EXPECT_EQ(back.diamonds[1].DiaRef, 3.0f);
    EXPECT_NEAR(back.diamonds[1].lat, 50.2057, 5e-5);

    rec.clear();
    w.txtAreaName->setText(QStringLiteral("..\\..\\evil"));
    QTest::mouseClick(w.cmdExtract, Qt::LeftButton);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith(QStringLiteral("Output File Name")));
}

TEST_F(EditDiamondTest, SelectionDrawsItsGraphsAndLeavesTheChartsDiamonds)
{
    const QVector<Diamond> area{Sample(1100, 1), Sample(1100, 2)};
    Streams::LoadAreaDiamonds(model_, area, settings_.Config);
    const QString file = ts(QStringLiteral("Graphs.l25"));
    Diamond noTide = Sample(9, 9, 7);  // Refports.hc holds two ports
    ASSERT_FALSE(DiamondCodec::WriteFile(file, {Sample(5, 5), noTide}));
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    open(w, file);
    click(w.List1, 0);
    EXPECT_EQ(model_.Area.Diamonds(), area) << "the chart keeps its diamonds";
    EXPECT_TRUE(w.pctStreamRate->hasCurve());
    EXPECT_GT(w.DaySteps()[50].Rate, 0.0f);
    EXPECT_EQ(w.DaySteps(), w.pctStreamRate->steps()) << "the window keeps the graph's samples";
    // Largest spring rate 1.2 kn: both hour graphs on the top 2.2.
    EXPECT_FLOAT_EQ(w.pctSprings->scaleTop(), 2.2f);
    EXPECT_FLOAT_EQ(w.pctNeaps->scaleTop(), 2.2f);

    // The read-out under the mouse: the sample computed at 13:20 is at x = 80.
    w.pctStreamRate->ShowStreamAtCursor(80.0);
    const DiamondStep& s = w.DaySteps()[80];
    EXPECT_EQ(w.lblstrTime->text(), DiamondReports::ReadOut(w.DaySteps(), 80.0));
    EXPECT_EQ(w.lblstrTime->text(), QStringLiteral("Time: 13:20     Rate: ") + CMQuorvel1::FormatTenths(s.Rate) +
                                        QStringLiteral("Kn.    Dir: ") + CMQuorvel1::FormatBearing(s.Direction) +
                                        QStringLiteral(" \u00b0T"));
    EXPECT_TRUE(w.lblstrTime->text().startsWith(QStringLiteral("Time: 13:20     Rate: ")));

    // A diamond whose port has no tide: no curve, said, no old samples.
    click(w.List1, 1);
    EXPECT_FALSE(w.pctStreamRate->hasCurve());
    EXPECT_TRUE(w.lblstrTime->text().startsWith(QStringLiteral("No tide at reference port 7")))
        << w.lblstrTime->text().toStdString();
    EXPECT_EQ(w.DaySteps()[50].Rate, 0.0f);
    EXPECT_EQ(model_.Area.Diamonds(), area);
}

TEST_F(EditDiamondTest, AnHourWithoutDirectionShowsAndStaysMinus999)
{
    // An imported diamond whose HW-3 stream code could not be read.
    Diamond d = Sample(5, 5);
    d.Direction(4) = kNoDirection;
    d.SpringRate(4) = d.NeapRate(4) = 0.0f;
    const QString file = ts(QStringLiteral("Imported.l25"));
    ASSERT_FALSE(DiamondCodec::WriteFile(file, {d}));
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    open(w, file);
    click(w.List1, 0);
    EXPECT_EQ(w.Dir[3]->text(), QStringLiteral("-999")) << "not 081";
    EXPECT_EQ(w.Dir[0]->text(), QStringLiteral("045"));
    EXPECT_FALSE(w.pctStreamRate->hasCurve()) << "no curve made from an unknown hour";
    EXPECT_TRUE(w.lblstrTime->text().contains(QStringLiteral("without a direction"))) << w.lblstrTime->text().toStdString();
    QTest::mouseClick(w.cmdAmend, Qt::LeftButton);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    const DiamondCodec::FileContents back = DiamondCodec::ReadFile(file);
    ASSERT_EQ(back.diamonds.size(), 1);
    EXPECT_EQ(back.diamonds[0].Direction(4), kNoDirection);
    EXPECT_EQ(back.diamonds[0], d) << "Change wrote the record back as it was";
}

TEST(DiamondGraphs, ScaleTopsAndReadings)
{
    // The editor's day graph is the rate window's: its scale and read-out.
    const struct {
        float largest;
        int top;
    } days[] = {{2.4f, 3}, {2.5f, 3}, {2.6f, 4}, {3.5f, 5}, {0.4f, 1}, {0.0f, 1}};
    for (const auto& c : days) {
        SCOPED_TRACE(c.largest);
        DiamondReports::DaySteps samples{};
        samples[77].Rate = c.largest;
        EXPECT_EQ(DiamondReports::ScaleTop(samples), c.top);
    }
    Diamond d;
    EXPECT_FLOAT_EQ(DiamondGraphs::SlotScaleTop(d), 1.0f) << "all spring rates 0";
    d.SpringRate(4) = 2.6f;
    EXPECT_FLOAT_EQ(DiamondGraphs::SlotScaleTop(d), 3.6f);

    // Sample k is read out at its own time (k - 1) x 10 min.
    DiamondReports::DaySteps s{};
    for (int k = 0; k < DiamondReports::kDaySamples; ++k)
        s[k] = DiamondStep{static_cast<float>(k + 1) / 10.0f, 45.0f, 0};
    EXPECT_EQ(DiamondReports::SampleAtX(0), 0) << "the left edge reads the 00:00 sample";
    EXPECT_TRUE(DiamondReports::ReadOut(s, 0).startsWith(QStringLiteral("Time: 00:00     Rate: 0.1Kn.")));
    EXPECT_EQ(DiamondReports::SampleAtX(2.5), 2) << "halves to even: x 2";
    EXPECT_TRUE(DiamondReports::ReadOut(s, 2.5).startsWith(QStringLiteral("Time: 00:20     Rate: 0.3Kn.")))
        << "the sample's own time, not the pointer's 00:25";
    EXPECT_EQ(DiamondReports::SampleAtX(144), 143);
    EXPECT_TRUE(DiamondReports::ReadOut(s, 143).startsWith(QStringLiteral("Time: 23:50")));
    s[80] = DiamondStep{1.2f, 45.0f, 0};
    EXPECT_EQ(DiamondReports::ReadOut(s, 80), QStringLiteral("Time: 13:20     Rate: 1.2Kn.    Dir: 045 \u00b0T"));
}

TEST_F(EditDiamondTest, TheStartUpWindowsHelpOpensTheEditor)
{
    {
        Frmdisclaimer::Actions actions;
        actions.diamondEditor = frmEditDiamond::StartUpEditor(settings_, model_, time_);
        Frmdisclaimer w(settings_, actions);
        w.show();
        // The hidden menu shows after a Shift-click on the window itself.
        const QPointF local(2, w.centralWidget()->height() - 2);
        QMouseEvent e(QEvent::MouseButtonPress, local, w.centralWidget()->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(w.centralWidget(), &e);
        ASSERT_TRUE(w.mnuDiamond->isVisible());
        ASSERT_TRUE(w.mnuDiamond->isEnabled());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* editor = dynamic_cast<frmEditDiamond*>(QApplication::activeModalWidget());
            seen = editor != nullptr;
            if (editor) {
                EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit Tidal Diamonds"));
                EXPECT_EQ(editor->lstPorts->count(), 2);
                editor->close();
            }
        });
        w.mnuDiamond->trigger();
        EXPECT_TRUE(seen);
    }
}

TEST_F(EditDiamondTest, ImportWithTheDesignedBoxesAndAHeaderOnly)
{
    QDir().mkpath(frmEditDiamond::ImportFolder(settings_));
    const QString tab = frmEditDiamond::ImportFolder(settings_) + QStringLiteral("/header.tab");
    {
        QFile f(tab);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ID\tLAT\tLON\r\n");
    }
    frmEditDiamond w(settings_, model_, time_, AreaClock{});
    w.show();
    rec.queueFile(tab);
    QTest::mouseClick(w.cmdTabFileOpen, Qt::LeftButton);
    QTest::mouseClick(w.cmdExtract, Qt::LeftButton);
    const QString out = frmEditDiamond::ImportFolder(settings_) + QStringLiteral("/EnglishChannelUKHO.l25");
    ASSERT_TRUE(QFile::exists(out)) << "the output is made with the designed name";
    EXPECT_EQ(QFileInfo(out).size(), 0);
    EXPECT_TRUE(rec.texts().value(0).startsWith(QStringLiteral("0 diamonds written to"))) << rec.texts().value(0).toStdString();
}
