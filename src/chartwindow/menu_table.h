#pragma once
// The chart window's menu bar as one table: every menu, item and separator
// by its control name, in menu-bar order, with the part of the program that
// installs its command. The window builds all of them from this table and
// every command is bound to an entry by name, so a name that matches no
// entry is caught by the table's test rather than ignored at run time. An
// entry whose command is not installed yet is built greyed.
#include <vector>

namespace ChartMenus {

// Who installs an item's command.
enum class Owner {
    Menu,             // a menu or submenu; opens, runs nothing
    Separator,
    NoCommand,        // shown, greyed: choosing it would do nothing
    ChartWindow,      // this window's own commands (chartwindow/)
    TideWindow,       // tide predictions window
    TidalDiamonds,    // diamond information window and its reports
    DiamondFiles,     // diamond editor, tab import, stream components files
    Exchange,         // GPX and Google Earth (KML) files
    RouteFiles,       // route files and the route dialogs
    Calculators,      // route calculator, optimum departure, results and history
    CourseOverGround, // course-over-ground and drift calculators, their export and man overboard
    Waypoints,        // waypoint files, dialogs and mouse entry of waypoints
    Instruments,      // GPS, AIS receiver and serial ports, logs, tracks
    InstrumentReplay, // NMEA log replay
    GpsUpload,        // waypoints and routes sent to the GPS receiver
    PortDiagnostics,  // the serial port diagnostics window
    TrackHistory,     // historical tracks: plot, table, deletion, track plot off
    GpsComment,       // comments in the NMEA log
    InstrumentSettings,  // the GPS and AIS settings dialog
    Ais,              // AIS target windows and display switches
    Wind,             // GRIB import and wind data, wind source and grid, converter
    WindPolars,       // wind conditions entry and the GRIB request, with the polars
    WrecksAndManual,  // wreck windows, dive sites, the manual viewer
    GeneralSettings,  // the general settings window
};

struct Entry {
    const char* name;     // control name (mnuFile, mnuViewChartBoundaries, ...)
    const char* parent;   // the menu it belongs to; "" for the menu bar, nullptr
                          // for a menu of its own (the chart's pop-up menu)
    const char* caption;  // "-" for a separator
    Owner owner;
    bool isMenu() const { return owner == Owner::Menu; }
};

// In menu-bar order; a menu comes before its entries.
const std::vector<Entry>& Table();

// Whether the part of the program that owns these commands is built into
// this program, so that its items are expected to carry their commands.
bool OwnerBuilt(Owner owner);

}  // namespace ChartMenus
