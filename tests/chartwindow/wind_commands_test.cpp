// The chart window's wind commands driven as a user drives them on the
// sample area: the area's GRIB file imported through the Wind menu, the
// forecast barbs on the chart for the selected time, the route points'
// winds, the wind grid key and the wind windows.
#include "chartwindow/menu_table.h"
#include "chartwindow/menu_commands.h"
#include "chartwindow/chart_input.h"
#include "chartwindow/toolbar.h"
#include "chartwindow/sample_area_window.h"
#include "core/settings_state.h"
#include "support/recorder.h"

#include "charts/ui/chart_viewer.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "streams/selected_time.h"
#include "weather/ui/frm_grib_import.h"
#include "weather/ui/frm_true_app_wind.h"
#include "weather/ui/frm_view_smartmet.h"
#include "weather/wind_file.h"
#include "weather/wind_lookup.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <optional>
#include "support/modal.h"

using TestSupport::WhenShown;

namespace {

using Group = frmChart::ToolGroup;
using namespace GeoTiffChartDeclares;

class WindCommandsTest : public SampleAreaWindowTest {
protected:
    QString sampleGrib() const { return DocumentsFolder + QStringLiteral("/Grib Data/Sample Outline.grb"); }

    bool checked(frmChart& w, const char* name) { return w.menuItem(QString::fromLatin1(name))->isChecked(); }

    // "&Import from GRIB File": Open picks the area's file, the import runs
    // to its end, the two options are set as asked, then Close.
    void importSample(frmChart& w, TestSupport::DialogRecorder& dialogs, bool useGrib, bool showWind)
    {
        dialogs.queueFile(sampleGrib());
        bool seen = false;
        WhenShown<frmGribImport>(
            [&](frmGribImport& d) {
                QTest::mouseClick(d.cmdOpen(), Qt::LeftButton);
                d.WaitForImport();
                EXPECT_TRUE(QTest::qWaitFor([&] { return d.cmdExit()->isEnabled(); }, 10000));
                listed_ = d.records()->stringList();
                if (d.chkUseGrib()->isChecked() != useGrib)
                    QTest::mouseClick(d.chkUseGrib(), Qt::LeftButton);
                if (d.chkShowwind()->isChecked() != showWind)
                    QTest::mouseClick(d.chkShowwind(), Qt::LeftButton);
                QTest::mouseClick(d.cmdExit(), Qt::LeftButton);
            },
            &seen);
        w.menuItem(QStringLiteral("mnuWindGribImport"))->trigger();
        EXPECT_TRUE(seen);
    }

