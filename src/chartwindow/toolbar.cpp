// The chart window's toolbar: seven groups of picture buttons in the side
// panel. A group's button (index 0) stands in the left column and opens the
// group: its command buttons appear in two columns beside it, in cells they
// share with the other groups, whose buttons are hidden. Most commands are
// the menu commands of the same name; a button whose command is not
// installed yet is greyed, and enables once its menu item gets a command.
#include "chartwindow/toolbar.h"

#include "chartwindow/chart_navigation.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/tide_time_commands.h"
#include "chartwindow/toolbar_pictures.h"

#include "charts/chart_calibration.h"
#include "charts/ui/chart_viewer.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/settings_state.h"

#include <QAction>
#include <QToolButton>

using namespace GeoTiffChartDeclares;

namespace {

using Group = ChartShell::ToolGroup;

// One toolbar group. `top` is the y of its group button, which sits at x 8 in the left column, 64
// pixels below the previous group's. `highest` is the largest button index the group uses; its
// button list gets highest + 1 slots.
struct GroupDef {
    const char* name;  // control array
    const char* caption;
    int top;
    int highest;
    const char* tip;
    const char* symbol;
};

const GroupDef kGroups[ChartToolbar::kToolGroups] = {
    {"cmdFile", "File", 80, 8, "File Operations", "frame"},
    {"cmdRoute", "Route", 144, 12, nullptr, "route"},
    {"cmdTimeDate", "Time & Date", 208, 4, "Set/Reset Time and Date", "clock"},
    {"cmdView", "View", 272, 16, nullptr, "frame"},
    {"cmdSettings", "Configuration", 336, 6, nullptr, "frame"},
    {"cmdZoom", "Zoom", 400, 6, nullptr, "magnifier+"},
    {"cmdWrecks", "Details", 464, 4, nullptr, "wreck"},
};

// One command button of a group, by its index within the group. `left` and `top` give its cell in
// the side panel; `symbol` names the drawing on its face.
struct ButtonDef {
    Group group;
    int index;
    const char* caption;
    const char* tip;
    int left, top;
    // The menu item whose command the button runs, when it is not one of
    // this window's own handlers (those are in runToolCommand).
    const char* menuItem;
    const char* symbol;
};

// The x of the two command columns beside the group buttons.
constexpr int L1 = 104, L2 = 192;

// Cells are shared only among buttons of different groups or among buttons never shown together.
// Settings 4 and 6 both sit at (104, 400), and layOutToolGroup shows one or the other depending on
// GpsThroughAis.
const ButtonDef kButtons[] = {
    {Group::File, 1, "Load Chart", "Open Chart", L1, 80, nullptr, "frame"},
    {Group::File, 2, "Load Route", "Open Route", L1, 144, "mnuLoadExistRoute", "route"},
    {Group::File, 3, "Save Route", "Save Route", L1, 208, "mnuRouteSave", "route"},
    {Group::File, 4, "Load Waypts", "Select Waypoint File", L1, 272, "mnuwaychoose", "waypoints"},
    {Group::File, 5, "Load GRIB", "Import a GRIB File", L1, 400, "mnuWindGribImport", "wind"},
    {Group::File, 6, "Edit Waypts", "Waypoint Manager", L1, 336, "mnuwayedit", "waypoints"},
    {Group::File, 7, "Copy Screen", "Copy Screen to Clipboard", L2, 80, nullptr, "frame"},
    // The second column's free cell: (104, 400) is Load GRIB's.
    {Group::File, 8, "User Wrecks", "Load User Wreck Database", L2, 144, "mnuUserWrecks", "wreck"},

    {Group::Route, 1, "Calc Route", "Calculate Route", L1, 80, "mnucalcrte", "route"},
    {Group::Route, 2, "Optimise", "Calculate Optimum Departure", L1, 144, "mnuRouteOptimise", "clock"},
    {Group::Route, 3, "Animate", "Animate Route", L1, 208, nullptr, "route"},
    {Group::Route, 4, "Clear Route", "Clear Route", L1, 272, nullptr, "route"},
    {Group::Route, 5, "Clear All", "Clear Route and Reset Time", L1, 336, nullptr, "route"},
    {Group::Route, 6, "Add Route Pt", "Add Route point under cursor", L2, 80, nullptr, "route"},
    {Group::Route, 7, "Use Waypts", "Create Route From Waypoint List", L2, 144, "mnuRouteWaypoints", "waypoints"},
    {Group::Route, 8, "Snap to Pt", "Add Route Point by Snaping to Near-By Waypoint", L2, 208, nullptr, "waypoints"},
    {Group::Route, 9, "Drag a Pt", "Drag Route Point (Press and hold Right Mouse Button)", L2, 272, nullptr, "route"},
    {Group::Route, 10, "COG Plot", "Course Overground  Track Plot", L2, 336, "mnuCalcMOB", "route"},
    {Group::Route, 11, "Load Route", nullptr, L1, 400, "mnuLoadExistRoute", "route"},
    {Group::Route, 12, "Save Route", nullptr, L2, 400, "mnuRouteSave", "route"},

    {Group::TimeDate, 1, "Set Time", "Set/Reset Time and Date", L1, 80, nullptr, "clock"},
    {Group::TimeDate, 2, "Reset Time", "Set/Reset Time and Date", L1, 144, nullptr, "clock"},
    {Group::TimeDate, 3, "+ Half Hour", "Set/Reset Time and Date", L1, 208, nullptr, "clock"},
    {Group::TimeDate, 4, "- Half Hour", "Set/Reset Time and Date", L2, 208, nullptr, "clock"},

    {Group::View, 16, "Full Screen", nullptr, L1, 80, nullptr, "frame"},
    {Group::View, 1, "Tidal Streams", nullptr, L1, 144, nullptr, "streams"},
    {Group::View, 2, "Tide Stations", nullptr, L1, 208, nullptr, "ports"},
    {Group::View, 3, "Waypoints", nullptr, L1, 272, nullptr, "waypoints"},
    {Group::View, 4, "Wind Grid", nullptr, L1, 336, "mnuWindDisplay", "wind"},
    {Group::View, 5, "WindOver Pt", nullptr, L1, 400, nullptr, "wind"},
    {Group::View, 6, "Tidal Offsets", "Show/Hide Course Construction Vectors", L2, 80, nullptr, "streams"},
    {Group::View, 7, "Chart Edges", nullptr, L2, 144, nullptr, "frame"},
    {Group::View, 11, "Thumbnail", "Show/Hide Thumbnail", L2, 208, nullptr, "frame"},
    {Group::View, 12, "Dividers", nullptr, L2, 272, nullptr, "dividers"},
    {Group::View, 13, "Wrecks", nullptr, L2, 336, nullptr, "wreck"},
    {Group::View, 14, "Obstructions", nullptr, L2, 400, nullptr, "wreck"},
    {Group::View, 15, "User Wrecks", nullptr, L2, 464, nullptr, "wreck"},

    {Group::Settings, 1, "General", nullptr, L1, 80, "mnuConfigProgram", "frame"},
    {Group::Settings, 2, "Instruments", nullptr, L1, 144, "mnuGPSAISConfig", "frame"},
    {Group::Settings, 3, "Input Method", nullptr, L1, 208, nullptr, "frame"},
    {Group::Settings, 4, "Enable GPS", nullptr, L1, 400, "mnuGPSattach", "frame"},
    {Group::Settings, 5, "Enable AIS", nullptr, L1, 464, "mnuAISEnable", "frame"},
    {Group::Settings, 6, "Enable AIS & GPS", nullptr, L1, 400, "mnuAISEnable", "frame"},

    {Group::Zoom, 1, "Zoom To Rect", nullptr, L1, 80, nullptr, "frame"},
    {Group::Zoom, 2, "", nullptr, L1, 144, nullptr, "magnifier+"},
    {Group::Zoom, 3, "", nullptr, L1, 208, nullptr, "magnifier-"},
    {Group::Zoom, 4, "Zoom to Chart", nullptr, L1, 272, nullptr, "frame"},
    {Group::Zoom, 5, "In a Chart", nullptr, L2, 144, nullptr, "magnifier+"},
    {Group::Zoom, 6, "Out a Chart", nullptr, L2, 208, nullptr, "magnifier-"},

    {Group::Wrecks, 1, "Wreck Detail", nullptr, L1, 208, "mnuWreckDetails", "wreck"},
    {Group::Wrecks, 2, "Search Wrecks", nullptr, L1, 272, "mnuSearchWrecks", "wreck"},
    {Group::Wrecks, 3, "Tidal Height", nullptr, L1, 80, "mnuPUTidalHeightDetails", "ports"},
    {Group::Wrecks, 4, "Stream Detail", nullptr, L1, 144, "mnuPUTidalStreamDetails", "streams"},
};

// The two faces of the layer buttons of the View group.
struct LayerFaces {
    // The View button's index that these faces belong to. `on` is shown while the layer is
    // displayed, `off` otherwise.
    int index;
    const char* on;
    const char* off;
};
// View 7 and 11 have no entry, so the face lambdas leave their pictures alone.
const LayerFaces kViewFaces[] = {
    {1, "tidalstreamsvis", "tidalstreamshidden"}, {2, "portsvis", "portshidden"},
    {3, "waypointsvis", "waypointshidden"},       {4, "windon", "windoff"},
    {5, "windoveron", "windoveroff"},             {6, "vectorsvis", "vectorshidden"},
    {12, "dividerson", "dividers"},               {13, "wrecksvis", "wreckshidden"},
    {14, "obstructionsvis", "obstructionshidden"}, {15, "userwrecksvis", "userwreckshidden"},
};

// Linear search of kButtons. It returns nullptr for index 0, which belongs to the group button,
// and for an index a group skips.
const ButtonDef* findButton(Group g, int index)
{
    for (const ButtonDef& b : kButtons)
        if (b.group == g && b.index == index)
            return &b;
    return nullptr;
}

// The object name of a button, e.g. "cmdView_12". The constructor also uses it as the button's
// first picture key.
QString buttonName(Group g, int index)
{
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(kGroups[static_cast<int>(g)].name)).arg(index);
}

}  // namespace

