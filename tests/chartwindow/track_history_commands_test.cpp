// Past logs from the chart window's File menu on the sample area: a log
// plotted replaces the chart's track and stays until Remove Plot; a comment
// entered from the GPS menu is drawn with the track and waits for the log.
#include "instruments/ui/frm_track_history.h"
#include "chartwindow/sample_area_window.h"
#include "support/modal.h"
#include "support/recorder.h"

#include "core/nmea.h"
#include "instruments/instrument_loop.h"
#include "instruments/nmea_log.h"
#include "instruments/ui/instrument_commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using TestSupport::WhenShown;

namespace {

QByteArray rmc(const char* time, const char* lat)
{
    const QByteArray body = QByteArray("GPRMC,") + time + ",A," + lat + ",N,00117.917,W,5.0,90.0,130526,,";
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

class TrackHistoryCommandsTest : public SampleAreaWindowTest {};

}  // namespace

TEST_F(TrackHistoryCommandsTest, PlotStaysUntilRemovePlotAndCommentsJoinIt)
{
    TestSupport::DialogRecorder recorder;
    frmChart& w = open();
    const QString tracks = Instruments::TracksFolder(owners_.settings.DocumentsFolder);
    QDir().mkpath(tracks);
    QFile f(QDir(tracks).filePath("trip.nmea"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rmc("100000", "5046.200") + rmc("100100", "5046.300") + rmc("100200", "5046.400"));
    f.close();
    Config.ShowTrackPlot = 1.0f;

    WhenShown<frmTrackSelect>([](frmTrackSelect& d) {
        const auto items = d.trackFileBox->findItems("trip.nmea", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        d.trackFileBox->itemClicked(items[0]);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    w.menuItem("mnuhistPlot")->trigger();
    Instruments::InstrumentLoop* loop = InstrumentLoopOf(w);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->gpsHandler().trackPoints().size(), 3u);
    EXPECT_TRUE(Running.TrackPlotOn);
    EXPECT_EQ(Running.TrackName, "trip");

    // A comment at the plotted track's last fix.
    WhenShown<frmGPSComment>([](frmGPSComment& d) {
        QTest::keyClicks(d.Text1[0], "Anchored");
        QTest::mouseClick(d.cmdconfigok, Qt::LeftButton);
    });
    w.menuItem("mnugpscomment")->trigger();
    EXPECT_EQ(loop->pendingComment().size(), 6);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();

    w.menuItem("mnuremovehistplot")->trigger();
    EXPECT_FALSE(Running.TrackPlotOn);
    EXPECT_TRUE(Running.TrackName.isEmpty());
    EXPECT_FALSE(Running.OwnVesselShown);
    EXPECT_TRUE(loop->gpsHandler().trackPoints().empty()) << "the plot is off the chart";
}