    // The selected time on the area's clock: 2 June 2026 at half past the
    // hour whose UTC is the last hour of a three-hour forecast slot, so one
    // "Tides >>" step moves to the next slot.
    void selectTimeInTheForecast()
    {
        const double offset =
            CMQuorvel1::AreaClockHoursFromUT(owners_.area.LoadedAreaClock, owners_.settings.Config.SummerTime);
        ASSERT_EQ(offset, std::floor(offset));
        int hour = 6;
        while (((hour - int(offset)) % 3 + 3) % 3 != 2)
            ++hour;
        ASSERT_TRUE(SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 6, 2),
                                                 float(hour) + 0.5f));
    }

    // Days since 2000 (UTC) of the selected time plus `hours`.
    double selectedUtcDays(double hours = 0) const
    {
        const double utcH =
            Time.SelTime + hours -
            CMQuorvel1::AreaClockHoursFromUT(owners_.area.LoadedAreaClock, owners_.settings.Config.SummerTime);
        return Weather::DaysSince2000(1, 1, Time.SelYear, 0.0) + (Time.SelDayOfYear - 1) + utcH / 24.0;
    }
    // The forecast slot of the loaded wind that holds a UTC time, its
    // records decoded.
    struct Slot {
        float time = 0;
        std::vector<Weather::WindRecord> records;
    };
    std::optional<Slot> slotAt(double utcDays) const
    {
        const double start = std::floor(utcDays * 8.0 + 1e-6) / 8.0;
        const Weather::WindData& wind = owners_.wind.data();
        for (const Weather::WindStep& s : wind.steps())
            if (std::fabs(s.time - start) < 1e-3) {
                Slot slot{s.time, {}};
                wind.forEachRecord(s, [&slot](const Weather::WindRecord& r) { slot.records.push_back(r); });
                return slot;
            }
        return std::nullopt;
    }
    static const Weather::WindRecord* recordAt(const Slot& s, float lat, float lon)
    {
        for (const Weather::WindRecord& r : s.records)
            if (std::fabs(r.Lat - lat) < 1e-3f && std::fabs(std::remainder(r.Lon - lon, 360.0f)) < 1e-3f)
                return &r;
        return nullptr;
    }

    // The screen pixels the wind layer paints: the viewer grabbed with the
    // wind grid on and off (the # key), the same moment otherwise.
    QImage windPixels(frmChart& w)
    {
        EXPECT_TRUE(Config.ShowWind);
        const QImage on = w.viewer()->viewport()->grab().toImage();
        w.input().ChartKeyDown(Qt::Key_NumberSign, Qt::NoModifier, QStringLiteral("#"));
        EXPECT_FALSE(Config.ShowWind);
        const QImage off = w.viewer()->viewport()->grab().toImage();
        w.input().ChartKeyDown(Qt::Key_NumberSign, Qt::NoModifier, QStringLiteral("#"));
        EXPECT_EQ(on.size(), off.size());
        QImage mask(on.size(), QImage::Format_Mono);
        mask.fill(0);
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                if (on.pixel(x, y) != off.pixel(x, y))
                    mask.setPixel(x, y, 1);
        return mask;
    }
    static int count(const QImage& mask)
    {
        int n = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                n += mask.pixelIndex(x, y);
        return n;
    }
    static bool paintedNear(const QImage& mask, QPoint p, int r = 2)
    {
        for (int y = p.y() - r; y <= p.y() + r; ++y)
            for (int x = p.x() - r; x <= p.x() + r; ++x)
                if (mask.valid(x, y) && mask.pixelIndex(x, y))
                    return true;
        return false;
    }
    QPoint screenOf(frmChart& w, float lat, float lon)
    {
        return w.viewer()->imageToScreen(QPoint(LonToPixel(owners_.area, lon), LatToPixel(owners_.area, lat)));
    }
    bool strictlyInsideChart(float lat, float lon) const
    {
        const GeoTiffChartDeclares::ChartCalibration& chart = owners_.area.CurrentChart;
        return lat < chart.UpperLat && lat > chart.LowerLat && lon > chart.LeftLon && lon < chart.rightLon;
    }
    static float westOf180(float lon) { return lon > 180.0f ? lon - 360.0f : lon; }

    QStringList listed_;
};

}  // namespace

TEST_F(WindCommandsTest, ImportFromTheMenuListsTheFileAndTheTicksFollowItsOptions)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(QFile::exists(sampleGrib())) << "the area's file is copied at start";
    // A fresh start: the hand-entered wind, no wind grid.
    EXPECT_TRUE(checked(w, "mnuUserEntered"));
    EXPECT_FALSE(checked(w, "mnuSmartMet"));
    EXPECT_FALSE(checked(w, "mnuWindDisplay"));
    const QString folder = Config.GribFolder;

    importSample(w, dialogs, true, true);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].folder, folder);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, QStringLiteral("GRIB file (*.grb)"));
    EXPECT_EQ(listed_.size(), 82) << "every message of the file is listed";
    EXPECT_EQ(listed_.value(0), QStringLiteral("0\t0\t33"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File Imported")});
    EXPECT_EQ(owners_.wind.data().steps().size(), 41u);

    // Close stored the options; the Wind menu and the Wind Grid face follow.
    EXPECT_FALSE(checked(w, "mnuUserEntered"));
    EXPECT_TRUE(checked(w, "mnuSmartMet"));
    EXPECT_TRUE(checked(w, "mnuWindDisplay"));
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 4), QStringLiteral("windon"));
    Config = ConfigRecord{};
    ASSERT_TRUE(owners_.settings.ReloadConfiguration());
    EXPECT_FALSE(Config.UserEnteredWind);
    EXPECT_TRUE(Config.ShowWind);
    EXPECT_EQ(Config.GribFolder, DocumentsFolder + QStringLiteral("/Grib Data/"));

    // Back to the hand-entered wind and no grid: the ticks follow again.
    importSample(w, dialogs, false, false);
    EXPECT_TRUE(checked(w, "mnuUserEntered"));
    EXPECT_FALSE(checked(w, "mnuSmartMet"));
    EXPECT_FALSE(checked(w, "mnuWindDisplay"));
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 4), QStringLiteral("windoff"));

    // The File group's "Import a GRIB File" opens the same window.
    bool seen = false;
    WhenShown<frmGribImport>([](frmGribImport& d) { QTest::mouseClick(d.cmdExit(), Qt::LeftButton); }, &seen);
    QTest::mouseClick(w.toolbar().toolButton(Group::File, 0), Qt::LeftButton);
    QToolButton* grib = w.toolbar().toolButton(Group::File, 5);
    EXPECT_EQ(grib->toolTip(), QStringLiteral("Import a GRIB File"));
    ASSERT_TRUE(grib->isEnabled());
    QTest::mouseClick(grib, Qt::LeftButton);
    EXPECT_TRUE(seen);
}