// Builds every group in the panel at once. Only the group buttons start visible; the command
// buttons wait until their group is opened through cmdToolbar_Click.
ChartToolbar::ChartToolbar(ChartShell& shell, ProgramStateOwners& owners, QWidget& panel)
    : shell_(shell), owners_(owners), chartView_(owners.chartView)
{
    for (int gi = 0; gi < kToolGroups; ++gi) {
        const GroupDef& gd = kGroups[gi];
        const Group g = static_cast<Group>(gi);
        // The list is sized so that a button's index addresses it directly. Unused indices stay
        // nullptr, and every loop over the lists skips them.
        QList<QToolButton*> buttons(gd.highest + 1, nullptr);
        for (int index = 0; index <= gd.highest; ++index) {
            const ButtonDef* bd = index == 0 ? nullptr : findButton(g, index);
            if (index != 0 && !bd)
                continue;  // indices the group does not use (View 8 to 10)
            auto* b = new QToolButton(&panel);
            b->setObjectName(buttonName(g, index));
            // Icons are 4 pixels smaller than the button in each direction, leaving a frame around
            // the face.
            b->setFixedSize(ToolbarPictures::kWidth, ToolbarPictures::kHeight);
            b->setIconSize(QSize(ToolbarPictures::kWidth - 4, ToolbarPictures::kHeight - 4));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setFocusPolicy(Qt::NoFocus);
            const char* tip = index == 0 ? gd.tip : bd->tip;
            if (tip)
                b->setToolTip(QString::fromLatin1(tip));
            b->setText(QString::fromLatin1(index == 0 ? gd.caption : bd->caption));
            if (index == 0)
                b->move(8, gd.top);
            else
                b->move(bd->left, bd->top);
            // At start only the index-0 group buttons show.
            b->setVisible(index == 0);
            // Each button carries its own group and index into the click handler.
            QObject::connect(b, &QToolButton::clicked, b, [this, g, index] { cmdToolbar_Click(g, index); });
            buttons[index] = b;
        }
        toolButtons_.append(buttons);
        // The pictures are set only after `toolButtons_` holds the group, because setToolPicture
        // finds the button through toolButton. The name keys are not off keys, so each button
        // starts with an on face.
        for (int index = 0; index <= gd.highest; ++index) {
            if (!buttons[index])
                continue;
            const ButtonDef* bd = index == 0 ? nullptr : findButton(g, index);
            setToolPicture(g, index, buttonName(g, index));
            Q_UNUSED(bd);
        }
    }
    // The instruments' faces show the action of the next click.
    setToolPicture(Group::Settings, 4, QStringLiteral("configengps"));
    // Keys from IsOffKey's list, so these three draw as off faces.
    setToolPicture(Group::Settings, 5, QStringLiteral("configenais"));
    setToolPicture(Group::Settings, 6, QStringLiteral("configenaisgps"));
}

