/*
 * A list delegate that draws each item's text with TAB characters at fixed stops. paint first lets
 * the style draw the item with its text removed, then draws the saved text itself, unwrapped,
 * inside the item's rect narrowed by the insets, in the palette's text or highlighted-text colour.
 * ShowTabsAtStops installs one delegate per view, parented to it.
 */
#include "platform/ui/tab_stop_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace Platform {

namespace {

constexpr int kTabStopChars = 8;  // as the printed lists

class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(TabStopLayout layout, QObject* parent) : QStyledItemDelegate(parent), layout_(layout) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        // The item's background, selection and focus without its text.
        const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        QTextOption to(layout_.alignment);
        to.setWrapMode(QTextOption::NoWrap);
        // A stopPx of 0 or less falls back to eight average characters of the item's font: a
        // 7-pixel average gives stops 56 pixels apart.
        to.setTabStopDistance(layout_.stopPx > 0 ? layout_.stopPx
                                                 : QFontMetricsF(o.font).averageCharWidth() * kTabStopChars);
        p->save();
        p->setFont(o.font);
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Plain text: QPainter never reads markup.
        p->drawText(QRectF(o.rect.adjusted(layout_.leftInsetPx, 0, -layout_.rightInsetPx, 0)), text, to);
        p->restore();
    }

private:
    TabStopLayout layout_;
};

}  // namespace

void ShowTabsAtStops(QAbstractItemView* view, TabStopLayout layout)
{
    view->setItemDelegate(new TabStopDelegate(layout, view));
}

}  // namespace Platform
