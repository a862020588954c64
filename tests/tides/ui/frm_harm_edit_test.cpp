// The port-constants editor driven as a user drives it, its files read back
// by Python's struct module.
#include "port_maintenance_fixture.h"
#include "support/port_records_reference.h"
#include "tides/ui/frm_harm_edit.h"

#include <QLineEdit>
#include <QPushButton>

using namespace PortMaintenanceFixture;

namespace {

// Each test gets the folder the base fixture fills with Area.hc (Westhaven, Southport, Zulu Bay),
// an empty Empty.hc and a 150-byte Short.hc, and an editor opened on that folder. The helpers find
// children by object name, so a renamed widget turns the lookup into a null pointer.
class HarmEditTest : public TsFolderTest {
protected:
    void SetUp() override
    {
        TsFolderTest::SetUp();
        // The base SetUp must run first because it writes the area files, and the first test
        // expects all three to be listed as soon as the editor exists, before any click.
        editor_ = std::make_unique<frmharmedit>(folder());
        editor_->resize(1000, 700);
        editor_->show();
        editor_->activateWindow();
        // Clicks and key presses reach only the active window, so the tests wait for it; if it
        // never becomes active, the test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    }
    QListWidget* list(const char* name) { return editor_->findChild<QListWidget*>(QLatin1String(name)); }
    QLineEdit* box(const QString& name)
    {
        auto* b = editor_->findChild<QLineEdit*>(name);
        // This is EXPECT rather than ASSERT because a fatal assertion can only be used in a
        // function returning void. A missing box is reported by its name, and the null pointer is
        // still returned.
        EXPECT_TRUE(b) << name.toStdString();
        return b;
    }
    void press(const char* name)
    {
        auto* b = editor_->findChild<QPushButton*>(QLatin1String(name));
        // An ASSERT in this helper returns only from press, so the calling test goes on after a
        // missing button.
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // RowOf compares trimmed row texts and gives -1 when none matches; ClickRow then fails on the
    // missing item.
    void chooseArea(const QString& file) { ClickRow(list("FileList"), RowOf(list("FileList"), file)); }
    void choosePort(int row) { ClickRow(list("portlist"), row); }
    // Types into a box as the keyboard does, after clearing it.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        // Select all and one Backspace empty the box through the keyboard, so every typed
        // character then passes the box's key handling as a user's would.
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, text);
    }
    // The texts are taken exactly as shown, untrimmed: bare names after an area click, but
    // numbered and padded after an insert.
    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < list("portlist")->count(); ++i)
            out << list("portlist")->item(i)->text();
        return out;
    }
    std::unique_ptr<frmharmedit> editor_;
};

}  // namespace

