// The editor's text forms and the writes of the port maintenance windows,
// with the files read back by Python's struct module.
#include "support/port_records_reference.h"
#include "tide_fixtures.h"
#include "tides/port_editing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

using namespace PortEditing;
using TidePorts::PortRecord;

namespace {

QByteArray Encoded(const QString& name, float userDepth, float lat = 50.5f, const QString& zone = QStringLiteral("L"))
{
    PortRecord p = TideFixtures::FourConstituentPort();
    p.PortName = name;
    p.PortNo = QStringLiteral("  7");
    p.UserDepth = userDepth;
    p.Lat = lat;
    p.TimeZone = zone;
    return TidePorts::EncodePortRecord(p);
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three ports, each with its own user depth, as an area file.
QString ThreePortFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("Area.hc"));
    EXPECT_TRUE(WriteBytes(path, Encoded(QStringLiteral("Alpha"), 1.5f) + Encoded(QStringLiteral("Bravo"), 2.5f) +
                                     Encoded(QStringLiteral("Charlie"), 3.5f)));
    return path;
}

// Boxes of a port typed in, every box filled.
PortBoxes TypedPort(const QString& name)
{
    PortBoxes b;
    b.portNo = QStringLiteral("42");
    b.portName = name;
    b.lat = QStringLiteral("49.30.00N");
    b.lon = QStringLiteral("002.15.00W");
    b.timeZone = QStringLiteral("-1");
    const char* constants[13] = {"3.1", "120", "1.8", "160", "0.6", "75", "0.09", "330", "0.07", "0", "0", "0", "0"};
    for (int i = 0; i < 13; ++i)
        b.values[size_t(i)] = QLatin1String(constants[i]);
    for (int m = 0; m < 12; ++m) {
        b.values[size_t(kFirstMonthDZ0 + m)] = QString::number(0.01 * m);
        b.values[size_t(kFirstMonthHM2 + m)] = QStringLiteral("1.8");
    }
    return b;
}

QString Name(const QJsonValue& r) { return r[QStringLiteral("name")].toString().trimmed(); }

}  // namespace

TEST(PortEditingTexts, ValuesShowInSevenSignificantDigits)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {{2.45f, "2.45"},   {-0.1f, "-0.1"}, {120.0f, "120"},      {0.0001f, "0.0001"},
                 {1e-05f, "1E-05"}, {0.0f, "0"},     {1e7f, "1E+07"},      {1234567.0f, "1234567"},
                 {359.9f, "359.9"}, {-2.5e-6f, "-2.5E-06"}};
    for (const auto& c : cases)
        EXPECT_EQ(ValueText(c.value), QLatin1String(c.text)) << c.text;
}

TEST(PortEditingTexts, NumbersAreTheLeadingNumberOfTheText)
{
    const struct {
        const char* text;
        float value;
    } cases[] = {{"2.45", 2.45f}, {" - 1. 5", -1.5f}, {"+.5", 0.5f}, {"1e-5x", 1e-5f}, {"12abc", 12.0f},
                 {"", 0.0f},      {"-.", 0.0f},       {"+", 0.0f},   {"abc", 0.0f},   {"3.4.5", 3.4f}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumber(QLatin1String(c.text)), c.value) << c.text;
    EXPECT_TRUE(std::isinf(ReadNumber(QStringLiteral("1e999"))));
}

TEST(PortEditingTexts, TimeZonesShowAsHoursAndStoreAsLetters)
{
    const struct {
        char letter;
        const char* shown;
        char stored;
    } shown[] = {{'w', "-11", 'W'}, {'S', "-7", 'S'}, {'Z', "0", 'L'}, {'A', "11", 'A'},
                 {'L', "0", 'L'},   {' ', "0", 'L'},  {'M', "-1", 'M'}};
    for (const auto& c : shown) {
        EXPECT_EQ(TimeZoneText(QLatin1Char(c.letter)), QLatin1String(c.shown)) << c.letter;
        EXPECT_EQ(TimeZoneLetter(TimeZoneText(QLatin1Char(c.letter))), QLatin1Char(c.stored)) << c.letter;
    }
    const struct {
        const char* text;
        char letter;
    } stored[] = {{"5", 'G'}, {"5.0", 'G'}, {"5.5", 'L'}, {"12", 'L'}, {"-11", 'W'}, {"", 'L'}, {"-12", 'L'}};
    for (const auto& c : stored)
        EXPECT_EQ(TimeZoneLetter(QLatin1String(c.text)), QLatin1Char(c.letter)) << c.text;
}

