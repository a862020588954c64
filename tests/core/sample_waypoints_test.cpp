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
        settings.SetUpUserFolders();
    }

    SettingsState settings;
};
}  // namespace

// The default area's sample file held 47 English Channel points, far from
// the Buzzards Bay chart it opens on: it is the area's own shipped file,
// byte for byte, and every point lies on the area's overview chart.
TEST_F(SampleWaypointsTest, WrittenExactlyAsTheDefaultAreasFile)
{
    TestSupport::DialogRecorder dialogs;
    ASSERT_TRUE(GPXBits::WriteSampleWaypointFile(settings.DocumentsFolder));
    QFile f(CORE::SampleWaypointFilePath(settings.DocumentsFolder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    QFile shipped(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Waypoints/Sample Outline.gpx"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(b, shipped.readAll());
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\"?>\r\n" WRITTEN_GPX_START_TAG "\r\n<wpt lat=\"41.8087\" lon=\"-71.39747\">\r\n"
                             "   <name>Providence River</name>\r\n   <desc>NOAA nb0101</desc>\r\n   <sym></sym>\r\n</wpt>\r\n"));
    EXPECT_TRUE(b.endsWith("</wpt>\r\n</gpx>\r\n\r\n"));
    EXPECT_EQ(b.count("<wpt "), 62);
    EXPECT_EQ(b.count("\r\n"), 2 + 62 * 5 + 2);
    EXPECT_EQ(b.count('\n'), b.count("\r\n")) << "every line ends with CR LF";
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // Well-formed XML whose waypoints lie on the Sample Outline's overview
    // chart (41°51'N to 41°12'N, 71°27'W to 69°51'W).
    QXmlStreamReader xml(b);
    QStringList names;
    int inside = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("wpt")) {
                const double lat = xml.attributes().value(QLatin1String("lat")).toDouble();
                const double lon = xml.attributes().value(QLatin1String("lon")).toDouble();
                inside += lat > 41.2 && lat < 41.85 && lon > -71.45 && lon < -69.85;
            }
            if (xml.name() == QLatin1String("name"))
                names << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(names.size(), 62);
    EXPECT_EQ(inside, 62);
    EXPECT_TRUE(names.contains(QStringLiteral("Woods Hole")));
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(SampleWaypointsTest, MissingFolderIsReportedAndNothingIsLeft)
{
    ASSERT_TRUE(QDir(documents() + QStringLiteral("/QuorvelFiles/Waypoints")).removeRecursively());
    TestSupport::DialogRecorder dialogs;
    EXPECT_FALSE(GPXBits::WriteSampleWaypointFile(settings.DocumentsFolder));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Unable to create a Sample Waypoint File.\n%1 not saved: no such file or "
                                         "directory")
                              .arg(QDir::toNativeSeparators(CORE::SampleWaypointFilePath(settings.DocumentsFolder)))});
    EXPECT_FALSE(QFile::exists(CORE::SampleWaypointFilePath(settings.DocumentsFolder)));
}

TEST_F(SampleWaypointsTest, MissingBaseFoldersAreMade)
{
    // A new account whose desktop folders do not exist yet.
    ASSERT_TRUE(QDir(root_ + QStringLiteral("/AppData")).removeRecursively());
    ASSERT_TRUE(QDir(root_ + QStringLiteral("/Documents")).removeRecursively());
    settings.SetUpUserFolders();
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("/AppData/QuorvelFiles")).isDir());
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("/Documents/QuorvelFiles/Waypoints")).isDir());
}
