#pragma once
// What the program needs to know of the screen. The windowing layer
// (platform/ui) installs a provider that asks the primary screen; without one
// (command-line use, tests of the computation) a 96 dpi 1024 x 768 screen
// with no task bar is assumed.
#include <functional>

namespace Platform {

struct ScreenMetrics {
    double logicalDpiX = 96;
    double logicalDpiY = 96;
    int widthPx = 1024;
    int heightPx = 768;
    int taskbarHeightPx = 0;  // screen height less the height free for windows
    int sidePanelsWidthPx = 0;  // screen width less the width free for windows
    // The top left corner of the area free for windows on the desktop (a
    // panel at the top or the left of the screen moves it).
    int freeLeftPx = 0;
    int freeTopPx = 0;
};

using ScreenMetricsProvider = std::function<ScreenMetrics()>;

ScreenMetrics CurrentScreenMetrics();
// Returns the provider it replaces.
ScreenMetricsProvider SetScreenMetricsProvider(ScreenMetricsProvider provider);

}  // namespace Platform
