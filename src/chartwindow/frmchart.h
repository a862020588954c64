#pragma once
// The chart window: the program's main window. Its load reads the
// configuration and the chart, tidal, waypoint, wreck and dive-site data of
// the current area in a fixed order, shows the current chart zoomed and
// scrolled as the user last left it, and from then on repaints the overlay
// layers over the chart on every repaint.
#include <QHash>
#include <QMainWindow>
#include "chartwindow/chart_menu_bar.h"
#include "core/ui/chart_shell.h"
#include <QStringList>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;
class QToolButton;
class ChartSidePanel;
struct ProgramStateOwners;

namespace RouteCommands {
class RouteInteraction;
}

namespace CMQuorvel1 {
struct CursorPanelText;
}  // namespace CMQuorvel1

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
    // Repaints the viewer (and with it the overlays).
    void RefreshView();
    // The cursor read-outs for State's cursor position (the side panel and
    // the GPS label, as CMQuorvel1::UpdateCursorPanel builds them).
    void ShowCursorPosition() override;
    // Shows read-outs the settings' owner announces.
    void showCursorPanel(const CMQuorvel1::CursorPanelText& text);
    // The read-outs built again for the cursor as it stands.
    void refreshCursorReadout();
    // The lines the side panel prints: "Cursor", the position, perhaps a
    // range and bearing line.
    const QStringList& cursorPanelLines() const;
    QLabel* gpsLabel() const override { return lblGPS_; }
    QLabel* mobLabel() const override { return lblMOB_; }
    QFrame* gpsFrame() const override { return frame1_; }

    // The selected time: "   Tides >> ", "   << Tides   " and "&Realtime
    // Mode" (chartwindow/tide_time_commands.cpp).
    void mnuTideRollPlus_Click();
    void mnuTideRollMinus_Click();
    void mnuselrealtime_Click();
    // "&Date and Time": the date and time dialog, then a repaint and the
    // caption (chartwindow/frmtimdat.cpp).
    void mnudate_Click();

    // Moving the view (chartwindow/chart_navigation.cpp). LocatePoint shows
    // the same area centred on a position of the chart (nothing for a point
    // right of or below the image); LocateGPS scrolls to it.
    void LocatePoint(float& lat, float& lon);
    void LocateGPS(float& lat, float& lon) override;
    // Four fifths of the view in one direction; a jump flag other than 0
    // goes to the image's edge.
    void ScrollChartLeft(int16_t& jump);
    void ScrollChartRight(int16_t& jump);
    void ScrollChartUp(int16_t& jump);
    void ScrollChartDown(int16_t& jump);
    // Chart switching among the charts of the area that contain the cursor:
    // "To Chart" the most detailed, "In a Chart" the next more detailed,
    // "Out a Chart" the next less detailed. The chosen chart is written to
    // the configuration file and shown over the same geographic area.
    void ZoomToChart();
    void NextScaleChart();
    void PreviousChart();
    // "Change Chart": the chart catalogue, then the chosen area's data.
    void mnuSelectChartVisually_Click();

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
    float cursorLat() const override;
    float cursorLon() const override;
    // With touch input the chart cursor is taken from the touch cursor
    // (Config.CursorX, Config.CursorY); with a mouse it stays as it is.
    void cursorFromTouch() override;
    void centreOnPosition(float lat, float lon) override;
    void handOver(PointerAction action, std::function<void()> run) override;
    void setWaypointEntryByMouse(bool on) override;
    void addMenuStates(std::function<MenuStates()> states) override;
    void runClockRoutine() override;
    // A table of the window's own handlers bound by name. A checkable item's
    // handler reads its mark as it was before the click.
    struct MenuHandler {
        const char* name;
        void (frmChart::*handler)();
        bool checkable = false;
    };
    void bindHandlers(std::initializer_list<MenuHandler> handlers);
    QMenu* menuNamed(const QString& menu) const { return menus_->menuNamed(menu); }
    void SetMenuItemVisible(const QString& name, bool on) { menus_->setVisible(name, on); }
    void SetMenuItemEnabled(const QString& name, bool on) { menus_->setEnabled(name, on); }
    const QStringList& UnknownMenuNames() const { return menus_->UnknownMenuNames(); }
    static constexpr const char* kHasCommand = ChartMenuBar::kHasCommand;
    static constexpr const char* kWantedVisible = ChartMenuBar::kWantedVisible;
    static constexpr const char* kWantedEnabled = ChartMenuBar::kWantedEnabled;

    Charts::ChartViewer* viewer() const { return viewer_; }
    Charts::ChartThumbnail* thumbnail() const { return thumbnail_; }
    QWidget* toolbarPanel() const { return picture1_; }
    QPushButton* showToolbarButton() const { return cmdShowToolBar_; }
    QLabel* statusPanel(int i) const;
    QTimer* clockTimer() const override { return timer1_; }
    bool ChartDrawn() const { return chartDrawn_; }
    int BrightnessLevel() const { return brightnessLevel_; }
    // The route's interaction on the chart (routes/ui/route_commands.h):
    // its mouse mode and its displays, which the waypoint, wind and time
    // commands also use.
    RouteCommands::RouteInteraction& routeInteraction() const { return *routeInteraction_; }

    // The screen copy of the File group (chartwindow/chart_input.cpp).
    void CopyScreenToClipboard();
    // The legs list of the side panel, filled by the route's commands.
    QComboBox* routeCombo() const { return cmbRoute_; }
    // A key pressed while the chart has the focus; `text` is the character
    // typed ("#", "+").
    void ChartKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text = {});
    // A press is in progress: the repaint skips the later layers.
    bool MouseButtonDown = false;

    // Menu commands (chartwindow/menu_commands.cpp).
    void mnuexit_Click();
    void mnuSelectPrinter_Click();
    void mnuDisplayWindOverRoute_Click();
    void mnuConfigMouseAttached_Click();
    void mnuQuickHelp_Click();
    void mnuAbout_Click();
    // The zoom operations of the pop-up's "Zoom" submenu, the Zoom toolbar
    // group and the keys.
    void mnuPUZoomIn_Click();
    void mnuPUZoomOut_Click();
    void mnuPUZoomRect_Click();
    void mnuPUZoomtoWidth_Click();
    void mnuPUZoomToHeight_Click();
    void mnuZoom10_Click();
    void mnuPUSetCursorPos_Click();
    void mnuPUDivHome_Click();

    // The toolbar (chartwindow/toolbar.cpp): seven groups of picture
    // buttons in the side panel (ChartShell::ToolGroup).
    static constexpr int kToolGroups = 7;
    QToolButton* toolButton(ToolGroup group, int index) const;
    // The picture a button shows, by its key ("tidalstreamsvis", "ptsnap", ...).
    QString toolPicture(ToolGroup group, int index) const;
    void cmdToolbar_Click(ToolGroup group, int index);
    void setToolPicture(ToolGroup group, int index, const QString& key) override;
    // The View group's layer pictures from the settings.
    void setViewLayers();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ProgramStateOwners& owners_;
    void placeCursorAtViewCentre();
    void buildMenus();
    void buildNavigationMenus();
    // Makes `chartNumber` the current chart and shows it over the present
    // view's geographic area; `beforeSave` runs after the configuration's
    // chart fields are set and before the file is written.
    void SwitchToChart(const QString& chartNumber, const std::function<void()>& beforeSave = {});
    // Reloads the area's charts, tidal data, ports and wrecks. Returns the
    // message of a chart that could not be opened as asked (empty when it
    // opened).
    QString ReloadAreaData();
    // Reads the chart table and makes the configured chart current, falling
    // back to a chart that can be shown; writes the configuration when it
    // had to change. Returns the message to show, empty when none.
    QString openChartInUse();
    // Stores the visible area now, when a chart is shown and the area
    // differs from the one stored last.
    void storeViewArea();
    void buildPanel();
    // The chart's own pointer and key handling (chartwindow/chart_input.cpp).
    void installChartInput();
    void installMenuCommands();
    void buildToolbar();
    void layOutToolGroup(ToolGroup group);
    void runToolCommand(ToolGroup group, int index);
    void applyInputMode();
    void rectangleZoomEnded();
    void chartDoubleClick(QMouseEvent* e);
    void chartMouseDown(QMouseEvent* e);
    void chartMouseMove(QMouseEvent* e);
    void chartMouseUp(QMouseEvent* e);
    void HideMenusAtStart();
    void ConfigureMenus();
    void ConfigureHelpMenus();
    void ShowChartImage();
    void MakeChartThumbnail();
    void CheckImagingStatus();
    // Sizes the status bar's panels to the window and to their texts.
    void fitStatusPanels();
    void placeViewerButtons();
    void openImageAndRestoreView();
    void setSelectedTimeToNow();
    void paintOverlays(QPainter& painter);
    void step(const char* name, const std::function<void()>& action);

    QAction* item(const QString& name) { return menus_->knownItem(name); }
    void setVisible(const QString& name, bool on) { menus_->setVisible(name, on); }
    void setEnabled(const QString& name, bool on) { menus_->setEnabled(name, on); }
    void setChecked(const QString& name, bool on) { menus_->setChecked(name, on); }
    void keepConfigInStep(const std::function<void()>& set);

    Charts::ChartViewer* viewer_ = nullptr;
    Charts::ChartThumbnail* thumbnail_ = nullptr;
    QWidget* picture1_ = nullptr;
    ChartSidePanel* sidePanel_ = nullptr;  // the same widget as picture1_
    QFrame* frame1_ = nullptr;
    QLabel* lblGPS_ = nullptr;
    QLabel* lblMOB_ = nullptr;
    QComboBox* cmbRoute_ = nullptr;
    QPushButton* lbldividers_ = nullptr;
    QList<QList<QToolButton*>> toolButtons_;
    QPoint popUpPoint_;  // where the pop-up menu was last opened (viewer)
    QPushButton* cmdShowToolBar_ = nullptr;
    QList<QLabel*> panels_;
    QTimer* timer1_ = nullptr;
    ChartMenuBar* menus_ = nullptr;
    // The subsystems' item states registered through the shell.
    std::vector<std::function<MenuStates()>> menuStates_;
    void applyRegisteredMenuStates();
    QStringList loadTrace_;
    QStringList loadFailures_;
    QStringList loadNotices_;
    QTimer* viewStoreTimer_ = nullptr;
    std::optional<QRect> storedViewArea_;
    bool chartDrawn_ = false;
    bool shownOnce_ = false;
    int brightnessLevel_ = 100;
    QMenu* popUp_ = nullptr;
    bool panning_ = false;
    QPoint panLast_;
    RouteCommands::RouteInteraction* routeInteraction_ = nullptr;
    std::vector<ChartKeyHandler> chartKeyHandlers_;
    // What the chart's pointer hands over, by ChartShell::PointerAction.
    std::array<std::function<void()>, kPointerActions> pointerActions_;
};

// Creates the chart window, runs its load and shows it. The start-up
// window calls it when the user accepts the disclaimer.
frmChart* OpenChartWindow(ProgramStateOwners& owners);
