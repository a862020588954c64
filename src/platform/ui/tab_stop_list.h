#pragma once
// List lines whose TAB characters are column separators: a list view shows
// them at fixed tab stops, every eight average characters of its font from
// the line's left edge, as Platform::PrintLines prints them.
class QAbstractItemView;

namespace Platform {

// Installs the drawing of TABs at fixed stops on `view` (its own delegate,
// owned by the view).
void ShowTabsAtStops(QAbstractItemView* view);

}  // namespace Platform
