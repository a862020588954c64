// Every window of the program on a 1366 x 768 screen, the smallest common
// laptop screen: the disclaimer was 20 pixels taller than the screen,
// buttons cut their texts ("opy Details to Clipboard"), and so did the
// chart window's status-bar panels and the tide window's time read-out.
// Each window is opened as the program opens it, over the sample area, and
// must fit the screen with its frame, open inside it, and show every
// button's and label's text whole.
#include "wrecks/ui/frm_image_main.h"
#include "wrecks/ui/frm_user_sites.h"
#include "help/ui/frm_pdf_reader.h"
#include "sample_area_window.h"
#include "ais/ais_targets.h"
#include "ais/ui/frm_ais_details.h"
#include "ais/ui/frm_ais_summary.h"
#include "charts/ui/chart_viewer.h"
#include "charts/ui/coastline_outline_window.h"
#include "charts/ui/frm_load_chart.h"
#include "charts/ui/frm_select_l25.h"
#include "chartwindow/frmtimdat.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_quick_instructions.h"
#include "polars/polar_database.h"
#include "polars/ui/frm_edit_plot.h"
#include "polars/ui/frm_polar_plot.h"
#include "core/ui/frmdisclaimer.h"
#include "exchange/ui/kml_export_dialogs.h"
#include "exchange/gpx_waypoint.h"
#include "instruments/ui/frm_ais_gps_config.h"
#include "instruments/ui/frm_comms_info.h"
#include "instruments/ui/frm_gps_detail.h"
#include "instruments/ui/frm_gps_log.h"
#include "instruments/ui/frm_manual_pos.h"
#include "passage/ui/frmcalccog.h"
#include "passage/ui/frmcalcmob.h"
#include "instruments/instrument_loop.h"
#include "instruments/ui/frm_gps_uploads.h"
#include "instruments/ui/frm_nmea_replay.h"
#include "instruments/ui/frm_track_history.h"
#include "instruments/ui/instrument_commands.h"
#include "passage/ui/frmcalcroute.h"
#include "passage/ui/frmcogexport.h"
#include "passage/ui/frmcogtowayexport.h"
#include "passage/ui/frmdiverroute.h"
#include "passage/ui/frmoptresults.h"
#include "passage/ui/frmresults.h"
#include "passage/ui/frmroutehistory.h"
#include "passage/ui/frmrouteoptdeparture.h"
#include "platform/program_folder.h"
#include "platform/screen.h"
#include "platform/ui/window_fit.h"
#include "support/gui_app.h"
#include "routes/ui/frm_convert_route_to_gpx.h"
#include "routes/ui/frm_delete_route.h"
#include "routes/ui/frm_route_edit.h"
#include "routes/ui/frm_route_load.h"
#include "routes/ui/frm_route_save.h"
#include "routes/ui/frm_route_waypoints.h"
#include "routes/ui/frm_txt_file_import.h"
#include "streams/ui/frm_dia_info.h"
#include "streams/ui/frm_dia_rate.h"
#include "streams/ui/frm_edit_diamond.h"
#include "support/recorder.h"
#include "tidewindow/ui/frm_quorvel_tides.h"
#include "tidewindow/ui/sun_dialogs.h"
#include "tidewindow/ui/tide_dialogs.h"
#include "waypoints/ui/frm_mouse_input.h"
#include "waypoints/ui/frm_single_way_point.h"
#include "waypoints/ui/frm_way_edit.h"
#include "waypoints/ui/frm_way_file_locate.h"
#include "waypoints/ui/waypoint_file_dialogs.h"
#include "weather/ui/frm_grib_import.h"
#include "weather/ui/frm_true_app_wind.h"
#include "weather/ui/frm_view_smartmet.h"
#include "weather/ui/frm_view_wind.h"
#include "weather/ui/frm_wind.h"
#include "wrecks/ui/frm_wreck_filter.h"
#include "wrecks/ui/frm_wreck_info.h"

