// On a first start the chart window opens the Sample Outline with its own
// magnetic variation (13.9°W in Vineyard Sound, not a made-up 2°W): the
// courses to steer are the true courses less it, the results say which
// variation was applied, "Change Chart" to the English Channel brings that
// area's, and a variation the user set stays.
#include "chartwindow/change_area.h"
#include "chartwindow/sample_area_window.h"
#include "charts/ui/frm_load_chart.h"
#include "core/magnetic_variation.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "passage/route_calculation.h"
#include "platform/program_folder.h"
#include "routes/route_editing.h"
#include "streams/diamond_routes.h"
#include "streams/program_streams.h"
#include "support/recorder.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

class VariationWindowTest : public SampleAreaWindowTest {
protected:
    // The area's stated variation on today's date of its clock.
    float areaVariationToday(const QString& area) const
    {
        const CMQuorvel1::AreaVariationRead read = CMQuorvel1::ReadAreaVariationFile(
            Platform::ProgramFolder() + QStringLiteral("/Charts/") + area + QStringLiteral(".l35"));
        EXPECT_TRUE(read.variation.has_value()) << read.problem.toStdString();
        const QDate today =
            CMQuorvel1::AreaClockNow(owners_.area.LoadedAreaClock, owners_.settings.Config.SummerTime).date();
        return read.variation ? CMQuorvel1::VariationOnDate(*read.variation, today) : 0.0f;
    }
    float fileVariation() const
    {
        const auto rec = Records::ReadRecord(CMQuorvel1::ConfigFilePath(owners_.settings.AppDataFolder), kConfigRecordBytes, 1);
        EXPECT_TRUE(rec.has_value());
        return rec ? DecodeConfigRecord(*rec)->Variation : 0.0f;
    }
};

}  // namespace

TEST_F(VariationWindowTest, CoursesToSteerUseTheLoadedAreasVariationAndTheResultsNameIt)
{
    TestSupport::DialogRecorder dialogs;
    owners_.settings.LoadConfiguration();
    frmChart& w = open();
    const float vineyard = areaVariationToday(QStringLiteral("Sample Outline"));
    EXPECT_NEAR(vineyard, -13.9f, 0.35f) << "13.9°W in 2026, easing 0.07° a year";
    EXPECT_FLOAT_EQ(Config.Variation, vineyard);
    EXPECT_FLOAT_EQ(fileVariation(), vineyard) << "every dialog that re-reads the file finds it";
    EXPECT_EQ(w.statusPanel(5)->text(), QStringLiteral("Chart issued 12/2026"));

    // Three legs from diamond to diamond, at 10:00 in the streams.
    const auto& d = Streams::ProgramStreamField(owners_.model, owners_.settings.Config).diamonds();
    const QVector<RouteLeg> pts = StreamFixtures::LegsAlongDiamondPath(d, 4, QStringLiteral("D"));
    ASSERT_EQ(pts.size(), 4);
    ASSERT_TRUE(RouteEditing::ReplaceRoute(owners_.route, View, pts));
    Time.UserTime = true;
    Time.SelTime = 10.0f;
    const auto magnetic = Passage::RunProgramRouteCalculation(owners_.route, owners_.model, owners_.settings.Config, Time.OnSelectedDay(10.0f), false, 0);
    EXPECT_EQ(magnetic.results[6], QStringLiteral("(Variation of ") + CMQuorvel1::VariationText(vineyard) +
                                       QStringLiteral(" applied to all legs)"));
    const QVector<RouteLeg> steered = owners_.route.Route;

    // The same passage with no variation gives the true courses to steer.
    ASSERT_TRUE(RouteEditing::ReplaceRoute(owners_.route, View, pts));
    Config.Variation = 0;
    const auto trueCourses = Passage::RunProgramRouteCalculation(owners_.route, owners_.model, owners_.settings.Config, Time.OnSelectedDay(10.0f), false, 0);
    EXPECT_EQ(trueCourses.results[6], QStringLiteral("(Variation of 0E applied to all legs)"));
    for (int i = 0; i + 1 < steered.size(); ++i) {
        SCOPED_TRACE(i);
        const double expected = std::fmod(owners_.route.Route[i].CourseToSteer - vineyard + 360.0, 360.0);
        EXPECT_NEAR(std::remainder(steered[i].CourseToSteer - expected, 360.0), 0.0, 0.01);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(VariationWindowTest, AChangeOfAreaBringsItsVariationUnlessTheUserSetOne)
{
    TestSupport::DialogRecorder dialogs;
    owners_.settings.LoadConfiguration();
    frmChart& w = open();
    ChangeAreaInCatalogue(w, QStringLiteral("English Channel"));
    ASSERT_EQ(Config.ChartName, QStringLiteral("English Channel"));
    const float channel = areaVariationToday(QStringLiteral("English Channel"));
    EXPECT_GT(channel, 0.0f) << "east of true north in the Channel";
    EXPECT_FLOAT_EQ(Config.Variation, channel);
    EXPECT_FLOAT_EQ(fileVariation(), channel);
    EXPECT_EQ(w.statusPanel(5)->text(), QStringLiteral("Chart issued 12/2026"));

    // The user's own variation, as a settings dialog stores it.
    ASSERT_TRUE(owners_.settings.ChangeConfiguration([this] {
        Config.Variation = -3.5f;
        Config.VariationSetByUser = true;
    }));
    ChangeAreaInCatalogue(w, QStringLiteral("Sample Outline"));
    ASSERT_EQ(Config.ChartName, QStringLiteral("Sample Outline"));
    EXPECT_FLOAT_EQ(Config.Variation, -3.5f);
    EXPECT_FLOAT_EQ(fileVariation(), -3.5f);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}
