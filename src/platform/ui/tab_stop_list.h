#pragma once
// List lines whose TAB characters are column separators: a list view shows
// them at fixed tab stops, by default every eight average characters of its
// font from the line's left edge, as Platform::PrintLines prints them.
#include <QtGlobal>
#include <Qt>

class QAbstractItemView;

namespace Platform {

// Where a list's lines are drawn inside each item.
struct TabStopLayout {
    // Distance between stops in pixels; 0 gives eight average characters of
    // the list's font.
    qreal stopPx = 0;
    int leftInsetPx = 3;
    int rightInsetPx = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Installs the drawing of TABs at fixed stops on `view` (its own delegate,
// owned by the view). Lines are plain text and never wrap.
void ShowTabsAtStops(QAbstractItemView* view, TabStopLayout layout = {});

}  // namespace Platform