#include "settings/ui/frm_configure_galmer.h"
#include "tides/ui/frm_harm_edit.h"
#include "tides/ui/frm_hc_copy.h"
#include "waypoints/ui/frm_convert_way_to_gpx.h"
#include "waypoints/ui/frm_hazard_edit.h"
#include "waypoints/ui/frm_way_point_copy.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// What a desktop adds round a window when the platform reports no frame
// (the offscreen platform of the tests): a title bar and thin borders.
constexpr int kTitleBarPx = 30;
constexpr int kBorderPx = 4;

// The font the windows are opened with: the platform's own, or a desktop
// font of the given point size (10 to 11 pt, common on laptops, cut the
// diamond editor's "Np Rate" and the ")" closing the daylight hours).
struct DesktopFont {
    std::string_view name;
    int pointSize;  // 0: the platform's font as it is
};

class WindowsFitScreenTest : public SampleAreaWindowTest, public ::testing::WithParamInterface<DesktopFont> {
protected:
    void SetUp() override
    {
        SampleAreaWindowTest::SetUp();
        font_ = QApplication::font();
        if (GetParam().pointSize > 0) {
            QFont larger = font_;
            larger.setPointSize(GetParam().pointSize);
            QApplication::setFont(larger);
        }
        previous_ = Platform::SetScreenMetricsProvider([] {
            Platform::ScreenMetrics m;
            m.widthPx = kScreenWidth;
            m.heightPx = kScreenHeight;
            return m;
        });
        // As the program's start installs it.
        placement_ = Platform::PlaceWindowsInsideScreen(TestSupport::GuiApp());
    }
    void TearDown() override
    {
        delete placement_;
        QApplication::setFont(font_);
        Platform::SetScreenMetricsProvider(previous_);
        SampleAreaWindowTest::TearDown();
    }
    Platform::ScreenMetricsProvider previous_;
    QObject* placement_ = nullptr;
    QFont font_;
    // What the polar windows show, as the wind window hands them its own.
    Polars::PolarDatabase polars_;
};

// The outer size of a shown top-level window, its frame included.
QSize OuterSize(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    if (frame.size() != w.geometry().size())
        return frame.size();
    return w.size() + QSize(2 * kBorderPx, kTitleBarPx + kBorderPx);
}

// The rectangle a shown top-level window takes on the screen, its frame
// included.
QRect OuterRect(const QWidget& w)
{
    if (w.frameGeometry().size() != w.geometry().size())
        return w.frameGeometry();
    return w.geometry().adjusted(-kBorderPx, -kTitleBarPx, kBorderPx, kBorderPx);
}

// The buttons of a window whose text is cut: narrower than the text needs.
QStringList CutButtons(const QWidget& w)
{
    QStringList cut;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&w) || b->text().isEmpty())
            continue;
        if (!qobject_cast<const QPushButton*>(b) && !qobject_cast<const QCheckBox*>(b) &&
            !qobject_cast<const QRadioButton*>(b))
            continue;
        QString text = b->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        // A push button writes its text centred in its contents (inside
        // frame and margins) and clips what does not fit; a check box or
        // radio button needs its hint.
        int needed = b->sizeHint().width(), room = b->width();
        if (qobject_cast<const QPushButton*>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            needed = b->fontMetrics().horizontalAdvance(text);
            if (!b->icon().isNull())
                needed += b->iconSize().width() + 4;
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
        }
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\" %3 of %4 px").arg(b->objectName(), text).arg(room).arg(needed);
    }
    return cut;
}

// The labels of a window whose text is cut: a one-line label clips what
// does not fit its contents, a label of several lines what does not fit
// its height (rich-text labels lay their text out to the room and are
// left aside).
QStringList CutLabels(const QWidget& w)
{
    QStringList cut;
    for (const QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&w) || l->text().isEmpty())
            continue;
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        if (l->wordWrap() || l->text().contains(QLatin1Char('\n'))) {
            // A text of several lines is cut at the bottom when its lines
            // need more height than the label has.
            const int needed = l->heightForWidth(l->width());
            if (needed > l->height())
                cut << QStringLiteral("%1 \"%2\" %3 of %4 px high")
                           .arg(l->objectName(), l->text().left(40))
                           .arg(l->height())
                           .arg(needed);
            continue;
        }
        QString text = l->text();
        if (l->buddy()) {
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        const int needed = l->fontMetrics().horizontalAdvance(text);
        // The part of the label inside its window (a label pushed past the
        // window's edge shows less than its width).
        const QRect inWindow(l->mapTo(&w, l->contentsRect().topLeft()), l->contentsRect().size());
        const int room = (inWindow & w.rect()).width() - 2 * l->margin();
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\" %3 of %4 px").arg(l->objectName(), text).arg(room).arg(needed);
    }
    return cut;
}

