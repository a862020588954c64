#include "chartwindow/frmchart.h"

#include "chartwindow/program_state_owners.h"
#include "core/navigation.h"

#include "ais/ais_layer.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/chart_in_use.h"
#include "charts/overlay_pipeline.h"
#include "charts/route_layers.h"
#include "charts/tidal_data_loading.h"
#include "charts/vessel_layers.h"
#include "charts/waypoint_layers.h"
#include "charts/ui/chart_viewer.h"
#include "chartwindow/calculator_commands.h"
#include "chartwindow/polar_commands.h"
#include "chartwindow/menu_table.h"
#include "chartwindow/side_panel.h"
#include "chartwindow/toolbar_pictures.h"
#include "chartwindow/tide_time_commands.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/config_change.h"
#include "core/cursor_panel.h"
#include "core/dates.h"
#include "core/position_text.h"
#include "core/program_state.h"
#include "core/records.h"
#include "core/route_records.h"
#include "exchange/gpx_waypoint_file.h"
#include "platform/ui/window_fit.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/wrappers.h"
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

// Items that the first menu pass hides, in order; all but the last are
// shown again once the configuration is read.
const char* const kHiddenAtStart[] = {
    "mnuGPS",         "mnuAIS",          "mnuAnimate",       "mnuWrecksRoot",     "mnuWaypoints",
    "mnuWind",        "mnuGPSAISConfig", "mnuShowWaypoints", "mnuWindDisplay",    "mnuDisplayWindOverRoute",
    "mnuViewVectors", "mnuViewWrecksShow", "mnuSelectPrinter", "mnuFileSep1",     "mnuWaySaveCurrent",
    "mnuFileWaySep",  "mnuSaveCOG",      "mnuRootRoute",     "mnuFileDelete",     "FileSep1",
    "mnuExport",      "mnuFileSep6",     "mnuGoogleEarth",   "FilSep2",           "mnuHistoricalTrack",
    "mnuoboardtable", "FileSep6",        "mnuPosition"};

QPointer<frmChart>& theWindow()
{
    static QPointer<frmChart> w;
    return w;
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
    buildPanel();
    row->addWidget(picture1_);
    setCentralWidget(central);
    // A change of what the chart draws repaints it; the viewer's update()
    // coalesces any number of changes into one paint per event-loop turn.
    connect(&owners_.route, &RouteState::changed, this, &frmChart::RefreshView);
    connect(&owners_.time, &SelectedTimeState::changed, this, &frmChart::RefreshView);
    connect(&owners_.instruments, &InstrumentsState::targetsChanged, this, &frmChart::RefreshView);
    connect(&owners_.instruments, &InstrumentsState::fixChanged, this, &frmChart::RefreshView);
    connect(&owners_.area, &SeaAreaState::changed, this, &frmChart::RefreshView);
    connect(&owners_.waypoints, &WaypointsState::changed, this, &frmChart::RefreshView);
    connect(&owners_.model, &TidalModelState::changed, this, &frmChart::RefreshView);

    thumbnail_ = new Charts::ChartThumbnail(viewer_, viewer_);
    thumbnail_->setObjectName(QStringLiteral("GdViewer2"));
    thumbnail_->move(0, 0);
    cmdShowToolBar_ = new QPushButton(viewer_);
    cmdShowToolBar_->setObjectName(QStringLiteral("cmdShowToolBar"));
    cmdShowToolBar_->setFixedSize(ToolbarPictures::kWidth, ToolbarPictures::kHeight);
    cmdShowToolBar_->setIconSize(QSize(ToolbarPictures::kWidth - 4, ToolbarPictures::kHeight - 4));
    cmdShowToolBar_->setIcon(
        QIcon(ToolbarPictures::Picture(QStringLiteral("cmdShowToolBar"), QStringLiteral("Show Toolbar"), {})));
    connect(cmdShowToolBar_, &QPushButton::clicked, this, &frmChart::mnuShowToolBar_Click);
    cmdShowToolBar_->hide();

    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panels_.append(l);
    }
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    connect(timer1_, &QTimer::timeout, this, [this] { TideTimeCommands::Timer1Tick(*this); });

    buildMenus();
    // The load reads the current waypoint file through the GPX reader; the
    // repaint draws its waypoints. What the file held that could not be
    // taken as it stood is said in one message.
    SetWaypointReader([this](const QString& path) -> std::optional<QString> {
        const GPXBits::WaypointFileRead read = GPXBits::ReadGPXWaypoints(owners_.waypoints, path);
        if (!read.error && read.counts.any())
            Platform::MsgBox(QStringLiteral("Waypoint file %1:\n").arg(QFileInfo(path).fileName()) +
                             GPXBits::CountsMessage(read.counts));
        return read.error;
    });
    ChartOverlays::InstallChartLayers(owners_.settings);
    WaypointLayers::InstallWaypointLayer(owners_.waypoints, owners_.settings.Config);
    RouteLayers::InstallRouteLayers(owners_.route, owners_.settings);
    VesselLayers::InstallVesselLayers(owners_.instruments.OwnShipPrediction, owners_.settings);
    AisLayer::InstallAisTargetLayer(owners_.instruments);
    WindLayer::InstallWindLayer();
    viewer_->setAfterPaint([this](QPainter& p) { paintOverlays(p); });
    // The view area is stored once the view rests, not on every frame of a
    // scroll or zoom.
    viewStoreTimer_ = new QTimer(this);
    viewStoreTimer_->setSingleShot(true);
    viewStoreTimer_->setInterval(kViewSettleMs);
    connect(viewStoreTimer_, &QTimer::timeout, this, &frmChart::storeViewArea);
    connect(viewer_, &Charts::ChartViewer::viewChanged, this, [this] {
        placeViewerButtons();
        if (chartDrawn_ && viewer_->hasImage())
            viewStoreTimer_->start();
    });
    // With a mouse, the chart cursor is where the pointer is: the chart
    // switching commands and the position read-outs use it.
    connect(viewer_, &Charts::ChartViewer::chartMouseMoved, this, [this](QMouseEvent* e) {
        if (!Config.MouseAttached)
            return;
        const QPoint p = e->position().toPoint();
        coordsFromPixels(p.x(), p.y(), owners_.route.PointerLon, owners_.route.PointerLat);
        State.CursorLat = owners_.route.PointerLat;
        State.CursorLon = owners_.route.PointerLon;
        ShowCursorPosition();
    });
    theWindow() = this;
    CMQuorvel1::SetCursorPanelDisplay([w = QPointer<frmChart>(this)](const CMQuorvel1::CursorPanelText& t) {
        if (w)
            w->showCursorPanel(t);
    });
}

