// The tide window on the sample area, opened as the chart window's entries
// open it and driven as a user would; dialogs are answered by the recorder.
#include "chartwindow/sample_area_window.h"
#include "charts/tidal_data_loading.h"
#include "core/config.h"
#include "core/navigation.h"
#include "streams/selected_time.h"
#include "support/recorder.h"
#include "tidewindow/tide_plot.h"
#include "tidewindow/ui/frm_quorvel_tides.h"
#include "tidewindow/ui/tide_dialogs.h"
#include "tidewindow/ui/tide_window_opener.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include "support/modal.h"

using TestSupport::WhenShown;

namespace {

// Finds a named descendant of type W; a missing one is recorded as a test failure that names it,
// but null is still returned, so callers that use the result at once rely on the name being
// present.
template <class W = QWidget>
W* Child(QObject& parent, const char* name)
{
    W* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Gives the text of the QLabel with this object name, or an empty string when no such label
// exists, so an absent label and a blank one compare the same.
QString Text(QObject& parent, const char* name)
{
    if (auto* l = parent.findChild<QLabel*>(QLatin1String(name)))
        return l->text();
    return {};
}

// Gives the first row whose text contains the substring, or -1; callers that add 1 to get a
// 1-based record number therefore get 0 when nothing matched.
int RowOf(QListWidget* list, const QString& contains)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains(contains))
            return i;
    return -1;
}

// The pointer moved over a widget with no button held.
void MovePointer(QWidget* w, QPoint at)
{
    // The event is sent straight to the widget, so its handler has run and the labels are updated
    // before the next check, with no event loop needed.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Columns of an image holding a pure red pixel.
QList<int> RedColumns(const QImage& image)
{
    // Scans column by column and stops at the first exact red pixel, so each column appears once
    // however tall the line; antialiased or blended red does not match and is not counted.
    QList<int> out;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
                out << x;
                break;
            }
    return out;
}

// Whether `f` opened a modal window (closed at once when it did).
bool OpensAWindow(const std::function<void()>& f)
{
    bool opened = false;
    // Queued before f runs, so it fires on the first turn of an event loop: inside a modal loop
    // started by f, where it records and closes the window so f can return, or in the
    // processEvents below when f opened nothing.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            opened = true;
            m->close();
        }
    });
    f();
    QCoreApplication::processEvents();
    return opened;
}

}  // namespace

// Opens the sample area window, selects noon on 5 March 2026 as the chart's date, and keeps that
// date's fields so each test can check the tide window never wrote back to the chart's time state.
class TideWindowTest : public SampleAreaWindowTest {
protected:
    void SetUp() override
    {
        SampleAreaWindowTest::SetUp();
        open();
        // "Date and Time", 5 March 2026
        ASSERT_TRUE(
            SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 3, 5), 12.0f));
        // Read after the selection, so the saved values are those of 5 March 2026 and not the
        // fixture's initial date.
        const SelectedTimeState& time = owners_.time;
        saved_ = {time.SelYear, time.SelDayOfYear, time.TidesDayOfYear, time.SelJulianDay};
    }
    // Compares all four saved fields; a tide window that moved any one of them, such as only
    // TidesDayOfYear, fails here.
    void ExpectChartDateKept()
    {
        const SelectedTimeState& time = owners_.time;
        EXPECT_EQ(time.SelYear, saved_.selYear);
        EXPECT_EQ(time.SelDayOfYear, saved_.selDayOfYear);
        EXPECT_EQ(time.TidesDayOfYear, saved_.tidesDayOfYear);
        EXPECT_EQ(time.SelJulianDay, saved_.selJulianDay);
    }
    // A reference into owners_, so changes made by a test and by the windows land in the same
    // settings the area and time objects use.
    SettingsState& settings = owners_.settings;
    // The chart's selected date as it was before the tide window opened.
    struct ChartDate {
        int16_t selYear = 0;
        int16_t selDayOfYear = 0;
        int16_t tidesDayOfYear = 0;
        double selJulianDay = 0;
    };
    ChartDate saved_;
    // Collects the message dialogs raised while the test runs; tests count them and read their
    // texts instead of a user answering them.
    TestSupport::DialogRecorder recorder_;
};

