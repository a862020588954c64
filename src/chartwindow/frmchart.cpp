#include "chartwindow/frmchart.h"

#include "chartwindow/program_state_owners.h"
#include "core/navigation.h"

#include "ais/instrument_layers.h"
#include "ais/ui/ais_commands.h"
#include "instruments/ui/frm_gps_uploads.h"
#include "instruments/ui/instrument_commands.h"
#include "weather/ui/polar_commands.h"
#include "weather/ui/frm_wind.h"
#include "weather/ui/wind_commands.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/chart_in_use.h"
#include "charts/overlay_pipeline.h"
#include "charts/route_layers.h"
#include "charts/tidal_data_loading.h"
#include "charts/vessel_layers.h"
#include "charts/waypoint_layers.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/area_data.h"
#include "chartwindow/chart_input.h"
#include "chartwindow/chart_load.h"
#include "chartwindow/chart_menu_bar.h"
#include "chartwindow/chart_navigation.h"
#include "chartwindow/menu_commands.h"
#include "chartwindow/toolbar.h"
#include "chartwindow/menu_table.h"
#include "chartwindow/side_panel.h"
#include "chartwindow/toolbar_pictures.h"
#include "chartwindow/tide_time_commands.h"
#include "chartwindow/view_commands.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "core/cursor_panel.h"
#include "core/dates.h"
#include "core/position_text.h"
#include "core/records.h"
#include "core/route_records.h"
#include "exchange/gpx_waypoint_file.h"
#include "platform/ui/window_fit.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/wrappers.h"
#include "passage/ui/calculator_commands.h"
#include "passage/ui/course_commands.h"
#include "routes/ui/route_commands.h"
#include "settings/ui/general_settings_commands.h"
#include "streams/ui/diamond_commands.h"
#include "streams/ui/diamond_file_commands.h"
#include "tidewindow/ui/tide_window_commands.h"
#include "waypoints/hazard_layer.h"
#include "exchange/ui/exchange_commands.h"
#include "waypoints/ui/waypoint_commands.h"
#include "wrecks/ui/wreck_commands.h"
#include "wrecks/user_sites.h"
#include "help/ui/help_commands.h"
#include "streams/selected_time.h"
#include "core/folders.h"
#include "weather/sample_grib.h"
#include "weather/wind_layer.h"
#include "weather/wind_lookup.h"

#include <QAction>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <array>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

namespace {

using namespace GeoTiffChartDeclares;

// Two columns of 80-pixel buttons at 104 and 192, and a margin.
constexpr int kToolbarPanelWidth = 280;
// The toolbar's lowest row ends at 464 + 60; the labels come below it.
constexpr int kToolbarBottom = 532;
const QColor kPanelGrey(224, 224, 224);

// The thumbnail at the viewer's top-left corner, the button that brings
// the toolbar back near its right edge, both in front of the chart.
void placeViewerButtons(Charts::ChartViewer& viewer, Charts::ChartThumbnail& thumbnail, QPushButton& showToolbar)
{
    const int vw = viewer.viewport()->width();
    showToolbar.move(std::max(0, vw - static_cast<int>(1.25 * showToolbar.width())), 4);
    thumbnail.move(0, 0);
    thumbnail.raise();
    showToolbar.raise();
}

// The row of the status bar that holds its panels: it places them again
// each time the status bar gives it another width.
class StatusPanelRow : public QWidget {
public:
    explicit StatusPanelRow(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("StatusPanels")); }
    std::function<void()> onResize;
    // The status bar takes its height from its widgets' hints: the rows
    // the panels were given.
    QSize sizeHint() const override { return {width(), minimumHeight()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

// Sizes and places the status bar's panels in the width of the row that
// holds them, each showing its text whole.
void fitStatusPanels(const QList<QLabel*>& panels)
{
    if (panels.isEmpty() || !panels.front()->parentWidget())
        return;
    QWidget& row = *panels.front()->parentWidget();
    // Until the status bar has laid the row out, the row is taken as wide
    // as the window less the size grip and the status bar's margins, so
    // that the window opens with the rows it keeps.
    constexpr int kGripAndMarginsPx = 32;
    const int w = row.isVisible() ? row.width() : std::max(1, row.window()->width() - kGripAndMarginsPx);
    // The panels share the width 30, 25, 15, 10 and 20 per cent. On a
    // narrow screen the mode and the chart in use need more than their
    // share: while every text fits in the width there is, each panel gets
    // what its text needs and the rest is shared in those proportions.
    // When the texts need more than the width (a desktop font larger than
    // the designer's), the panels go on in a second row, each as wide as
    // its text and the last of a row taking what is left of it.
    constexpr std::array<int, 5> shares = {30, 25, 15, 10, 20};
    constexpr int kGapPx = 8;  // between panels
    const int n = std::min<int>(panels.size(), static_cast<int>(shares.size()));
    std::array<int, 5> designed{}, needed{};
    int room = 0, sumNeeded = 0, sumShares = 0, lineHeight = 0;
    bool allFit = true;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const QLabel* l = panels[i];
        designed[k] = std::max(10, w * shares[k] / 100 - kGapPx);
        needed[k] = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 2 * l->frameWidth() + 2;
        allFit = allFit && needed[k] <= designed[k];
        room += designed[k];
        sumNeeded += needed[k];
        sumShares += shares[k];
        lineHeight = std::max(lineHeight, l->sizeHint().height());
    }
    std::array<QRect, 5> places{};
    if (allFit || sumNeeded <= room) {
        int x = 0;
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            const int width = allFit ? designed[k] : needed[k] + (room - sumNeeded) * shares[k] / std::max(1, sumShares);
            places[k] = QRect(x, 0, width, lineHeight);
            x += width + kGapPx;
        }
    } else {
        int x = 0, line = 0, last = -1;
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            const int width = std::min(needed[k], w);
            if (x > 0 && x + width > w) {
                places[static_cast<size_t>(last)].setRight(w - 1);
                x = 0;
                ++line;
            }
            places[k] = QRect(x, line * lineHeight, width, lineHeight);
            x += width + kGapPx;
            last = i;
        }
        if (last >= 0)
            places[static_cast<size_t>(last)].setRight(std::max(places[static_cast<size_t>(last)].right(), w - 1));
    }
    int bottom = 0;
    for (int i = 0; i < n; ++i) {
        panels[i]->setGeometry(places[static_cast<size_t>(i)]);
        bottom = std::max(bottom, places[static_cast<size_t>(i)].bottom() + 1);
    }
    row.setFixedHeight(bottom);
}