TEST(PortEditingTexts, BoxesOfARecordGoBackToTheSameRecord)
{
    const QByteArray record = Encoded(QStringLiteral("Saint Peter Port"), 4.25f, -33.75f, QStringLiteral("W"));
    const PortBoxes b = BoxesOfRecord(record);
    EXPECT_EQ(b.portNo, QStringLiteral("  7  "));
    EXPECT_EQ(b.portName.size(), 31);
    EXPECT_EQ(b.lat, QStringLiteral("33.45.00S"));
    EXPECT_EQ(b.timeZone, QStringLiteral("-11"));
    EXPECT_EQ(b.values[2], QStringLiteral("1.4"));
    const BuiltRecord again = RecordOfBoxes(b, 4.25f);
    ASSERT_TRUE(again.record) << again.refusal.toStdString();
    EXPECT_EQ(again.record->toHex(), record.toHex());
}

// The checked position readers: the equator and the meridian are ports
// like any other; a text that does not read is refused and named.
TEST(PortEditingTexts, BoxesAreRefusedNamingTheBox)
{
    const struct {
        const char* what;
        int box;  // -1 lat, -2 lon, -3 name, else a value box
        const char* text;
        const char* refusal;  // start of the refusal; empty: accepted
    } cases[] = {
        {"the equator", -1, "00.00.00N", ""},
        {"the meridian", -2, "000.00.00E", ""},
        {"no latitude", -1, "", "Error - Latitude entry"},
        {"latitude past the pole", -1, "91.00.00N", "Error - Latitude entry"},
        {"latitude minutes of 60", -1, "50.60.00N", "Error - Latitude entry"},
        {"no longitude", -2, "", "Error - Longitude entry"},
        {"longitude of letters", -2, "abc", "Error - Longitude entry"},
        {"longitude past 180", -2, "181.00.00E", "Error - Longitude entry"},
        {"a blank name", -3, "   ", "Error - No port selected"},
        {"an M2 amplitude of 25 m", 2, "25", "Error - M2hm entry"},
        {"a negative S2 amplitude", 4, "-0.5", "Error - S2hm entry"},
        {"an M2 phase past any number", 1, "1e39", "Error - M2g entry"},
        {"a December M2 amplitude of 21 m", kFirstMonthHM2 + 11, "21", "Error - MHm2 Dec. entry"},
        {"a March Z0 correction of 30 m", kFirstMonthDZ0 + 2, "30", "Error - Delta Z0 Mar. entry"},
        {"a phase of 720 degrees", 5, "720", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PortBoxes b = TypedPort(QStringLiteral("Anyport"));
        QString* target = c.box == -1 ? &b.lat : c.box == -2 ? &b.lon : c.box == -3 ? &b.portName : &b.values[size_t(c.box)];
        *target = QLatin1String(c.text);
        const BuiltRecord r = RecordOfBoxes(b, 0);
        if (*c.refusal) {
            EXPECT_FALSE(r.record);
            EXPECT_TRUE(r.refusal.startsWith(QLatin1String(c.refusal))) << r.refusal.toStdString();
        } else {
            ASSERT_TRUE(r.record) << r.refusal.toStdString();
            EXPECT_EQ(r.record->size(), TidePorts::kPortRecordBytes);
            EXPECT_FALSE(TidePorts::PortRecordProblem(TidePorts::DecodePortRecord(*r.record)));
        }
    }
}

TEST(PortEditingFiles, AcceptRewritesOnePortKeepingItsUserDepth)
{
    QTemporaryDir dir;
    const QString path = ThreePortFile(dir);
    const QByteArray before = ReadBytes(path);
    const EditOutcome out = AcceptPort(path, 2, TypedPort(QStringLiteral("Bravo Two")));
    ASSERT_TRUE(out.ok()) << out.refusal.toStdString();

    QUORVEL_PYTHON_RECORDS(records, path);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0][QStringLiteral("hex")].toString(), QString::fromLatin1(before.mid(0, 197).toHex()));
    EXPECT_EQ(records[2][QStringLiteral("hex")].toString(), QString::fromLatin1(before.mid(394, 197).toHex()));
    const QJsonValue edited = records[1];
    EXPECT_EQ(edited[QStringLiteral("no")].toString(), QStringLiteral("42   "));
    EXPECT_EQ(Name(edited), QStringLiteral("Bravo Two"));
    EXPECT_EQ(edited[QStringLiteral("depth")].toDouble(), 2.5);
    EXPECT_NEAR(edited[QStringLiteral("lat")].toDouble(), 49.5, 1e-5);
    EXPECT_NEAR(edited[QStringLiteral("lon")].toDouble(), -2.25, 1e-5);
    EXPECT_EQ(edited[QStringLiteral("tz")].toString(), QStringLiteral("M"));
    const QJsonArray values = edited[QStringLiteral("values")].toArray();
    ASSERT_EQ(values.size(), kValueCount);
    const PortBoxes typed = TypedPort(QString());
    for (int i = 0; i < kValueCount; ++i)
        EXPECT_EQ(float(values[i].toDouble()), typed.values[size_t(i)].toFloat()) << ValueBoxName(i).toStdString();
}