TEST_F(WindCommandsTest, ForecastBarbsAtGridPointsChangeWithTheSelectedTime)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    importSample(w, dialogs, true, true);
    selectTimeInTheForecast();
    const std::optional<Slot> slot = slotAt(selectedUtcDays());
    ASSERT_TRUE(slot) << "the selected time is in the file";

    // The view on a grid point of the file inside the chart.
    std::vector<QPointF> inside;  // lat, lon
    for (const Weather::WindRecord& r : slot->records)
        if (strictlyInsideChart(r.Lat, westOf180(r.Lon)))
            inside.emplace_back(r.Lat, westOf180(r.Lon));
    ASSERT_FALSE(inside.empty()) << "the sample file covers the sample chart";
    const QPointF mid = inside[inside.size() / 2];
    w.viewer()->centreOn(QPointF(LonToPixel(owners_.area, float(mid.y())), LatToPixel(owners_.area, float(mid.x()))));
    QCoreApplication::processEvents();

    const QImage first = windPixels(w);
    const QRect view = w.viewer()->viewport()->rect().adjusted(20, 20, -20, -20);
    int shown = 0;
    for (const QPointF& g : inside) {
        const QPoint p = screenOf(w, float(g.x()), float(g.y()));
        if (!view.contains(p))
            continue;
        ++shown;
        EXPECT_TRUE(paintedNear(first, p)) << "no barb at " << g.x() << ", " << g.y();
    }
    EXPECT_GT(shown, 0);
    // Between grid points nothing but barbs: most of the view is untouched.
    EXPECT_LT(count(first), first.width() * first.height() / 4);

    // "Tides >>" steps into the next slot: other barbs.
    w.menuItem(QStringLiteral("mnuTideRollPlus"))->trigger();
    const std::optional<Slot> next = slotAt(selectedUtcDays());
    ASSERT_TRUE(next);
    ASSERT_NE(next->time, slot->time);
    const QImage second = windPixels(w);
    EXPECT_GT(count(second), 0);
    EXPECT_NE(first, second) << "the barbs follow the selected time";

    // A time before the file: no forecast barbs.
    ASSERT_TRUE(SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 5, 1), 12.0f));
    EXPECT_EQ(count(windPixels(w)), 0);
}

