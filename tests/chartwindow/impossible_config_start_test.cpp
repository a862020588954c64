// A configuration file of the right size whose settings are impossible
// (from tests/fixtures/bad_records: a calculation interval of 1e30 or
// infinity, a chart of another machine's program folder) once gave a row
// of dialogs of garbage text and a blank chart. Now the chart window starts
// as from a lost configuration: one message, the sample chart, its streams.
#include "sample_area_window.h"

#include "core/records.h"
#include "core/settings_state.h"
#include "platform/program_folder.h"
#include "support/recorder.h"

#include <QFile>

TEST_F(SampleAreaWindowTest, ImpossibleConfigurationGivesOneMessageAndTheSampleChart)
{
    const QString fixtures = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/bad_records/");
    for (const char* name : {"config-calcinterval-1e30.cfg", "config-calcinterval-inf.cfg"}) {
        SCOPED_TRACE(name);
        window_.reset();
        Platform::ResetReportOnce();
        Config = ConfigRecord{};
        const QString path = CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".bad"));
        ASSERT_TRUE(QFile::copy(fixtures + QLatin1String(name), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        TestSupport::DialogRecorder dialogs;
        frmChart& w = open();
        ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("CalcInterval"))) << dialogs.texts()[0].toStdString();
        EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bad")));
        EXPECT_FLOAT_EQ(Config.CalcInterval, 5.0f);
        EXPECT_EQ(Config.ChartFile, Platform::ProgramFolder() + QStringLiteral("/Charts/N11-0"));
        EXPECT_TRUE(w.ChartDrawn());
        EXPECT_EQ(owners_.area.CurrentChart.chartNumber, QStringLiteral("N11-0"));
    }
}