// The clock's tick: once a second.
constexpr int kClockMs = 1000;

// A double-click on a label runs its action.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

void setSelectedTimeToNow(ProgramStateOwners& owners)
{
    SelectedTime::SelectNow(owners.time,
                            CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock, owners.settings.Config.SummerTime));
}

// The chart cursor at the centre of the view the user sees.
void placeCursorAtViewCentre(frmChart& w)
{
    SettingsState& settings = w.owners().settings;
    settings.Config.CursorX = w.viewer()->viewport()->width() / 2;
    settings.Config.CursorY = w.viewer()->viewport()->height() / 2;
    w.owners().chartView.Cursor = w.positionFromPixels(settings.Config.CursorX, settings.Config.CursorY);
    w.ShowCursorPosition();
}

// The view the viewer shows, as the overlays draw it.
ChartOverlays::ViewGeometry viewGeometryOf(const Charts::ChartViewer& viewer, const SeaAreaState& area)
{
    ChartOverlays::ViewGeometry g;
    g.W = viewer.viewport()->width();
    g.H = viewer.viewport()->height();
    g.visibleArea = viewer.visibleArea();
    g.imageWidth = viewer.imageWidth();
    g.imageHeight = viewer.imageHeight();
    g.origin = viewer.view().origin();
    g.zoom = viewer.view().zoom();
    g.chart = area.CurrentChart;
    g.pixelsPerLonDegree = area.PixelsPerLonDegree;
    return g;
}

}  // namespace

