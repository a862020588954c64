// The chart databases and images shipped in the program folder read
// cleanly: every row calibrates, every chart has its image, and the
// calibration rows and columns lie on that image.
#include "chart_fixtures.h"
#include "support/reference_tools.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "support/recorder.h"

#include <QDir>
#include <QImageReader>
#include <gtest/gtest.h>

TEST(SampleAreas, DatabasesAndImagesAgree)
{
    const QString data = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
    const QStringList areas = QDir(data + QStringLiteral("/Charts")).entryList({QStringLiteral("*.l35")}, QDir::Files);
    if (areas.isEmpty())
        QUORVEL_REFERENCE_MISSING("the chart database in " + data.toStdString(), "data/ of the repository");
    // Every reader below resolves the area files against this folder; the empty value at the end
    // clears it again for later tests.
    Platform::SetProgramFolder(data);
    // Any dialog a reader raises counts as a complaint about the data; the recorder is cleared
    // after each area so a message is tied to the area in the trace.
    TestSupport::DialogRecorder dialogs;
    SeaAreaState seaArea;
    for (const QString& file : areas) {
        // Each .l35 database names one area: "English Channel.l35" gives "English Channel".
        const QString area = file.chopped(4);
        SCOPED_TRACE(area.toStdString());
        ReadDataBases::ReadAreaCharts(seaArea, area);
        ReadDataBases::ReadDiamonds(seaArea, area);
        ReadDataBases::ReadWrecks(seaArea, area, ReadDataBases::BuildWreckQuery(true, true, true, true));
        ReadDataBases::ReadVesselTypes(seaArea, area);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        dialogs.clear();
        ASSERT_FALSE(seaArea.ChartTable.isEmpty());
        for (const auto& c : seaArea.ChartTable) {
            SCOPED_TRACE(c.chartNumber.toStdString());
            ASSERT_FALSE(c.chartNumber.isEmpty());
            QImageReader reader(data + QStringLiteral("/Charts/") + c.chartNumber + QStringLiteral(".l55"));
            // The .l55 extension gives Qt no format hint, so the reader sniffs the bytes.
            reader.setDecideFormatFromContent(true);
            // size() reads only the image header, without decoding the pixels.
            const QSize size = reader.size();
            ASSERT_TRUE(size.isValid()) << reader.errorString().toStdString();
            // One pixel of slack allows edges set on the outer pixel borders: a 4000-wide image
            // accepts RightPixels up to 4001.
            EXPECT_GE(c.UpperPixels, -1.0f);
            EXPECT_LE(c.LowerPixels, size.height() + 1.0f);
            EXPECT_GE(c.LeftPixels, -1.0f);
            EXPECT_LE(c.RightPixels, size.width() + 1.0f);
            EXPECT_GT(c.UpperLat, c.LowerLat);
            EXPECT_GT(c.rightLon, c.LeftLon);
        }
    }
    Platform::SetProgramFolder({});
}
