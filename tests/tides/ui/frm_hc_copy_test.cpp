// The ports copy utility driven as a user drives it.
#include "port_maintenance_fixture.h"
#include "support/port_records_reference.h"
#include "tides/ui/frm_hc_copy.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace PortMaintenanceFixture;

namespace {

// The extra destination N.Sea.hc, one Helgoland record with zone K, is written before the dialog
// is built, so it is among the files the dialog finds in the folder.
class HCcopyTest : public TsFolderTest {
protected:
    void SetUp() override
    {
        TsFolderTest::SetUp();
        ASSERT_TRUE(WriteBytes(path(QStringLiteral("N.Sea.hc")), Port(QStringLiteral("Helgoland"), QStringLiteral("K"))));
        copy_ = std::make_unique<frmHCcopy>(folder());
        copy_->resize(900, 600);
        copy_->show();
        copy_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(copy_.get()));
    }
    QListWidget* list(const char* name) { return copy_->findChild<QListWidget*>(QLatin1String(name)); }
    QLineEdit* txtname() { return copy_->findChild<QLineEdit*>(QStringLiteral("txtname")); }
    void click(const char* listName, const QString& row) { ClickRow(list(listName), RowOf(list(listName), row)); }
    // The dialog's save button is the one named cmdcopy.
    void save() { QTest::mouseClick(copy_->findChild<QPushButton*>(QStringLiteral("cmdcopy")), Qt::LeftButton); }
    std::unique_ptr<frmHCcopy> copy_;
};

}  // namespace

// Every port taken since the window opened is saved, in the order clicked,
// though the destination click cleared the list of chosen ports.
TEST_F(HCcopyTest, TwoPortsADestinationAndOneMoreAreAllAppended)
{
    // The source bytes are kept so the copied records can be compared with them.
    const QByteArray source = ReadBytes(area());
    click("fillist", QStringLiteral("Area.hc"));
    click("List1", QStringLiteral("Zulu Bay"));
    click("List1", QStringLiteral("Westhaven"));
    // Choosing a destination fills the name box with the file name less its final .hc, keeping the
    // inner dot of N.Sea, and empties List2.
    click("fileDestName", QStringLiteral("N.Sea.hc"));
    EXPECT_EQ(txtname()->text(), QStringLiteral("N.Sea"));
    EXPECT_EQ(list("List2")->count(), 0);
    // List2 now holds only Southport, yet the save below also writes Zulu Bay and Westhaven.
    click("List1", QStringLiteral("Southport"));
    EXPECT_EQ(list("List2")->count(), 1);
    save();
    EXPECT_TRUE(recorder_.texts().isEmpty()) << recorder_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(copy_->result(), QDialog::Accepted);

    // To N.Sea.hc itself, not to N.hc; records copied byte for byte.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("N.hc"))));
    const QByteArray written = ReadBytes(path(QStringLiteral("N.Sea.hc")));
    // The file holds one existing record plus three appended ones.
    ASSERT_EQ(written.size(), 4 * TidePorts::kPortRecordBytes);
    const int r = TidePorts::kPortRecordBytes;
    // Destination record 1 is source record 2 (Zulu Bay), record 2 is source 0 (Westhaven), and
    // record 3 is source 1 (Southport).
    EXPECT_EQ(written.mid(r, r), source.mid(2 * r, r));
    EXPECT_EQ(written.mid(2 * r, r), source.mid(0, r));
    EXPECT_EQ(written.mid(3 * r, r), source.mid(r, r));
    ASSERT_EQ(copy_->Edits().size(), 1);
    EXPECT_EQ(copy_->Edits()[0].path, path(QStringLiteral("N.Sea.hc")));
    QUORVEL_PYTHON_RECORDS(records, path(QStringLiteral("N.Sea.hc")));
    QStringList names;
    for (const QJsonValue& r : records)
        names << r[QStringLiteral("name")].toString().trimmed();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Helgoland"), QStringLiteral("Zulu Bay"), QStringLiteral("Westhaven"),
                                  QStringLiteral("Southport")}));
    EXPECT_EQ(records[1][QStringLiteral("tz")].toString(), QStringLiteral("Z"));
    EXPECT_EQ(records[1][QStringLiteral("depth")].toDouble(), 3.5);
    // The ports are held in memory: no work file appears among the area files.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.hc")}, QDir::Files).size(), 4);
}

TEST_F(HCcopyTest, ANewNameMakesANewFileAndTypedNamesAreBareNames)
{
    click("fillist", QStringLiteral("Area.hc"));
    click("List1", QStringLiteral("Southport"));
    txtname()->setFocus();
    // Typed key by key, the dots, slash and space are refused and the underscore and digit kept,
    // giving MyAreax_1.
    QTest::keyClicks(txtname(), QStringLiteral("../My Area.x_1"));
    EXPECT_EQ(txtname()->text(), QStringLiteral("MyAreax_1"));
    save();
    const QByteArray made = ReadBytes(path(QStringLiteral("MyAreax_1.hc")));
    ASSERT_EQ(made.size(), TidePorts::kPortRecordBytes);
    // The new file holds exactly the second source record, Southport.
    EXPECT_EQ(made, ReadBytes(area()).mid(TidePorts::kPortRecordBytes, TidePorts::kPortRecordBytes));
}

TEST_F(HCcopyTest, RefusalsWriteNothing)
{
    const QStringList before = QDir(folder()).entryList(QDir::Files);
    const QByteArray nsea = ReadBytes(path(QStringLiteral("N.Sea.hc")));

    // A source of partial records is refused, named, and lists nothing.
    click("fillist", QStringLiteral("Short.hc"));
    EXPECT_EQ(list("List1")->count(), 0);
    ASSERT_EQ(recorder_.texts().size(), 1);
    EXPECT_TRUE(recorder_.texts()[0].contains(QStringLiteral("Short.hc")));
    recorder_.clear();

    click("fillist", QStringLiteral("Area.hc"));
    // An index of -1 is answered with No data, and nothing is taken.
    copy_->TakePort(-1);  // a click that selects no entry
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("No data")});
    recorder_.clear();
    click("List1", QStringLiteral("Westhaven"));
    save();
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("No file name")});
    recorder_.clear();

    // A pasted name that leaves the folder, and a destination of partial records.
    for (const char* name : {"../Escaped", "/tmp/Escaped", "Short"}) {
        // setText skips the key handling, as a paste would. The parent path and the absolute path
        // must each be refused, and Short too, because the existing Short.hc holds a partial
        // record.
        txtname()->setText(QLatin1String(name));
        save();
        ASSERT_EQ(recorder_.texts().size(), 1) << name;
        recorder_.clear();
    }
    // After the refusals the dialog is still open, no edit was recorded, the folder's files are as
    // before and N.Sea.hc is unchanged.
    EXPECT_TRUE(copy_->isVisible());
    EXPECT_TRUE(copy_->Edits().isEmpty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), before);
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("../Escaped.hc"))));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("N.Sea.hc"))), nsea);
}