TEST_F(WindCommandsTest, RoutePointsTakeTheForecastWindForTheirTime)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    if (!Config.MouseAttached)
        MenuCommands::mnuConfigMouseAttached_Click(w.menuWindow());
    importSample(w, dialogs, true, false);
    selectTimeInTheForecast();
    const std::optional<Slot> slot = slotAt(selectedUtcDays());
    ASSERT_TRUE(slot);
    // Two grid points inside the chart, half a degree apart along a row.
    const Weather::WindRecord* a = nullptr;
    const Weather::WindRecord* b = nullptr;
    for (const Weather::WindRecord& r : slot->records) {
        const float lon = westOf180(r.Lon);
        if (!strictlyInsideChart(r.Lat, lon) || !strictlyInsideChart(r.Lat, lon + 0.5f))
            continue;
        a = &r;
        break;
    }
    ASSERT_TRUE(a);
    const float lat = a->Lat, lon1 = westOf180(a->Lon), lon2 = lon1 + 0.5f;

    View.Cursor.lat = lat;
    View.Cursor.lon = lon1;
    w.menuItem(QStringLiteral("mnuPURouteAdd"))->trigger();
    View.Cursor.lat = lat;
    View.Cursor.lon = lon2;
    w.menuItem(QStringLiteral("mnuPURouteAdd"))->trigger();
    ASSERT_EQ(owners_.route.Route.size(), 2);

    // Point 1 at the selected time; point 2 when the boat gets there at
    // the first point's speed.
    const double legH = CMQuorvel1::RangeBearing({lat, lon1}, {lat, lon2}).rangeNm / owners_.route.Route[0].Speed;
    const std::optional<Slot> later = slotAt(selectedUtcDays(legH));
    ASSERT_TRUE(later);
    b = recordAt(*later, lat, lon2);
    ASSERT_TRUE(b);
    EXPECT_NEAR(owners_.route.Route[0].WindSpeed, a->Speed, 1e-4);
    EXPECT_NEAR(owners_.route.Route[0].WindDirection, a->Dir, 1e-4);
    EXPECT_NEAR(owners_.route.Route[1].WindSpeed, b->Speed, 1e-4);
    EXPECT_NEAR(owners_.route.Route[1].WindDirection, b->Dir, 1e-4);
    EXPECT_NEAR(owners_.route.LegWinds[1].WindSpeed, b->Speed, 1e-4);
    EXPECT_TRUE(dialogs.messages().size() == 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // Wind over route (N key) draws the wind symbol through each point.
    w.viewer()->centreOn(QPointF(LonToPixel(owners_.area, lon1), LatToPixel(owners_.area, lat)));
    QCoreApplication::processEvents();
    auto grab = [&] { return w.viewer()->viewport()->grab().toImage(); };
    const bool over = Config.ShowWindOverRoute;
    const QImage before = grab();
    w.input().ChartKeyDown(Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    ASSERT_NE(Config.ShowWindOverRoute, over);
    const QImage after = grab();
    const QImage& withSymbols = Config.ShowWindOverRoute ? after : before;
    const QImage& without = Config.ShowWindOverRoute ? before : after;
    // Blue along the wind, a screen sixteenth upwind of the first point.
    const QPoint p1 = screenOf(w, lat, lon1);
    const double up = ScreenHeight / 16.0 * 0.5, rad = a->Dir * M_PI / 180.0;
    const QPoint probe = p1 + QPoint(int(std::lround(up * std::sin(rad))), int(std::lround(-up * std::cos(rad))));
    int blue = 0, blueBefore = 0;
    for (int y = probe.y() - 3; y <= probe.y() + 3; ++y)
        for (int x = probe.x() - 3; x <= probe.x() + 3; ++x) {
            blue += withSymbols.valid(x, y) && withSymbols.pixel(x, y) == qRgb(0, 0, 255);
            blueBefore += without.valid(x, y) && without.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(blue, 0) << "no wind symbol at the first point";
    EXPECT_EQ(blueBefore, 0);

    // The hand-entered wind for every point, and back to the forecast.
    WindSettings.TrueWindSpeed = QStringLiteral("12");
    WindSettings.TrueWindDir = QStringLiteral("225");
    w.menuItem(QStringLiteral("mnuUserEntered"))->trigger();
    EXPECT_TRUE(Config.UserEnteredWind);
    EXPECT_TRUE(checked(w, "mnuUserEntered"));
    EXPECT_FALSE(checked(w, "mnuSmartMet"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(owners_.route.Route[i].WindSpeed, 12.0f);
        EXPECT_FLOAT_EQ(owners_.route.LegWinds[i].WindDirection, 225.0f);
    }
    w.menuItem(QStringLiteral("mnuSmartMet"))->trigger();
    EXPECT_FALSE(Config.UserEnteredWind);
    EXPECT_TRUE(checked(w, "mnuSmartMet"));
    EXPECT_FALSE(checked(w, "mnuUserEntered"));
    EXPECT_NEAR(owners_.route.Route[1].WindSpeed, b->Speed, 1e-4);
    Config = ConfigRecord{};
    ASSERT_TRUE(owners_.settings.ReloadConfiguration());
    EXPECT_FALSE(Config.UserEnteredWind) << "kept in the configuration file";
    // The ticked GRIB item switches back to the hand-entered wind.
    w.menuItem(QStringLiteral("mnuSmartMet"))->trigger();
    EXPECT_TRUE(Config.UserEnteredWind);
    EXPECT_TRUE(checked(w, "mnuUserEntered"));
    EXPECT_FALSE(checked(w, "mnuSmartMet"));
    EXPECT_FLOAT_EQ(owners_.route.Route[1].WindSpeed, 12.0f);
    EXPECT_EQ(dialogs.messages().size(), 1u) << "the source commands say nothing";
}

TEST_F(WindCommandsTest, HashKeyMenuAndButtonSwitchTheWindGrid)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    QAction* grid = w.menuItem(QStringLiteral("mnuWindDisplay"));
    ASSERT_TRUE(grid->isEnabled());
    const bool was = Config.ShowWind;
    QTest::keyClick(w.viewer(), Qt::Key_NumberSign, Qt::ShiftModifier);
    EXPECT_EQ(Config.ShowWind, !was);
    EXPECT_EQ(grid->isChecked(), !was);
    Config = ConfigRecord{};
    ASSERT_TRUE(owners_.settings.ReloadConfiguration());
    EXPECT_EQ(Config.ShowWind, !was) << "kept in the configuration file";
    grid->trigger();
    EXPECT_EQ(Config.ShowWind, was);
    EXPECT_EQ(grid->isChecked(), was);
    // The View group's Wind Grid button, with its face.
    QTest::mouseClick(w.toolbar().toolButton(Group::View, 0), Qt::LeftButton);
    QTest::mouseClick(w.toolbar().toolButton(Group::View, 4), Qt::LeftButton);
    EXPECT_EQ(Config.ShowWind, !was);
    EXPECT_EQ(grid->isChecked(), !was);
    EXPECT_EQ(w.toolbar().toolPicture(Group::View, 4), !was ? QStringLiteral("windon") : QStringLiteral("windoff"));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(WindCommandsTest, DataListAndConverterOpenFromTheirItems)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    importSample(w, dialogs, false, false);
    bool seen = false;
    int rows = 0;
    WhenShown<frmViewSmartMet>(
        [&](frmViewSmartMet& d) {
            rows = d.list()->model()->rowCount();
            QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        },
        &seen);
    w.menuItem(QStringLiteral("mnuViewSmartMet"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(rows, 41 * 15 * 9);

    // The converter: 10 kn on the beam at 5 kn of boat speed.
    seen = false;
    QString apparent;
    WhenShown<frmTrueAppWind>(
        [&](frmTrueAppWind& d) {
            d.txtWindDir->setText(QStringLiteral("90"));
            d.txtWindSpeed->setText(QStringLiteral("10"));
            d.Txtboatspeed->setText(QStringLiteral("5"));
            QTest::mouseClick(d.cmdCalcApparent, Qt::LeftButton);
            apparent = d.txtAppWindSpeed->text();
            QTest::mouseClick(d.cmdExit, Qt::LeftButton);
        },
        &seen);
    w.menuItem(QStringLiteral("mnuWindTrueApp"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(apparent, QStringLiteral("11.2"));
    // Wind Conditions and the GRIB request are bound with the polars.
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuWindEnter"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuSailDocs"))->isEnabled());
}

TEST_F(WindCommandsTest, ACoverageMessageOnAClickLeavesTheChartWholeAndComesOncePerRoute)
{
    // A route point Shift+clicked before the forecast's first time raises
    // the coverage message inside the press. A real message box takes the
    // button's release, so the test sends none: the chart, streams and all,
    // is drawn at once, as after a release.
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    if (!Config.MouseAttached)
        MenuCommands::mnuConfigMouseAttached_Click(w.menuWindow());
    importSample(w, dialogs, true, false);
    ASSERT_FALSE(owners_.wind.data().steps().empty());
    ASSERT_TRUE(SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 1, 10), 12.0f));
    ASSERT_LT(selectedUtcDays(), owners_.wind.data().steps().front().time);
    dialogs.clear();
    const QString coverage = QStringLiteral("GRIB Wind file data coverage incorrect - using last good wind values");
    const auto labels = [&w] {
        w.viewer()->grab();
        QStringList texts;
        for (const ChartOverlays::PlacedLabel& l : w.owners().chartMap.LastLabels())
            texts << l.text;
        return texts;
    };
    QWidget* chart = w.viewer()->viewport();
    const QPoint at = chart->rect().center();

    QTest::mousePress(chart, Qt::LeftButton, Qt::ShiftModifier, at);
    ASSERT_EQ(owners_.route.Route.size(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{coverage});
    EXPECT_FALSE(w.MouseButtonDown);
    const QStringList afterMessage = labels();
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(afterMessage, labels()) << "the streams' labels were missing until the release";

    // Further points of the same route say nothing more; a new route says
    // it again.
    QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, at + QPoint(60, 0));
    QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, at + QPoint(60, 60));
    ASSERT_EQ(owners_.route.Route.size(), 3);
    EXPECT_EQ(dialogs.texts().count(coverage), 1);
    w.menuItem(QStringLiteral("mnurouteclear"))->trigger();
    ASSERT_TRUE(owners_.route.Route.isEmpty());
    QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(dialogs.texts().count(coverage), 2);
}
