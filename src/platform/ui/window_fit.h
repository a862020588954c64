#pragma once
// Windows on screens and fonts other than their designer's. A window is
// sized to the room the screen has for it, its frame included, and a button
// laid out at a designed width widens when its text needs more room, so no
// caption is cut.
#include <QSize>
#include <QString>

class QCoreApplication;
class QObject;
class QAbstractItemView;
class QLineEdit;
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

// The width a top-level window needs for the desktop to show `title` whole
// in its title bar: the text in a title bar's bold face and the icon and
// the minimise, maximise and close buttons beside it, at most the screen's
// room. A short message ("File Imported") otherwise makes a box so narrow
// that its title shows as "...".
int TitleBarWidth(const QWidget& window, const QString& title);

// Makes a one-line box at least as wide as it needs to show `sample` whole
// (its frame and margins included): a box narrower than its text shows
// only the text's end (".07360692" of "0.07360692").
void WidenBoxToText(QLineEdit& box, const QString& sample);

// Makes a list at least as wide as its widest line (and its frame and
// vertical scroll bar), at most `maxWidthPx`.
void WidenListToItsLines(QAbstractItemView& view, int maxWidthPx);

}  // namespace Platform
