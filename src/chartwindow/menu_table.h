#pragma once
// The chart window's menu bar as one table: every menu, item and separator
// by its control name, in menu-bar order. The window builds all of them from
// this table and every command is bound to an entry by name, so a name that
// matches no entry is caught by the table's test rather than ignored at run
// time. An entry whose command is not installed yet is built greyed.
#include <vector>

namespace ChartMenus {

struct Entry {
    const char* name;     // control name (mnuFile, mnuViewChartBoundaries, ...)
    const char* parent;   // the menu it belongs to; "" for the menu bar, nullptr
                          // for a menu of its own (the chart's pop-up menu)
    const char* caption;  // "-" for a separator
    bool menu = false;    // a menu that holds entries (the pop-up menu too)
};

// In menu-bar order; a menu comes before its entries.
const std::vector<Entry>& Table();

}  // namespace ChartMenus
