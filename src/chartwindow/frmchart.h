#pragma once
// The chart window: the program's main window. Its load reads the
// configuration and the chart, tidal, waypoint, wreck and dive-site data of
// the current area in a fixed order, shows the current chart zoomed and
// scrolled as the user last left it, and from then on repaints the overlay
// layers over the chart on every repaint.
#include <QHash>
#include <QMainWindow>
#include "core/ui/chart_shell.h"
#include <QStringList>
#include <QRect>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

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
    void AnimateMenusEnable();
    void AnimateMenusDisable();
    void DisableRouteMenus();
    // Latitude and longitude of a viewer point.
    void coordsFromPixels(int x, int y, float& lon, float& lat) const;
    // Repaints the viewer (and with it the overlays).
    void RefreshView();
    // The cursor read-outs for State's cursor position (the side panel and
    // the GPS label, as CMQuorvel1::UpdateCursorPanel builds them).
    void ShowCursorPosition() override;
    // Shows built read-outs; the installed display of UpdateCursorPanel.
    void showCursorPanel(const CMQuorvel1::CursorPanelText& text);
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

    // Layer switches of the View menu and toolbar: each flips its check
    // mark and its configuration field, keeps the configuration file in
    // step and repaints.
    void mnuShowAISDetails_Click();
    void mnuShowHistorical_Click();
    void mnuShowTidalStreams_Click();
    void mnushowTideHeights_Click();
    void mnuShowWaypoints_Click();
    void mnuViewChartBoundaries_Click();
    void mnuViewVectors_Click();
    void ToggleWrecksLayer();
    void mnuShowToolBar_Click();
    void mnuThumbShow_Click();
    // Brightness and colour scheme (not stored).
    void mnuViewNight_Click();
    void mnuViewNormal_Click();
    void mnuIncreaseIntensity_Click();

    // A menu item by its control name (mnuViewChartBoundaries ...); nothing
    // when the menu table has no such entry.
    QAction* menuItem(const QString& name) const override;
    // Binds a command to an item of the menu table (chartwindow/
    // menu_table.cpp): later subsystems install their commands this way. The
    // item is enabled from then on, unless the set-up disables it. A name that is
    // not an item of the table binds nothing and is listed in
    // UnknownMenuNames().
    QAction* bindCommand(const QString& name, std::function<void()> command) override;
    // The shell's side (core/ui/chart_shell.h).
    QWidget* dialogParent() override { return this; }
    void applyMenuStates(const MenuStates& states) override;
    void refresh() override { RefreshView(); }
    void updateStatus() override;
    float cursorLat() const override;
    float cursorLon() const override;
    void addMenuStates(std::function<MenuStates()> states) override;
    void addChartKeyHandler(std::function<bool(int key)> handler) override;
    void addChartDoubleClickHandler(std::function<void()> handler) override;
    void runClockRoutine() override;
    // A table of the window's own handlers bound by name. A checkable item's
    // handler reads its mark as it was before the click (Qt flips the mark
    // before `triggered`, so it is flipped back first).
    struct MenuHandler {
        const char* name;
        void (frmChart::*handler)();
        bool checkable = false;
    };
    void bindHandlers(std::initializer_list<MenuHandler> handlers);
    // The item of the table named `name`, for a caller that connects it
    // itself; a name outside the table still gets an item in `menu` so that
    // its command works, and is listed in UnknownMenuNames().
    QAction* addMenuItem(const QString& menu, const QString& name, const QString& caption);
    QMenu* menuNamed(const QString& menu) const;
    // Shows or hides an item as the set-up procedures do.
    void SetMenuItemVisible(const QString& name, bool on);
    // Enables or greys an item as the set-up procedures do (an item without
    // a command stays greyed).
    void SetMenuItemEnabled(const QString& name, bool on);
    // Every menu or item name used so far that the menu table does not hold;
    // empty in a sound build.
    const QStringList& UnknownMenuNames() const { return unknownMenuNames_; }
    static constexpr const char* kHasCommand = "quorvelHasCommand";
    static constexpr const char* kWantedVisible = "quorvelWantedVisible";
    static constexpr const char* kWantedEnabled = "quorvelWantedEnabled";

    Charts::ChartViewer* viewer() const { return viewer_; }
    Charts::ChartThumbnail* thumbnail() const { return thumbnail_; }
    QWidget* toolbarPanel() const { return picture1_; }
    QPushButton* showToolbarButton() const { return cmdShowToolBar_; }
    QLabel* statusPanel(int i) const;
    QTimer* clockTimer() const override { return timer1_; }
    bool ChartDrawn() const { return chartDrawn_; }
    int BrightnessLevel() const { return brightnessLevel_; }
    // 1 no route editing, 2 waypoint entry by mouse, 3 route creation,
    // 7 a route point marked (key M).
    int MouseMode = 1;

    // The route on the chart (chartwindow/route_interaction.cpp): the legs
    // list, the route menus, the mouse modes, the chart keys, the Route and
    // Animate menus.
    void UpdateRouteCombo();
    void EnableRouteMenus();
    void CopyScreenToClipboard();
    void ClearRouteAndResetTime();
    void mnurouteclear_Click();
    void mnuRouteReverse_Click();
    void mnuRouteDrag_Click();
    void mnuDividersOn_Click();
    void mnuMouseWayPoint_Click();
    void mnuPURouteAdd_Click();
    void mnuPUInsert_Click();
    void mnuPUDeleteRoutePoint_Click();
    void mnuAnimateStart_Click();
    void mnuAnimatePause_Click();
    void mnuAnimateReverse_Click();
    void mnuAnimateStop_Click();
    // One step of the passage animation (the timer's tick).
    void TimerAnimate_Timer();
    QTimer* animateTimer() const { return timerAnimate_; }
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
    void mnuTidesCalculate_Click();
    // The route files and route dialogs (chartwindow/route_file_commands.cpp):
    // each opens its dialog modally; a route committed there becomes the
    // chart's route with its legs list, status bar, menus and chart redrawn.
    void mnuLoadExistRoute_Click();
    void mnuRouteSave_Click();
    void mnuRouteWaypoints_Click();
    void mnuRouteEdit_Click();
    void mnuFileRouteDelete_Click();
    void mnuConvertRouteToGPX_Click();
    // The diamond file commands (chartwindow/diamond_file_commands.cpp):
    // "Edit Tidal Diamonds" and "Streams to CSV" of the Tools menu.
    void mnuDiamondsEdit_Click();
    void mnuStreamstoCSV_Click();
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
    // The tide window on the last station of the port list within 2.0 nm
    // of the cursor; nothing when none is, or the stations layer is off.
    void ShowTideHeightDetails();
    // Lists the wrecks within Config.WreckSearchRange of the cursor in
    // FilterWreckIds and highlights the nearest; then the details window
    // (Wreck/Obstruction Details) over that list.
    void ShowWreckDetails();
    // With touch input the chart cursor is taken from the touch cursor
    // (Config.CursorX, Config.CursorY); with a mouse it stays as it is.
    void cursorFromTouch() override;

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
    void installRouteCommands();
    void installMenuCommands();
    void installRouteFileCommands();
    // After a route dialog closed: a committed route is shown as every
    // route edit is; otherwise names it gave the route's points show.
    void afterRouteDialog(bool committed);
    void installDiamondCommands();
    // The diamond information window on the diamond nearest the cursor,
    // when the streams layer shows one within Config.SearchCircle.
    void ShowTidalStreamDetails();
    void showDiamondWindowAt(float lat, float lon);
    void installDiamondFileCommands();
    // The waypoint commands (chartwindow/waypoint_commands.cpp) and the
    // waypoint placed by a Shift+click while waypoints are entered by mouse.
    void installWaypointCommands();
    void mouseWaypointInput();
    void installWreckCommands();
    void buildToolbar();
    void layOutToolGroup(ToolGroup group);
    void runToolCommand(ToolGroup group, int index);
    void applyInputMode();
    void rectangleZoomEnded();
    void chartDoubleClick(QMouseEvent* e);
    void chartMouseDown(QMouseEvent* e);
    void chartMouseMove(QMouseEvent* e);
    void chartMouseUp(QMouseEvent* e);
    void addRoutePointAt(float lat, float lon);
    void routeEdited();
    void recomputeRouteWinds();
    void resetRouteEntry();
    void showRouteLength();
    void deleteAtCursor();
    void insertAtCursor();
    void markAtCursor();
    void HideMenusAtStart();
    void ConfigureMenus();
    void ConfigureHelpMenus();
    void ShowChartImage();
    void MakeChartThumbnail();
    void CheckImagingStatus();
    void Form_Resize();
    // Sizes the status bar's panels to the window and to their texts.
    void fitStatusPanels();
    void placeViewerButtons();
    void openImageAndRestoreView();
    void setSelectedTimeToNow();
    void paintOverlays(QPainter& painter);
    void setPanelColours(const QColor& background, const QColor& text);
    // Re-reads record 1, applies `set` again and writes the record back.
    void keepConfigInStep(const std::function<void()>& set);
    void step(const char* name, const std::function<void()>& action);

    QAction* item(const QString& name) { return knownItem(name); }
    QAction* knownItem(const QString& name);
    void applyVisibility(QAction* a);
    void setVisible(const QString& name, bool on);
    void setEnabled(const QString& name, bool on);
    void setChecked(const QString& name, bool on);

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
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QStringList unknownMenuNames_;
    // What the subsystems' commands registered through the shell.
    std::vector<std::function<MenuStates()>> menuStates_;
    std::vector<std::function<bool(int key)>> chartKeyHandlers_;
    std::vector<std::function<void()>> doubleClickHandlers_;
    void applyRegisteredMenuStates();
    QStringList loadTrace_;
    QStringList loadFailures_;
    QStringList loadNotices_;
    QTimer* viewStoreTimer_ = nullptr;
    std::optional<QRect> storedViewArea_;
    bool chartDrawn_ = false;
    bool shownOnce_ = false;
    int brightnessLevel_ = 100;
    QTimer* timerAnimate_ = nullptr;
    QMenu* popUp_ = nullptr;
    bool routeDragLocked_ = false;
    bool panning_ = false;
    QPoint panLast_;
    bool gribWarningShown_ = false;
    float lastGoodWindSpeed_ = 0;
    float lastGoodWindDir_ = 0;
};

// Creates the chart window, runs its load and shows it. The start-up
// window calls it when the user accepts the disclaimer.
frmChart* OpenChartWindow(ProgramStateOwners& owners);
// The chart window, once opened.
frmChart* ChartWindow();