// What a caption shows: with a mnemonic a single "&" underlines the next
// letter and "&&" shows as one "&"; without one the text shows as written.
QString ShownText(const QString& raw, bool mnemonic)
{
    if (!mnemonic)
        return raw;
    QString text = raw;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A text that shows its workings: a doubled ampersand meant to show as one,
// or a number in brackets stuck to the end of a word ("file.(3010)",
// "W*75(3060)"), a note left in a caption.
bool RawText(const QString& shown)
{
    static const QRegularExpression strayNumber(QStringLiteral("[^\\s(]\\(\\d{3,5}\\)"));
    return shown.contains(QStringLiteral("&&")) || strayNumber.match(shown).hasMatch();
}

// The group boxes whose title is cut: the title is drawn from the box's
// left edge plus its indent and clipped at its right edge.
QStringList CutGroupTitles(const QWidget& w)
{
    QStringList cut;
    for (const QGroupBox* g : w.findChildren<QGroupBox*>()) {
        if (!g->isVisibleTo(&w) || g->title().isEmpty())
            continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.textAlignment = g->alignment();
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // A title's trailing blank ("Route Details ") shows nothing.
        const int needed = g->fontMetrics().horizontalAdvance(ShownText(g->title(), true).trimmed());
        const int room = g->rect().right() - std::max(label.left(), 0) + 1;
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\" %3 of %4 px").arg(g->objectName(), g->title()).arg(room).arg(needed);
    }
    return cut;
}

// The boxes whose content is cut: a line edit scrolls a text wider than
// its room, so that it shows only its end (".07360692" of "0.07360692",
// "rry" of "Bristol Ferry"); a closed drop-down list clips its choice.
QStringList CutBoxes(const QWidget& w)
{
    QStringList cut;
    for (const QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(&w) || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
            continue;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QMargins margins = e->textMargins();
        // The line edit keeps two pixels either side of its text.
        const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() -
                         margins.left() - margins.right() - 2 * 2;
        // Blanks that pad a fixed-width field show nothing, unless the box
        // is scrolled along them to its end.
        QString shown = e->text();
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        int needed = e->fontMetrics().horizontalAdvance(shown);
        if (e->fontMetrics().horizontalAdvance(e->text()) > room && e->cursorPosition() > shown.size())
            needed = std::max(needed, e->fontMetrics().horizontalAdvance(e->text()));
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\" %3 of %4 px").arg(e->objectName(), e->text()).arg(room).arg(needed);
    }
    for (const QComboBox* c : w.findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(&w) || c->isEditable() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        opt.currentText = c->currentText();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        int needed = c->fontMetrics().horizontalAdvance(c->currentText());
        if (!c->itemIcon(c->currentIndex()).isNull())
            needed += c->iconSize().width() + 4;
        if (needed > field.width())
            cut << QStringLiteral("%1 \"%2\" %3 of %4 px")
                       .arg(c->objectName(), c->currentText())
                       .arg(field.width())
                       .arg(needed);
    }
    return cut;
}

// The column headers of tables and trees whose caption is cut: a header
// section elides a caption wider than the section less its margins.
QStringList CutHeaders(const QWidget& w)
{
    QStringList cut;
    for (const QHeaderView* h : w.findChildren<QHeaderView*>()) {
        if (!h->isVisibleTo(&w) || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            int needed = h->fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
                needed += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
            if (needed > h->sectionSize(i))
                cut << QStringLiteral("%1 column %2 \"%3\" %4 of %5 px")
                           .arg(h->parentWidget() ? h->parentWidget()->objectName() : QString())
                           .arg(i)
                           .arg(text)
                           .arg(h->sectionSize(i))
                           .arg(needed);
        }
    }
    return cut;
}