// Opens through the same entry the chart window uses, then drives the window from inside WhenShown
// while it is up; the checks after the call run only once the window has closed.
TEST_F(TideWindowTest, OpensOnTheChartsDayAndStepsWithoutMovingIt)
{
    bool seen = false;
    WhenShown<frmQuorvelTides>([&](frmQuorvelTides& w) {
        seen = true;
        EXPECT_EQ(w.Day(), QDate(2026, 3, 5));
        EXPECT_EQ(w.PortName(), QStringLiteral("Woods Hole"));
        EXPECT_TRUE(Text(w, "tidedatebox").contains(QStringLiteral("2026")));
        EXPECT_TRUE(Text(w, "portbox").endsWith(QStringLiteral("Woods Hole")));
        ASSERT_TRUE(w.Shown());
        EXPECT_EQ(w.Shown()->date, QDate(2026, 3, 5));
        // A day of predictions should hold at least three high or low waters; fewer would mean the
        // day's events were cut short.
        EXPECT_GE(w.Shown()->highLow.count(), 3);
        EXPECT_TRUE(Text(w, "daystide1").startsWith(QStringLiteral("  Predictions")));
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quorvel Tides")));

        QTest::mouseClick(Child<QPushButton>(w, "Nextday"), Qt::LeftButton);
        EXPECT_EQ(w.Day(), QDate(2026, 3, 6));
        EXPECT_EQ(w.Shown()->date, QDate(2026, 3, 6));
        // From 6 March two steps back reach 4 March, one day before the chart's 5 March, while the
        // chart's own date stays put.
        QTest::mouseClick(Child<QPushButton>(w, "Previousday"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(w, "Previousday"), Qt::LeftButton);
        EXPECT_EQ(w.Day(), QDate(2026, 3, 4));
        ExpectChartDateKept();
        w.close();
    });
    TideWindowOpener::ShowTideWindow(owners_.area, settings, owners_.time.Selected(), window_.get());
    // Only true if the window was really shown, since the callback sets it; a window that never
    // opened would pass every check inside it.
    EXPECT_TRUE(seen);
    // A plain open sets no chart station, and none is left set afterwards.
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
    EXPECT_TRUE(recorder_.messages().empty()) << recorder_.texts().join(QLatin1Char('|')).toStdString();
}

// Steps across year ends and leap rules: 2000 is a leap year (divisible by 400), 2024 is one, 2100
// is not, so 28 February 2100 steps straight to 1 March and 30 December 2024 steps to day 366, not
// into the next year.
TEST_F(TideWindowTest, DayStepsAcrossYearEnds)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    struct Case {
        QDate from;
        int step;
        QDate to;
    };
    const Case cases[] = {
        {{2000, 12, 31}, +1, {2001, 1, 1}}, {{2001, 1, 1}, -1, {2000, 12, 31}}, {{2000, 12, 30}, +1, {2000, 12, 31}},
        {{2023, 12, 31}, +1, {2024, 1, 1}}, {{2024, 1, 1}, -1, {2023, 12, 31}}, {{2024, 12, 30}, +1, {2024, 12, 31}},
        {{2025, 1, 1}, -1, {2024, 12, 31}}, {{2100, 12, 31}, +1, {2101, 1, 1}}, {{2101, 1, 1}, -1, {2100, 12, 31}},
        {{2100, 2, 28}, +1, {2100, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        w.ShowDay(c.from);
        // The conditional is used only for its effect: one step forward or one back, as the case
        // says.
        c.step > 0 ? w.NextDay() : w.PreviousDay();
        EXPECT_EQ(w.Day(), c.to);
        ASSERT_TRUE(w.Shown());
        EXPECT_EQ(w.Shown()->date, c.to);
        EXPECT_EQ(w.Shown()->highLow.count() > 0, true);
        // The date label must name the new year, so crossing 31 December redraws the label as well
        // as the data.
        EXPECT_TRUE(Text(w, "tidedatebox").contains(QString::number(c.to.year())));
    }
    ExpectChartDateKept();
}

TEST_F(TideWindowTest, StationFromTheChartIsTheWindowsPortOnly)
{
    // Newport of the sample area, found near its position as the pop-up finds it.
    const int newport = TideWindowOpener::FindStationNear(owners_.area.PortList, {41.50f, -71.33f}, 2.0f);
    // FindStationNear gives a 1-based record number, so index newport - 1 of PortList is the
    // station found, and -1 when none lies within the distance.
    ASSERT_GT(newport, 0);
    EXPECT_EQ(owners_.area.PortList[newport - 1].PortName, QStringLiteral("Newport"));
    EXPECT_EQ(TideWindowOpener::FindStationNear(owners_.area.PortList, {0.0f, 0.0f}, 2.0f), -1);
    const int configured = settings.Config.PortNumber;

    int during = 0;
    WhenShown<frmQuorvelTides>([&](frmQuorvelTides& w) {
        // Read while the window is up, to show the chart's station is set only for the window's
        // lifetime; -1 stands for unset.
        during = owners_.area.TidePortFromChart().value_or(-1);
        EXPECT_EQ(w.PortName(), QStringLiteral("Newport"));
        EXPECT_EQ(w.PortRecordNumber(), newport);
        w.NextDay();
        // Stepping the day reloads predictions but must keep the station the window opened on, not
        // fall back to the configured port.
        EXPECT_EQ(w.PortName(), QStringLiteral("Newport"));  // a step keeps the port the labels name
        w.close();
    });
    // With a position, the window opens on the station found near it instead of the configured
    // port.
    TideWindowOpener::ShowTideHeightDetails(owners_.area, settings, owners_.time.Selected(), window_.get(), {41.50f, -71.33f});
    EXPECT_EQ(during, newport);
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
    // The chosen station is not written to the configuration, either in memory or in the file the
    // reload reads.
    EXPECT_EQ(settings.Config.PortNumber, configured);
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.PortNumber, configured);

    // Nothing near (open water): no window at all, not the configured port's.
    EXPECT_FALSE(OpensAWindow([&] {
        // 10° N 10° E is far from every sample station, so the call must report failure and open
        // no window for the configured port either.
        EXPECT_FALSE(TideWindowOpener::ShowTideHeightDetails(owners_.area, settings, owners_.time.Selected(), window_.get(), {10.0f, 10.0f},
                                                             settings.Config.SearchCircle));
    }));
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
}

// One search serves the pop-up's item and the double-click: a station less
// than the distance away, the last in file order when several are.
TEST(TideStationSearch, TheLastStationWithinTheDistanceInFileOrder)
{
    // Builds a header with only the fields the search reads; usable false marks a record the
    // search must skip even when it is closest.
    auto port = [](const char* name, float lat, float lon, bool usable = true) {
        TidePorts::PortHeader p;
        p.PortName = QString::fromLatin1(name);
        p.Lat = lat;
        p.Lon = lon;
        p.usable = usable;
        return p;
    };
    // One minute of latitude is one nautical mile.
    // Found as record numbers: record n at index n - 1.
    const QVector<TidePorts::PortHeader> ports = {
        port("Standard", 41.50f, -71.00f),
        port("Secondary", 41.50f + 0.5f / 60, -71.00f),
        port("Refused", 41.50f + 0.2f / 60, -71.00f, false),
        port("Far", 41.50f + 1.5f / 60, -71.00f),
    };
    // With a minute of latitude as one mile, 0.5 / 60 degrees is 0.5 nm: from 41.50 at 1.0 nm
    // Standard (0) and Secondary (0.5) are within and Far (1.5) is not, so record 2 wins; from
    // 41.50 - 0.2 / 60 at 0.6 nm only Standard (0.2) is; at Refused's own position at 0.1 nm only
    // Refused lies within, and it is skipped; 41.40 is 6 nm south of all; from 41.50 + 1 / 60 at
    // 2.0 nm all three usable are within and Far, record 4, is last.
    const struct {
        const char* name;
        float lat;
        float searchNm;
        int found;
    } cases[] = {
        {"both within: the later one", 41.50f, 1.0f, 2},
        {"only the first within", 41.50f - 0.2f / 60, 0.6f, 1},
        {"a refused record is never found", 41.50f + 0.2f / 60, 0.1f, -1},
        {"open water", 41.40f, 2.0f, -1},
        {"the far one last in the file", 41.50f + 1.0f / 60, 2.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TideWindowOpener::FindStationNear(ports, {c.lat, -71.00f}, c.searchNm), c.found);
    }
    // Exactly at the distance is not within it.
    const float toFar = CMQuorvel1::RangeBearing({41.50f, -71.00f}, {ports[3].Lat, ports[3].Lon}).rangeNm;
    EXPECT_EQ(TideWindowOpener::FindStationNear(ports, {41.50f, -71.00f}, toFar), 2);
}

TEST_F(TideWindowTest, DoubleClickOpensOnlyWhileTheStationsShow)
{
    // With tide heights not shown on the chart, a double-click opens nothing even on a station's
    // position.
    settings.Config.ShowTideHeights = false;
    EXPECT_FALSE(
        TideWindowOpener::ShowTideWindowOnDoubleClick(owners_.area, settings, owners_.time.Selected(), window_.get(), {41.50f, -71.33f}));
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);

    settings.Config.ShowTideHeights = true;
    // SearchCircle is the distance the double-click search uses, in the same miles as
    // FindStationNear: 3.0 reaches Newport from this point and 0.5, below, does not.
    settings.Config.SearchCircle = 3.0f;
    QString port;
    WhenShown<frmQuorvelTides>([&](frmQuorvelTides& w) {
        port = w.PortName();
        w.close();
    });
    EXPECT_TRUE(
        TideWindowOpener::ShowTideWindowOnDoubleClick(owners_.area, settings, owners_.time.Selected(), window_.get(), {41.52f, -71.30f}));
    EXPECT_EQ(port, QStringLiteral("Newport"));
    // The chart station set for the window is cleared again once it closes.
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);

    // Outside the search circle of every station nothing opens.
    settings.Config.SearchCircle = 0.5f;
    EXPECT_FALSE(OpensAWindow([&] {
        EXPECT_FALSE(
            TideWindowOpener::ShowTideWindowOnDoubleClick(owners_.area, settings, owners_.time.Selected(), window_.get(), {41.52f, -71.30f}));
    }));
    EXPECT_EQ(owners_.area.TidePortFromChart(), std::nullopt);
}