TEST_F(HarmEditTest, AreaFilesAndTheirPortsAreListed)
{
    // These are the three files the fixture wrote, and nothing else.
    EXPECT_EQ(list("FileList")->count(), 3);
    chooseArea(QStringLiteral("Area.hc"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Westhaven"), QStringLiteral("Southport"), QStringLiteral("Zulu Bay")}));
    chooseArea(QStringLiteral("Empty.hc"));
    // An empty file lists no port and raises no message.
    EXPECT_EQ(list("portlist")->count(), 0);
    EXPECT_TRUE(recorder_.texts().isEmpty());
    // Records counted from a rounded length would be out of step: refused, named.
    chooseArea(QStringLiteral("Short.hc"));
    // Short.hc holds 150 bytes, less than one record, so no row is listed and exactly one message
    // names the file.
    EXPECT_EQ(list("portlist")->count(), 0);
    ASSERT_EQ(recorder_.texts().size(), 1);
    EXPECT_TRUE(recorder_.texts()[0].contains(QStringLiteral("Short.hc")));
}

TEST_F(HarmEditTest, APortClickFillsTheBoxesWithZonesInHours)
{
    chooseArea(QStringLiteral("Area.hc"));
    // The stored zones are the letters w, S and Z, and the box shows them as hour offsets; the
    // lower-case w reads as -11.
    const struct {
        int row;
        const char* zone;
    } cases[] = {{0, "-11"}, {1, "-7"}, {2, "0"}};
    for (const auto& c : cases) {
        choosePort(c.row);
        EXPECT_EQ(box(QStringLiteral("txtTimeZone"))->text(), QLatin1String(c.zone)) << c.row;
    }
    // The last case leaves Zulu Bay selected. Its name is padded to 31 characters, latitude 50.5
    // shows as 50.30.00N and longitude -1.5 as 001.30.00W.
    EXPECT_EQ(box(QStringLiteral("txtportname"))->text(), QStringLiteral("Zulu Bay").leftJustified(31));
    EXPECT_EQ(box(QStringLiteral("txtportlat"))->text(), QStringLiteral("50.30.00N"));
    EXPECT_EQ(box(QStringLiteral("txtportlong"))->text(), QStringLiteral("001.30.00W"));
    EXPECT_EQ(box(QStringLiteral("txtm2g"))->text(), QStringLiteral("150"));
    // The port click does not couple the M2 amplitudes: each shows its own.
    EXPECT_EQ(box(QStringLiteral("txtm2hm"))->text(), QStringLiteral("1.4"));
    EXPECT_EQ(box(QStringLiteral("txtjanm2"))->text(), QStringLiteral("1.3"));
    EXPECT_EQ(box(QStringLiteral("txtdecm2"))->text(), QStringLiteral("1.3"));
}

TEST_F(HarmEditTest, TheM2AmplitudesFollowEachOtherAsTheFocusLeaves)
{
    chooseArea(QStringLiteral("Area.hc"));
    choosePort(0);
    type(QStringLiteral("txtm2hm"), QStringLiteral("1.75"));
    // Moving the focus to the Z0 box is what copies the M2 amplitude into every month box.
    box(QStringLiteral("txtz0"))->setFocus();
    for (const char* m : {"txtjanm2", "txtjunm2", "txtdecm2"})
        EXPECT_EQ(box(QLatin1String(m))->text(), QStringLiteral("1.75")) << m;

    // January's amplitude goes back to the M2 box only.
    type(QStringLiteral("txtjanm2"), QStringLiteral("1.2"));
    box(QStringLiteral("txtz0"))->setFocus();
    EXPECT_EQ(box(QStringLiteral("txtm2hm"))->text(), QStringLiteral("1.2"));
    // February keeps 1.75, because a month box's change reaches only the M2 box and not the other
    // months.
    EXPECT_EQ(box(QStringLiteral("txtfebm2"))->text(), QStringLiteral("1.75"));

    // Accept pressed with the focus in the M2 box takes its text to the months first.
    choosePort(1);
    type(QStringLiteral("txtm2hm"), QStringLiteral("1.6"));
    // The record written is the second port's. It must hold 1.6 at value index 2 and in the month
    // slot six past kFirstMonthHM2.
    press("chartok");
    QUORVEL_PYTHON_RECORDS(records, area());
    const QJsonArray values = records[1][QStringLiteral("values")].toArray();
    EXPECT_FLOAT_EQ(float(values[2].toDouble()), 1.6f);
    EXPECT_FLOAT_EQ(float(values[PortEditing::kFirstMonthHM2 + 6].toDouble()), 1.6f);
}

TEST_F(HarmEditTest, KeysArePassedReplacedOrRefused)
{
    // Each typed string is paired with what the box keeps. The position boxes keep digits, the
    // point and their hemisphere letters, upper-cased, so 5O.3n2s shows as 5.3N2S. The amplitude
    // box keeps digits, the point and signs, the zone box drops the space, and the name box keeps
    // everything.
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"txtportlat", "5O.3n2s", "5.3N2S"},
        {"txtportlong", "0w01.e5x", "0W01.E5"},
        {"txtm2hm", "1a.5e-+", "1.5-+"},
        {"txtTimeZone", "-1 1", "-11"},
        {"txtportname", "St. Mary's 2", "St. Mary's 2"},
    };
    for (const auto& c : cases) {
        type(QLatin1String(c.box), QLatin1String(c.typed));
        EXPECT_EQ(box(QLatin1String(c.box))->text(), QLatin1String(c.shown)) << c.box;
    }
}

TEST_F(HarmEditTest, CommandsWithoutAnAreaOrAPortAreRefused)
{
    const QByteArray before = ReadBytes(area());
    // Without an area, every one of the four commands gives the same message.
    for (const char* b : {"chartok", "cmdAdd", "cmdDelete", "cmdInsert"})
        press(b);
    EXPECT_EQ(recorder_.texts(),
              QStringList(4, QStringLiteral("Select an existing area from the File -> Area Select Menu!!")));
    recorder_.clear();

    chooseArea(QStringLiteral("Area.hc"));
    // Add is not pressed here; each of the other three needs a selected port.
    for (const char* b : {"chartok", "cmdDelete", "cmdInsert"})
        press(b);
    EXPECT_EQ(recorder_.texts(), QStringList(3, QStringLiteral("Error - No port selected")));
    recorder_.clear();

    // Clear Data empties the position: Accept is refused on the latitude.
    choosePort(1);
    // Clear keeps the selected row and the zone box but empties the position, so Accept and Add
    // both stop at the latitude check.
    press("cmdClear");
    EXPECT_EQ(box(QStringLiteral("txtTimeZone"))->text(), QStringLiteral("-7"));
    EXPECT_EQ(list("portlist")->currentRow(), 1);
    press("chartok");
    press("cmdAdd");
    EXPECT_EQ(recorder_.texts(), QStringList(2, QStringLiteral("Error - Latitude entry")));
    recorder_.clear();

    // A constant the tide window could not use is refused, naming its box.
    choosePort(1);
    // An S2 amplitude of 25 is refused before anything is written: the file bytes stay as read at
    // the start, and no edit is recorded.
    type(QStringLiteral("txts2hm"), QStringLiteral("25"));
    press("chartok");
    ASSERT_EQ(recorder_.texts().size(), 1);
    EXPECT_TRUE(recorder_.texts()[0].startsWith(QStringLiteral("Error - S2hm entry"))) << recorder_.texts()[0].toStdString();
    EXPECT_EQ(ReadBytes(area()), before);
    EXPECT_TRUE(editor_->Edits().isEmpty());
}