// The visible texts of a window that show their workings: its title, its
// labels, buttons, group titles and column headers.
QStringList RawTexts(const QWidget& w)
{
    QStringList shown{w.windowTitle()};
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->isVisibleTo(&w))
            shown << ShownText(l->text(), l->buddy() != nullptr);
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&w))
            shown << ShownText(b->text(), true);
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        if (g->isVisibleTo(&w))
            shown << ShownText(g->title(), true);
    for (const QHeaderView* h : w.findChildren<QHeaderView*>())
        if (h->isVisibleTo(&w) && h->model())
            for (int i = 0; i < h->count(); ++i)
                shown << h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
    QStringList raw;
    for (const QString& t : shown)
        if (RawText(t))
            raw << QLatin1Char('"') + t + QLatin1Char('"');
    return raw;
}

// Buttons of one parent that lie over each other (a button widened to its
// text must not cover its neighbour).
QStringList OverlappingButtons(const QWidget& w)
{
    QStringList over;
    const QList<QAbstractButton*> buttons = w.findChildren<QAbstractButton*>();
    for (qsizetype i = 0; i < buttons.size(); ++i)
        for (qsizetype j = i + 1; j < buttons.size(); ++j) {
            const QAbstractButton* a = buttons[i];
            const QAbstractButton* b = buttons[j];
            if (a->parentWidget() == b->parentWidget() && a->isVisibleTo(&w) && b->isVisibleTo(&w) &&
                a->geometry().intersects(b->geometry()))
                over << a->objectName() + QStringLiteral(" and ") + b->objectName();
        }
    return over;
}

}  // namespace