frmChart::~frmChart()
{
    if (ViewAreaStorePending())
        storeViewArea();
    // The drawers that read the instruments owner go with the window: the
    // owner may go before the next window installs its own.
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::AisTargets, {});
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::OwnVessel, {});
    if (theWindow().data() == this)
        CMQuorvel1::SetCursorPanelDisplay({});
    // The station, dive-site, wreck and obstruction drawers read this
    // window's sea area.
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::TideStations, {});
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::UserSites, {});
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::Wrecks, {});
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::Obstructions, {});
    // The waypoint and stream drawers read this window's waypoint list and
    // tidal model.
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::Waypoints, {});
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::TidalStreams, {});
    ChartOverlays::SetLayerDrawer(ChartOverlays::LayerId::HarmonicStreams, {});
    // The chart's own, the route's, the cursor's, the replayed vessel's and
    // the dividers' drawers read this window's settings.
    using ChartOverlays::LayerId;
    for (LayerId id : {LayerId::Highlight, LayerId::AisMark, LayerId::ChartBoundaries, LayerId::TrackFile,
                       LayerId::RouteLegs, LayerId::RouteConnections, LayerId::CourseOverGround, LayerId::RouteResults,
                       LayerId::Cursor, LayerId::ReplayVessel, LayerId::Dividers})
        ChartOverlays::SetLayerDrawer(id, {});
}

frmChart* ChartWindow() { return theWindow(); }

frmChart* OpenChartWindow(ProgramStateOwners& owners)
{
    auto* w = new frmChart(owners);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Form_Load();
    TideTimeCommands::AddCommands(*w);
    w->show();
    return w;
}

// --- construction ------------------------------------------------------------

void frmChart::buildPanel()
{
    sidePanel_ = new ChartSidePanel(this);
    picture1_ = sidePanel_;
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFixedWidth(kToolbarPanelWidth);
    picture1_->setAutoFillBackground(true);
    // Moving the pointer over the panel shows the cursor's position again.
    connect(sidePanel_, &ChartSidePanel::pointerMoved, this, &frmChart::ShowCursorPosition);
    auto* col = new QVBoxLayout(picture1_);
    // The cursor read-out is printed at the top, the toolbar groups stand at
    // their own cells below it, and the labels follow the toolbar.
    col->setContentsMargins(4, kToolbarBottom, 4, 4);
    buildToolbar();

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
}

void frmChart::buildMenus()
{
    // Every menu, item and separator of the table, in its order. An item
    // stays greyed until its command is bound.
    for (const ChartMenus::Entry& e : ChartMenus::Table()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        QAction* a = nullptr;
        if (e.isMenu()) {
            QMenu* m = nullptr;
            if (!e.parent)
                m = new QMenu(caption, this);
            else if (*e.parent)
                m = menus_.value(QString::fromLatin1(e.parent))->addMenu(caption);
            else
                m = menuBar()->addMenu(caption);
            m->setObjectName(name);
            menus_.insert(name, m);
            a = m->menuAction();
        } else {
            QWidget* parent = *e.parent ? static_cast<QWidget*>(menus_.value(QString::fromLatin1(e.parent)))
                                        : static_cast<QWidget*>(menuBar());
            a = new QAction(caption == QLatin1String("-") ? QString() : caption, parent);
            a->setSeparator(caption == QLatin1String("-"));
            parent->addAction(a);
        }
        a->setObjectName(name);
        a->setProperty(kWantedVisible, true);
        a->setProperty(kWantedEnabled, true);
        items_.insert(name, a);
    }
    for (QAction* a : std::as_const(items_))
        applyVisibility(a);

    buildNavigationMenus();
    installRouteCommands();
    installMenuCommands();
    installWindCommands();
    installRouteFileCommands();
    CalculatorCommands::Install(*this);
    PolarCommands::Install(*this);
    installDiamondCommands();
    installDiamondFileCommands();
    installInstrumentCommands();
    installWaypointCommands();
    installWreckCommands();
    installAisCommands();

    bindHandlers({
        {"mnuViewChartBoundaries", &frmChart::mnuViewChartBoundaries_Click, true},
        {"mnuShowTidalStreams", &frmChart::mnuShowTidalStreams_Click, true},
        {"mnushowTideHeights", &frmChart::mnushowTideHeights_Click, true},
        {"mnuShowWaypoints", &frmChart::mnuShowWaypoints_Click, true},
        {"mnuViewWrecksShow", &frmChart::ToggleWrecksLayer, true},
        {"mnuViewVectors", &frmChart::mnuViewVectors_Click, true},
        {"mnuThumbShow", &frmChart::mnuThumbShow_Click, true},
        {"mnuShowToolBar", &frmChart::mnuShowToolBar_Click, true},
        {"mnuViewNight", &frmChart::mnuViewNight_Click, false},
        {"mnuIncreaseIntensity", &frmChart::mnuIncreaseIntensity_Click, false},
        {"mnuViewNormal", &frmChart::mnuViewNormal_Click, false},
        {"mnuShowAISDetails", &frmChart::mnuShowAISDetails_Click, true},
        {"mnuShowHistorical", &frmChart::mnuShowHistorical_Click, true},
    });
}