frmChart::frmChart(ProgramStateOwners& owners, QWidget* parent) : QMainWindow(parent), owners_(owners)
{
    setWindowTitle(QStringLiteral("Quorvel"));
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    viewer_ = new Charts::ChartViewer(central);
    viewer_->setObjectName(QStringLiteral("oGdViewer"));
    row->addWidget(viewer_, 1);
    // The side panel: the cursor read-out at the top, the toolbar groups at
    // their own cells below it, and the labels after the toolbar.
    sidePanel_ = new ChartSidePanel(this);
    picture1_ = sidePanel_;
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFixedWidth(kToolbarPanelWidth);
    picture1_->setAutoFillBackground(true);
    // Moving the pointer over the panel shows the cursor's position again.
    connect(sidePanel_, &ChartSidePanel::pointerMoved, this, &frmChart::ShowCursorPosition);
    auto* col = new QVBoxLayout(picture1_);
    col->setContentsMargins(4, kToolbarBottom, 4, 4);
    toolbar_ = std::make_unique<ChartToolbar>(*this, owners_, *picture1_);
    frame1_ = new QFrame(picture1_);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFrameShape(QFrame::StyledPanel);
    col->addWidget(frame1_);
    lblGPS_ = new QLabel(picture1_);
    lblGPS_->setObjectName(QStringLiteral("lblGPS"));
    lblGPS_->setWordWrap(true);
    col->addWidget(lblGPS_);
    lblMOB_ = new QLabel(picture1_);
    lblMOB_->setObjectName(QStringLiteral("lblMOB"));
    lblMOB_->setWordWrap(true);
    col->addWidget(lblMOB_);
    cmbRoute_ = new QComboBox(picture1_);
    cmbRoute_->setObjectName(QStringLiteral("cmbRoute"));
    col->addWidget(cmbRoute_);
    lbldividers_ = new QPushButton(picture1_);
    lbldividers_->setObjectName(QStringLiteral("lbldividers"));
    col->addWidget(lbldividers_);
    col->addStretch(1);
    row->addWidget(picture1_);
    setCentralWidget(central);
    // A change of what the chart draws repaints it; the viewer's update()
    // coalesces any number of changes into one paint per event-loop turn.
    connect(&owners_.route, &RouteState::changed, this, &frmChart::RefreshView);
    connect(&owners_.time, &SelectedTimeState::changed, this, &frmChart::RefreshView);
    // The caption shows the selected time however it moved (a calculation's
    // departure, an animation step, the clock).
    connect(&owners_.time, &SelectedTimeState::changed, this, &frmChart::UpdateCaption);
    connect(&owners_.instruments, &InstrumentsState::targetsChanged, this, &frmChart::RefreshView);
    connect(&owners_.instruments, &InstrumentsState::fixChanged, this, &frmChart::RefreshView);
    connect(&owners_.area, &SeaAreaState::changed, this, &frmChart::RefreshView);
    connect(&owners_.waypoints, &WaypointsState::changed, this, &frmChart::RefreshView);
    connect(&owners_.model, &TidalModelState::changed, this, &frmChart::RefreshView);
    connect(&owners_.wind, &WindState::changed, this, &frmChart::RefreshView);

    thumbnail_ = new Charts::ChartThumbnail(viewer_, viewer_);
    thumbnail_->setObjectName(QStringLiteral("GdViewer2"));
    thumbnail_->move(0, 0);
    cmdShowToolBar_ = new QPushButton(viewer_);
    cmdShowToolBar_->setObjectName(QStringLiteral("cmdShowToolBar"));
    cmdShowToolBar_->setFixedSize(ToolbarPictures::kWidth, ToolbarPictures::kHeight);
    cmdShowToolBar_->setIconSize(QSize(ToolbarPictures::kWidth - 4, ToolbarPictures::kHeight - 4));
    cmdShowToolBar_->setIcon(
        QIcon(ToolbarPictures::Picture(QStringLiteral("cmdShowToolBar"), QStringLiteral("Show Toolbar"), {})));
    connect(cmdShowToolBar_, &QPushButton::clicked, this, [this] { ViewCommands::mnuShowToolBar_Click(viewWindow()); });
    cmdShowToolBar_->hide();

    auto* panelRow = new StatusPanelRow(this);
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(panelRow);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panels_.append(l);
    }
    panelRow->onResize = [this] { fitStatusPanels(panels_); };
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    connect(timer1_, &QTimer::timeout, this, [this] { TideTimeCommands::Timer1Tick(*this, owners_); });

    menus_ = new ChartMenuBar(*this);

    navigation_ = std::make_unique<ChartNavigation>(
        *this,
        ChartNavigation::Services{[this] { DrawChart(); }, [this] { UpdateStatusBar(); }, [this] { storeViewArea(); },
                                  [this](int x, int y) { return positionFromPixels(x, y); }},
        *viewer_, owners_);
    navigation_->Install();
    // The window's own handling of the pointer comes first: it places the
    // chart cursor the route's commands read.
    input_ = std::make_unique<ChartInput>(
        *this,
        ChartInput::Services{[this](int x, int y) { return positionFromPixels(x, y); },
                             [this] { return MouseButtonDown; }, [this](bool down) { MouseButtonDown = down; }},
        *menus_, *navigation_, *viewer_, owners_);
    routeInteraction_ = &RouteCommands::Install(
        *this,
        {owners_.route, owners_.time, owners_.model, owners_.waypoints, owners_.settings, owners_.chartView,
         owners_.area, owners_.wind, owners_.instruments.Running},
        {viewer_, cmbRoute_, lbldividers_, toolbar_->toolButton(ToolGroup::Route, 5)});
    connect(routeInteraction_, &RouteCommands::RouteInteraction::waypointEntryClicked, this, [this] {
        // The waypoint entry's window takes the release.
        MouseButtonDown = false;
        input_->runPointerAction(PointerAction::WaypointEntry);
    });
    // Dividers switched off, from wherever, show the View group's face at
    // once; switched on from the menu, the face waits for the next View
    // click.
    if (QAction* dividers = menuItem(QStringLiteral("mnuDividersOn")))
        connect(dividers, &QAction::toggled, this, [this](bool on) {
            if (!on)
                setToolPicture(ToolGroup::View, 12, QStringLiteral("dividers"));
        });
    MenuCommands::Install(menuWindow());
    toolbar_->setCommands({menuWindow(), viewWindow(), *navigation_, [this] { input_->CopyScreenToClipboard(); },
                           [this](int x, int y) { return positionFromPixels(x, y); }});
    WindCommands::Install(*this, owners_.settings, owners_.time, owners_.route, owners_.area, owners_.wind);
    RouteCommands::InstallFileCommands(*this, owners_.route, owners_.settings, owners_.chartView, *routeInteraction_);
    CalculatorCommands::Install(*this, owners_.route, owners_.time, owners_.settings, owners_.model,
                                owners_.instruments.Running, owners_.chartView, owners_.area, owners_.wind,
                                *routeInteraction_, WindWindows::CalculatorButtons(owners_.wind));
    // "Copy Dest to GPS": the single waypoint upload of the GPS commands.
    CourseCommands::Install(*this, owners_.route, owners_.settings, owners_.model, owners_.instruments.Running,
                            owners_.chartView, owners_.time, owners_.area, owners_.wind,
                            [](QWidget* opener, std::function<std::pair<QString, QString>()> destination) {
                                frmSingwayup::Open(opener, std::move(destination));
                            },
                            [this](frmCalcCOG& leg) {
                                frmWind wind(owners_.route, owners_.settings, owners_.time, owners_.area, owners_.wind, &leg,
                                             frmWind::Caller::CourseOverGround,
                                             [&leg](const QString& speed, int) { leg.Txtboatspeed->setText(speed); });
                                wind.exec();
                            });
    PolarCommands::Install(*this, owners_.route, owners_.settings, owners_.time, owners_.area, owners_.wind);
    DiamondCommands::Install(*this, owners_.settings, owners_.model, owners_.time, owners_.chartView, owners_.area);
    DiamondFileCommands::Install(*this, owners_.time, owners_.route, owners_.settings, owners_.model, owners_.area);
    InstrumentCommands::Install(*this, owners_.chartMap, owners_.waypoints, owners_.instruments, owners_.settings,
                                owners_.chartView, owners_.route, owners_.time, owners_.model, owners_.area);
    WaypointCommands::Install(*this, owners_.waypoints, owners_.settings, owners_.chartView);
    ExchangeCommands::Install(*this, owners_.route, owners_.settings, owners_.area);
    WreckCommands::Install(*this, owners_.chartMap, owners_.area, owners_.settings, owners_.instruments.Running, owners_.chartView);
    HelpCommands::Install(*this);
    TideWindowCommands::Install(*this, owners_.area, owners_.settings, owners_.time);
    AisCommands::Install(*this, owners_.instruments, owners_.settings);
    GeneralSettingsCommands::Install(*this, owners_.settings, owners_.time, owners_.model, owners_.chartView,
                                     owners_.route, owners_.area, owners_.wind);

    ViewCommands::Install(viewWindow());

    // The load reads the current waypoint file through the GPX reader; the
    // repaint draws its waypoints. What the file held that could not be
    // taken as it stood is said in one message.
    owners_.waypoints.ReadFile = [&waypoints = owners_.waypoints](const QString& path) -> std::optional<QString> {
        const GPXBits::WaypointFileRead read = GPXBits::ReadGPXWaypoints(waypoints, path);
        if (!read.error && read.counts.any())
            Platform::MsgBox(QStringLiteral("Waypoint file %1:\n").arg(QFileInfo(path).fileName()) +
                             GPXBits::CountsMessage(read.counts));
        return read.error;
    };
    ChartOverlays::ChartMap& map = owners_.chartMap;
    ChartOverlays::InstallChartLayers(map, owners_.chartView);
    WaypointLayers::InstallWaypointLayer(map, owners_.waypoints, owners_.settings.Config);
    HazardLayer::InstallHazardLayer(map, owners_.waypoints, owners_.settings.Config);
    RouteLayers::InstallRouteLayers(map, owners_.route, owners_.settings.Config, owners_.chartView,
                                    WindLayer::RoutePointWind(owners_.settings));
    VesselLayers::InstallVesselLayers(map, owners_.settings.Config, owners_.chartView);
    InstrumentLayers::Install(map, owners_.instruments, owners_.settings);
    WindLayer::InstallWindLayer(map, owners_.settings, owners_.time, owners_.area, owners_.wind);
    ChartOverlays::InstallChartBoundaryLayer(map, owners_.area, owners_.settings.Config);
    // The paint only reads: what follows the view was brought up to date
    // when the view or what it shows changed (followView).
    viewer_->setAfterPaint([this](QPainter& painter) {
        const ChartOverlays::ViewGeometry g = viewGeometryOf(*viewer_, owners_.area);
        const ChartOverlays::PaintResult r = owners_.chartMap.Paint(painter, g, owners_.settings, owners_.chartView,
                                                                    MouseButtonDown, &labelMemory_);
        ChartOverlays::ReportFailuresLater(r.failures);
    });
    // Before anything else that hears of a move of the view.
    connect(viewer_, &Charts::ChartViewer::viewChanged, this, &frmChart::followView);
    // The view area is stored once the view rests, not on every frame of a
    // scroll or zoom.
    viewStoreTimer_ = new QTimer(this);
    viewStoreTimer_->setSingleShot(true);
    viewStoreTimer_->setInterval(kViewSettleMs);
    connect(viewStoreTimer_, &QTimer::timeout, this, &frmChart::storeViewArea);
    connect(viewer_, &Charts::ChartViewer::viewChanged, this, [this] {
        placeViewerButtons(*viewer_, *thumbnail_, *cmdShowToolBar_);
        if (chartDrawn_ && viewer_->hasImage())
            viewStoreTimer_->start();
    });
    // With a mouse, the chart cursor is where the pointer is: the chart
    // switching commands and the position read-outs use it.
    connect(viewer_, &Charts::ChartViewer::chartMouseMoved, this, [this](QMouseEvent* e) {
        if (!owners_.settings.Config.MouseAttached)
            return;
        const QPoint p = e->position().toPoint();
        float lon = 0, lat = 0;
        coordsFromPixels(p.x(), p.y(), lon, lat);
        owners_.route.Pointer = {lat, lon};
        owners_.chartView.Cursor = {lat, lon};
        ShowCursorPosition();
    });
    // The read-outs show what the settings' owner announces; they follow
    // every change of what they are built from, and every move of the view
    // (a touch cursor stays where it is on the screen).
    connect(&owners_.settings, &SettingsState::cursorReadoutChanged, this,
            [this](const CMQuorvel1::CursorPanelText& text) {
                sidePanel_->setReadoutLines(text.panelLines);
                // A multi-line label: one line of the read-out to a line of the label.
                if (text.labelLines)
                    lblGPS_->setText(text.labelLines->join(QLatin1Char('\n')));
            });
    const auto refreshCursorReadout = [this] {
        // With touch input the cursor is the touch cursor's point on screen;
        // with a mouse it is where the pointer last moved.
        const SettingsState& settings = owners_.settings;
        if (settings.Config.MouseAttached) {
            ShowCursorPosition();
            return;
        }
        float lon = 0, lat = 0;
        coordsFromPixels(settings.Config.CursorX, settings.Config.CursorY, lon, lat);
        CMQuorvel1::UpdateCursorPanel(owners_.settings, GpsReadoutOf(owners_.instruments.Running), owners_.chartView,
                                      owners_.route, CMQuorvel1::LatitudeToText(lat), CMQuorvel1::LongitudeToText(lon),
                                      owners_.time.Today(), owners_.area.LoadedAreaClock);
    };
    connect(&owners_.route, &RouteState::changed, this, refreshCursorReadout);
    connect(&owners_.time, &SelectedTimeState::changed, this, refreshCursorReadout);
    // The touch cursor and the input method: the dividers' moving end.
    connect(&owners_.settings, &SettingsState::changed, this, &frmChart::followView);
    connect(&owners_.settings, &SettingsState::changed, this, refreshCursorReadout);
    connect(&owners_.settings, &SettingsState::changed, this, [this] {
        ChartLoad::ApplyInstrumentMode(owners_.settings.Config, *menus_, *toolbar_);
    });
    connect(&owners_.instruments, &InstrumentsState::fixChanged, this, refreshCursorReadout);
    // The area holds the chart on screen (the pointer's position) and the
    // clock of the arrival times.
    connect(&owners_.area, &SeaAreaState::changed, this, refreshCursorReadout);
    connect(viewer_, &Charts::ChartViewer::viewChanged, this, refreshCursorReadout);
}