TEST_P(WindowsFitScreenTest, EveryWindowFitsTheScreenAndShowsItsButtonsAndLabelsWhole)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& chart = open();
    QWidget* parent = &chart;

    GPXWaypoint point = GPXBits::NewWaypointRecord();
    const AreaClock& clock = owners_.area.LoadedAreaClock;
    const QDateTime now = CMQuorvel1::AreaClockNow(clock, owners_.settings.Config.SummerTime);
    AIS::AisTargetList targets(
        owners_.settings.Config, [&] { return AIS::ProgramClock(owners_.running, clock, owners_.settings.Config.SummerTime); },
        AIS::ProgramStream(owners_.model, owners_.settings.Config, owners_.time));
    AIS::AISTarget target;
    target.MessageType = 1;
    target.Mmsi = 235000001;
    target.Name = QStringLiteral("SEA WOLF");
    GpsUploadLink* uploads = GpsUploadLink::Find(&chart);
    ASSERT_TRUE(uploads);
    std::vector<Instruments::TrackComment> comments;
    TrackHistoryLink history{owners_.settings, owners_.instruments.Running, *InstrumentLoopOf(chart), comments};

    struct Window {
        const char* name;
        std::function<QWidget*()> make;
        // Fills the window as a user would before it is looked at.
        std::function<void(QWidget&)> fill = {};
    };
    std::unique_ptr<frmQuorvelTides> tides;
    const TideWindow::SunMonth sunTable =
        TideWindow::ComputeSunMonth(2026, 7, {50.5, -1.1}, 0, true, QStringLiteral("Dover"),
                                    QStringLiteral("50.30.00N"), QStringLiteral("001.06.00W"));
    const std::vector<Window> windows = {
        {"chart window", [&]() -> QWidget* { return &chart; }},
        {"disclaimer", [&] { return new Frmdisclaimer(owners_.settings); }},
        {"about", [&] { return new frmAbout(parent); }},
        {"quick instructions", [&] { return new frmQuickInstructions(parent); }},
        {"date and time", [&] { return new frmtimdat(owners_.time, owners_.model, owners_.route, owners_.settings.Config, owners_.settings.ShortDateFormat, &chart, now); }},
        {"chart catalogue",
         [&] { return new frmLoadChart(chart.owners().area, chart.owners().settings.Config, parent); }},
        {"diamond file choice", [&] { return new frmSelectL25(chart.owners().settings, chart.owners().area, parent); }},
        {"general settings", [&] { return new frmConfigureGalmer(chart.owners().settings, parent); }},
        {"coastline outline",
         [&] {
             return new frmOutlineEdit(chart.owners().area, *chart.viewer(),
                                       owners_.route.Route, parent);
         }},
        {"tide window", [&] { return new frmQuorvelTides(chart.owners().area, owners_.settings, owners_.time.Selected(), parent); }},
        {"tide port name",
         [&]() -> QWidget* {
             tides = std::make_unique<frmQuorvelTides>(chart.owners().area, owners_.settings, owners_.time.Selected(), parent);
             return new frmPortName(owners_.settings, tides.get());
         }},
        {"tide date",
         [&]() -> QWidget* {
             tides = std::make_unique<frmQuorvelTides>(chart.owners().area, owners_.settings, owners_.time.Selected(), parent);
             return new frmTidesTimeDate(tides.get(), QDate(2026, 7, 15));
         }},
        {"tide options", [&] { return new frmTideOptions(owners_.settings, parent); }},
        {"tide sea area", [&] { return new frmTidesSeaArea(owners_.settings, parent); }},
        {"sunrise", [&] { return new Frmsunrise(SunDialogInput{QStringLiteral("Dover"), QStringLiteral("50.30.00N"),
                                                               QStringLiteral("001.06.00W"), 2026, 7, 15},
                                                {}, {}, parent); }},
        {"sunrise results", [&] { return new Frmriseresults(sunTable, 15, {}, parent); }},
        {"diamond information",
         [&] { return new frmDiaInfo(chart.owners().settings, chart.owners().model, chart.owners().time, chart.owners().chartView, false, clock, parent); }},
        {"diamond information with the Tools menu",
         [&] { return new frmDiaInfo(chart.owners().settings, chart.owners().model, chart.owners().time, chart.owners().chartView, true, clock, parent); }},
        {"diamond rate", [&] { return new frmDiaRate(frmDiaRate::Input{}, parent); }},
        {"diamond editor", [&] { return new frmEditDiamond(chart.owners().settings, chart.owners().model, chart.owners().time, clock, parent); }},
        {"route calculator", [&] { return new frmcalcroute(owners_.route, owners_.settings, owners_.model, owners_.instruments.Running, owners_.chartView, owners_.time, owners_.area, parent); }},
        {"route results", [&] { return new frmresults(owners_.route, owners_.settings, owners_.time, parent); }},
        {"optimum results", [&] { return new frmOptResults(owners_.route, owners_.settings, owners_.model, owners_.instruments.Running, owners_.chartView, owners_.time, owners_.area, parent); }},
        {"optimum departure",
         [&] { return new frmRouteOptDeparture(owners_.route, owners_.settings, owners_.model, owners_.instruments.Running, owners_.chartView, owners_.time, owners_.area, parent); }},
        {"route history", [&] { return new frmroutehistory(owners_.route, parent); }},
        {"leg set-up", [&] { return new frmCalcCOG(owners_.route, owners_.settings, owners_.model, owners_.instruments.Running, owners_.chartView, owners_.time, parent); }},
        {"drift", [&] { return new frmCalcMOB(owners_.route, owners_.settings, owners_.model, owners_.instruments.Running, owners_.chartView, owners_.time, parent); }},
        {"dive-boat route", [&] { return new frmDiverRoute(owners_.route, owners_.settings, owners_.model, owners_.time, owners_.area, parent); }},
        {"course over ground as text", [&] { return new frmCOGexport(owners_.route, owners_.settings, parent); }},
        {"course over ground as waypoints",
         [&] { return new frmCOGToWayExport(owners_.route, owners_.settings, parent); }},
        {"route save", [&] { return new frmRouteSave(owners_.route, owners_.settings, parent); }},
        {"route load", [&] { return new frmRouteLoad(owners_.route, owners_.settings, owners_.chartView, parent); }},
        {"route edit", [&] { return new frmRouteEdit(owners_.route, owners_.settings, owners_.chartView, parent); }},
        {"route waypoints", [&] { return new frmRouteWayPoints(owners_.route, owners_.settings, owners_.chartView, parent); }},
        {"route delete", [&] { return new frmDeleteRoute(owners_.settings, parent); }},
        {"route to GPX", [&] { return new frmConvertRouteToGPX(owners_.settings, parent); }},
        {"route to KML", [&] { return new frmGoogleRouteExport(owners_.route, owners_.settings, parent); }},
        {"waypoints to KML", [&] { return new frmGoogleWayPtExport(owners_.settings, parent); }},
        {"track to KML", [&] { return new frmGoogleTrackSelect(owners_.settings, QDate(2026, 7, 15), parent); }},
        {"text file import", [&] { return new frmTxtFileImport(owners_.route, owners_.settings, owners_.chartView, parent); }},
        {"waypoint load", [&] { return new frmLoadWay(owners_.waypoints, owners_.settings, parent); }},
        {"waypoint new file", [&] { return new frmNewWay(owners_.waypoints, owners_.settings, parent); }},
        {"waypoint save", [&] { return new frmWaySave(owners_.waypoints, owners_.settings, parent); }},
        {"waypoint delete", [&] { return new frmdeleteWay(owners_.settings, parent); }},
        {"waypoint file locate", [&] { return new frmWayFileLocate(owners_.settings, owners_.chartView, parent); }},
        {"waypoint editor", [&] { return new frmWayEdit(owners_.settings, parent); }},
        {"waypoint by mouse", [&] { return new frmMouseInput(owners_.waypoints, owners_.settings, owners_.chartView, parent); }},
        {"single waypoint",
         [&] { return new frmSingleWayPoint(point, [](const WaypointList::PointFields&) { return true; }, parent); }},
        {"wind", [&] { return new frmWind(owners_.route, owners_.settings, owners_.time, owners_.area, owners_.wind, parent); }},
        {"polar viewer", [&] { return new frmPolarPlot(polars_, 12, QStringLiteral("Racer36"), {}, parent); }},
        {"polar editor", [&] { return new frmEditPlot(polars_, QStringLiteral("Racer36"), parent); }},
        {"true and apparent wind", [&] { return new frmTrueAppWind(owners_.settings, parent); }},
        {"wind forecast", [&] { return new frmViewSmartMet(owners_.settings, parent); }},
        {"GRIB import", [&] { return new frmGribImport(owners_.settings, owners_.wind, parent); }},
        {"GRIB data", [&] { return new frmViewWind(QStringLiteral("missing ~GrDa.tmp"), parent); }},
        {"wreck filter",
         [&] { return new frmWreckFilter(chart.owners().area, chart.owners().settings, chart.owners().instruments.Running, chart.owners().chartView, [] {}, parent); }},
        {"wreck details", [&] { return new frmWreckInfo(chart.owners().area, chart.owners().settings, chart.owners().instruments.Running, chart.owners().chartView, parent); }},
        {"GPS details", [&] { return new frmgpsdetail(owners_.settings, owners_.instruments.Running, parent); }},
        {"GPS log", [&] { return new frmGPSLog(owners_.settings, owners_.instruments.Running, parent); }},
        {"AIS log", [&] { return new frmAISLog(owners_.settings, owners_.instruments.Running, parent); }},
        {"instruments settings", [&] { return new frmAISGPSConfig(owners_.settings, owners_.instruments.Running, parent); }},
        {"port diagnostics", [&] { return new frmCommsInfo(owners_.settings, parent); }},
        {"track name", [&] { return new frmNewTrackName(owners_.settings, now, parent); }},
        {"manual position", [&] { return new frmmanualpos(QString(), owners_.route.Route, now, parent); }},
        {"AIS details", [&] { return new frmAisDetails(target, true, 12.0f, parent); }},
        {"AIS summary", [&] { return new frmAISSummary(targets, owners_.instruments.Running, parent); }},
        {"dive sites", [&] { return new frmUserSites(chart.owners().area, chart.owners().settings, chart.owners().instruments.Running, chart.owners().chartView, parent); }},
        {"picture viewer", [&] { return new frmImageMain(chart.owners().settings.PicturesFolder, QString(), parent); }},
        {"manual viewer", [&] {
             auto* viewer = new frmPDFReader(parent);
             viewer->openManual(QStringLiteral("Overview.pdf"));
             return viewer;
         }},
        {"log replay", [&] { return new frmNMEAReplay(owners_.settings, parent); }},
        {"waypoint file upload", [&] { return new frmWayFileUpload(*uploads, parent); }},
        {"route file upload", [&] { return new frmRouteFileUpload(*uploads, parent); }},
        {"destination upload", [&] { return new frmSingwayup(uploads, {}, parent); }},
        {"GPS comment", [&] { return new frmGPSComment(history, parent); }},
        {"track select", [&] { return new frmTrackSelect(history, parent); }},
        {"historical track list",
         [&] { return new frmhisttrack("passage.nmea", {"50.46.20N,001.17.92W,10:00:00,13/05/26"}, parent); }},
        {"track delete", [&] { return new frmTrackDelete(owners_.settings, owners_.instruments.Running, parent); }},
        {"port editor with Bristol Ferry",
         [&] { return new frmharmedit(QDir(Platform::ProgramFolder()).filePath(QStringLiteral("TS")), parent); },
         [](QWidget& w) {
             auto& editor = static_cast<frmharmedit&>(w);
             editor.ChooseArea(QStringLiteral("Sample Outline.hc"));
             auto* ports = w.findChild<QListWidget*>(QStringLiteral("portlist"));
             ASSERT_TRUE(ports);
             const QList<QListWidgetItem*> found = ports->findItems(QStringLiteral("Bristol Ferry"), Qt::MatchContains);
             ASSERT_FALSE(found.isEmpty());
             editor.ChoosePort(ports->row(found.front()));
         }},
        {"port copy",
         [&] { return new frmHCcopy(QDir(Platform::ProgramFolder()).filePath(QStringLiteral("TS")), parent); }},
        {"hazard area editor", [&] { return new frmHazardEdit(owners_.waypoints, owners_.settings, parent); }},
        {"waypoints to GPX", [&] { return new frmConvertWayToGPX(owners_.settings, parent); }},
        {"waypoint copy", [&] { return new frmWayPointCopy(owners_.settings, parent); }},
    };
    for (const Window& entry : windows) {
        SCOPED_TRACE(entry.name);
        QWidget* w = entry.make();
        ASSERT_NE(w, nullptr);
        const bool own = w != &chart;
        w->show();
        QCoreApplication::processEvents();
        if (entry.fill) {
            entry.fill(*w);
            QCoreApplication::processEvents();
        }
        const QSize outer = OuterSize(*w);
        EXPECT_LE(outer.width(), kScreenWidth) << entry.name << " " << outer.width() << " x " << outer.height();
        EXPECT_LE(outer.height(), kScreenHeight) << entry.name << " " << outer.width() << " x " << outer.height();
        // The polar viewer opened with its title bar above the screen.
        const QRect at = OuterRect(*w);
        EXPECT_TRUE(QRect(0, 0, kScreenWidth, kScreenHeight).contains(at))
            << entry.name << " at " << at.x() << ", " << at.y() << " " << at.width() << " x " << at.height();
        const QStringList cut = CutButtons(*w);
        EXPECT_TRUE(cut.isEmpty()) << entry.name << ": " << cut.join(QStringLiteral("; ")).toStdString();
        const QStringList cutLabels = CutLabels(*w);
        EXPECT_TRUE(cutLabels.isEmpty()) << entry.name << ": " << cutLabels.join(QStringLiteral("; ")).toStdString();
        const QStringList over = OverlappingButtons(*w);
        EXPECT_TRUE(over.isEmpty()) << entry.name << ": " << over.join(QStringLiteral("; ")).toStdString();
        const QStringList cutTitles = CutGroupTitles(*w);
        EXPECT_TRUE(cutTitles.isEmpty()) << entry.name << ": " << cutTitles.join(QStringLiteral("; ")).toStdString();
        const QStringList cutBoxes = CutBoxes(*w);
        EXPECT_TRUE(cutBoxes.isEmpty()) << entry.name << ": " << cutBoxes.join(QStringLiteral("; ")).toStdString();
        const QStringList cutHeaders = CutHeaders(*w);
        EXPECT_TRUE(cutHeaders.isEmpty()) << entry.name << ": " << cutHeaders.join(QStringLiteral("; ")).toStdString();
        const QStringList raw = RawTexts(*w);
        EXPECT_TRUE(raw.isEmpty()) << entry.name << ": " << raw.join(QStringLiteral("; ")).toStdString();
        if (own) {
            w->hide();
            delete w;
        }
        tides.reset();
    }
    // The messages the windows raised on opening, titles included.
    for (const Platform::MessageRequest& m : dialogs.messages()) {
        EXPECT_FALSE(RawText(m.title)) << m.title.toStdString();
        EXPECT_FALSE(RawText(m.text)) << m.text.toStdString();
    }
    for (const Platform::InputRequest& r : dialogs.inputs()) {
        EXPECT_FALSE(RawText(r.title)) << r.title.toStdString();
        EXPECT_FALSE(RawText(r.prompt)) << r.prompt.toStdString();
    }
}