void frmChart::applyVisibility(QAction* a)
{
    // An item whose command is not installed yet stays in its menu, greyed:
    // the menu bar always shows the program's whole set of commands.
    a->setVisible(a->property(kWantedVisible).toBool());
    const bool commandReady = a->menu() || a->isSeparator() || a->property(kHasCommand).toBool();
    a->setEnabled(a->property(kWantedEnabled).toBool() && commandReady);
}

QAction* frmChart::bindCommand(const QString& name, std::function<void()> command)
{
    QAction* a = menuItem(name);
    if (!a || a->menu() || a->isSeparator()) {
        unknownMenuNames_ << name;
        return nullptr;
    }
    a->setProperty(kHasCommand, true);
    connect(a, &QAction::triggered, this, [command = std::move(command)] { command(); });
    applyVisibility(a);
    return a;
}

void frmChart::applyMenuStates(const MenuStates& states)
{
    for (const MenuItemState& state : states) {
        if (state.visible)
            setVisible(state.name, *state.visible);
        if (state.enabled)
            setEnabled(state.name, *state.enabled);
        if (state.checked)
            setChecked(state.name, *state.checked);
    }
}

void frmChart::updateStatus()
{
    UpdateStatusBar();
    UpdateCaption();
}

float frmChart::cursorLat() const { return owners_.settings.State.CursorLat; }
float frmChart::cursorLon() const { return owners_.settings.State.CursorLon; }

void frmChart::bindHandlers(std::initializer_list<MenuHandler> handlers)
{
    for (const MenuHandler& m : handlers) {
        const QString name = QString::fromLatin1(m.name);
        QAction* a = menuItem(name);
        if (a && m.checkable)
            a->setCheckable(true);
        bindCommand(name, [this, a, h = m.handler, c = m.checkable] {
            if (a && c)
                a->setChecked(!a->isChecked());
            (this->*h)();
        });
    }
}

QMenu* frmChart::menuNamed(const QString& name) const
{
    QMenu* m = menus_.value(name);
    if (!m)
        const_cast<frmChart*>(this)->unknownMenuNames_ << name;
    return m;
}

QAction* frmChart::addMenuItem(const QString& menu, const QString& name, const QString& caption)
{
    if (QAction* a = menuItem(name)) {
        // A command of the table: the caller connects it.
        a->setProperty(kHasCommand, true);
        applyVisibility(a);
        return a;
    }
    // Not in the table: made so that the command works, and listed so that
    // the table's test names it.
    unknownMenuNames_ << name;
    QMenu* m = menus_.value(menu);
    QAction* a = m ? m->addAction(caption) : menuBar()->addAction(caption);
    a->setObjectName(name);
    items_.insert(name, a);
    return a;
}

QAction* frmChart::menuItem(const QString& name) const { return items_.value(name); }

QAction* frmChart::knownItem(const QString& name)
{
    QAction* a = items_.value(name);
    if (!a)
        unknownMenuNames_ << name;
    return a;
}

void frmChart::SetMenuItemVisible(const QString& name, bool on) { setVisible(name, on); }

void frmChart::SetMenuItemEnabled(const QString& name, bool on) { setEnabled(name, on); }

void frmChart::setVisible(const QString& name, bool on)
{
    if (QAction* a = knownItem(name)) {
        a->setProperty(kWantedVisible, on);
        applyVisibility(a);
    }
}

void frmChart::setEnabled(const QString& name, bool on)
{
    if (QAction* a = knownItem(name)) {
        a->setProperty(kWantedEnabled, on);
        applyVisibility(a);
    }
}