frmChart::~frmChart()
{
    if (ViewAreaStorePending())
        storeViewArea();
    // The map's drawers read only the owners, which hold the map too.
}

frmChart* OpenChartWindow(ProgramStateOwners& owners)
{
    auto* w = new frmChart(owners);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Form_Load();
    TideTimeCommands::AddCommands(*w, owners);
    w->show();
    return w;
}

MenuCommands::Window frmChart::menuWindow()
{
    return {*this, owners_, *menus_, *viewer_, [this] { return input_->popUpPoint(); },
            [this](bool shown) {
                if (QToolButton* b = toolbar_->toolButton(ToolGroup::Wrecks, 0))
                    b->setVisible(shown);
            }};
}

ViewCommands::Window frmChart::viewWindow()
{
    return {*this,
            owners_,
            *menus_,
            [this] { Form_Resize(); },
            [this] { UpdateStatusBar(); },
            [this](const QColor& background, const QColor& text) { setPanelColours(background, text); },
            [this] { return brightnessLevel_; },
            [this](int level) { setBrightnessLevel(level); },
            [this](bool shown) { thumbnail_->setVisible(shown); }};
}

void frmChart::setStatusPanelText(int panel, const QString& text)
{
    if (QLabel* l = statusPanel(panel)) {
        l->setText(text);
        fitStatusPanels(panels_);
    }
}