// The five status-bar panels read left to right and then on a second row
// when their texts need more than the window's width, each text whole, no
// panel over another; a text set later (a route's length, a long waypoint
// file name) places them again.
TEST_P(WindowsFitScreenTest, StatusPanelsShowTheirTextsWholeInReadingOrder)
{
    frmChart& chart = open();
    chart.resize(kScreenWidth - 2 * kBorderPx, kScreenHeight - kTitleBarPx - kBorderPx);
    QCoreApplication::processEvents();
    struct Case {
        std::string_view name;
        int panel;  // 0: the texts as the window shows them on opening
        QString text;
    };
    const Case cases[] = {
        {"as opened", 0, {}},
        {"a long waypoint file", 3, QStringLiteral("Waypoints = Cape Cod Canal and Buzzards Bay anchorages 2026.way")},
        {"a route length", 4, QStringLiteral("Route= 1234.5nm")},
        {"a short mode", 1, QStringLiteral("Mode = Pan")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.data());
        if (c.panel > 0)
            chart.setStatusPanelText(c.panel, c.text);
        // The status bar, then the window, lay themselves out again.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        int sumNeeded = 0;
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            const QLabel* l = chart.statusPanel(i);
            ASSERT_TRUE(l);
            const int needed = l->fontMetrics().horizontalAdvance(l->text());
            sumNeeded += needed + 2 * l->margin() + 2 * l->frameWidth() + 2 + 8;
            EXPECT_LE(needed, l->contentsRect().width() - 2 * l->margin()) << l->text().toStdString();
            const QRect inWindow(l->mapTo(&chart, QPoint(0, 0)), l->size());
            EXPECT_TRUE(chart.rect().contains(inWindow)) << inWindow.x() << ", " << inWindow.y() << " " << inWindow.width() << " x " << inWindow.height() << " in " << chart.width() << " x " << chart.height();
            if (i == 1)
                continue;
            const QRect before(chart.statusPanel(i - 1)->mapTo(&chart, QPoint(0, 0)), chart.statusPanel(i - 1)->size());
            EXPECT_FALSE(before.intersects(inWindow));
            const bool sameRow = inWindow.top() == before.top() && inWindow.left() > before.right();
            EXPECT_TRUE(sameRow || inWindow.top() > before.bottom());
        }
        // Texts that fit side by side stay in one row.
        if (sumNeeded <= chart.statusPanel(1)->parentWidget()->width())
            EXPECT_EQ(chart.statusPanel(1)->y(), chart.statusPanel(5)->y());
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowsFitScreenTest,
                         ::testing::Values(DesktopFont{"PlatformFont", 0}, DesktopFont{"Eleven", 11}),
                         [](const ::testing::TestParamInfo<DesktopFont>& info) {
                             return std::string(info.param.name);
                         });