TEST(PortEditingFiles, DeleteInsertAndAddGiveTheRecordsInOrder)
{
    QTemporaryDir dir;
    const QString path = ThreePortFile(dir);
    const QByteArray before = ReadBytes(path);

    ASSERT_TRUE(InsertPort(path, 1, TypedPort(QStringLiteral("New after Alpha"))).ok());
    ASSERT_TRUE(InsertPort(path, 4, TypedPort(QStringLiteral("New last"))).ok());
    ASSERT_TRUE(DeletePort(path, 3).ok());
    const EditOutcome added = AddPort(path, TypedPort(QStringLiteral("Added")));
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(added.records.size(), 5);

    QUORVEL_PYTHON_RECORDS(records, path);
    const char* expected[] = {"Alpha", "New after Alpha", "Charlie", "New last", "Added"};
    const double depths[] = {1.5, 1.5, 3.5, 3.5, 0.0};
    ASSERT_EQ(records.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Name(records[i]), QLatin1String(expected[i]));
        EXPECT_EQ(records[i][QStringLiteral("depth")].toDouble(), depths[i]) << expected[i];
    }
    // Ports the commands did not touch keep every byte.
    EXPECT_EQ(records[0][QStringLiteral("hex")].toString(), QString::fromLatin1(before.mid(0, 197).toHex()));
    EXPECT_EQ(records[2][QStringLiteral("hex")].toString(), QString::fromLatin1(before.mid(394, 197).toHex()));

    // The only port deleted leaves an empty file; a port added to an empty
    // file is record 1.
    for (int i = 5; i >= 1; --i)
        ASSERT_TRUE(DeletePort(path, i).ok());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    ASSERT_TRUE(AddPort(path, TypedPort(QStringLiteral("First"))).ok());
    QUORVEL_PYTHON_RECORDS(one, path);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(Name(one[0]), QStringLiteral("First"));
}

