#include "core/folders.h"
#include "core/sample_waypoints.h"
#include "core/settings_state.h"
#include "support/gpx_references.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {
class SampleWaypointsTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        CORE::SetUpUserFolders(settings);
    }

    SettingsState settings;
};
}  // namespace

TEST_F(SampleWaypointsTest, WrittenExactly)
{
    TestSupport::DialogRecorder dialogs;
    ASSERT_TRUE(GPXBits::WriteSampleWaypointFile(settings));
    QFile f(CORE::SampleWaypointFilePath(settings));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n<wpt lat=\"50.58233\" lon=\" -1.930833\">\r\n"
                             "   <name>Anvil Point</name>\r\n   <desc>White Tower</desc>\r\n   <sym>W</sym>\r\n</wpt>\r\n"
                             "<wpt lat=\"50.54667\" lon=\" 0.9633333\">\r\n   <name>Bassurelle Buoy</name>\r\n"
                             "   <desc></desc>\r\n   <sym></sym>\r\n</wpt>\r\n"));
    EXPECT_TRUE(b.endsWith("<wpt lat=\"50.779666667\" lon=\"-1.344\">\r\n   <name>Lepe Spit</name>\r\n"
                           "   <desc></desc>\r\n   <sym>YB</sym>\r\n</wpt>\r\n</gpx>\r\n\r\n"));
    EXPECT_EQ(b.count("<wpt "), 47);
    EXPECT_EQ(b.count("\r\n"), 2 + 47 * 5 + 2);
    EXPECT_EQ(b.count('\n'), b.count("\r\n")) << "every line ends with CR LF";
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // Well-formed XML whose waypoints read back as written.
    QXmlStreamReader xml(b);
    QStringList names;
    QString firstLon;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("wpt") && firstLon.isEmpty())
                firstLon = xml.attributes().value(QLatin1String("lon")).toString();
            if (xml.name() == QLatin1String("name"))
                names << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(names.size(), 47);
    EXPECT_EQ(names.first(), QStringLiteral("Anvil Point"));
    EXPECT_EQ(names.last(), QStringLiteral("Lepe Spit"));
    EXPECT_DOUBLE_EQ(firstLon.trimmed().toDouble(), -1.930833);
}

TEST_F(SampleWaypointsTest, MissingFolderIsReportedAndNothingIsLeft)
{
    ASSERT_TRUE(QDir(documents() + QStringLiteral("/QuorvelFiles/Waypoints")).removeRecursively());
    TestSupport::DialogRecorder dialogs;
    EXPECT_FALSE(GPXBits::WriteSampleWaypointFile(settings));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Unable to create a Sample Waypoint File.\n%1 not saved: no such file or "
                                         "directory")
                              .arg(QDir::toNativeSeparators(CORE::SampleWaypointFilePath(settings)))});
    EXPECT_FALSE(QFile::exists(CORE::SampleWaypointFilePath(settings)));
}

TEST_F(SampleWaypointsTest, MissingBaseFoldersAreMade)
{
    // A new account whose desktop folders do not exist yet.
    ASSERT_TRUE(QDir(root_ + QStringLiteral("/AppData")).removeRecursively());
    ASSERT_TRUE(QDir(root_ + QStringLiteral("/Documents")).removeRecursively());
    CORE::SetUpUserFolders(settings);
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("/AppData/QuorvelFiles")).isDir());
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("/Documents/QuorvelFiles/Waypoints")).isDir());
}