// Replaces any Commands handed over before. Until the first call, runToolCommand skips every
// action that needs them.
void ChartToolbar::setCommands(Commands commands) { commands_.emplace(std::move(commands)); }

QToolButton* ChartToolbar::toolButton(ToolGroup group, int index) const
{
    const int gi = static_cast<int>(group);
    // Out-of-range group or index, as for a skipped index, yields nullptr. Callers then do
    // nothing.
    if (gi < 0 || gi >= toolButtons_.size() || index < 0 || index >= toolButtons_[gi].size())
        return nullptr;
    return toolButtons_[gi][index];
}

QString ChartToolbar::toolPicture(ToolGroup group, int index) const
{
    QToolButton* b = toolButton(group, index);
    // The key stored by setToolPicture. It is empty when the button does not exist.
    return b ? b->property("pictureKey").toString() : QString();
}

void ChartToolbar::setToolPicture(ToolGroup group, int index, const QString& key)
{
    QToolButton* b = toolButton(group, index);
    if (!b)
        return;
    // The caption and symbol come from the button's entry, or from the group's for index 0. Only
    // the key chooses on or off.
    const ButtonDef* bd = index == 0 ? nullptr : findButton(group, index);
    const GroupDef& gd = kGroups[static_cast<int>(group)];
    const QString caption = QString::fromLatin1(bd ? bd->caption : gd.caption);
    const QString symbol = QString::fromLatin1(bd ? bd->symbol : gd.symbol);
    b->setIcon(QIcon(faces_.face(key, caption, symbol)));
    b->setProperty("pictureKey", key);
}