// A file that is not whole records would be rewritten out of step, and a
// read-only file is the user's say: each is refused, named, and kept as it is.
TEST(PortEditingFiles, FilesThatCannotBeRewrittenAreRefusedNamed)
{
    QTemporaryDir dir;
    const QString partial = dir.filePath(QStringLiteral("Short.hc"));
    const QByteArray shortBytes = Encoded(QStringLiteral("Alpha"), 0) + QByteArray(100, 'x');
    ASSERT_TRUE(WriteBytes(partial, shortBytes));
    const QString readOnly = ThreePortFile(dir);
    const QByteArray readOnlyBytes = ReadBytes(readOnly);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    const struct {
        const char* what;
        std::function<EditOutcome(const QString&)> command;
    } commands[] = {
        {"accept", [](const QString& p) { return AcceptPort(p, 1, TypedPort(QStringLiteral("X"))); }},
        {"add", [](const QString& p) { return AddPort(p, TypedPort(QStringLiteral("X"))); }},
        {"delete", [](const QString& p) { return DeletePort(p, 1); }},
        {"insert", [](const QString& p) { return InsertPort(p, 1, TypedPort(QStringLiteral("X"))); }},
        {"append", [](const QString& p) { return AppendPorts(p, {Encoded(QStringLiteral("Y"), 0)}); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        const EditOutcome a = c.command(partial);
        EXPECT_TRUE(a.refusal.contains(QStringLiteral("Short.hc")) && a.refusal.contains(QStringLiteral("whole")))
            << a.refusal.toStdString();
        EXPECT_EQ(ReadBytes(partial), shortBytes);
        const EditOutcome b = c.command(readOnly);
        EXPECT_TRUE(b.refusal.contains(QStringLiteral("Area.hc")) && b.refusal.contains(QStringLiteral("read-only")))
            << b.refusal.toStdString();
        EXPECT_EQ(ReadBytes(readOnly), readOnlyBytes);
    }
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(AreaFileNames(dir.path()), (QStringList{QStringLiteral("Area.hc"), QStringLiteral("Short.hc")}));
}

TEST(PortEditingFiles, PortsNumberedAfterEditsFollowTheirPorts)
{
    using K = PortFileEdit::Kind;
    const QString area = QStringLiteral("/ts/UK.hc"), other = QStringLiteral("/ts/Other.hc");
    const struct {
        const char* what;
        QVector<PortFileEdit> edits;
        int number, after;
    } cases[] = {
        {"a port deleted before it", {{area, K::Deleted, 3}}, 5, 4},
        {"itself deleted: the next port takes its number", {{area, K::Deleted, 5}}, 5, 5},
        {"a port deleted after it", {{area, K::Deleted, 6}}, 5, 5},
        {"a port inserted after the one before it", {{area, K::Inserted, 4}}, 5, 6},
        {"a port inserted after it", {{area, K::Inserted, 5}}, 5, 5},
        {"another file", {{other, K::Deleted, 1}}, 5, 5},
        {"a rewrite", {{area, K::Rewritten, 1}}, 5, 5},
        {"in turn", {{area, K::Deleted, 1}, {area, K::Inserted, 1}, {area, K::Inserted, 2}}, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NumberAfterEdits(area, c.number, c.edits), c.after);
    }
    EXPECT_TRUE(FileEdited(area, {{area, K::Rewritten, 0}}));
    EXPECT_FALSE(FileEdited(area, {{other, K::Rewritten, 0}}));
}

TEST(PortEditingFiles, DestinationsAreBareNamesLessTheirExtension)
{
    const struct {
        const char* clicked;
        const char* base;
    } names[] = {{"UK.hc", "UK"}, {"N.Sea.hc", "N.Sea"}, {"uk.HC", "uk"}, {" Solent.hc ", "Solent"}, {"Plain", "Plain"}};
    for (const auto& n : names)
        EXPECT_EQ(DestinationBaseName(QLatin1String(n.clicked)), QLatin1String(n.base)) << n.clicked;

    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("UK.HC")), {}));
    EXPECT_EQ(DestinationFile(dir.path(), QStringLiteral("uk")).path, dir.filePath(QStringLiteral("UK.HC")));
    EXPECT_EQ(DestinationFile(dir.path(), QStringLiteral("N.Sea")).path, dir.filePath(QStringLiteral("N.Sea.hc")));
    for (const char* bad : {"../Escape", "/tmp/x", "a/b", "..", "bad\nname"}) {
        const DestinationPath d = DestinationFile(dir.path(), QLatin1String(bad));
        EXPECT_TRUE(d.path.isEmpty()) << bad;
        EXPECT_FALSE(d.problem.isEmpty()) << bad;
    }
}