// Hovering over the plot shows the time and height under the pointer and draws one red line there;
// a press freezes the readout and another frees it.
TEST_F(TideWindowTest, PointerReadoutDrawsOneRedColumn)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    w.show();
    QWidget* picture = Child(w, "Picture1");
    ASSERT_TRUE(w.Shown());
    // Maps an hour to a pixel across the full width, 0 h at the left and 24 h at the right: on a
    // 480 px plot 12 h is x = 240 and 18 h is x = 360.
    auto xAt = [&](double h) { return int(h / 24.0 * picture->width()); };
    MovePointer(picture, QPoint(xAt(12.0), picture->height() / 2));
    EXPECT_EQ(Text(w, "timeval"), QStringLiteral("12:00"));
    EXPECT_FALSE(Text(w, "hiteval").isEmpty());
    EXPECT_TRUE(Text(w, "lblrate").startsWith(QStringLiteral("(Rising @ ")) ||
                Text(w, "lblrate").startsWith(QStringLiteral("(Falling @ ")));
    QList<int> red = RedColumns(w.PictureImage());
    // Exactly one red column, so the line is drawn once and nothing else on the plot is pure red.
    ASSERT_EQ(red.size(), 1);
    EXPECT_NEAR(red[0], xAt(12.0), 1);

    MovePointer(picture, QPoint(xAt(18.0), picture->height() / 2));
    red = RedColumns(w.PictureImage());
    // One red column after the second move shows the previous line was erased, not only a new one
    // added.
    ASSERT_EQ(red.size(), 1);  // the earlier line is gone
    EXPECT_NEAR(red[0], xAt(18.0), 1);
    EXPECT_EQ(Text(w, "timeval"), QStringLiteral("18:00"));

    // A press freezes the readout; moving then changes nothing; a second press frees it.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(xAt(18.0), 5));
    EXPECT_EQ(Text(w, "lblmousestatus"), QStringLiteral("(Click mouse to unfreeze)"));
    MovePointer(picture, QPoint(xAt(6.0), 5));
    // Frozen: the move to 6 h leaves the readout at 18:00.
    EXPECT_EQ(Text(w, "timeval"), QStringLiteral("18:00"));
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(xAt(6.0), 5));
    EXPECT_EQ(Text(w, "lblmousestatus"), QStringLiteral("(Click mouse to freeze)"));

    // A time outside the day is ignored.
    w.PointerAt(25.0);
    w.PointerAt(-1.0);
    EXPECT_EQ(Text(w, "timeval"), QStringLiteral("18:00"));
}