void ChartToolbar::setViewLayers()
{
    const ConfigRecord& config = owners_.settings.Config;
    // An index without a kViewFaces entry is ignored.
    auto face = [this](int index, bool on) {
        for (const LayerFaces& f : kViewFaces)
            if (f.index == index)
                setToolPicture(ToolGroup::View, index, QString::fromLatin1(on ? f.on : f.off));
    };
    // The two Single flags are on only at exactly 1.0.
    face(1, config.ShowStreams == 1.0f);
    face(2, config.ShowTideHeights);
    face(3, config.ShowWaypoints == 1.0f);
    face(4, config.ShowWind);
    face(5, config.ShowWindOverRoute);
    // The dividers face follows the chart view's mode, not a setting.
    face(12, chartView_.DividersMode);
    face(13, config.ShowWrecksLayer);
    face(14, config.ShowObstructionsLayer);
    face(15, config.ShowUserWrecksLayer);
}

// Every click first hides the other groups' command buttons, then refreshes the faces that depend
// on modes. A group button lays out its group; any other button runs its command. Clicking an open
// group's button lays it out again rather than closing it.
void ChartToolbar::cmdToolbar_Click(ToolGroup group, int index)
{
    const ConfigRecord& config = owners_.settings.Config;
    // Only one group is open at a time.
    for (int gi = 0; gi < kToolGroups; ++gi) {
        if (gi == static_cast<int>(group))
            continue;
        // Starts at 1, so the other groups' own buttons stay visible.
        for (int i = 1; i < toolButtons_[gi].size(); ++i)
            if (toolButtons_[gi][i])
                toolButtons_[gi][i]->hide();
    }
    switch (group) {
    case ToolGroup::Settings:
        // The Settings, Route and View pictures are brought up to date before the group is shown.
        // Their modes can change outside the toolbar.
        setToolPicture(group, 3, config.MouseAttached ? QStringLiteral("configinputmouse")
                                                      : QStringLiteral("configinputtouch"));
        break;
    case ToolGroup::Route:
        setToolPicture(group, 8, chartView_.MouseWaypointMode ? QStringLiteral("ptsnapon") : QStringLiteral("ptsnap"));
        setToolPicture(group, 9, chartView_.RouteDragMode ? QStringLiteral("ptdragon") : QStringLiteral("ptdrag"));
        break;
    case ToolGroup::View:
        setViewLayers();
        break;
    default:
        break;
    }
    if (index == 0)
        layOutToolGroup(group);
    else
        runToolCommand(group, index);
    // Any View click repaints, after the command has changed the layer.
    if (group == ToolGroup::View)
        shell_.refresh();
}

