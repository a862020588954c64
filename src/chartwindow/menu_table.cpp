#include "chartwindow/menu_table.h"

namespace ChartMenus {

const std::vector<Entry>& Table()
{
    static const std::vector<Entry> table = {
        {"mnuFile", "", "&File", true},
        {"mnuSelectChartVisually", "mnuFile", "Change Chart"},
        {"mnuFileSep", "mnuFile", "-"},
        {"mnuSelectPrinter", "mnuFile", "Select Printer"},
        {"mnuFileSep1", "mnuFile", "-"},
        {"mnuWaySaveCurrent", "mnuFile", "Waypoints"},
        {"mnuFileWaySep", "mnuFile", "-"},
        {"mnuSaveCOG", "mnuFile", "Save Course Over Ground (as waypoints)"},
        {"mnuFileDelete", "mnuFile", "&Delete"},
        {"FileSep1", "mnuFile", "-"},
        {"mnuExport", "mnuFile", "Text &Export"},
        {"mnuFileSep6", "mnuFile", "-"},
        {"mnuGoogleEarth", "mnuFile", "Google Earth Export"},
        {"FilSep2", "mnuFile", "-"},
        {"mnuHistoricalTrack", "mnuFile", "&Historical Track"},
        {"mnuoboardtable", "mnuFile", "Overboard Table"},
        {"FileSep6", "mnuFile", "-"},
        {"mnuExit", "mnuFile", "E&xit"},

        {"mnuView", "", "&View", true},
        {"mnuViewChartBoundaries", "mnuView", "Show/Hide Chart Boundaries"},
        {"mnuShowTidalStreams", "mnuView", "Show/Hide Tidal &Streams (Keyboard S key; model arrows green)"},
        {"mnushowTideHeights", "mnuView", "Show/Hide Tidal Height Locations (Keyboard P key)"},
        {"mnuShowWaypoints", "mnuView", "&Show/Hide Waypoints (Keyboard W key)"},
        {"mnuViewWrecksShow", "mnuView", "Show/Hide Wrecks"},
        {"mnuViewVectors", "mnuView", "Show/Hide Course To Steer Construction Vectors"},
        {"mnuWindDisplay", "mnuView", "Show/Hide Win&d Grid (Keyboard # key)"},
        {"mnuDisplayWindOverRoute", "mnuView", "Show/Hide Wind over Route Waypoints (N key)"},
        {"mnuViewSep1", "mnuView", "-"},
        {"mnuThumbShow", "mnuView", "Show/Hide Thumbnail"},
        {"mnuShowToolBar", "mnuView", "Show Toolbar"},
        {"mnuViewSep2", "mnuView", "-"},
        {"mnuViewNight", "mnuView", "Decrease Brightness (Keyboard F9 Key)"},
        {"mnuIncreaseIntensity", "mnuView", "Increase Brightness (Keyboard F10 Key)"},
        {"mnuViewNormal", "mnuView", "Normal View"},
        {"mnuViewSep3", "mnuView", "-"},
        {"mnuZoomIn", "mnuView", "Zoom &In"},
        {"mnuZoomOut", "mnuView", "Zoom &Out"},

        {"mnuZoom", "", "&Zoom", true},
        {"mnuPUZoomToChart", "mnuZoom", "To Chart"},
        {"mnuPUZoomNextScale", "mnuZoom", "In a Chart"},
        {"mnuPUPrevChart", "mnuZoom", "Out a Chart"},

        {"mnuSelect", "", "&Select", true},
        {"mnudate", "mnuSelect", "&Date and Time"},
        {"mnuselrealtime", "mnuSelect", "&Realtime Mode"},

        {"mnuRootRoute", "", "&Route", true},
        {"mnucalcrte", "mnuRootRoute", "&Calculate Route"},
        {"mnuRouteResults", "mnuRootRoute", "Route &Results"},
        {"mnuRouteOptimise", "mnuRootRoute", "&Calculate Optimum Route Time"},
        {"mnuCalcCOG", "mnuRootRoute", "Calculate Course Over &Ground (for Speed && Heading)"},
        {"mnuRouteSave", "mnuRootRoute", "&Save Route"},

        {"mnuWaypoints", "", "&Waypoints", true},
        {"mnuHazardEdit", "mnuWaypoints", "&Hazard Areas"},

        {"mnuGPS", "", "&GPS", true},
        {"mnuPosGpsDisconnect", "mnuGPS", "GPS &Disable"},
        {"mnugpscomment", "mnuGPS", "Enter GPS &Comment"},
        {"mnuGPSUpload", "mnuGPS", "GPS &Upload"},
        {"mnugpsdisplay", "mnuGPS", "GPS &Monitor"},
        {"mnuGPSCentre", "mnuGPS", "GPS &Find Position on Chart"},
        {"mnutrackoff", "mnuGPS", "Track Plot &Off"},
        {"mnuLogGPS", "mnuGPS", "Start Data Recording"},
        {"mnuStopGPSDataLog", "mnuGPS", "Stop Data Recording"},
        {"mnuGPSReplayPause", "mnuGPS", "Pause Log Replay"},
        {"mnuGPSReplayHalt", "mnuGPS", "Halt Log File Replay"},

        {"mnuAIS", "", "&AIS", true},
        {"mnuAISEnable", "mnuAIS", "AIS Enable"},
        {"mnuAISDisable", "mnuAIS", "AIS Disable"},
        {"mnuAISTargetList", "mnuAIS", "&Show AIS Target List"},
        {"mnuShowAISDetails", "mnuAIS", "Display AIS Target Details (F3 Key toggles individual details)"},
        {"mnuShowHistorical", "mnuAIS", "Display Historical Tracks (F4 Key toggles individual details) "},
        {"mnuAISDisplayPredicted", "mnuAIS", "Display AIS Predicted Track (F5 Key toggles individual details) "},
        {"mnuAISShowHeadVect", "mnuAIS", "Display AIS Heading Vector (F6 Key toggles individual details)"},
        {"mnuLogAIS", "mnuAIS", "Start AIS Data Recording"},
        {"mnuStopAISDataLog", "mnuAIS", "Stop AIS Data Recording"},
        {"mnuAISReplay", "mnuAIS", "Replay Log File"},
        {"mnuAISReplayPause", "mnuAIS", "Pause Log Replay"},
        {"mnuAISReplayHalt", "mnuAIS", "Halt Log File Replay"},

        {"mnuWind", "", "W&ind", true},
        {"mnuUserEntered", "mnuWind", "&Use Manually Entered Wind Speed && Direction"},
        {"mnuSmartMet", "mnuWind", "&Use GRIB Wind Speed and Direction"},

        {"mnuWrecksRoot", "", "W&recks", true},
        {"mnuUserWrecks", "mnuWrecksRoot", "User Wrecks"},

        {"mnuAnimate", "", "Animate", true},
        {"mnuAnimateStart", "mnuAnimate", "&Start"},
        {"mnuAnimatePause", "mnuAnimate", "&Pause"},
        {"mnuAnimateReverse", "mnuAnimate", "&Reverse"},
        {"mnuAnimateStop", "mnuAnimate", "S&top"},

        {"mnuPosition", "", "&Position", true},
        {"mnuposmobcancel", "mnuPosition", "&Cancel Man Overboard"},

        {"mnuTools", "", "&Tools", true},
        {"mnuGPSAISConfig", "mnuTools", "Instruments (GPS & AIS)"},
        {"mnuConfigMouseAttached", "mnuTools", "Touch Input (Click for Mouse Input)"},

        {"mnuHelp", "", "&Help", true},
        {"mnuHelGPSAISUseage", "mnuHelp", "Operation with GPS and AIS"},

        // The chart's pop-up menu; never in the menu bar.
        {"mnuPopUp", nullptr, "PopUp", true},
        {"mnuPuSepDiv", "mnuPopUp", "-"},
        {"mnuPUDivHome", "mnuPopUp", "Dividers Home"},
        {"mnuPUSep10", "mnuPopUp", "-"},
        {"mnuPUSetCursorPos", "mnuPopUp", "Set Cursor Position"},

        // Commands on the menu bar itself.
        {"mnuTideRollPlus", "", "   Tides >> "},
        {"mnuTideRollMinus", "", "   << Tides   "},
        {"mnuGap", "", " "},
    };
    return table;
}

}  // namespace ChartMenus