// The port chooser changes the window's port and the configured port only on O.K. after a row is
// chosen; a click alone or Cancel changes nothing.
TEST_F(TideWindowTest, PortChooserOkWritesTheConfigurationAndCancelChangesNothing)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    const int configured = settings.Config.PortNumber;
    // A click, then Cancel: nothing changes.
    WhenShown<frmPortName>([&](frmPortName& d) {
        auto* list = Child<QListWidget>(d, "portlist2");
        const int row = RowOf(list, QStringLiteral("Newport"));
        ASSERT_GE(row, 0);
        list->setCurrentRow(row);
        EXPECT_EQ(Text(d, "portconfigbox").trimmed(), QStringLiteral("Newport"));
        // The label shows the record number with a leading space: row index 2 shows " 3".
        EXPECT_EQ(Text(d, "confportnolabel"), QStringLiteral(" %1").arg(row + 1));
        EXPECT_EQ(w.PortName(), QStringLiteral("Woods Hole"));  // a click changes only the dialog
        QTest::mouseClick(Child<QPushButton>(d, "portconfigcancel"), Qt::LeftButton);
    });
    // PortByName returns after the chooser closes, since the callback above ends it with Cancel.
    w.PortByName();
    EXPECT_EQ(w.PortName(), QStringLiteral("Woods Hole"));
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.PortNumber, configured);

    // O.K. before any click does nothing; after a click it stores the port.
    int newport = 0;
    WhenShown<frmPortName>([&](frmPortName& d) {
        // O.K. with no row chosen keeps the dialog open instead of storing anything.
        QTest::mouseClick(Child<QPushButton>(d, "portconfigok"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        auto* list = Child<QListWidget>(d, "portlist2");
        // The record number is the row plus one, the same numbering the configuration stores.
        newport = RowOf(list, QStringLiteral("Newport")) + 1;
        list->setCurrentRow(newport - 1);
        QTest::mouseClick(Child<QPushButton>(d, "portconfigok"), Qt::LeftButton);
    });
    w.PortByName();
    EXPECT_EQ(w.PortName(), QStringLiteral("Newport"));
    EXPECT_EQ(Text(w, "portbox"), QStringLiteral("Port    : Newport"));
    // Cleared first, so the value checked after the reload can only come from the file.
    settings.Config.PortNumber = 0;
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.PortNumber, newport);  // record 1 of the configuration file
    EXPECT_EQ(settings.Config.PortFile.trimmed(), QStringLiteral("Sample Outline.hc"));
}