// Re-lays out Settings only while one of its command buttons is visible, that is while the group
// is open. A closed group is left hidden.
void ChartToolbar::followInstrumentMode()
{
    // Starts at 1: the group button itself does not count as open.
    const QList<QToolButton*>& buttons = toolButtons_[static_cast<int>(ToolGroup::Settings)];
    for (int i = 1; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->isVisible()) {
            layOutToolGroup(ToolGroup::Settings);
            return;
        }
}

// Shows the group's command buttons in their cells. Some are left hidden by the input mode (mouse
// or touch), the instrument mode or the wrecks layer. A button that runs a menu item is greyed
// until that item has a command.
void ChartToolbar::layOutToolGroup(ToolGroup group)
{
    const int gi = static_cast<int>(group);
    const ConfigRecord& config = owners_.settings.Config;
    const bool mouse = config.MouseAttached;
    for (int index = 1; index < toolButtons_[gi].size(); ++index) {
        QToolButton* b = toolButtons_[gi][index];
        if (!b)
            continue;
        const ButtonDef* bd = findButton(group, index);
        // Every button is moved back to its defined cell before its visibility is decided.
        b->move(bd->left, bd->top);
        bool shown = true;
        switch (group) {
        case ToolGroup::Route:
            // "Add Route Pt" shows only without a mouse.
            shown = index != 6 || !mouse;
            break;
        case ToolGroup::Zoom:
            // With a mouse only "Zoom To Rect" and the two magnifiers show. Without one, the
            // magnifiers and the three chart buttons (4 to 6) show.
            if (index == 1)
                shown = mouse;
            else if (index >= 4)
                shown = !mouse;
            break;
        case ToolGroup::Settings:
            // The connect buttons of the instrument mode in use.
            if (index == 4 || index == 5)
                shown = !config.GpsThroughAis;
            else if (index == 6)
                shown = config.GpsThroughAis;
            break;
        case ToolGroup::Wrecks:
            // "Wreck Detail" needs the wrecks layer and no mouse; "Search Wrecks" needs only the
            // layer. Buttons 3 and 4 always show.
            if (index == 1)
                shown = config.ShowWrecksLayer && !mouse;
            else if (index == 2)
                shown = config.ShowWrecksLayer;
            break;
        default:
            break;
        }
        // A button that runs a menu command waits for that command.
        bool ready = true;
        if (bd->menuItem) {
            QAction* a = shell_.menuItem(QString::fromLatin1(bd->menuItem));
            // Ready only when the item exists and carries the kHasCommand property set to true.
            ready = a && a->property(ChartMenuBar::kHasCommand).toBool();
            // "Enable GPS" runs either attach or disconnect, depending on the running state. A
            // command on either item makes it ready.
            if (group == ToolGroup::Settings && index == 4) {
                QAction* off = shell_.menuItem(QStringLiteral("mnuPosGpsDisconnect"));
                ready = ready || (off && off->property(ChartMenuBar::kHasCommand).toBool());
            }
        }
        b->setEnabled(ready);
        b->setVisible(shown);
    }
}

namespace {
// Runs a menu item's command as a click on it would, also while the item
// is greyed by the program's state (the toolbar calls the command itself).
void runMenuCommand(QAction* a)
{
    // An item missing or without a command is ignored.
    if (!a || !a->property(ChartMenuBar::kHasCommand).toBool())
        return;
    if (a->isEnabled()) {
        a->trigger();
        return;
    }
    // The item is enabled only around the trigger and greyed again afterwards. Its state stays as
    // the program had set it.
    a->setEnabled(true);
    a->trigger();
    a->setEnabled(false);
}
}  // namespace