void frmChart::setChecked(const QString& name, bool on)
{
    if (QAction* a = knownItem(name)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

QLabel* frmChart::statusPanel(int i) const { return i >= 1 && i <= panels_.size() ? panels_[i - 1] : nullptr; }

// --- start-up ------------------------------------------------------------------

void frmChart::step(const char* name, const std::function<void()>& action)
{
    // A failing step is skipped and the load goes on with the next; its
    // name and reason are kept for the one message after the load. The
    // loaders show their own messages.
    const QString stepName = QString::fromLatin1(name);
    loadTrace_ << stepName;
    try {
        action();
    } catch (const std::exception& e) {
        loadFailures_ << stepName + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        loadFailures_ << stepName + QStringLiteral(": unknown failure");
    }
}

void frmChart::Form_Load()
{
    loadTrace_.clear();
    loadFailures_.clear();
    loadNotices_.clear();
    step("shared arrays", [this] {
        owners_.route.Route.clear();
        owners_.area.PortList = {TidePorts::PortHeader{}};
    });
    step("overlays on", [] { State.OverlaysOn = true; });
    step("HideMenusAtStart", [this] {
        frame1_->hide();
        HideMenusAtStart();
        setVisible(QStringLiteral("mnuHazardEdit"), false);
        setVisible(QStringLiteral("mnuTools"), false);
        setPanelColours(kPanelGrey, Qt::black);
        lbldividers_->hide();
        setVisible(QStringLiteral("mnuPopUp"), false);
        if (QAction* a = item(QStringLiteral("mnuGPSAISConfig")))
            a->setText(QStringLiteral("Instruments (GPS && AIS)"));
    });
    step("LoadConfiguration", [this] {
        CMQuorvel1::LoadConfiguration();
        CMQuorvel1::StartingLegWinds(owners_.route.LegWinds);
    });
    step("wind data", [] {
        // The area's sample forecast gives a first import something to open;
        // the wind file is read once here and after each import.
        Weather::CopySampleGribIfNone(DocumentsFolder + QStringLiteral("/Grib Data"), Platform::ProgramFolder(),
                                      Config.StreamArea);
        SmartMet::ReloadWind();
    });
    step("window size", [this] {
        // The screen's width and nine tenths of its height, within the room
        // the screen has for the window with its frame.
        const Platform::ScreenMetrics s = Platform::CurrentScreenMetrics();
        const QSize room = Platform::WindowRoom(*this);
        resize(std::min(s.widthPx, room.width()), std::min(static_cast<int>(0.9 * s.heightPx), room.height()));
        setChecked(QStringLiteral("mnuShowToolBar"), Config.ShowToolbar);
        if (QAction* a = item(QStringLiteral("mnuShowToolBar")))
            a->setText(QStringLiteral("Show Toolbar"));
        brightnessLevel_ = 100;
        picture1_->setVisible(Config.ShowToolbar);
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
    step("selected time", [this] { setSelectedTimeToNow(); });
    step("ConfigureMenus", [this] {
        setChecked(QStringLiteral("mnuViewChartBoundaries"), Config.ShowChartBoundaries);
        State.AisLayerOn = true;
        ConfigureMenus();
    });
    step("ConfigureHelpMenus", [this] { ConfigureHelpMenus(); });
    step("AnimateMenusDisable", [this] {
        AnimateMenusDisable();
        setChecked(QStringLiteral("mnuThumbShow"), true);
        // "Dividers Home" and its separator are there only while the
        // dividers are on, and they are off at start.
        setVisible(QStringLiteral("mnuPUDivHome"), false);
        setVisible(QStringLiteral("mnuPuSepDiv"), false);
    });

    // The data of the area, in this order.
    step("LoadWaypoints", [this] { LoadWaypoints(owners_.settings.Config); });
    step("ReadAreaCharts", [this] {
        setEnabled(QStringLiteral("mnuGap"), false);
        const QString notice = openChartInUse();
        if (!notice.isEmpty())
            loadNotices_ << notice;
    });
    step("ReadChartSettings", [this] { ReadChartSettings(owners_.settings.Config.ChartFile); });
    step("ReadDiamonds", [this] { ReadDataBases::ReadDiamonds(owners_.area, owners_.settings.Config); });
    step("ListDiamondRefPorts", [this] { ReadDataBases::ListDiamondRefPorts(owners_.area); });
    step("CalculateRefPortTides", [this] { TideTimeCommands::CalculateRefPortTides(*this); });
    step("LoadPortsFile", [this] { LoadPortsFile(owners_.area, owners_.settings.Config); });
    step("LoadWrecks", [this] { ReadDataBases::LoadWrecks(owners_.area, owners_.settings.Config); });
    step("ReadVesselTypes", [this] { ReadDataBases::ReadVesselTypes(owners_.area, owners_.settings.Config); });

    step("modes", [this] {
        MouseMode = 1;
        State.DividersMode = false;
        State.RouteResultsValid = 0;
        owners_.route.CurrentLeg.Speed = Config.BoatSpeed;
        // The area's clock is known once its chart table is read: today and
        // the selected date and time are taken again from it, together, so
        // that they cannot fall on either side of midnight.
        setSelectedTimeToNow();
    });
    step("Timer1Routine", [] { TideTimeCommands::Timer1Routine(); });
    step("clock timer", [this] {
        timer1_->setInterval(1000);
        timer1_->start();
    });
    step("UpdateCaption", [this] {
        UpdateCaption();
        MouseMode = 3;
    });
    step("chart image", [this] {
        chartDrawn_ = false;
        owners_.route.CogPoints = QVector<CogPoint>(1);
        State.ShowCog = true;
        openImageAndRestoreView();
    });
    step("UpdateStatusBar", [this] {
        for (QLabel* l : panels_)
            statusBar()->addWidget(l, 0);
        Form_Resize();
        UpdateStatusBar();
    });
    step("harmonic model", [this] { TideTimeCommands::LoadHarmonicModel(owners_.model); });
    step("cursor", [this] { placeCursorAtViewCentre(); });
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

QString frmChart::openChartInUse()
{
    const ConfigRecord before = Config;
    const GeoTiffChartDeclares::ChartInUse opened = GeoTiffChartDeclares::OpenChartInUse(owners_.settings.Config);
    // What opened is what the settings name from now on, so that the next
    // start, and every dialog that re-reads the file, finds the same chart
    // and the variation that came with its area.
    const bool changed = Config.ChartName != before.ChartName || Config.ChartFile != before.ChartFile ||
                         Config.StreamArea != before.StreamArea || Config.ChartFileName != before.ChartFileName ||
                         Config.Variation != before.Variation;
    QString notice = opened.fellBack() ? opened.message() : QString();
    if (changed)
        if (const CMQuorvel1::SaveResult saved = CMQuorvel1::SaveConfiguration(); !saved)
            notice += QStringLiteral("\nThe settings file could not be written (%1): the next start will ask for "
                                     "the same chart again.")
                          .arg(saved.reason());
    return notice.trimmed();
}

void frmChart::setSelectedTimeToNow()
{
    SelectedTime::SelectNow(owners_.time, owners_.settings.State, CMQuorvel1::AreaClockNow());
}

void frmChart::HideMenusAtStart()
{
    for (const char* name : kHiddenAtStart)
        setVisible(QString::fromLatin1(name), false);
}

void frmChart::ConfigureMenus()
{
    // Everything hidden at start but the Position menu comes back.
    for (const char* name : kHiddenAtStart) {
        if (QLatin1String(name) != QLatin1String("mnuPosition"))
            setVisible(QString::fromLatin1(name), true);
    }
    setChecked(QStringLiteral("mnuViewWrecksShow"), Config.ShowWrecksLayer || Config.ShowObstructionsLayer);
    setChecked(QStringLiteral("mnuViewChartBoundaries"), Config.ShowChartBoundaries);
    setChecked(QStringLiteral("mnuShowTidalStreams"), Config.ShowStreams == 1.0f);
    State.ShowVectors = Config.ShowVectors;
    setChecked(QStringLiteral("mnuViewVectors"), Config.ShowVectors);
    if (!Config.UseTides) {
        State.ShowVectors = false;
        setVisible(QStringLiteral("mnuTideRollPlus"), false);
        setVisible(QStringLiteral("mnuTideRollMinus"), false);
        setVisible(QStringLiteral("mnuCalcCOG"), true);
        setVisible(QStringLiteral("mnuRouteOptimise"), false);
        setVisible(QStringLiteral("mnuShowTidalStreams"), false);
    } else {
        for (const char* n : {"mnuTideRollPlus", "mnuTideRollMinus", "mnuRouteOptimise", "mnuShowTidalStreams"})
            setVisible(QString::fromLatin1(n), true);
    }
    setVisible(QStringLiteral("mnuPuSepDiv"), false);
    setVisible(QStringLiteral("mnuPUDivHome"), true);
    setEnabled(QStringLiteral("mnuAISDisable"), false);
    setEnabled(QStringLiteral("mnuAISEnable"), true);
    setEnabled(QStringLiteral("mnuStopGPSDataLog"), false);
    setEnabled(QStringLiteral("mnuLogGPS"), false);
    setChecked(QStringLiteral("mnushowTideHeights"), Config.ShowTideHeights);
    setChecked(QStringLiteral("mnuConfigMouseAttached"), Config.MouseAttached);
    if (Config.GpsThroughAis) {
        if (QAction* a = item(QStringLiteral("mnuAIS")))
            a->setText(QStringLiteral("AIS/GPS"));
        setVisible(QStringLiteral("mnuGPS"), false);
    } else {
        setVisible(QStringLiteral("mnuGPS"), true);
        if (QAction* a = item(QStringLiteral("mnuAIS")))
            a->setText(QStringLiteral("AIS"));
    }
    if (Config.ShowAisDetails)
        setChecked(QStringLiteral("mnuShowAISDetails"), true);
    setChecked(Config.UserEnteredWind ? QStringLiteral("mnuUserEntered") : QStringLiteral("mnuSmartMet"), true);
    setChecked(QStringLiteral("mnuWindDisplay"), Config.ShowWind);
    setChecked(QStringLiteral("mnuDisplayWindOverRoute"), Config.ShowWindOverRoute);
    setChecked(QStringLiteral("mnuShowWaypoints"), Config.ShowWaypoints == 1.0f);
    setChecked(QStringLiteral("mnushowTideHeights"), Config.ShowTideHeights);
    setChecked(QStringLiteral("mnuShowTidalStreams"), Config.ShowStreams == 1.0f);
    for (const char* n : {"mnuPosGpsDisconnect", "mnugpscomment", "mnuGPSUpload", "mnugpsdisplay", "mnuGPSCentre",
                          "mnutrackoff", "mnuShowAISDetails", "mnuAISDisable", "mnuAISTargetList",
                          "mnuShowHistorical", "mnuAISDisplayPredicted", "mnuAISShowHeadVect", "mnuStopAISDataLog",
                          "mnuLogAIS"})
        setEnabled(QString::fromLatin1(n), false);
    setEnabled(QStringLiteral("mnuAISReplay"), true);
    for (const char* n : {"mnuAISReplayHalt", "mnuAISReplayPause", "mnuGPSReplayPause", "mnuGPSReplayHalt"})
        setEnabled(QString::fromLatin1(n), false);
    State.NmeaLogFile.clear();
    State.NmeaLogOpen = false;
    State.ReplayActive = false;
    DisableRouteMenus();
    AnimateMenusEnable();
    setVisible(QStringLiteral("mnuUserWrecks"), true);
    // With a mouse the details searches are in the pop-up menu.
    if (Config.MouseAttached) {
        if (QToolButton* b = toolButton(ToolGroup::Wrecks, 0))
            b->hide();
    }
}

void frmChart::ConfigureHelpMenus()
{
    applyInputMode();
    // The separator above the details items shows after a switch to mouse
    // input, not at start.
    setVisible(QStringLiteral("mnuPUSep3"), false);
}

void frmChart::AnimateMenusEnable()
{
    setVisible(QStringLiteral("mnuAnimate"), true);
    for (const char* n : {"mnuAnimateStart", "mnuAnimatePause", "mnuAnimateReverse", "mnuAnimateStop"})
        setEnabled(QString::fromLatin1(n), true);
}

void frmChart::AnimateMenusDisable()
{
    setVisible(QStringLiteral("mnuAnimate"), false);
    for (const char* n : {"mnuAnimateStart", "mnuAnimatePause", "mnuAnimateReverse", "mnuAnimateStop"})
        setEnabled(QString::fromLatin1(n), false);
    State.AnimActive = false;
    State.AnimDirection = 0;
    State.AnimIndex = 0;
    if (timerAnimate_)
        timerAnimate_->stop();
}

void frmChart::DisableRouteMenus()
{
    for (const char* n : {"mnuRouteSave", "mnucalcrte", "mnuRouteOptimise", "mnuRouteResults", "mnuposmobcancel"})
        setEnabled(QString::fromLatin1(n), false);
    setEnabled(QStringLiteral("mnuCalcCOG"), true);
}

// --- chart image -------------------------------------------------------------

void frmChart::openImageAndRestoreView()
{
    Config.ChartFile = Config.ChartFile.trimmed();
    const QString path = Records::TrimNull(Config.ChartFile) + QStringLiteral(".l55");
    if (viewer_->openImage(path) != Charts::ChartView::Ok)
        return;  // the viewer keeps what it showed; nothing is said
    cmdShowToolBar_->setVisible(!Config.ShowToolbar);
    picture1_->setVisible(Config.ShowToolbar);
    // The scale factors of a chart whose calibration can map pixels (the
    // chart table refuses rows that cannot; an unmatched chart keeps zero).
    if (CurrentChart.rightLon != CurrentChart.LeftLon)
        PixelsPerLonDegree = PixelsPerLonDegreeOf(CurrentChart);
    if (CurrentChart.UpperLat != CurrentChart.LowerLat)
        PixelsPerLatDegree = viewer_->imageHeight() / (static_cast<double>(CurrentChart.UpperLat) - CurrentChart.LowerLat);
    ShowChartImage();
    const Platform::ViewArea saved = Platform::LoadViewArea().value_or(Platform::ViewArea{0, 0, -1, -1});
    if (saved.Width > 10 || saved.Height > 10)
        viewer_->showArea(saved.Left, saved.Top, saved.Width, saved.Height);
    else
        viewer_->setZoomPercent(50);
    State.Zoom = static_cast<float>(viewer_->zoomPercent() / 100.0);
    chartDrawn_ = true;
}

void frmChart::DrawChart() { openImageAndRestoreView(); }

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

void frmChart::ShowChartImage()
{
    if (viewer_->status() != Charts::ChartView::Ok) {
        Platform::MsgBox(QStringLiteral("error code: %1").arg(viewer_->status()));
        return;
    }
    MakeChartThumbnail();
}

void frmChart::MakeChartThumbnail() { thumbnail_->remake(); }

void frmChart::CheckImagingStatus()
{
    if (viewer_->status() != Charts::ChartView::Ok)
        Platform::MsgBox(QStringLiteral("error code: %1").arg(viewer_->status()));
    MakeChartThumbnail();
}

void frmChart::mnuThumbShow_Click()
{
    QAction* a = item(QStringLiteral("mnuThumbShow"));
    const bool shown = a && a->isChecked();
    if (a)
        a->setChecked(!shown);
    thumbnail_->setVisible(!shown);
    RefreshView();
}

void frmChart::placeCursorAtViewCentre()
{
    Config.CursorX = viewer_->viewport()->width() / 2;
    Config.CursorY = viewer_->viewport()->height() / 2;
    coordsFromPixels(Config.CursorX, Config.CursorY, State.CursorLon, State.CursorLat);
    ShowCursorPosition();
}

void frmChart::ShowCursorPosition()
{
    CMQuorvel1::UpdateCursorPanel(owners_.route, CMQuorvel1::LatitudeToText(State.CursorLat),
                                  CMQuorvel1::LongitudeToText(State.CursorLon));
}

void frmChart::showCursorPanel(const CMQuorvel1::CursorPanelText& text)
{
    sidePanel_->setReadoutLines(text.panelLines);
    // A multi-line label: one line of the read-out to a line of the label.
    if (text.labelLines)
        lblGPS_->setText(text.labelLines->join(QLatin1Char('\n')));
}

const QStringList& frmChart::cursorPanelLines() const { return sidePanel_->readoutLines(); }

void frmChart::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The load places the cursor before the window has its size on screen;
    // the first showing puts it at the centre of the view the user sees.
    if (!shownOnce_) {
        shownOnce_ = true;
        placeCursorAtViewCentre();
    }
}

void frmChart::coordsFromPixels(int x, int y, float& lon, float& lat) const
{
    const QPoint px = viewer_->screenToImage(QPoint(x, y));
    lat = PixelToLat(px.y());
    lon = PixelToLon(px.x());
}

void frmChart::RefreshView() { viewer_->refresh(); }

void frmChart::paintOverlays(QPainter& painter)
{
    ChartOverlays::ViewGeometry g;
    g.W = viewer_->viewport()->width();
    g.H = viewer_->viewport()->height();
    g.visibleArea = viewer_->visibleArea();
    g.imageWidth = viewer_->imageWidth();
    g.imageHeight = viewer_->imageHeight();
    g.origin = viewer_->view().origin();
    g.zoom = viewer_->view().zoom();
    // What follows the view is worked out before the overlays paint; the
    // paint itself only reads.
    ChartOverlays::StoreViewExtent(owners_.settings.State, g);
    VesselLayers::FollowDividers(owners_.settings, g);
    const ChartOverlays::PaintResult r = ChartOverlays::PaintOverlays(painter, g, owners_.settings, MouseButtonDown);
    ChartOverlays::ReportFailuresLater(r.failures);
    // The read-outs follow every repaint. With touch input the cursor is the
    // touch cursor's point on screen; with a mouse it is where the pointer
    // last moved.
    if (Config.MouseAttached) {
        ShowCursorPosition();
    } else {
        float lon = 0, lat = 0;
        coordsFromPixels(Config.CursorX, Config.CursorY, lon, lat);
        CMQuorvel1::UpdateCursorPanel(owners_.route, CMQuorvel1::LatitudeToText(lat),
                                      CMQuorvel1::LongitudeToText(lon));
    }
}

// --- layout ------------------------------------------------------------------

void frmChart::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmChart::placeViewerButtons()
{
    // The thumbnail at the viewer's top-left corner, the button that brings
    // the toolbar back near its right edge, both in front of the chart.
    const int vw = viewer_->viewport()->width();
    cmdShowToolBar_->move(std::max(0, vw - static_cast<int>(1.25 * cmdShowToolBar_->width())), 4);
    thumbnail_->move(0, 0);
    thumbnail_->raise();
    cmdShowToolBar_->raise();
}

void frmChart::Form_Resize()
{
    picture1_->setVisible(Config.ShowToolbar);
    cmdShowToolBar_->setVisible(!Config.ShowToolbar);
    placeViewerButtons();
    fitStatusPanels();
}

void frmChart::fitStatusPanels()
{
    // The panels share the window's width 30, 25, 15, 10 and 20 per cent.
    // On a narrow screen the mode and the chart in use need more than
    // their share: while every text fits in the width there is, each panel
    // gets what its text needs and the rest is shared in those proportions.
    const int w = width();
    constexpr std::array<int, 5> shares = {30, 25, 15, 10, 20};
    constexpr int kGapPx = 8;  // between panels
    const int n = std::min<int>(panels_.size(), static_cast<int>(shares.size()));
    std::array<int, 5> designed{}, needed{};
    int room = 0, sumNeeded = 0, sumShares = 0;
    bool allFit = true;
    for (int i = 0; i < n; ++i) {
        const QLabel* l = panels_[i];
        designed[static_cast<size_t>(i)] = std::max(10, w * shares[static_cast<size_t>(i)] / 100 - kGapPx);
        needed[static_cast<size_t>(i)] = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 2 * l->frameWidth() + 2;
        allFit = allFit && needed[static_cast<size_t>(i)] <= designed[static_cast<size_t>(i)];
        room += designed[static_cast<size_t>(i)];
        sumNeeded += needed[static_cast<size_t>(i)];
        sumShares += shares[static_cast<size_t>(i)];
    }
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        int width = designed[k];
        if (!allFit && sumNeeded <= room)
            width = needed[k] + (room - sumNeeded) * shares[k] / std::max(1, sumShares);
        panels_[i]->setFixedWidth(width);
    }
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
    // Panel 1, the mode: later tests win; with none the panel keeps its text.
    QString mode;
    if (MouseMode == 7)
        mode = QStringLiteral("Mode = RoutePoint Marked (Delete (Del Key); Insert (Insert key))");
    if (MouseMode == 3)
        mode = QStringLiteral("Mode = Route Creation (Use Route Menu or Shift + Click using mouse)");
    if (MouseMode == 2)
        mode = QStringLiteral("Mode = Waypoint Entry (Shift + Click using mouse)");
    if (State.DividersMode)
        mode = QStringLiteral("Mode = Dividers (Shift + Click sets zero point)");
    if (State.RouteDragMode)
        mode = QStringLiteral("Mode = Route Drag; RIGHT Mouse hold & drag");
    if (!mode.isEmpty())
        panels_[0]->setText(mode);
    panels_[1]->setText(QStringLiteral("Chart in use = ") + CurrentChart.chartName.trimmed() + QStringLiteral(" : ") +
                        CurrentChart.chartNumber);
    panels_[2]->setText(QStringLiteral("Waypoints = ") + Records::TrimNull(Config.WaypointFile).trimmed());
    // A cleared route leaves the last length shown until one is measured again.
    const float length = RouteFigures::RouteLength(owners_.route.Route);
    if (length > 0)
        panels_[3]->setText(QStringLiteral("Route= %1nm").arg(static_cast<double>(length), 0, 'f', 1));
    // The issue date is stored as month.year (12.2016).
    const double issued = CurrentChart.issueDate;
    const int month = static_cast<int>(issued);
    const int year = static_cast<int>(std::lround((issued - month) * 10000.0));
    panels_[4]->setText(QStringLiteral("Chart issued %1/%2").arg(month).arg(year, 4, 10, QLatin1Char('0')));
    fitStatusPanels();
}

void frmChart::UpdateCaption()
{
    if (State.ReplayActive)
        return;
    // The clock the selected time is on follows the date ("UT-5").
    setWindowTitle(QStringLiteral("Quorvel - Selected Time = ") + CMQuorvel1::HoursToHHMM(State.SelTime) +
                   QStringLiteral("  %1/%2/%3 ").arg(State.SelDay).arg(State.SelMonth).arg(State.SelYear) +
                   CMQuorvel1::AreaClockText() + QStringLiteral("  ") + State.RouteStatusText);
}

// --- layer switches -------------------------------------------------------------

void frmChart::keepConfigInStep(const std::function<void()>& set)
{
    // The file may have been changed by a dialog since it was read: the
    // helper re-reads it, sets the field again and writes it back.
    if (const CMQuorvel1::SaveResult saved = CMQuorvel1::ChangeConfiguration(set); !saved)
        Platform::ReportOnce(QStringLiteral("layer-switch-save"),
                             QStringLiteral("The configuration file could not be written (%1); the display "
                                            "settings hold until the program ends.")
                                 .arg(saved.reason()));
}

namespace {
// A switch decided by its check mark: on when the mark was off.
bool flip(QAction* a)
{
    const bool on = !(a && a->isChecked());
    if (a) {
        a->setCheckable(true);
        a->setChecked(on);
    }
    return on;
}
}  // namespace

void frmChart::mnuShowAISDetails_Click()
{
    const bool on = flip(item(QStringLiteral("mnuShowAISDetails")));
    keepConfigInStep([on] { Config.ShowAisDetails = on; });
    owners_.instruments.SetEveryTarget(&AIS::AISTarget::ShowDetails, on);
}

void frmChart::mnuShowHistorical_Click()
{
    const bool on = flip(item(QStringLiteral("mnuShowHistorical")));
    keepConfigInStep([on] { Config.AisHistoricalTrack = on; });
    owners_.instruments.SetEveryTarget(&AIS::AISTarget::ShowHistory, on);
}

void frmChart::mnuShowTidalStreams_Click()
{
    const bool on = flip(item(QStringLiteral("mnuShowTidalStreams")));
    keepConfigInStep([on] { Config.ShowStreams = on ? 1.0f : 0.0f; });
    RefreshView();
}

void frmChart::mnushowTideHeights_Click()
{
    const bool on = flip(item(QStringLiteral("mnushowTideHeights")));
    keepConfigInStep([on] { Config.ShowTideHeights = on; });
    RefreshView();
}

void frmChart::mnuShowWaypoints_Click()
{
    const bool on = flip(item(QStringLiteral("mnuShowWaypoints")));
    keepConfigInStep([on] { Config.ShowWaypoints = on ? 1.0f : 0.0f; });
    RefreshView();
}

void frmChart::mnuViewChartBoundaries_Click()
{
    const bool on = flip(item(QStringLiteral("mnuViewChartBoundaries")));
    keepConfigInStep([on] { Config.ShowChartBoundaries = on; });
    RefreshView();
}

void frmChart::mnuViewVectors_Click()
{
    const bool on = flip(item(QStringLiteral("mnuViewVectors")));
    keepConfigInStep([on] { Config.ShowVectors = on; });
    State.ShowVectors = on;
    RefreshView();
}

void frmChart::ToggleWrecksLayer()
{
    const bool on = !Config.ShowWrecksLayer;
    keepConfigInStep([on] { Config.ShowWrecksLayer = on; });
    setChecked(QStringLiteral("mnuViewWrecksShow"), on);
    RefreshView();
}

void frmChart::mnuShowToolBar_Click()
{
    const bool on = !Config.ShowToolbar;
    keepConfigInStep([on] { Config.ShowToolbar = on; });
    setChecked(QStringLiteral("mnuShowToolBar"), on);
    Form_Resize();
    RefreshView();
    UpdateStatusBar();
}

void frmChart::mnuViewNight_Click()
{
    setPanelColours(Qt::black, QColor(0, 255, 0));
    if (brightnessLevel_ > 10) {
        brightnessLevel_ -= 10;
        viewer_->setBrightness(brightnessLevel_);
    }
    RefreshView();
}

void frmChart::mnuViewNormal_Click()
{
    setPanelColours(QColor(223, 234, 255), Qt::black);
    if (brightnessLevel_ < 100) {
        brightnessLevel_ = 100;
        viewer_->setBrightness(brightnessLevel_);
    }
    RefreshView();
}

void frmChart::mnuIncreaseIntensity_Click()
{
    if (brightnessLevel_ < 100) {
        brightnessLevel_ += 10;
        viewer_->setBrightness(brightnessLevel_);
    }
    RefreshView();
}
