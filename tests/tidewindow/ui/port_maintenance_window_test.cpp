// The tide window's Maintenance menu on a copy of the sample program folder:
// the port-constants editor and the ports copy utility driven as a user
// drives them, and the window, the configured port and the chart's stations
// following what they wrote.
#include "chartwindow/sample_area_window.h"
#include "core/config.h"
#include "support/modal.h"
#include "support/recorder.h"
#include "support/reference_tools.h"
#include "tides/reference_process.h"
#include "tides/tide_fixtures.h"
#include "tides/ui/frm_harm_edit.h"
#include "tides/ui/frm_hc_copy.h"
#include "tidewindow/ui/frm_quorvel_tides.h"

#include <QAction>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cmath>

using TestSupport::WhenShown;

namespace {

bool CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

void ClickRow(QListWidget* list, int row)
{
    ASSERT_TRUE(list);
    QListWidgetItem* item = list->item(row);
    ASSERT_TRUE(item) << "row " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

int RowOf(QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == text)
            return i;
    return -1;
}

void Press(QWidget& w, const char* name)
{
    auto* b = w.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

void Type(QWidget& w, const QString& box, const QString& text)
{
    auto* b = w.findChild<QLineEdit*>(box);
    ASSERT_TRUE(b) << box.toStdString();
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, text);
}

QListWidget* List(QWidget& w, const char* name) { return w.findChild<QListWidget*>(QLatin1String(name)); }

const QString kArea = QStringLiteral("Sample Outline.hc");

}  // namespace

class PortMaintenanceWindowTest : public SampleAreaWindowTest {
protected:
    void SetUp() override
    {
        SampleAreaWindowTest::SetUp();
        // One copy for the whole program run: the chart's stream tables keep
        // the reference-port file they were made from from one test to the next.
        static QTemporaryDir program;
        static bool copied = false;
        ASSERT_TRUE(program.isValid());
        if (!copied)
            ASSERT_TRUE(copied = CopyFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data"), program.path()));
        // The port files as they ship, whatever an earlier test wrote.
        QDir ts(QDir(program.path()).filePath(QStringLiteral("TS")));
        ASSERT_TRUE(ts.removeRecursively());
        ASSERT_TRUE(CopyFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/data/TS"), ts.path()));
        programFolder_ = program.path();
        Platform::SetProgramFolder(programFolder_);
        open();
        recorder_.clear();
        settings.ShowMaintenanceTools();
        ASSERT_EQ(settings.Config.PortFile, kArea);
        configured_ = settings.Config.PortNumber;
        ASSERT_GT(configured_, 2);
        portsBefore_ = int(owners_.area.PortList.size());
    }
    void TearDown() override
    {
        SampleAreaWindowTest::TearDown();
        Platform::SetProgramFolder({});
    }
    QString areaPath() const { return QDir(programFolder_).filePath(QStringLiteral("TS/") + kArea); }
    // Runs the editor from the window's menu with `steps`, then its Exit.
    void Edit(frmQuorvelTides& w, const std::function<void(frmharmedit&)>& steps)
    {
        bool seen = false;
        WhenShown<frmharmedit>(
            [steps](frmharmedit& e) {
                // The keyboard goes to the editor, as it does to a modal window
                // opened from the menu.
                QApplication::setActiveWindow(&e);
                steps(e);
                Press(e, "Command2");
            },
            &seen);
        w.findChild<QAction*>(QStringLiteral("mnuharmedit"))->trigger();
        EXPECT_TRUE(seen);
    }
    void ChooseAreaAndPort(frmharmedit& e, int row)
    {
        ClickRow(List(e, "FileList"), RowOf(List(e, "FileList"), kArea));
        ClickRow(List(e, "portlist"), row);
    }

    QString programFolder_;
    SettingsState& settings = owners_.settings;
    int configured_ = 0;
    int portsBefore_ = 0;
    TestSupport::DialogRecorder recorder_;
};

TEST_F(PortMaintenanceWindowTest, TheMaintenanceMenuShowsWithTheTools)
{
    for (const bool shown : {false, true}) {
        settings.ShowMaintenanceTools(shown);
        frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
        auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuMaintenance"));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->menuAction()->isVisible(), shown);
        for (const char* item : {"mnuharmedit", "mnuHCcopy"}) {
            auto* a = w.findChild<QAction*>(QLatin1String(item));
            EXPECT_TRUE(a->isVisible() && a->isEnabled()) << item;
        }
        EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mnuCopyDiamonds"))->isVisible());
        // The general settings turn the tools on and off while the window lives.
        settings.ShowMaintenanceTools(!shown);
        settings.Announce();
        EXPECT_EQ(menu->menuAction()->isVisible(), !shown);
    }
}

// A port typed into the editor over the configured port: the window shows
// its curve, which a full harmonic prediction of the same constituents
// (@neaps/tide-predictor) follows within 4 cm at every 10-minute point.
TEST_F(PortMaintenanceWindowTest, ATypedPortIsShownAndFollowsTheReference)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    w.show();
    ASSERT_EQ(w.PortRecordNumber(), configured_);
    const QByteArray before = TidePorts::EncodePortRecord(*TidePorts::ReadPortRecord(areaPath(), 1));

    Edit(w, [this](frmharmedit& e) {
        ChooseAreaAndPort(e, configured_ - 1);
        Press(e, "cmdClear");
        const std::pair<const char*, const char*> typed[] = {
            {"txtportname", "Typed Port"}, {"txtportlat", "41.31.00N"}, {"txtportlong", "070.40.00W"},
            {"txtTimeZone", "0"},          {"txtz0", "3.0"},           {"txtm2g", "150"},
            {"txts2g", "190"},             {"txts2hm", "0.45"},        {"txtk1g", "40"},
            {"txtk1hm", "0.08"},           {"txto1g", "350"},          {"txto1hm", "0.07"},
            {"txtm2hm", "1.4"},            {"txtz0", "3.0"},  // leaving M2hm fills the months
        };
        for (const auto& [box, text] : typed) {
            Type(e, QLatin1String(box), QLatin1String(text));
        }
        Press(e, "chartok");
    });
    EXPECT_TRUE(recorder_.texts().isEmpty()) << recorder_.texts().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(w.PortRecordNumber(), configured_);
    EXPECT_EQ(w.PortName(), QStringLiteral("Typed Port"));
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("portbox"))->text().endsWith(QStringLiteral("Typed Port")));
    EXPECT_EQ(owners_.area.PortList[configured_ - 1].PortName, QStringLiteral("Typed Port"));
    // Other ports keep every byte.
    EXPECT_EQ(TidePorts::EncodePortRecord(*TidePorts::ReadPortRecord(areaPath(), 1)), before);

    const std::optional<TidePorts::PortRecord> port = TidePorts::ReadPortRecord(areaPath(), configured_);
    ASSERT_TRUE(port);
    for (float m : port->MonthHM2)
        EXPECT_EQ(m, 1.4f);
    ASSERT_TRUE(w.Shown());
    const TideHtPrediction::TideDayCurve& curve = w.Shown()->curve;
    const QDate day = w.Day();
    const auto answer = TideTestReference::RunNeaps(QJsonDocument(QJsonObject{
        {"command", "curve"}, {"constituents", TideFixtures::ReferenceConstituents(*port)},
        {"start", QDateTime(day, QTime(0, 0), Qt::UTC).toString(Qt::ISODate)}, {"hours", 24.5}}));
    if (answer.toolMissing)
        QUORVEL_REFERENCE_MISSING(answer.problem.toStdString(), "the npm packages of tests/reference (npm ci)");
    ASSERT_TRUE(answer.json) << answer.problem.toStdString();
    const QJsonArray ref = answer.json->array();
    ASSERT_EQ(curve.tide.size(), ref.size());
    for (int j = 0; j < curve.tide.size(); ++j) {
        const QJsonArray r = ref[j].toArray();
        ASSERT_NEAR(curve.tide[j].timeH, r[0].toDouble(), 1e-4);
        EXPECT_NEAR(curve.tide[j].valueM, r[1].toDouble() + port->Z0, 0.04) << "point " << j;
    }
}