// Runs a command button. Shell menu items go through runMenuCommand; the window's own handlers
// need `commands_` and are skipped without it. After a toggle, the button's face is set from the
// state the command left behind.
void ChartToolbar::runToolCommand(ToolGroup group, int index)
{
    SettingsState& settings = owners_.settings;
    auto menu = [this](const char* name) { runMenuCommand(shell_.menuItem(QString::fromLatin1(name))); };
    auto layerFace = [this](int i, bool on) {
        for (const LayerFaces& f : kViewFaces)
            if (f.index == i)
                setToolPicture(ToolGroup::View, i, QString::fromLatin1(on ? f.on : f.off));
    };
    // Both helpers call the handler with the window's View or menu context, and do nothing before
    // setCommands.
    auto viewCommand = [this](void (*command)(const ViewCommands::Window&)) {
        if (commands_)
            command(commands_->view);
    };
    auto menuCommand = [this](void (*command)(const MenuCommands::Window&)) {
        if (commands_)
            command(commands_->menu);
    };
    // Route, Settings and Wrecks buttons not handled by index fall back to their entry's menu
    // item; File does the same for every index except 1 and 7.
    const ButtonDef* bd = findButton(group, index);
    switch (group) {
    case ToolGroup::File:
        if (index == 1) {
            if (commands_)
                commands_->navigation.mnuSelectChartVisually_Click();
        } else if (index == 7) {
            if (commands_)
                commands_->copyScreen();
        }
        else if (bd && bd->menuItem)
            menu(bd->menuItem);
        break;
    case ToolGroup::Route:
        switch (index) {
        // Start or stop is chosen by whether an animation is running now.
        case 3: menu(chartView_.AnimActive ? "mnuAnimateStop" : "mnuAnimateStart"); break;
        case 4: menu("mnurouteclear"); break;
        case 5: break;  // "Clear All": the route's commands hold the button
        case 6: menu("mnuPURouteAdd"); break;
        case 8:
            // The menu item toggles the mode. The face is read afterwards so it shows the new
            // state.
            menu("mnuMouseWayPoint");
            setToolPicture(group, 8, chartView_.MouseWaypointMode ? QStringLiteral("ptsnapon") : QStringLiteral("ptsnap"));
            break;
        case 9:
            menu("mnuRouteDrag");
            setToolPicture(group, 9, chartView_.RouteDragMode ? QStringLiteral("ptdragon") : QStringLiteral("ptdrag"));
            break;
        default:
            if (bd && bd->menuItem)
                menu(bd->menuItem);
        }
        break;
    case ToolGroup::TimeDate:
        switch (index) {
        case 1: TideTimeCommands::SelectDateAndTime(shell_, owners_); break;
        case 2: TideTimeCommands::SelectRealTime(shell_, owners_); break;
        case 3: TideTimeCommands::TideRollPlus(shell_, owners_); break;
        case 4: TideTimeCommands::TideRollMinus(shell_, owners_); break;
        default: break;
        }
        break;
    case ToolGroup::View:
        switch (index) {
        case 16: viewCommand(ViewCommands::mnuShowToolBar_Click); break;
        // Each layer command runs first. The face then reads the setting or mode it left, so it
        // matches even if the command declined to toggle.
        case 1: viewCommand(ViewCommands::mnuShowTidalStreams_Click); layerFace(1, settings.Config.ShowStreams == 1.0f); break;
        case 2: viewCommand(ViewCommands::mnushowTideHeights_Click); layerFace(2, settings.Config.ShowTideHeights); break;
        case 3: viewCommand(ViewCommands::mnuShowWaypoints_Click); layerFace(3, settings.Config.ShowWaypoints == 1.0f); break;
        case 4: menu("mnuWindDisplay"); layerFace(4, settings.Config.ShowWind); break;
        case 5: menuCommand(MenuCommands::mnuDisplayWindOverRoute_Click); layerFace(5, settings.Config.ShowWindOverRoute); break;
        case 6: viewCommand(ViewCommands::mnuViewVectors_Click); layerFace(6, settings.Config.ShowVectors); break;
        case 7: viewCommand(ViewCommands::mnuViewChartBoundaries_Click); break;
        case 11: viewCommand(ViewCommands::mnuThumbShow_Click); break;
        case 12: {
            menu("mnuDividersOn");
            layerFace(12, chartView_.DividersMode);
            break;
        }
        case 13: viewCommand(ViewCommands::ToggleWrecksLayer); layerFace(13, settings.Config.ShowWrecksLayer); break;
        case 14: {
            // Decided from the value in memory; the file's other fields
            // come back with the re-read.
            const bool on = !settings.Config.ShowObstructionsLayer;
            // The toggle goes through KeepConfigInStep, and the face is then read from
            // settings.Config as it stands after that call.
            settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowObstructionsLayer = on; });
            layerFace(14, settings.Config.ShowObstructionsLayer);
            shell_.refresh();
            break;
        }
        case 15: {
            const bool on = !settings.Config.ShowUserWrecksLayer;
            settings.KeepConfigInStep([on](ConfigRecord& c) { c.ShowUserWrecksLayer = on; });
            layerFace(15, settings.Config.ShowUserWrecksLayer);
            shell_.refresh();
            break;
        }
        default: break;
        }
        break;
    case ToolGroup::Settings:
        switch (index) {
        case 2:
            menu("mnuGPSAISConfig");
            // The instrument dialog can change GpsThroughAis. Re-laying out swaps the connect
            // buttons to the mode now in use.
            layOutToolGroup(ToolGroup::Settings);
            break;
        case 3:
            menuCommand(MenuCommands::mnuConfigMouseAttached_Click);
            // The face is read after the toggle, so it shows the input mode now in use. Other
            // groups pick up the new mode when they are next opened.
            setToolPicture(group, 3, settings.Config.MouseAttached ? QStringLiteral("configinputmouse")
                                                                   : QStringLiteral("configinputtouch"));
            break;
        // Disconnect while GPS is running, attach otherwise.
        case 4: menu(owners_.instruments.Running.GpsEnabled ? "mnuPosGpsDisconnect" : "mnuGPSattach"); break;
        case 5:
        // Both AIS buttons toggle AIS by its running state. Button 6 is the one shown when GPS
        // comes through AIS.
        case 6: menu(owners_.instruments.Running.AisEnabled ? "mnuAISDisable" : "mnuAISEnable"); break;
        default:
            if (bd && bd->menuItem)
                menu(bd->menuItem);
        }
        break;
    case ToolGroup::Zoom:
        switch (index) {
        case 1: {
            // As the pop-up's "To Rectangle", which reads its check mark.
            menuCommand(MenuCommands::mnuPUZoomRect_Click);
            break;
        }
        case 2: menuCommand(MenuCommands::mnuPUZoomIn_Click); break;
        case 3: menuCommand(MenuCommands::mnuPUZoomOut_Click); break;
        case 4:
            if (commands_)
                commands_->navigation.ZoomToChart();
            break;
        case 5:
            if (commands_)
                commands_->navigation.NextScaleChart();
            break;
        case 6: {
            if (!commands_)
                break;
            // The touch cursor stays on the same place of the sea.
            const CMQuorvel1::Position under =
                commands_->positionFromPixels(settings.Config.CursorX, settings.Config.CursorY);
            const float lat = static_cast<float>(under.lat);
            const float lon = static_cast<float>(under.lon);
            commands_->navigation.PreviousChart();
            // The same latitude and longitude are converted to pixels in the area now shown, then
            // to viewer coordinates.
            const QPoint pixel(LonToPixel(owners_.area, lon), LatToPixel(owners_.area, lat));
            const QPoint at = commands_->menu.viewer.imageToScreen(pixel);
            settings.Config.CursorX = at.x();
            settings.Config.CursorY = at.y();
            // Announces the changed cursor settings before the repaint.
            settings.Announce();
            shell_.refresh();
            break;
        }
        default: break;
        }
        break;
    case ToolGroup::Wrecks:
        // Every Wrecks button runs its entry's menu item.
        if (bd && bd->menuItem)
            menu(bd->menuItem);
        break;
    }
}
