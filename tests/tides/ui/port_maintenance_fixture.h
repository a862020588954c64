#pragma once
// A TS folder of small port files for the maintenance windows, and the
// steps a user takes in them.
#include "support/gui_app.h"
#include "support/recorder.h"
#include "tides/port_record.h"
#include "tides/tide_fixtures.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace PortMaintenanceFixture {

inline QByteArray Port(const QString& name, const QString& zone, float userDepth = 0.0f)
{
    TidePorts::PortRecord p = TideFixtures::FourConstituentPort();
    p.PortName = name;
    p.TimeZone = zone;
    p.UserDepth = userDepth;
    p.MonthHM2.fill(1.3f);  // unlike M2Hm, so that a coupling would show
    return TidePorts::EncodePortRecord(p);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A click on a row of a list, where the user sees it.
inline void ClickRow(QListWidget* list, int row)
{
    ASSERT_TRUE(list);
    QListWidgetItem* item = list->item(row);
    ASSERT_TRUE(item) << "row " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

inline int RowOf(QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == text)
            return i;
    return -1;
}

class TsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        ASSERT_TRUE(tmp_.isValid());
        // Three ports whose zones are a lower-case w, S and Z.
        ASSERT_TRUE(WriteBytes(area(), Port(QStringLiteral("Westhaven"), QStringLiteral("w"), 1.5f) +
                                           Port(QStringLiteral("Southport"), QStringLiteral("S"), 2.5f) +
                                           Port(QStringLiteral("Zulu Bay"), QStringLiteral("Z"), 3.5f)));
        ASSERT_TRUE(WriteBytes(path(QStringLiteral("Empty.hc")), {}));
        ASSERT_TRUE(WriteBytes(path(QStringLiteral("Short.hc")), Port(QStringLiteral("Cut"), QStringLiteral("L")).left(150)));
    }
    QString folder() const { return tmp_.path(); }
    QString path(const QString& name) const { return tmp_.filePath(name); }
    QString area() const { return path(QStringLiteral("Area.hc")); }

    QTemporaryDir tmp_;
    TestSupport::DialogRecorder recorder_;
};

}  // namespace PortMaintenanceFixture
