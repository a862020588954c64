/*
 * Defines the chart window's menus as one flat table. Each row names an item, names its parent
 * item, gives its caption and gives the Owner it belongs to. Items are linked to their parents by
 * name, not by nesting, and every parent row comes above its children. The names are also the keys
 * that command code uses to reach items: bindCommand, setEnabled, setChecked, setVisible and
 * menuItem all look items up by these strings. OwnerBuilt sorts the owners into two groups: the
 * subsystems that rows are assigned to, and the three kinds that mark submenus, separators and
 * rows with no command.
 */
#include "chartwindow/menu_table.h"

namespace ChartMenus {

namespace {
// These short aliases for Owner values let each row fit on one line. WaypointCopy and
// LegacyWaypoints have no alias and are spelled out in their rows.
constexpr Owner M = Owner::Menu;
constexpr Owner Sep = Owner::Separator;
// None is used on the spacer, on the "(To Create by Mouse Point && Shift+Click)" advice line and
// on a few other rows. OwnerBuilt gives false for None, as it does for M and Sep.
constexpr Owner None = Owner::NoCommand;
// Chart rows include every name that MenuCommands::Install binds, such as mnuexit, the pop-up zoom
// items, mnuLoadOutline and mnuEditOutline. Renaming one of these rows without renaming its string
// there leaves that item without a command.
constexpr Owner Chart = Owner::ChartWindow;
constexpr Owner Tides = Owner::TideWindow;
constexpr Owner Diamonds = Owner::TidalDiamonds;
constexpr Owner DiamondFiles = Owner::DiamondFiles;
constexpr Owner Files = Owner::Exchange;
constexpr Owner Routes = Owner::RouteFiles;
constexpr Owner Calc = Owner::Calculators;
constexpr Owner Cog = Owner::CourseOverGround;
constexpr Owner Way = Owner::Waypoints;
// Eleven rows are marked Instr, and frmChart::installInstrumentCommands binds each of them by
// name: GPS and AIS enable and disable, mnuGPSCentre, mnugpsdisplay, the four recording items and
// mnuposmanual. The same file also enables and disables mnugpscomment and mnuGPSUpload, which
// belong to other owners.
constexpr Owner Instr = Owner::Instruments;
constexpr Owner Ais = Owner::Ais;
constexpr Owner Replay = Owner::InstrumentReplay;
constexpr Owner Upload = Owner::GpsUpload;
constexpr Owner Diagnostics = Owner::PortDiagnostics;
constexpr Owner History = Owner::TrackHistory;
constexpr Owner Comment = Owner::GpsComment;
constexpr Owner InstrSettings = Owner::InstrumentSettings;
constexpr Owner Wind = Owner::Wind;
constexpr Owner Polars = Owner::WindPolars;
constexpr Owner Wrecks = Owner::WrecksAndManual;
constexpr Owner Dive = Owner::DiveSites;
constexpr Owner Manual = Owner::ManualViewer;
constexpr Owner Settings = Owner::GeneralSettings;
}  // namespace

// Returns the one table for the whole program. It is a function-local static, so it is built on
// the first call, and C++ makes that first build run only once even if threads race. The reference
// stays valid until the program exits.
const std::vector<Entry>& Table()
{
    // Each row is name, parent, caption and owner. A parent of "" places the item directly on the
    // menu bar. The nullptr parent of mnuPopUp keeps the pop-up out of the bar. A caption of "-"
    // goes with Sep. In captions, & marks the shortcut letter and && shows a single ampersand, for
    // example "Point && Click at Waypoint". Rows with the M owner hold children.
    static const std::vector<Entry> table = {
        {"mnuFile", "", "&File", M},
        {"mnuSelectChartVisually", "mnuFile", "Change Chart", Chart},
        {"mnuFileSep", "mnuFile", "-", Sep},
        {"mnuSelectPrinter", "mnuFile", "Select Printer", Chart},
        {"mnuFileSep1", "mnuFile", "-", Sep},
        {"mnuWaySaveCurrent", "mnuFile", "Waypoints", M},
        {"mnuFilWayLoad", "mnuWaySaveCurrent", "Load File", Way},
        {"mnuFileWayPoints", "mnuWaySaveCurrent", "Save Waypoints As..", Way},
        {"mnuSaveCOG", "mnuFile", "Save Course Over Ground (as waypoints)", Cog},
        {"mnuFileWaySep", "mnuFile", "-", Sep},
        {"mnuRootRoute", "mnuFile", "&Route", M},
        {"mnuLoadExistRoute", "mnuRootRoute", "&Load Existing Route", Routes},
        {"mnuRouteSave", "mnuRootRoute", "&Save Current Route", Routes},
        {"mnuFileDelete", "mnuFile", "&Delete", M},
        {"mnuFileDelTrack", "mnuFileDelete", "&Historical Track", History},
        {"mnuFileWayDelete", "mnuFileDelete", "&Waypoint File", Way},
        {"mnuFileRouteDelete", "mnuFileDelete", "&Route File", Routes},
        {"FileSep1", "mnuFile", "-", Sep},
        {"mnuExport", "mnuFile", "Text &Export", M},
        {"mnuFileCOGExport", "mnuExport", "&Course Over Ground as Text", Cog},
        {"mnuFileSep6", "mnuFile", "-", Sep},
        {"mnuGoogleEarth", "mnuFile", "KML Export", M},
        {"mnuCOGToGoogle", "mnuGoogleEarth", "Course Over Ground (Current Calculation)", Files},
        {"mnuRouteExportGoogle", "mnuGoogleEarth", "Route (From File)", Files},
        {"mnuGoogleTrackExport", "mnuGoogleEarth", "Historical Tracks (From File)", Files},
        {"mnuWayPtsToGoogle", "mnuGoogleEarth", "Waypoints (From File)", Files},
        {"FilSep2", "mnuFile", "-", Sep},
        {"mnuHistoricalTrack", "mnuFile", "&Historical Track", M},
        {"mnuhistPlot", "mnuHistoricalTrack", "&Plot or Table", History},
        {"mnuremovehistplot", "mnuHistoricalTrack", "&Remove Plot", History},
        {"mnuoboardtable", "mnuFile", "Overboard Table", None},
        {"FileSep6", "mnuFile", "-", Sep},
        {"mnuexit", "mnuFile", "E&xit", Chart},

        {"mnuSelect", "", "&Select", M},
        {"mnudate", "mnuSelect", "&Date and Time", Chart},
        {"mnuselrealtime", "mnuSelect", "&Realtime Mode", Chart},
        {"mnuselectSep", "mnuSelect", "-", Sep},
        {"mnuDividersOn", "mnuSelect", "Di&viders On", Chart},

        {"mnuRoute", "", "&Route", M},
        {"mnuRteCreate", "mnuRoute", "&Create", M},
        {"mnuMouseWayPoint", "mnuRteCreate", "Point && Click at Waypoint", Chart},
        {"mnuRouteWaypoints", "mnuRteCreate", "By &Waypoint List", Routes},
        {"mnuMouseAdvice", "mnuRteCreate", "(To Create by Mouse Point && Shift+Click)", None},
        {"mnuRouteReverse", "mnuRoute", "Re&verse Route", Chart},
        {"mnuLoadExistingRoute", "mnuRoute", "&Load Existing Route", Routes},
        {"mnuSaveCurrentRoute", "mnuRoute", "&Save Current Route", Routes},
        {"mnuRouteEdit", "mnuRoute", "&Edit Route", Routes},
        {"mnuRouteSep3", "mnuRoute", "-", Sep},
        {"mnurouteclear", "mnuRoute", "Clear", Chart},
        {"mnuRouteSep4", "mnuRoute", "-", Sep},
        {"mnucalcrte", "mnuRoute", "&Calculate Course for Route", Calc},
        {"mnuCalcDiveRoute", "mnuRoute", "Calculate &Dive-Boat Route", Calc},
        {"mnuRouteOptimise", "mnuRoute", "&Calculate Optimum Route Time", Calc},
        {"mnuRouteSep2", "mnuRoute", "-", Sep},
        {"mnuCalcCOG", "mnuRoute", "Calculate Course Over &Ground (for Speed && Heading)", Cog},
        {"mnuCalcMOB", "mnuRoute", "Course Over Ground (for Object Drifting)", Cog},
        {"mnuRouteSep5", "mnuRoute", "-", Sep},
        {"mnuRouteDrag", "mnuRoute", "Drag Route Point", Chart},
        {"mnuRouteSep1", "mnuRoute", "-", Sep},
        {"mnuRouteResults", "mnuRoute", "&Results", M},
        {"mnuLastRouteResults", "mnuRouteResults", "&Show Last Results", Calc},
        {"mnuRouteSep6", "mnuRouteResults", "-", Sep},
        {"mnuRouteResultsReview", "mnuRouteResults", "&Review Calculation History", Calc},
        {"mnurouteresultsclear", "mnuRouteResults", "&Clear", Calc},

        {"mnuAnimate", "", "Animate", M},
        {"mnuAnimateStart", "mnuAnimate", "Forward", Chart},
        {"AniSep1", "mnuAnimate", "-", Sep},
        {"mnuAnimatePause", "mnuAnimate", "Pause", Chart},
        {"AniSep2", "mnuAnimate", "-", Sep},
        {"mnuAnimateReverse", "mnuAnimate", "Reverse", Chart},
        {"AniSep3", "mnuAnimate", "-", Sep},
        {"mnuAnimateStop", "mnuAnimate", "Exit Animation", Chart},

        {"mnuGPS", "", "&GPS", M},
        {"mnuGPSattach", "mnuGPS", "GPS &Enable", Instr},
        {"mnuPosGpsDisconnect", "mnuGPS", "GPS &Disable", Instr},
        {"mnuGPSCentre", "mnuGPS", "GPS &Find Position on Chart", Instr},
        {"mnugpscomment", "mnuGPS", "Enter GPS &Comment", Comment},
        {"mnuGPSUpload", "mnuGPS", "GPS &Upload", M},
        {"mnurtegpsupload", "mnuGPSUpload", "Waypoints from &Route File", Upload},
        {"mnugpswaypointupload", "mnuGPSUpload", "&Waypoint file", Upload},
        {"mnugpsdisplay", "mnuGPS", "GPS &Monitor", Instr},
        {"mnuGPSSep1", "mnuGPS", "-", Sep},
        {"mnuLogGPS", "mnuGPS", "Start Data Recording", Instr},
        {"mnuStopGPSDataLog", "mnuGPS", "Stop Data Recording", Instr},
        {"mnuGPSSep2", "mnuGPS", "-", Sep},
        {"mnuGPSReplay", "mnuGPS", "Replay Log File", Replay},
        {"mnuGPSReplayPause", "mnuGPS", "Pause Log Replay", Replay},
        {"mnuGPSReplayHalt", "mnuGPS", "Halt Log File Replay", Replay},

        {"mnuAIS", "", "&AIS", M},
        {"mnuDecode21", "mnuAIS", "Decode Type 21", Ais},
        {"mnuAISEnable", "mnuAIS", "AIS Enable", Instr},
        {"mnuAISDisable", "mnuAIS", "AIS Disable", Instr},
        {"mnuAISSep1", "mnuAIS", "-", Sep},
        {"mnuAISTargetList", "mnuAIS", "&Show AIS Target List", Ais},
        {"mnuAISSep2", "mnuAIS", "-", Sep},
        {"mnuShowAISDetails", "mnuAIS", "Display AIS Target Details (F3 Key toggles individual details)", Chart},
        {"mnuShowHistorical", "mnuAIS", "Display Historical Tracks (F4 Key toggles individual details) ", Chart},
        {"mnuAISDisplayPredicted", "mnuAIS", "Display AIS Predicted Track (F5 Key toggles individual details)   ",
         Ais},
        {"mnuAISShowHeadVect", "mnuAIS", "Display AIS Heading Vector (F6 Key toggles individual details)", Ais},
        {"mnuAISSep6", "mnuAIS", "-", Sep},
        {"mnuLogAIS", "mnuAIS", "Start AIS Data Recording", Instr},
        {"mnuStopAISDataLog", "mnuAIS", "Stop AIS Data Recording", Instr},
        {"mnuAISSep5", "mnuAIS", "-", Sep},
        {"mnuAISReplay", "mnuAIS", "Replay Log File", Replay},
        {"mnuAISReplayPause", "mnuAIS", "Pause Log Replay", Replay},
        {"mnuAISReplayHalt", "mnuAIS", "Halt Log File Replay", Replay},

        // Hidden for the whole run (the start-up shows it no more).
        {"mnuPosition", "", "&Position", M},
        {"mnuposmanual", "mnuPosition", "&Manual Entry", Instr},
        {"mnutrackoff", "mnuPosition", "Track Plot &Off", History},
        {"mnuposmobcancel", "mnuPosition", "O'board &Cancel", None},

        {"mnuTideHt", "", "&Tide Heights", M},
        {"mnuTidesCalculate", "mnuTideHt", "Calculate", Tides},

        {"mnuWind", "", "W&ind", M},
        {"mnuWindEnter", "mnuWind", "Wind Conditions", Polars},
        {"windsep1", "mnuWind", "-", Sep},
        {"mnuUserEntered", "mnuWind", "&Use Manually Entered Wind Speed && Direction", Wind},
        {"windSep3", "mnuWind", "-", Sep},
        {"mnuSmartMet", "mnuWind", "&Use GRIB Wind Speed and Direction", Wind},
        {"mnuSailDocs", "mnuWind", "&Copy Saildocs Grib Request to Clipboard (This Chart)", Polars},
        {"windsep4", "mnuWind", "-", Sep},
        {"mnuWindGribImport", "mnuWind", "&Import from GRIB File", Wind},
        {"mnuViewSmartMet", "mnuWind", "&View Imported Data", Wind},
        {"windSep2", "mnuWind", "-", Sep},
        {"mnuWindTrueApp", "mnuWind", "&True and Apparent", Wind},

        {"mnuWaypoints", "", "&Waypoints", M},
        {"mnuwaychoose", "mnuWaypoints", "&Choose Current File", Way},
        {"mnuGoToWaypoint", "mnuWaypoints", "&Locate a Waypoint Mark", Way},
        {"mnuwayedit", "mnuWaypoints", "&Waypoint Manager", Way},
        {"mnuWaySeperator1", "mnuWaypoints", "-", Sep},
        {"mnuwaycopy", "mnuWaypoints", "C&opy Between Files", Owner::WaypointCopy},
        {"mnuWaySeperator2", "mnuWaypoints", "-", Sep},
        {"mnuWayCreateNew", "mnuWaypoints", "Create &New File", Way},
        {"mnuWaySeperator3", "mnuWaypoints", "-", Sep},
        {"mnuWayMouse", "mnuWaypoints", "&Mouse Input of Waypoints", Way},
        {"mnuWaySep3", "mnuWaypoints", "-", Sep},
        {"mnuWaySave", "mnuWaypoints", "Save Waypoints As...", Way},
        // Hidden by the load; its command does nothing.
        {"mnuHazardEdit", "mnuWaypoints", "Select or Create a Hazard area", Way},

        {"mnuWrecksRoot", "", "W&recks", M},
        {"mnuSearchWrecks", "mnuWrecksRoot", "Search Wrecks", Wrecks},
        {"mnuUserWrecks", "mnuWrecksRoot", "User Wrecks", Dive},

        {"mnuView", "", "&View", M},
        {"mnuViewNormal", "mnuView", "Normal View", Chart},
        {"mnuViewSep", "mnuView", "-", Sep},
        {"mnuViewNight", "mnuView", "Decrease Brightness (Keyboard F9 Key)", Chart},
        {"mnuIncreaseIntensity", "mnuView", "Increase Brightness (Keyboard F10 Key)", Chart},
        {"ViewSep1", "mnuView", "-", Sep},
        {"mnuShowTidalStreams", "mnuView", "Show/Hide Tidal &Streams (Keyboard S key; model arrows green)", Chart},
        {"mnushowTideHeights", "mnuView", "Show/Hide Tidal Height Locations (Keyboard P key)", Chart},
        {"mnuShowWaypoints", "mnuView", "&Show/Hide Waypoints (Keyboard W key)", Chart},
        {"mnuWindDisplay", "mnuView", "Show/Hide Win&d Grid (Keyboard # key)", Wind},
        {"mnuDisplayWindOverRoute", "mnuView", "Show/Hide Wind over Route Waypoints (N key)", Chart},
        {"mnuViewVectors", "mnuView", "Show/Hide Course To Steer Construction Vectors", Chart},
        {"mnuViewWrecksShow", "mnuView", "Show/Hide Wrecks", Chart},
        {"ViewSep2", "mnuView", "-", Sep},
        {"mnuViewChartBoundaries", "mnuView", "Show/Hide Chart Boundaries", Chart},
        {"mnuSep4", "mnuView", "-", Sep},
        {"mnuThumbShow", "mnuView", "Show/Hide Thumbnail", Chart},
        {"mnuViewSep10", "mnuView", "-", Sep},
        {"mnuShowToolBar", "mnuView", "Show/Hide Toolbar", Chart},

        {"mnuConfig", "", "Configuration", M},
        {"mnuConfigProgram", "mnuConfig", "General Settings", Settings},
        // The other caption names a maker's product.
        {"mnuGPSAISConfig", "mnuConfig", "Instruments (GPS && AIS)", InstrSettings},
        {"mnuConfSep1", "mnuConfig", "-", Sep},
        {"mnuConfigMouseAttached", "mnuConfig", "Mouse Attached (check for touchscreen)", Chart},

        {"mnuHelpRoot", "", "&Help", M},
        {"mnuHelp", "mnuHelpRoot", "&Manual", M},
        {"mnuHelpOverView", "mnuHelp", "Overview", Manual},
        {"mnuMouseandKeyboard", "mnuHelp", "Mouse, Keyboard and Touch Screen", Manual},
        {"mnuHelpToolBar", "mnuHelp", "Toolbar", Manual},
        {"mnuHelpWaypoints", "mnuHelp", "Waypoints", Manual},
        {"mnuHelpRoutes", "mnuHelp", "Routes", Manual},
        {"mnuHelpPassagePlanning", "mnuHelp", "Passage Planning", Manual},
        {"mnuHelpPassagePlanDoc", "mnuHelp", "Creating a Passage Plan Document", Manual},
        {"mnuHelGPSAISUseage", "mnuHelp", "Operation with GPS and AIS", Manual},
        {"mnuHelpGPAAISInstall", "mnuHelp", "GPS and AIS Installation", Manual},
        {"mnuHelpWindGribsPolars", "mnuHelp", "Wind, Gribs and Polar Plots", Manual},
        {"mnuHelpSep4", "mnuHelp", "-", Sep},
        {"mnuHelpManual", "mnuHelp", "Full Manual", Manual},
        {"mnuHelpGap", "mnuHelpRoot", "-", Sep},
        {"mnuQuickHelp", "mnuHelpRoot", "Quick Instructions", Chart},
        {"mnuHelpSep1", "mnuHelpRoot", "-", Sep},
        {"mnuCommsMonitor", "mnuHelpRoot", "Comms Ports Diagnostics", Diagnostics},
        {"mnuAbout", "mnuHelpRoot", "About", Chart},
        {"mnuUtils", "mnuHelpRoot", "Utilities", M},
        {"mnuConverttoGPX", "mnuUtils", "Convert Existing Waypoints to GPX", Owner::LegacyWaypoints},
        {"mnuConvertRouteToGPX", "mnuUtils", "Convert Existing Routes to GPX", Routes},
        {"mnuTextFileImport", "mnuUtils", "Import Text File (Route or Waypoints)", Routes},

        // Spacer: pushes the two tide-stepping items to the right.
        {"mnuGap", "", "                       ", None},
        {"mnuTideRollPlus", "", "   Tides >> ", Chart},
        {"mnuTideRollMinus", "", "   << Tides   ", Chart},

        // Revealed from the general settings window; hidden at every start.
        {"mnuTools", "", "       Tools", M},
        {"mnuDiamondsEdit", "mnuTools", "Edit Tidal Diamonds", DiamondFiles},
        {"mnuSaveTidalDiamonds", "mnuTools", "Save Tidal Diamonds", None},
        {"mnuStreamstoCSV", "mnuTools", "Streams to CSV", DiamondFiles},
        {"mnuLoadOutline", "mnuTools", "Load Coastline Outline", Chart},
        {"mnuEditOutline", "mnuTools", "Edit Coastline Outline", Chart},

        // The chart's pop-up menu; never in the menu bar.
        {"mnuPopUp", nullptr, "PopUp", M},
        {"mnuPUSetCursorPos", "mnuPopUp", "Set Cursor Position", Chart},
        {"mnuPUSep10", "mnuPopUp", "-", Sep},
        {"mnuZoom", "mnuPopUp", "Zoom", M},
        {"mnuPUZoomToChart", "mnuZoom", "To Chart", Chart},
        {"mnuPUZoomNextScale", "mnuZoom", "In a Chart", Chart},
        {"mnuPUPrevChart", "mnuZoom", "Out a Chart", Chart},
        {"mnuSep5", "mnuZoom", "-", Sep},
        {"mnuPUZoomRect", "mnuZoom", "To Rectangle", Chart},
        {"mnuPUZoomtoWidth", "mnuZoom", "To Width", Chart},
        {"mnuPUZoomToHeight", "mnuZoom", "To Height", Chart},
        {"mnuZoom10", "mnuZoom", "100% View (Full Scale)", Chart},
        {"mnuPUSep4", "mnuPopUp", "-", Sep},
        {"mnuPUZoomIn", "mnuPopUp", "Zoom In", Chart},
        {"mnuPUZoomOut", "mnuPopUp", "Zoom Out", Chart},
        {"mnuPUSep12", "mnuPopUp", "-", Sep},
        {"mnuPURouteAdd", "mnuPopUp", "Add Route Point", Chart},
        {"mnupusp2", "mnuPopUp", "-", Sep},
        {"mnuPUDivHome", "mnuPopUp", "Dividers Home", Chart},
        {"mnuPuSepDiv", "mnuPopUp", "-", Sep},
        {"mnuPUDeleteRoutePoint", "mnuPopUp", "Delete Route Point", Chart},
        {"mnuPUInsert", "mnuPopUp", "Insert Route Point", Chart},
        {"mnuPUSep3", "mnuPopUp", "-", Sep},
        {"mnuPUTidalHeightDetails", "mnuPopUp", "Tidal Height Details", Tides},
        {"mnuPUTidalStreamDetails", "mnuPopUp", "Tidal Stream Details", Diamonds},
        {"mnuPUSepTides", "mnuPopUp", "-", Sep},
        {"mnuPUAISDetails", "mnuPopUp", "AIS Target Details", Ais},
        {"mnuWreckDetails", "mnuPopUp", "Wreck/Obstruction Details", Wrecks},
    };
    return table;
}

// Returns true for exactly the twenty-five owners named in the cases below and false for
// everything else. In the table, every owner except M, Sep and None is one of these twenty-five,
// so a row gets true exactly when it is neither a submenu holder, a separator nor a row with no
// command.
bool OwnerBuilt(Owner owner)
{
    switch (owner) {
    case Owner::ChartWindow:
    case Owner::TideWindow:
    case Owner::Wind:
    case Owner::Ais:
    case Owner::WindPolars:
    case Owner::RouteFiles:
    case Owner::Calculators:
    case Owner::CourseOverGround:
    case Owner::TidalDiamonds:
    case Owner::DiamondFiles:
    case Owner::Instruments:
    case Owner::Waypoints:
    case Owner::WaypointCopy:
    case Owner::LegacyWaypoints:
    case Owner::WrecksAndManual:
    case Owner::ManualViewer:
    case Owner::DiveSites:
    case Owner::Exchange:
    case Owner::InstrumentSettings:
    case Owner::PortDiagnostics:
    case Owner::GeneralSettings:
    case Owner::GpsUpload:
    case Owner::InstrumentReplay:
    case Owner::TrackHistory:
    case Owner::GpsComment:
        // The listed cases include WaypointCopy and LegacyWaypoints, which have no alias above.
        // Adding a new owner to the table without adding a case here makes OwnerBuilt return false
        // for it.
        return true;
    // Menu, Separator, NoCommand and any Owner value without a case above fall through to this
    // default and return false.
    default:
        return false;
    }
}

}  // namespace ChartMenus
