#pragma once
// The chart window: the program's main window. Its load reads the
// configuration and the chart, tidal, waypoint, wreck and dive-site data of
// the current area in a fixed order, shows the current chart zoomed and
// scrolled as the user last left it, and from then on repaints the overlay
// layers over the chart on every repaint.
#include <QHash>
#include <QMainWindow>
#include "charts/label_space.h"
#include "chartwindow/chart_menu_bar.h"
#include "chartwindow/menu_commands.h"
#include "chartwindow/view_commands.h"
#include "core/ui/chart_shell.h"
#include <QStringList>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class ChartSidePanel;
class ChartInput;
class ChartNavigation;
class ChartToolbar;
struct ProgramStateOwners;

namespace RouteCommands {
class RouteInteraction;
}

namespace Charts {
class ChartViewer;
class ChartThumbnail;
}  // namespace Charts

class frmChart : public QMainWindow, public ChartShell {
    Q_OBJECT
public:
    // The window draws the route and the selected time of `owners` and
    // repaints when they announce a change; `owners` outlives the window.
    explicit frmChart(ProgramStateOwners& owners, QWidget* parent = nullptr);
    ~frmChart() override;

    // The owned records the window draws, for its commands and windows.
    ProgramStateOwners& owners() const { return owners_; }

    // The start-up sequence; runs once, before the window is first shown.
    void Form_Load();
    // The steps the load ran, in order (for the start-up log and tests).
    const QStringList& LoadTrace() const { return loadTrace_; }
    // The steps that failed, each "name: reason"; the load went on without
    // them and listed them in one message at its end.
    const QStringList& LoadFailures() const { return loadFailures_; }

    // The visible area is stored in the per-user settings once the view has
    // rested this long after the last scroll or zoom, when the chart is
    // switched and when the window closes; never by a repaint.
    static constexpr int kViewSettleMs = 400;
    bool ViewAreaStorePending() const;

    // Opens the image of the current chart (Config.ChartFile + ".l55") and
    // restores the saved view; nothing changes when the image cannot be
    // opened.
    void DrawChart();
    // Rewrites the status bar panels and the caption.
    void UpdateStatusBar();
    void UpdateCaption();
    // Latitude and longitude of a viewer point.
    void coordsFromPixels(int x, int y, float& lon, float& lat) const;
    // The same as one position (32-bit figures).
    CMQuorvel1::Position positionFromPixels(int x, int y) const;
    // Repaints the viewer (and with it the overlays). What follows the view
    // is brought up to date first (followView): every change of what the
    // chart shows asks for this repaint.
    void RefreshView();
    // The cursor read-outs for State's cursor position (the side panel and
    // the GPS label, as CMQuorvel1::UpdateCursorPanel builds them).
    void ShowCursorPosition() override;
    // The lines the side panel prints: "Cursor", the position, perhaps a
    // range and bearing line.
    const QStringList& cursorPanelLines() const;

    // What the window's own menu and View commands reach of it
    // (chartwindow/menu_commands.h, chartwindow/view_commands.h).
    MenuCommands::Window menuWindow();
    ViewCommands::Window viewWindow();

    // Moving the view and changing the chart on screen
    // (chartwindow/chart_navigation.h).
    ChartNavigation& navigation() const { return *navigation_; }
    // The toolbar of the side panel (chartwindow/toolbar.h).
    ChartToolbar& toolbar() const { return *toolbar_; }
    // The chart's own pointer and key handling (chartwindow/chart_input.h).
    ChartInput& input() const { return *input_; }

    // Brightness of the chart image, per cent; the View menu's Night,
    // Normal and Increase Intensity set it (chartwindow/view_commands.cpp).
    void setBrightnessLevel(int level);
    // The side panel's colours (the View menu's colour schemes).
    void setPanelColours(const QColor& background, const QColor& text);
    // Lays out the toolbar, the viewer's buttons and the status bar panels.
    void Form_Resize();