void frmChart::updateStatus()
{
    UpdateStatusBar();
    UpdateCaption();
}

CMQuorvel1::Position frmChart::cursorPosition() const
{
    return {static_cast<float>(owners_.chartView.Cursor.lat), static_cast<float>(owners_.chartView.Cursor.lon)};
}

void frmChart::centreOnPosition(const CMQuorvel1::Position& at)
{
    float lat = static_cast<float>(at.lat);
    float lon = static_cast<float>(at.lon);
    navigation_->LocatePoint(lat, lon);
}

void frmChart::handOver(PointerAction action, std::function<void()> run) { input_->handOver(action, std::move(run)); }

void frmChart::addChartKeyHandler(ChartKeyHandler handler) { input_->addChartKeyHandler(std::move(handler)); }

void frmChart::setToolPicture(ToolGroup group, int index, const QString& key)
{
    if (toolbar_)
        toolbar_->setToolPicture(group, index, key);
}

void frmChart::LocateGPS(const CMQuorvel1::Position& at)
{
    float lat = static_cast<float>(at.lat);
    float lon = static_cast<float>(at.lon);
    navigation_->LocateGPS(lat, lon);
}

bool frmChart::clockRunning() const { return timer1_->isActive(); }

void frmChart::startClock()
{
    timer1_->setInterval(kClockMs);
    timer1_->start();
}

void frmChart::stopClock() { timer1_->stop(); }

void frmChart::setGpsFrameVisible(bool visible) { frame1_->setVisible(visible); }

void frmChart::showGpsReadout(const QStringList& lines) { lblGPS_->setText(lines.join(QLatin1Char('\n'))); }

void frmChart::onMobTextDoubleClicked(std::function<void()> run)
{
    lblMOB_->installEventFilter(new DoubleClickFilter(lblMOB_, std::move(run)));
}

void frmChart::offerAnimation() { routeInteraction_->OfferAnimation(); }

void frmChart::withdrawAnimation() { routeInteraction_->WithdrawAnimation(); }

void frmChart::showRouteLegs() { routeInteraction_->ShowLegs(); }

void frmChart::dividersOff() { routeInteraction_->DividersOff(); }

void frmChart::offerResults() { routeInteraction_->OfferResults(true); }

void frmChart::showLegResults(const QString& text, const QStringList& items)
{
    routeInteraction_->ShowLegResults(text, items);
}

void frmChart::cursorFromTouch()
{
    if (owners_.settings.Config.MouseAttached)
        return;
    owners_.chartView.Cursor = positionFromPixels(owners_.settings.Config.CursorX, owners_.settings.Config.CursorY);
}

void frmChart::setWaypointEntryByMouse(bool on) { routeInteraction_->SetMouseMode(on ? 2 : 3); }

void frmChart::addMenuStates(std::function<MenuStates()> states)
{
    // A menu about to show takes the states of its own items: what the
    // subsystems say at that moment, and nothing of the other menus.
    if (menuStates_.empty())
        for (QMenu* m : menus_->allMenus())
            connect(m, &QMenu::aboutToShow, this, [this, m] {
                const QList<QAction*> items = m->actions();
                for (const auto& registered : menuStates_) {
                    MenuStates shown;
                    for (const MenuItemState& s : registered())
                        if (items.contains(menus_->menuItem(s.name)))
                            shown.push_back(s);
                    if (!shown.empty())
                        applyMenuStates(shown);
                }
            });
    applyMenuStates(states());
    menuStates_.push_back(std::move(states));
}