// Choosing a sea area opens the port chooser for that file; cancelling it keeps the window's port,
// yet the new area is configured and the chart's port list reloads from it.
TEST_F(TideWindowTest, SeaAreaThenCancelledPortKeepsTheWindowsPort)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    bool chooserSeen = false;
    WhenShown<frmTidesSeaArea>([&](frmTidesSeaArea& d) {
        auto* list = Child<QListWidget>(d, "FileList");
        EXPECT_GE(RowOf(list, QStringLiteral("Sample Outline.hc")), 0);
        // OK before a click asks for one.
        QTest::mouseClick(Child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        // O.K. with nothing chosen gives this message and leaves the dialog open, so the later
        // click is still handled by the same dialog.
        EXPECT_EQ(recorder_.texts().value(0),
                  QStringLiteral("Select a file by clicking a name in the list, followed by the OK button"));
        list->setCurrentRow(RowOf(list, QStringLiteral("UK.hc")));
        // Registered before the O.K. click that opens the port chooser, so it is waiting when that
        // chooser shows.
        WhenShown<frmPortName>([&](frmPortName& p) {
            chooserSeen = true;
            EXPECT_GE(RowOf(Child<QListWidget>(p, "portlist2"), QStringLiteral("Dover")), 0);
            QTest::mouseClick(Child<QPushButton>(p, "portconfigcancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    w.SeaArea();
    EXPECT_TRUE(chooserSeen);
    EXPECT_EQ(w.PortName(), QStringLiteral("Woods Hole"));
    EXPECT_TRUE(Text(w, "portbox").endsWith(QStringLiteral("Woods Hole")));
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.PortFile.trimmed(), QStringLiteral("UK.hc"));
    // The chart's port list follows the area now configured.
    bool dover = false;
    for (const auto& p : owners_.area.PortList)
        dover = dover || p.PortName == QLatin1String("Dover");
    EXPECT_TRUE(dover);
}

// 29 February 2023 does not exist, since 2023 is not a leap year, so O.K. leaves the dialog open,
// the predicted day blank and the window on 5 March 2026.
TEST_F(TideWindowTest, DateDialogRefusesAnImpossibleDay)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    WhenShown<frmTidesTimeDate>([&](frmTidesTimeDate& d) {
        Child<QLineEdit>(d, "selectedday")->setText(QStringLiteral("29"));
        Child<QLineEdit>(d, "selectedmonth")->setText(QStringLiteral("February"));
        Child<QLineEdit>(d, "selectedyear")->setText(QStringLiteral("2023"));
        QTest::mouseClick(Child<QPushButton>(d, "date1ok"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(Child<QLineEdit>(d, "Predictedday")->text().isEmpty());
        EXPECT_EQ(w.Day(), QDate(2026, 3, 5));
        // The spaces around 2024 are accepted, and 2024 is a leap year, so 29 February now stands.
        Child<QLineEdit>(d, "selectedyear")->setText(QStringLiteral(" 2024  "));
        QTest::mouseClick(Child<QPushButton>(d, "date1ok"), Qt::LeftButton);
    });
    w.SelectDate();
    EXPECT_EQ(w.Day(), QDate(2024, 2, 29));
    ASSERT_TRUE(w.Shown());
    EXPECT_EQ(w.Shown()->date, QDate(2024, 2, 29));
    // Choosing a date in the tide window does not move the chart's date.
    ExpectChartDateKept();
}

// Tide display option 3 is saved with a draught and keel clearance; a draught that is not a number
// is refused with a message quoting it, and the dotted curve must appear on the plot only with
// those options.
TEST_F(TideWindowTest, DisplayOptionsDraughtCurveAndRefusals)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    w.show();
    // Dover: heights well above 2 m, so that the dotted curve shows.
    const QString uk = Platform::ProgramFolder() + QStringLiteral("/TS/UK.hc");
    const QVector<TidePorts::PortHeader> headers = TidePorts::ReadPortHeaders(uk);
    int dover = 0;
    // Headers are numbered from 1 in file order, so Dover at index i is record i + 1.
    for (int i = 0; i < headers.size(); ++i)
        if (headers[i].PortName == QLatin1String("Dover"))
            dover = i + 1;
    ASSERT_GT(dover, 0);
    w.SetPort(uk, dover);

    WhenShown<frmTideOptions>([&](frmTideOptions& d) {
        Child<QRadioButton>(d, "Option3")->setChecked(true);
        Child<QLineEdit>(d, "draughttext")->setText(QStringLiteral("abc"));
        Child<QLineEdit>(d, "ukctext")->setText(QStringLiteral("0.5"));
        QTest::mouseClick(Child<QPushButton>(d, "optionsok"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(recorder_.messages().size(), 1u);
        // The message quotes the refused text, so the user sees what was rejected.
        EXPECT_TRUE(recorder_.texts()[0].contains(QStringLiteral("\"abc\"")));
        Child<QLineEdit>(d, "draughttext")->setText(QStringLiteral("1.5"));
        QTest::mouseClick(Child<QPushButton>(d, "optionsok"), Qt::LeftButton);
    });
    w.DisplayOptions();
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_EQ(settings.Config.TideDisplayOption, 3);
    EXPECT_FLOAT_EQ(settings.Config.Draught, 1.5f);
    EXPECT_FLOAT_EQ(settings.Config.UnderKeelClearance, 0.5f);
    // Reloading the configuration after O.K. keeps the port set with SetPort rather than the
    // configured one.
    EXPECT_EQ(w.PortName(), QStringLiteral("Dover"));  // the reload keeps the window's port

    // The dots stand 2.0 m under the curve: dark where the curve less 2 m
    // maps, and the picture without the dots is white there.
    ASSERT_TRUE(w.Shown());
    const TideHtPrediction::TideDayCurve& c = w.Shown()->curve;
    // A point whose dot stands clear of the grid and the sun lines.
    auto clear = [&](int i) {
        const double t0 = c.tide[i].timeH, h = c.tide[i].valueM - 2.0;
        const double frac = h - std::floor(h);
        const double hour = std::fmod(t0, 3.0);
        const auto far = [&](const std::optional<double>& s) { return !s || std::fabs(*s - t0) > 0.4; };
        return h > w.Scale().bottom + 0.3 && frac > 0.25 && frac < 0.75 && hour > 0.4 && hour < 2.6 &&
               far(w.Shown()->sunrise) && far(w.Shown()->sunset);
    };
    int k = 0;
    // The loop leaves out the first and last points, which lie on the plot's edges, and stops at
    // the first clear point found.
    for (int i = 1; i < c.curvePointCount - 1 && !k; ++i)
        if (clear(i))
            k = i;
    ASSERT_GT(k, 0) << "no point of the day clear of the grid";
    const QImage shown = w.PictureImage();
    // The same transform the plot is drawn with, so the dot's pixel is where the painter put it.
    const QTransform t = TideWindow::PlotTransform(shown.size(), w.Scale());
    const QPoint dot = t.map(QPointF(c.tide[k].timeH, c.tide[k].valueM - 2.0)).toPoint();
    // Looks at the 3 by 3 pixels around the point, so the rounding in toPoint can miss by one
    // pixel either way; lightness under 200 counts as dark.
    auto darkNear = [](const QImage& img, QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.rect().contains(p + QPoint(dx, dy)) && img.pixelColor(p + QPoint(dx, dy)).lightness() < 200)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkNear(shown, dot));
    QImage plain(shown.size(), QImage::Format_RGB32);
    {
        QPainter p(&plain);
        // Drawn with default options, so a dark pixel at the dot in the shown image but not here
        // comes from the options chosen above, not from the curve or the grid.
        TideWindow::PaintDayPlot(p, plain.size(), *w.Shown(), w.Scale(), TideWindow::PlotOptions{});
    }
    EXPECT_FALSE(darkNear(plain, dot));
}

TEST_F(TideWindowTest, MonthListAndItsCopy)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    // Copying before any month is calculated gives only this message; the message uses \r as its
    // line break.
    w.CopyMonthsTides();
    ASSERT_EQ(recorder_.messages().size(), 1u);
    EXPECT_EQ(recorder_.texts()[0], QStringLiteral("Calculate a months tides\rbefore choosing this option"));

    w.MonthsTide();
    auto* list = Child<QListWidget>(w, "monthspredictions");
    EXPECT_FALSE(list->isHidden());
    // Header rows plus two or more entries for each of up to 31 days; row 5 is the first day, so
    // the first five rows are the header.
    EXPECT_GT(list->count(), 4 + 2 * 31);
    EXPECT_EQ(list->item(5)->text().left(5), QStringLiteral("1 Mar"));
    // Another day and port afterwards: the copy still names the month listed.
    w.ShowDay(QDate(2026, 4, 20));
    w.CopyMonthsTides();
    const QString copied = QGuiApplication::clipboard()->text();
    // The copy names Woods Hole and 5/3/2026 though the window now shows 20 April: it copies the
    // month as listed, with lines ended by \r\n.
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Port : Woods Hole\r\nDate : 5/3/2026\r\n\r\n1 Mar"))) << copied.left(80).toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("(Standard Time)\r\n")));
    // Still one message: the second copy succeeded without raising another.
    EXPECT_EQ(recorder_.messages().size(), 1u);
    ExpectChartDateKept();
}

TEST_F(TideWindowTest, MenusAndTheConstituentView)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    // Each of these actions must be both visible and enabled.
    for (const char* offered : {"mnusavmonth", "mnusaveday", "mnusavesun", "mnumonthprint", "mnuhrprint",
                                "mnudayprint", "mnusunprint", "mnusunrise", "mnuCopyDaysTides", "mnuCopySunTimes"}) {
        QAction* a = Child<QAction>(w, offered);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isVisible()) << offered;
        EXPECT_TRUE(a->isEnabled()) << offered;
    }
    for (const char* hidden : {"mnuchartdepth", "mnuInterpolate", "mnuCopyDiamonds"})
        EXPECT_FALSE(Child<QAction>(w, hidden)->isVisible()) << hidden;
    for (const char* maintenance : {"mnuharmedit", "mnuHCcopy"}) {
        // The parent is the menu holding the action; the check fails only when that parent is a
        // QMenu whose own entry is visible.
        const auto* menu = qobject_cast<QMenu*>(Child<QAction>(w, maintenance)->parent());
        EXPECT_FALSE(menu && menu->menuAction()->isVisible()) << maintenance;
    }
    QAction* layers = Child<QAction>(w, "mnuLayersShow");
    EXPECT_TRUE(layers->isVisible() && layers->isEnabled());

    w.show();
    // The constituent check boxes stay hidden until the layers view is shown.
    EXPECT_TRUE(Child(w, "chkM2")->isHidden());
    layers->trigger();
    EXPECT_TRUE(w.LayersShown());
    // M2, S2, K1 and O1 start ticked; Z0, f4 and f6 start unticked.
    for (const char* ticked : {"chkM2", "chkS2", "chkK1", "chkO1"})
        EXPECT_TRUE(Child<QCheckBox>(w, ticked)->isChecked()) << ticked;
    for (const char* unticked : {"chkZ0", "chkf4", "chkf6"})
        EXPECT_FALSE(Child<QCheckBox>(w, unticked)->isChecked()) << unticked;
    EXPECT_FALSE(Child(w, "chkM2")->isHidden());
    const QDate day = w.Day();
    QWidget* picture = Child(w, "Picture1");
    MovePointer(picture, QPoint(picture->width() / 2, 10));
    // The contributions add up to the height shown.
    EXPECT_EQ(Text(w, "lblSumHt"), Text(w, "hiteval"));
    EXPECT_FALSE(Text(w, "lblHtM2").isEmpty());
    // A second trigger hides the view again and leaves the day as it was.
    layers->trigger();
    EXPECT_FALSE(w.LayersShown());
    EXPECT_TRUE(Child(w, "chkM2")->isHidden());
    EXPECT_EQ(w.Day(), day);
}

// Has no SetUp of its own beyond the base, so each test calls open() itself and no chart date is
// selected first.
class TideWindowMissingFileTest : public SampleAreaWindowTest {
protected:
    SettingsState& settings = owners_.settings;
};

TEST_F(TideWindowMissingFileTest, AMissingTsFolderIsSaid)
{
    open();
    QTemporaryDir empty;
    // An empty temporary folder has no TS folder, so the sea area list stays empty and one message
    // says the files are missing.
    Platform::SetProgramFolder(empty.path());
    TestSupport::DialogRecorder recorder;
    {
        frmTidesSeaArea d(settings, nullptr);
        EXPECT_EQ(Child<QListWidget>(d, "FileList")->count(), 0);
    }
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.texts()[0].contains(QStringLiteral("missing")));
    // Clears the folder setting again so later tests use the default program folder.
    Platform::SetProgramFolder({});
}

TEST_F(TideWindowMissingFileTest, AMissingPortFileIsSaidAndNotMade)
{
    open();
    TestSupport::DialogRecorder recorder;
    // Gone.hc does not exist in the TS folder; the window must say so once and must not create it.
    settings.Config.PortFile = QStringLiteral("Gone.hc");
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.texts()[0].contains(QStringLiteral("missing")));
    EXPECT_FALSE(QFileInfo::exists(Platform::ProgramFolder() + QStringLiteral("/TS/Gone.hc")));
    EXPECT_FALSE(w.Shown());
    EXPECT_EQ(w.PortRecordNumber(), 0);
    // With no port loaded, stepping the day and moving the pointer still show nothing.
    w.NextDay();  // nothing to draw, nothing to crash
    w.PointerAt(12.0);
    EXPECT_FALSE(w.Shown());

    // A name with a folder in it is no port file either.
    settings.Config.PortFile = QStringLiteral("../TS/UK.hc");
    frmQuorvelTides w2(owners_.area, settings, owners_.time.Selected(), window_.get());
    EXPECT_FALSE(w2.Shown());
    EXPECT_EQ(recorder.messages().size(), 2u);
}
