#pragma once
// Windows on screens and fonts other than their designer's. A window is
// sized to the room the screen has for it, its frame included, and a button
// laid out at a designed width widens when its text needs more room, so no
// caption is cut.
#include <QSize>

class QCoreApplication;
class QObject;
class QWidget;

namespace Platform {

// The room for a top-level window's inside: the screen's free area
// (CurrentScreenMetrics, less the task bar) less the window's frame. Before
// a window is first shown its frame is not known, and a usual desktop frame
// (a title bar and thin borders) is allowed for.
QSize WindowRoom(const QWidget& window);

// Places a top-level window inside the screen's free area, its frame
// included (the frame as WindowRoom allows for it): a window larger than
// the room is first made as small as the room (not below its minimum
// size), and one that still does not fit keeps its title bar on the
// screen. A window not placed yet is first centred over the window it
// belongs to, or on the free area, as a dialog centres itself.
void PlaceInsideScreen(QWidget& window);

// From now on every top-level window of `app` (not menus or tool tips) is
// placed by PlaceInsideScreen each time it is shown by the program, after
// the window and Qt chose their place. The rule is the returned object,
// which `app` owns; deleting it ends the rule.
QObject* PlaceWindowsInsideScreen(QCoreApplication& app);

// A control shown and hidden while the window is open (a reminder, a
// panel that folds away) keeps its room in its layout while hidden, so
// that no other control moves under the pointer when it comes or goes.
void KeepRoomWhenHidden(QWidget& widget);

// Widens every push button, check box and radio button of `window` whose
// text does not fit its width, about its middle and kept inside its parent.
void WidenButtonsToTheirTexts(QWidget& window);

}  // namespace Platform
