// The older 47-byte route records and their files, read at explicit
// offsets through the record layer.
#include "core/route_point_record.h"

#include "core/records.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

float floatAt(const QByteArray& bytes, qsizetype offset)
{
    // Little-endian IEEE single, as the file stores it.
    quint32 u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | quint8(bytes[offset + i]);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

}  // namespace

TEST(RoutePointRecordFile, Layout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.rte"));
    const QVector<RoutePointRecord> points = {{QStringLiteral("Needles"), 50.5f, -1.25f, 5.5f},
                                              {QString(35, QLatin1Char('x')), -50.5f, -1.25f, 0},
                                              {QString(36, QLatin1Char('y')), 1, 2, 3}};
    ASSERT_FALSE(LegacyRouteFile::Write(path, points).has_value());
    const QByteArray bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 141);
    EXPECT_EQ(bytes.left(35), QByteArray("Needles") + QByteArray(28, ' '));
    EXPECT_EQ(floatAt(bytes, 35), 50.5f);
    EXPECT_EQ(floatAt(bytes, 39), -1.25f);
    EXPECT_EQ(floatAt(bytes, 43), 5.5f);
    EXPECT_EQ(bytes.mid(47, 35), QByteArray(35, 'x'));
    EXPECT_EQ(floatAt(bytes, 47 + 35), -50.5f);
    EXPECT_EQ(bytes.mid(94, 35), QByteArray(35, 'y'));
    EXPECT_EQ(floatAt(bytes, 129), 1.0f);  // the third record's latitude

    const LegacyRouteFile::Contents back = LegacyRouteFile::Read(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.trailingBytes, 0);
    EXPECT_EQ(back.message(path), QString());
    ASSERT_EQ(back.points.size(), 3);
    EXPECT_EQ(back.points[0].Name, QStringLiteral("Needles"));
    EXPECT_EQ(back.points[0].Speed, 5.5f);
    EXPECT_EQ(back.points[1].Name, QString(35, QLatin1Char('x')));
    EXPECT_EQ(back.points[2].Name, QString(35, QLatin1Char('y')));
}

TEST(RoutePointRecordFile, NamesAndLengths)
{
    Records::RecordWriter blank(47);
    blank.text(0, 35, QStringLiteral("   "));
    Records::RecordWriter nullFirst(47);  // zero-filled: the name begins with a null byte
    Records::RecordWriter padded(47);
    padded.text(0, 35, QStringLiteral("  Hurst  "));
    const QByteArray two = blank.bytes() + padded.bytes();
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList names;
        qsizetype trailing;
    };
    const Case cases[] = {
        {"empty file: no points", {}, {}, 0},
        {"blank and null names are unnamed, others trimmed", blank.bytes() + nullFirst.bytes() + padded.bytes(),
         {"", "", "Hurst"}, 0},
        {"100 bytes: two records, 6 bytes over", two + QByteArray(6, 'z'), {"", "Hurst"}, 6},
        {"120 bytes: two records, 26 bytes over, no guessed third", two + QByteArray(26, 'z'), {"", "Hurst"}, 26},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("r.rte"));
        writeBytes(path, c.bytes);
        const LegacyRouteFile::Contents read = LegacyRouteFile::Read(path);
        ASSERT_TRUE(read.ok());
        QStringList names;
        for (const RoutePointRecord& p : read.points)
            names << p.Name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(read.trailingBytes, c.trailing);
        EXPECT_EQ(read.message(path).contains(QStringLiteral("%1 bytes").arg(c.trailing)), c.trailing > 0);
    }
    const QString missing = dir.filePath(QStringLiteral("none.rte"));
    const LegacyRouteFile::Contents read = LegacyRouteFile::Read(missing);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.message(missing).startsWith(QStringLiteral("The route file none.rte cannot be read: ")));
    EXPECT_TRUE(read.points.isEmpty());
}

