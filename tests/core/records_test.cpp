/*
 * Exercises the fixed-layout record helpers. RecordWriter fills a buffer of set size at given
 * offsets, low byte first, and pads text with spaces; RecordReader reads the same offsets back.
 * Both report out-of-range access through ok(). The file helpers read whole records and count
 * leftover bytes, and they write a record only by replacing one or appending the next.
 */
#include "core/records.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Records;

TEST(Records, FieldsRoundTripLittleEndian)
{
    // i16 at 0, i32 at 2, f32 at 6, f64 at 10 and 6 bytes of text at 18 fill exactly 24 bytes.
    RecordWriter w(24);
    w.i16(0, -2);
    w.i32(2, 0x01020304);
    w.f32(6, 1.5f);
    w.f64(10, -0.25);
    w.text(18, 6, QStringLiteral("Ab"));
    ASSERT_TRUE(w.ok());
    const QByteArray b = w.bytes();
    // -2 as a 16-bit value is FE FF.
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0xFE);
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(b[2]), 0x04);  // low byte first
    EXPECT_EQ(b.mid(18, 6), QByteArray("Ab    "));

    RecordReader r(b);
    EXPECT_EQ(r.i16(0), -2);
    EXPECT_EQ(r.i32(2), 0x01020304);
    EXPECT_FLOAT_EQ(r.f32(6), 1.5f);
    EXPECT_DOUBLE_EQ(r.f64(10), -0.25);
    EXPECT_EQ(r.text(18, 6), QStringLiteral("Ab"));
    EXPECT_TRUE(r.ok());
}

TEST(Records, ReadPastTheEndIsRefusedNotRead)
{
    const QByteArray b(4, '\x7f');
    RecordReader r(b);
    // Four bytes from offset 2 would run past a 4-byte buffer, so the read yields 0 and marks the
    // reader failed; an 8-byte write into 4 bytes fails the writer the same way.
    EXPECT_EQ(r.i32(2), 0);
    EXPECT_FALSE(r.ok());
    RecordWriter w(4);
    w.f64(0, 1.0);
    EXPECT_FALSE(w.ok());
}

TEST(Records, TextStopsAtFirstNullAndKeepsLatin1)
{
    QByteArray b("Port\0xx  ", 9);
    EXPECT_EQ(RecordReader(b).text(0, 9), QStringLiteral("Port"));
    RecordWriter w(3);
    // é fits Latin-1 as E9, € does not and becomes '?', and the third byte is space padding.
    w.text(0, 3, QStringLiteral("é€"));
    EXPECT_EQ(w.bytes(), QByteArray("\xe9? ", 3));
    // Texts written outside records (stream lines) take the same form.
    EXPECT_EQ(FixedText(QStringLiteral("é€"), 3), w.bytes());
    // Text longer than the width is cut to it.
    EXPECT_EQ(FixedText(QStringLiteral("50.30.00N"), 4), QByteArray("50.3"));
}

TEST(Records, FileCountRoundsDownAndReportsTrailingBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.dat"));
    // A false result means the write succeeded.
    ASSERT_FALSE(WriteRecordFile(path, {QByteArray(10, 'a'), QByteArray(10, 'b')}));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("ccc");
    }
    // 23 bytes at 10 per record give 2 records and 3 trailing bytes.
    const auto c = ReadRecordFile(path, 10);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.records.size(), 2);
    EXPECT_EQ(c.trailingBytes, 3);
    // Records count from 1: record 2 is the b block and record 3 does not exist.
    EXPECT_EQ(ReadRecord(path, 10, 2), QByteArray(10, 'b'));
    EXPECT_FALSE(ReadRecord(path, 10, 3).has_value());
    EXPECT_FALSE(ReadRecordFile(dir.filePath(QStringLiteral("none")), 10).ok());
}

TEST(Records, WriteRecordReplacesOrAppendsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("y.dat"));
    // Record 1 creates the file, record 2 is appended and record 1 is then replaced; the refused
    // record 4 leaves the file as ABcd.
    EXPECT_FALSE(WriteRecord(path, 2, 1, "ab"));
    EXPECT_FALSE(WriteRecord(path, 2, 2, "cd"));
    EXPECT_FALSE(WriteRecord(path, 2, 1, "AB"));
    EXPECT_TRUE(WriteRecord(path, 2, 4, "zz").has_value());  // would leave a hole
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ABcd"));
}