void frmChart::applyRegisteredMenuStates()
{
    for (const auto& states : menuStates_)
        applyMenuStates(states());
}

void frmChart::runClockRoutine()
{
    TideTimeCommands::Timer1Routine(owners_);
    UpdateCaption();
}

QLabel* frmChart::statusPanel(int i) const { return i >= 1 && i <= panels_.size() ? panels_[i - 1] : nullptr; }

// --- start-up ------------------------------------------------------------------

void frmChart::Form_Load()
{
    loadTrace_.clear();
    loadFailures_.clear();
    loadNotices_.clear();
    // A failing step is skipped and the load goes on with the next; its
    // name and reason are kept for the one message after the load. The
    // loaders show their own messages.
    const auto step = [this](const char* name, const std::function<void()>& action) {
        const QString stepName = QString::fromLatin1(name);
        loadTrace_ << stepName;
        try {
            action();
        } catch (const std::exception& e) {
            loadFailures_ << stepName + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        } catch (...) {
            loadFailures_ << stepName + QStringLiteral(": unknown failure");
        }
    };
    step("shared arrays", [this] {
        owners_.route.Route.clear();
        owners_.area.PortList.clear();
    });
    step("overlays on", [this] { owners_.chartView.OverlaysOn = true; });
    step("HideMenusAtStart", [this] {
        frame1_->hide();
        ChartLoad::HideMenusAtStart(*menus_);
        menus_->setVisible(QStringLiteral("mnuTools"), false);
        setPanelColours(kPanelGrey, Qt::black);
        lbldividers_->hide();
        menus_->setVisible(QStringLiteral("mnuPopUp"), false);
        if (QAction* a = menus_->knownItem(QStringLiteral("mnuGPSAISConfig")))
            a->setText(QStringLiteral("Instruments (GPS && AIS)"));
    });
    step("LoadConfiguration", [this] {
        owners_.settings.LoadConfiguration();
        CMQuorvel1::StartingLegWinds(owners_.settings.ManualWindSpeed, owners_.settings.ManualWindDir, owners_.route.LegWinds);
        // The items that show a setting follow the file as read.
        owners_.settings.Announce();
    });
    step("wind data", [this] {
        // The area's sample forecast gives a first import something to open;
        // the wind file is mapped here and after each import, its records
        // decoded only when a time of it is drawn or looked up.
        Weather::CopySampleGribIfNone(owners_.settings.DocumentsFolder + QStringLiteral("/Grib Data"), Platform::ProgramFolder(),
                                      owners_.settings.Config.StreamArea);
        SmartMet::ReloadWind(owners_.wind, owners_.settings.AppDataFolder);
    });
    step("window size", [this] {
        // The screen's width and nine tenths of its height, within the room
        // the screen has for the window with its frame.
        const Platform::ScreenMetrics s = Platform::CurrentScreenMetrics();
        const QSize room = Platform::WindowRoom(*this);
        resize(std::min(s.widthPx, room.width()), std::min(static_cast<int>(0.9 * s.heightPx), room.height()));
        menus_->setChecked(QStringLiteral("mnuShowToolBar"), owners_.settings.Config.ShowToolbar);
        if (QAction* a = menus_->knownItem(QStringLiteral("mnuShowToolBar")))
            a->setText(QStringLiteral("Show Toolbar"));
        brightnessLevel_ = 100;
        picture1_->setVisible(owners_.settings.Config.ShowToolbar);
        thumbnail_->setRectangleColour(QColor(255, 0, 0));
        thumbnail_->move(0, 0);
        thumbnail_->raise();
    });
    step("InstallPath", [] {
        // The folder that holds the program folder.
        QString f = QDir::cleanPath(Platform::ProgramFolder());
        const qsizetype cut = f.lastIndexOf(QLatin1Char('/'));
        if (cut >= 0)
            f.truncate(cut);
        RegApi::WriteRegistryString(RegApi::RootKey::LocalMachine, QStringLiteral("Software\\Quorvel"),
                                    QStringLiteral("InstallPath"), f);
    });
    step("selected time", [this] { setSelectedTimeToNow(owners_); });
    step("ConfigureMenus", [this] {
        menus_->setChecked(QStringLiteral("mnuViewChartBoundaries"), owners_.settings.Config.ShowChartBoundaries);
        owners_.instruments.Running.AisLayerOn = true;
        ChartLoad::ConfigureMenus(*this, owners_, *menus_, *toolbar_, *routeInteraction_,
                                  [this] { applyRegisteredMenuStates(); });
    });
    step("ConfigureHelpMenus", [this] { ChartLoad::ConfigureHelpMenus(menuWindow()); });
    step("AnimateMenusDisable", [this] {
        // No passage to animate yet; "Dividers Home" and its separator are
        // there only while the dividers are on, and they are off at start.
        routeInteraction_->WithdrawAnimation();
        menus_->setChecked(QStringLiteral("mnuThumbShow"), true);
    });

    // The data of the area, in this order.
    step("LoadWaypoints", [this] { LoadWaypoints(owners_.settings.Config, owners_.waypoints.ReadFile); });
    step("ReadAreaCharts", [this] {
        menus_->setEnabled(QStringLiteral("mnuGap"), false);
        const QString notice = AreaData::OpenChartInUse(owners_);
        if (!notice.isEmpty())
            loadNotices_ << notice;
    });
    step("ReadChartSettings", [this] {
        ReadChartSettings(owners_.area.ChartTable, owners_.area.CurrentChart, owners_.settings.Config.ChartFile);
        owners_.area.Announce();
    });
    step("ReadDiamonds", [this] { ReadDataBases::ReadDiamonds(owners_.area, owners_.settings.Config); });
    step("ListDiamondRefPorts", [this] { ReadDataBases::ListDiamondRefPorts(owners_.area); });
    step("CalculateRefPortTides", [this] { AreaData::CalculateRefPortTides(owners_, *this); });
    step("LoadPortsFile", [this] { LoadPortsFile(owners_.area, owners_.settings.Config); });
    step("LoadWrecks", [this] { ReadDataBases::LoadWrecks(owners_.area, owners_.settings.Config); });
    step("ReadVesselTypes", [this] { ReadDataBases::ReadVesselTypes(owners_.area, owners_.settings.Config); });
    step("LoadUserSites", [this] {
        if (const std::optional<QString> why = UserDiveSites::ReloadChartSites(owners_.area, owners_.settings.DocumentsFolder))
            Platform::MsgBox(UserDiveSites::LoadErrorText(*why));
    });

    step("modes", [this] {
        routeInteraction_->MouseMode = 1;
        owners_.chartView.DividersMode = false;
        owners_.route.SetShownCalculation(ShownCalculation::None);
        owners_.route.CurrentLeg.Speed = owners_.settings.Config.BoatSpeed;
        // The area's clock is known once its chart table is read: today and
        // the selected date and time are taken again from it, together, so
        // that they cannot fall on either side of midnight.
        setSelectedTimeToNow(owners_);
    });
    step("Timer1Routine", [this] { TideTimeCommands::Timer1Routine(owners_); });
    step("clock timer", [this] {
        timer1_->setInterval(1000);
        timer1_->start();
    });
    step("UpdateCaption", [this] {
        UpdateCaption();
        routeInteraction_->MouseMode = 3;
    });
    step("chart image", [this] {
        chartDrawn_ = false;
        owners_.route.CogPoints.clear();
        owners_.chartView.ShowCog = true;
        DrawChart();
    });
    step("UpdateStatusBar", [this] {
        // The panels are given their texts and rows first, so that the
        // status bar takes its height from them and the chart's view has
        // its final height before the cursor is placed at its centre.
        UpdateStatusBar();
        statusBar()->addWidget(panels_.front()->parentWidget(), 1);
        Form_Resize();
        UpdateStatusBar();
        if (layout())
            layout()->activate();
    });
    step("harmonic model", [this] { AreaData::LoadHarmonicModel(owners_.model, owners_.settings.Config, owners_.time.Selected()); });
    step("cursor", [this] { placeCursorAtViewCentre(*this); });
    step("refresh", [this] {
        RefreshView();
        cmdShowToolBar_->raise();
    });

    // One message after the load: a chart opened in place of the one asked
    // for, and the steps that failed.
    QStringList parts = loadNotices_;
    if (!loadFailures_.isEmpty())
        parts << QStringLiteral("These steps of the start could not be completed; the program goes on "
                                "without them:\n") +
                     loadFailures_.join(QLatin1Char('\n'));
    if (!parts.isEmpty())
        Platform::MsgBox(parts.join(QStringLiteral("\n\n")));
}

