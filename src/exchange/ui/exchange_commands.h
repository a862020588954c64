#pragma once
// The File menu's KML exports: the course over ground of the last
// calculation (its name asked in an input box), and the route, waypoint and
// track export windows, each opened modally over the chart window.
#include <QDate>

class ChartShell;
class RouteState;
class SeaAreaState;
class SettingsState;

namespace ExchangeCommands {

void Install(ChartShell& shell, RouteState& route, SettingsState& settings, SeaAreaState& area);

// The course-over-ground export as the menu runs it, on the day `today`
// (the default name is "COG " and that day as "dd MMM yyyy").
void ExportCourseOverGround(RouteState& route, SettingsState& settings, QDate today);

}  // namespace ExchangeCommands