TEST_F(HarmEditTest, InsertPutsTheNewPortAfterTheSelectedOne)
{
    chooseArea(QStringLiteral("Area.hc"));
    // Westhaven is selected, so its values fill the boxes the new port is taken from.
    choosePort(0);
    type(QStringLiteral("txtportname"), QStringLiteral("Newport"));
    type(QStringLiteral("txtportlat"), QStringLiteral("00.00.00N"));  // the equator is a port like any other
    press("cmdInsert");
    EXPECT_TRUE(recorder_.texts().isEmpty()) << recorder_.texts().join(QLatin1Char('|')).toStdString();
    const QStringList shown = rows();
    ASSERT_EQ(shown.size(), 4);
    // Rows are numbered after the insert: Newport comes second, and Zulu Bay moves to fourth.
    EXPECT_EQ(shown[1], QStringLiteral("2  ") + QStringLiteral("Newport").leftJustified(31));
    EXPECT_EQ(shown[3], QStringLiteral("4  ") + QStringLiteral("Zulu Bay").leftJustified(31));
    ASSERT_EQ(editor_->Edits().size(), 1);
    EXPECT_EQ(editor_->Edits()[0].kind, PortEditing::PortFileEdit::Kind::Inserted);
    // The edit's number is 1 while the row shows 2.
    EXPECT_EQ(editor_->Edits()[0].number, 1);

    choosePort(2);
    // Row 2 is now Southport, so deleting it leaves Westhaven, Newport and Zulu Bay in the file.
    press("cmdDelete");
    QUORVEL_PYTHON_RECORDS(records, area());
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0][QStringLiteral("name")].toString().trimmed(), QStringLiteral("Westhaven"));
    EXPECT_EQ(records[1][QStringLiteral("name")].toString().trimmed(), QStringLiteral("Newport"));
    EXPECT_EQ(records[1][QStringLiteral("depth")].toDouble(), 1.5);  // the selected port's
    EXPECT_EQ(records[1][QStringLiteral("lat")].toDouble(), 0.0);
    // Newport inherits Westhaven's depth of 1.5 and its zone, written back as an upper-case W
    // although Westhaven was stored with a lower-case w.
    EXPECT_EQ(records[1][QStringLiteral("tz")].toString(), QStringLiteral("W"));
    EXPECT_EQ(records[2][QStringLiteral("name")].toString().trimmed(), QStringLiteral("Zulu Bay"));
    // No work file is left among the area files.
    EXPECT_EQ(list("FileList")->count(), 3);
}

TEST_F(HarmEditTest, AddToAnEmptyFileWritesRecordOne)
{
    chooseArea(QStringLiteral("Area.hc"));
    choosePort(2);
    // Switching area keeps the boxes filled from Zulu Bay, so Add writes Zulu Bay's values under
    // the typed zone.
    chooseArea(QStringLiteral("Empty.hc"));  // the boxes keep Zulu Bay
    type(QStringLiteral("txtTimeZone"), QStringLiteral("5"));
    press("cmdAdd");
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Zulu Bay")});
    QUORVEL_PYTHON_RECORDS(records, path(QStringLiteral("Empty.hc")));
    ASSERT_EQ(records.size(), 1);
    // The written depth is 0, not Zulu Bay's 3.5, and zone 5 is stored as the letter G.
    EXPECT_EQ(records[0][QStringLiteral("depth")].toDouble(), 0.0);
    EXPECT_EQ(records[0][QStringLiteral("tz")].toString(), QStringLiteral("G"));
}

// An area file marked read-only is the keeper's say: every command says so
// and writes nothing.
TEST_F(HarmEditTest, AReadOnlyAreaFileIsNotWritten)
{
    const QByteArray before = ReadBytes(area());
    // Owner and group get read access and no write. Each command below is tried with a port
    // selected, so the refusal comes from the permission and not from a missing selection.
    ASSERT_TRUE(QFile::setPermissions(area(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    chooseArea(QStringLiteral("Area.hc"));
    for (const char* b : {"chartok", "cmdAdd", "cmdDelete", "cmdInsert"}) {
        choosePort(1);
        press(b);
        ASSERT_EQ(recorder_.texts().size(), 1) << b;
        EXPECT_TRUE(recorder_.texts()[0].contains(QStringLiteral("Area.hc")) &&
                    recorder_.texts()[0].contains(QStringLiteral("read-only")))
            << recorder_.texts()[0].toStdString();
        recorder_.clear();
    }
    // Nothing was written, no row was removed and no edit was recorded.
    EXPECT_EQ(ReadBytes(area()), before);
    EXPECT_EQ(list("portlist")->count(), 3);
    EXPECT_TRUE(editor_->Edits().isEmpty());
    // Write access is given back at the end; an earlier failed ASSERT returns before this line.
    QFile::setPermissions(area(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