    // The window's menus, by their control names (chartwindow/chart_menu_bar.h).
    ChartMenuBar& menus() const { return *menus_; }
    // The shell's side (core/ui/chart_shell.h).
    QAction* menuItem(const QString& name) const override { return menus_->menuItem(name); }
    QAction* bindCommand(const QString& name, std::function<void()> command) override
    {
        return menus_->bindCommand(name, std::move(command));
    }
    void applyMenuStates(const MenuStates& states) override { menus_->applyMenuStates(states); }
    QWidget* dialogParent() override { return this; }
    void refresh() override { RefreshView(); }
    void updateStatus() override;
    void updateCaption() override { UpdateCaption(); }
    void setStatusPanelText(int panel, const QString& text) override;
    void addChartKeyHandler(ChartKeyHandler handler) override;
    CMQuorvel1::Position cursorPosition() const override;
    // With touch input the chart cursor is taken from the touch cursor
    // (Config.CursorX, Config.CursorY); with a mouse it stays as it is.
    void cursorFromTouch() override;
    void centreOnPosition(const CMQuorvel1::Position& at) override;
    void handOver(PointerAction action, std::function<void()> run) override;
    void setWaypointEntryByMouse(bool on) override;
    void addMenuStates(std::function<MenuStates()> states) override;
    bool clockRunning() const override;
    void startClock() override;
    void stopClock() override;
    void runClockRoutine() override;
    void setGpsFrameVisible(bool visible) override;
    void showGpsReadout(const QStringList& lines) override;
    void onMobTextDoubleClicked(std::function<void()> run) override;
    void setToolPicture(ToolGroup group, int index, const QString& key) override;
    void LocateGPS(const CMQuorvel1::Position& at) override;
    void offerAnimation() override;
    void withdrawAnimation() override;
    void showRouteLegs() override;
    void dividersOff() override;
    void offerResults() override;
    void showLegResults(const QString& text, const QStringList& items) override;
    // The subsystems' item states registered through the shell, applied
    // again (the load does after its menu set-up).
    void applyRegisteredMenuStates();

    Charts::ChartViewer* viewer() const { return viewer_; }
    Charts::ChartThumbnail* thumbnail() const { return thumbnail_; }
    // The side panel: the cursor read-out, the toolbar and the labels.
    QWidget* toolbarPanel() const { return picture1_; }
    QLabel* statusPanel(int i) const;
    // The clock's timer (ChartShell's clock).
    QTimer* clockTimer() const { return timer1_; }
    bool ChartDrawn() const { return chartDrawn_; }
    int BrightnessLevel() const { return brightnessLevel_; }
    // The route's interaction on the chart (routes/ui/route_commands.h):
    // its mouse mode and its displays, which the waypoint, wind and time
    // commands also use.
    RouteCommands::RouteInteraction& routeInteraction() const { return *routeInteraction_; }

    // The legs list of the side panel, filled by the route's commands.
    QComboBox* routeCombo() const { return cmbRoute_; }
    // A press is in progress: the repaint skips the later layers.
    bool MouseButtonDown = false;
    // Stores the visible area now, when a chart is shown and the area
    // differs from the one stored last.
    void storeViewArea();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Stores what follows the view in the chart view: the bounds of the view
    // (ChartOverlays::StoreViewExtent) and the dividers' moving end under the
    // touch cursor with its range and bearing (VesselLayers::FollowDividers).
    // Runs whenever the view moves (scroll, zoom, resize, a chart opened),
    // the settings change (the touch cursor, the input method) and before
    // every repaint asked for, so that the paint itself only reads.
    void followView();

    ProgramStateOwners& owners_;

    Charts::ChartViewer* viewer_ = nullptr;
    Charts::ChartThumbnail* thumbnail_ = nullptr;
    QWidget* picture1_ = nullptr;
    ChartSidePanel* sidePanel_ = nullptr;  // the same widget as picture1_
    QFrame* frame1_ = nullptr;
    QLabel* lblGPS_ = nullptr;
    QLabel* lblMOB_ = nullptr;
    QComboBox* cmbRoute_ = nullptr;
    QPushButton* lbldividers_ = nullptr;
    QPushButton* cmdShowToolBar_ = nullptr;
    QList<QLabel*> panels_;
    QTimer* timer1_ = nullptr;
    ChartMenuBar* menus_ = nullptr;
    // The subsystems' item states registered through the shell.
    std::vector<std::function<MenuStates()>> menuStates_;
    QStringList loadTrace_;
    QStringList loadFailures_;
    QStringList loadNotices_;
    QTimer* viewStoreTimer_ = nullptr;
    std::optional<QRect> storedViewArea_;
    // The label bitmaps' room, kept from the first repaint (as the area
    // loads) so that a later one, a layer's click among them, works in
    // memory already in place.
    ChartOverlays::LabelSpaceMemory labelMemory_;
    bool chartDrawn_ = false;
    bool shownOnce_ = false;
    int brightnessLevel_ = 100;
    RouteCommands::RouteInteraction* routeInteraction_ = nullptr;
    std::unique_ptr<ChartToolbar> toolbar_;
    std::unique_ptr<ChartInput> input_;
    std::unique_ptr<ChartNavigation> navigation_;
};

// Creates the chart window, runs its load and shows it. The start-up
// window calls it when the user accepts the disclaimer.
frmChart* OpenChartWindow(ProgramStateOwners& owners);