// --- chart image -------------------------------------------------------------

void frmChart::DrawChart()
{
    owners_.settings.Config.ChartFile = owners_.settings.Config.ChartFile.trimmed();
    const QString path = Records::TrimNull(owners_.settings.Config.ChartFile) + QStringLiteral(".l55");
    if (viewer_->openImage(path) != Charts::ChartView::Ok)
        return;  // the viewer keeps what it showed; nothing is said
    cmdShowToolBar_->setVisible(!owners_.settings.Config.ShowToolbar);
    picture1_->setVisible(owners_.settings.Config.ShowToolbar);
    // The scale factors of a chart whose calibration can map pixels (the
    // chart table refuses rows that cannot; an unmatched chart keeps zero).
    SeaAreaState& area = owners_.area;
    if (area.CurrentChart.rightLon != area.CurrentChart.LeftLon)
        area.PixelsPerLonDegree = PixelsPerLonDegreeOf(area.CurrentChart);
    if (area.CurrentChart.UpperLat != area.CurrentChart.LowerLat)
        area.PixelsPerLatDegree =
            viewer_->imageHeight() / (static_cast<double>(area.CurrentChart.UpperLat) - area.CurrentChart.LowerLat);
    area.Announce();
    if (viewer_->status() != Charts::ChartView::Ok)
        Platform::MsgBox(QStringLiteral("error code: %1").arg(viewer_->status()));
    else
        thumbnail_->remake();
    const Platform::ViewArea saved = Platform::LoadViewArea().value_or(Platform::ViewArea{0, 0, -1, -1});
    if (saved.Width > 10 || saved.Height > 10)
        viewer_->showArea(saved.Left, saved.Top, saved.Width, saved.Height);
    else
        viewer_->setZoomPercent(50);
    owners_.chartView.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
    chartDrawn_ = true;
}

bool frmChart::ViewAreaStorePending() const { return viewStoreTimer_ && viewStoreTimer_->isActive(); }