// Ports deleted or inserted before the configured port move its number
// with it; the chart's stations are read again, the window keeps its port.
TEST_F(PortMaintenanceWindowTest, DeleteAndInsertBeforeTheConfiguredPortMoveIt)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    const QString name = w.PortName();
    Edit(w, [this](frmharmedit& e) {
        ChooseAreaAndPort(e, 0);
        Press(e, "cmdDelete");
    });
    EXPECT_EQ(settings.Config.PortNumber, configured_ - 1);
    EXPECT_EQ(int(owners_.area.PortList.size()), portsBefore_ - 1);
    EXPECT_EQ(owners_.area.PortList[configured_ - 2].PortName, name);
    EXPECT_EQ(w.PortRecordNumber(), configured_ - 1);
    EXPECT_EQ(w.PortName(), name);
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.PortNumber, configured_ - 1);

    // A port inserted after the first: back to its old number. One inserted
    // after it does not move it.
    Edit(w, [this](frmharmedit& e) {
        ChooseAreaAndPort(e, 0);
        Type(e, QStringLiteral("txtportname"), QStringLiteral("Inserted"));
        Press(e, "cmdInsert");
        ClickRow(List(e, "portlist"), configured_ - 1);  // the configured port, now back at its number
        Type(e, QStringLiteral("txtportname"), QStringLiteral("Inserted"));
        Press(e, "cmdInsert");
    });
    EXPECT_TRUE(recorder_.texts().isEmpty()) << recorder_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(settings.Config.PortNumber, configured_);
    EXPECT_EQ(int(owners_.area.PortList.size()), portsBefore_ + 1);
    EXPECT_EQ(owners_.area.PortList[1].PortName, QStringLiteral("Inserted"));
    EXPECT_EQ(owners_.area.PortList[configured_].PortName, QStringLiteral("Inserted"));
    EXPECT_EQ(w.PortName(), name);
}

TEST_F(PortMaintenanceWindowTest, PortsCopiedIntoTheConfiguredFileAreNewStations)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    bool seen = false;
    WhenShown<frmHCcopy>(
        [](frmHCcopy& c) {
            ClickRow(List(c, "fillist"), RowOf(List(c, "fillist"), QStringLiteral("UK.hc")));
            ClickRow(List(c, "List1"), 0);
            ClickRow(List(c, "fileDestName"), RowOf(List(c, "fileDestName"), kArea));
            Press(c, "cmdcopy");
        },
        &seen);
    w.findChild<QAction*>(QStringLiteral("mnuHCcopy"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(recorder_.texts().isEmpty()) << recorder_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(int(owners_.area.PortList.size()), portsBefore_ + 1);
    EXPECT_EQ(owners_.area.PortList.back().PortName, TidePorts::ReadPortHeaders(
                                                          QDir(programFolder_).filePath(QStringLiteral("TS/UK.hc")))[0]
                                                          .PortName);
    EXPECT_EQ(settings.Config.PortNumber, configured_);
    EXPECT_EQ(w.PortRecordNumber(), configured_);
}
