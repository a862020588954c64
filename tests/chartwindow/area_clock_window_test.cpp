// The shipped sample areas keep different clocks (the Sample Outline's port
// file is on UT-5, the English Channel's on UT): the chart window shows the
// selected time on the clock of the area loaded, and "Change Chart" to the
// other area in real time moves the selected time to that area's clock.
#include "chartwindow/change_area.h"
#include "chartwindow/sample_area_window.h"
#include "charts/ui/frm_load_chart.h"
#include "core/area_clock.h"
#include "support/computer_zone.h"
#include "support/recorder.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class AreaClockWindowTest : public SampleAreaWindowTest {
protected:
    // The selected time is `hoursFromUT`'s clock between `before` and
    // `after` (UT), and the caption ends with that clock's name.
    void expectSelectedOn(const frmChart& w, const QDateTime& before, const QDateTime& after,
                                 int hoursFromUT, const QString& clock)
    {
        bool matched = false;
        for (const QDateTime& utc : {before, after}) {
            const QDateTime shown = utc.addSecs(hoursFromUT * 3600);
            matched = matched || (Time.SelDay == shown.date().day() && Time.SelMonth == shown.date().month() &&
                                  Time.SelTime == static_cast<float>(shown.time().hour() +
                                                                      shown.time().minute() / 60.0));
        }
        EXPECT_TRUE(matched) << Time.SelDay << "/" << Time.SelMonth << " " << Time.SelTime;
        EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char(' ') + clock + QStringLiteral("  ")))
            << w.windowTitle().toStdString();
    }
};

TEST_F(AreaClockWindowTest, TheSelectedTimeFollowsTheClockOfTheAreaLoaded)
{
    TestSupport::ComputerZone tokyo("JST-9");
    TestSupport::DialogRecorder dialogs;
    QDateTime before = QDateTime::currentDateTimeUtc();
    frmChart& w = open();
    EXPECT_EQ(Config.ChartName, QStringLiteral("Sample Outline"));
    expectSelectedOn(w, before, QDateTime::currentDateTimeUtc(), -5, QStringLiteral("UT-5"));

    before = QDateTime::currentDateTimeUtc();
    ChangeAreaInCatalogue(w, QStringLiteral("English Channel"));
    EXPECT_EQ(Config.ChartName, QStringLiteral("English Channel"));
    expectSelectedOn(w, before, QDateTime::currentDateTimeUtc(), 0, QStringLiteral("UT"));

    // A time the user chose stays as it is across the change.
    Time.UserTime = true;
    Time.SelTime = 3.5f;
    ChangeAreaInCatalogue(w, QStringLiteral("Sample Outline"));
    EXPECT_EQ(Time.SelTime, 3.5f);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" UT-5  "))) << w.windowTitle().toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