void frmChart::storeViewArea()
{
    viewStoreTimer_->stop();
    if (!chartDrawn_ || !viewer_->hasImage())
        return;
    const QRect a = viewer_->visibleArea();
    if (storedViewArea_ && *storedViewArea_ == a)
        return;
    if (const auto failed = Platform::SaveViewArea({a.left(), a.top(), a.width(), a.height()})) {
        Platform::ReportOnce(QStringLiteral("view-area-save"),
                             QStringLiteral("The chart view could not be stored for the next start: %1").arg(*failed));
        return;
    }
    storedViewArea_ = a;
}

void frmChart::closeEvent(QCloseEvent* event)
{
    storeViewArea();
    owners_.instruments.ReleasePorts();
    QMainWindow::closeEvent(event);
}

void frmChart::ShowCursorPosition()
{
    CMQuorvel1::UpdateCursorPanel(owners_.settings, GpsReadoutOf(owners_.instruments.Running), owners_.chartView,
                                  owners_.route, CMQuorvel1::LatitudeToText(owners_.chartView.Cursor.lat),
                                  CMQuorvel1::LongitudeToText(owners_.chartView.Cursor.lon), owners_.time.Today(),
                                  owners_.area.LoadedAreaClock);
}

const QStringList& frmChart::cursorPanelLines() const { return sidePanel_->readoutLines(); }

void frmChart::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The load places the cursor before the window has its size on screen;
    // the first showing puts it at the centre of the view the user sees.
    if (!shownOnce_) {
        shownOnce_ = true;
        placeCursorAtViewCentre(*this);
        followView();
    }
}

void frmChart::coordsFromPixels(int x, int y, float& lon, float& lat) const
{
    const QPoint px = viewer_->screenToImage(QPoint(x, y));
    lat = PixelToLat(owners_.area, px.y());
    lon = PixelToLon(owners_.area, px.x());
}

CMQuorvel1::Position frmChart::positionFromPixels(int x, int y) const
{
    float lon = 0, lat = 0;
    coordsFromPixels(x, y, lon, lat);
    return {lat, lon};
}

void frmChart::RefreshView()
{
    followView();
    viewer_->refresh();
}

void frmChart::followView()
{
    const ChartOverlays::ViewGeometry g = viewGeometryOf(*viewer_, owners_.area);
    ChartOverlays::StoreViewExtent(owners_.chartView, g);
    VesselLayers::FollowDividers(owners_.settings.Config, owners_.chartView, g);
}


// --- layout ------------------------------------------------------------------

void frmChart::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmChart::Form_Resize()
{
    picture1_->setVisible(owners_.settings.Config.ShowToolbar);
    cmdShowToolBar_->setVisible(!owners_.settings.Config.ShowToolbar);
    placeViewerButtons(*viewer_, *thumbnail_, *cmdShowToolBar_);
    fitStatusPanels(panels_);
}

void frmChart::setPanelColours(const QColor& background, const QColor& text)
{
    for (QWidget* wdg : std::initializer_list<QWidget*>{picture1_, cmbRoute_, lblGPS_, lblMOB_, frame1_}) {
        QPalette p = wdg->palette();
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Text, text);
        wdg->setAutoFillBackground(true);
        wdg->setPalette(p);
    }
}

// --- status bar and caption ------------------------------------------------------

void frmChart::UpdateStatusBar()
{
    // Panel 1, the mode; with none the panel keeps its text.
    const QString mode = RouteCommands::ModeText(routeInteraction_->MouseMode, owners_.chartView);
    if (!mode.isEmpty())
        panels_[0]->setText(mode);
    const ChartCalibration& chart = owners_.area.CurrentChart;
    panels_[1]->setText(QStringLiteral("Chart in use = ") + chart.chartName.trimmed() + QStringLiteral(" : ") +
                        chart.chartNumber);
    panels_[2]->setText(QStringLiteral("Waypoints = ") + Records::TrimNull(owners_.settings.Config.WaypointFile).trimmed());
    // A cleared route leaves the last length shown until one is measured again.
    const float length = RouteFigures::RouteLength(owners_.route.Route);
    if (length > 0)
        panels_[3]->setText(QStringLiteral("Route= %1nm").arg(static_cast<double>(length), 0, 'f', 1));
    // The issue date is stored as month.year (12.2016).
    const double issued = chart.issueDate;
    const int month = static_cast<int>(issued);
    const int year = static_cast<int>(std::lround((issued - month) * 10000.0));
    panels_[4]->setText(QStringLiteral("Chart issued %1/%2").arg(month).arg(year, 4, 10, QLatin1Char('0')));
    fitStatusPanels(panels_);
}

void frmChart::UpdateCaption()
{
    if (owners_.instruments.Running.ReplayActive)
        return;
    // The clock the selected time is on follows the date ("UT-5").
    const SelectedTimeState& time = owners_.time;
    setWindowTitle(QStringLiteral("Quorvel - Selected Time = ") + CMQuorvel1::HoursToHHMM(time.SelTime) +
                   QStringLiteral("  %1/%2/%3 ").arg(time.SelDay).arg(time.SelMonth).arg(time.SelYear) +
                   CMQuorvel1::AreaClockText(owners_.area.LoadedAreaClock, owners_.settings.Config.SummerTime) +
                   QStringLiteral("  ") + owners_.route.Shown().statusText);
}

void frmChart::setBrightnessLevel(int level)
{
    brightnessLevel_ = level;
    viewer_->setBrightness(level);
}
