// Lists with TAB columns: the column after a TAB starts at the layout's stop,
// counted from the item's left inset, whatever the stop and the inset.
#include "support/gui_app.h"
#include "platform/ui/tab_stop_list.h"

#include <QFontMetricsF>
#include <QImage>
#include <QListView>
#include <QStringListModel>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// True when column `x` of the first row holds a pixel much darker than the
// background.
bool inked(const QImage& image, int rowHeight, int x)
{
    const int background = qGray(image.pixel(image.width() - 1, 1));
    for (int y = 0; y < rowHeight; ++y)
        if (qGray(image.pixel(x, y)) + 80 < background)
            return true;
    return false;
}

// The leftmost inked column at or after `from`; -1 when there is none.
int firstInk(const QImage& image, int rowHeight, int from)
{
    for (int x = from; x < image.width(); ++x)
        if (inked(image, rowHeight, x))
            return x;
    return -1;
}

}  // namespace

TEST(TabStopList, TheColumnAfterATabStartsAtTheStop)
{
    TestSupport::GuiApp();
    struct Case {
        std::string_view name;
        Platform::TabStopLayout layout;
    };
    const Case cases[] = {
        {"eight average characters", {}},
        {"fixed stop and inset", {.stopPx = 80, .leftInsetPx = 4}},
        {"centred in the row", {.leftInsetPx = 3, .rightInsetPx = 3, .alignment = Qt::AlignLeft | Qt::AlignVCenter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QListView view;
        view.setFrameShape(QFrame::NoFrame);
        QStringListModel model({QStringLiteral("I\tI")});
        view.setModel(&model);
        Platform::ShowTabsAtStops(&view, c.layout);
        view.resize(400, 60);
        view.show();
        const QImage image = view.viewport()->grab().toImage();
        const int rowHeight = view.sizeHintForRow(0);
        const qreal stop =
            c.layout.stopPx > 0 ? c.layout.stopPx : QFontMetricsF(view.font()).averageCharWidth() * 8;
        const int first = firstInk(image, rowHeight, 0);
        ASSERT_GE(first, 0);
        EXPECT_NEAR(first, c.layout.leftInsetPx, 3);
        // The second "I", past the first one's own ink.
        int gap = first;
        while (gap < image.width() && inked(image, rowHeight, gap))
            ++gap;
        const int second = firstInk(image, rowHeight, gap);
        ASSERT_GE(second, 0);
        EXPECT_NEAR(second, c.layout.leftInsetPx + stop, 3);
    }
}
