#include "platform/ui/tab_stop_list.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace Platform {

namespace {

constexpr int kTabStopChars = 8;  // as the printed lists

class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        const QStyle* style = o.widget ? o.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        QTextOption to;
        to.setWrapMode(QTextOption::NoWrap);
        to.setTabStopDistance(QFontMetricsF(o.font).averageCharWidth() * kTabStopChars);
        p->save();
        p->setFont(o.font);
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Plain text: QPainter never reads markup.
        p->drawText(QRectF(o.rect.adjusted(3, 0, 0, 0)), text, to);
        p->restore();
    }
};

}  // namespace

void ShowTabsAtStops(QAbstractItemView* view)
{
    view->setItemDelegate(new TabStopDelegate(view));
}

}  // namespace Platform
