#pragma once
// Where the controls of a window stand, to tell whether a click moved any
// of them under the pointer. Header only.
#include <QAbstractButton>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>

namespace TestSupport {

using WidgetPlaces = std::map<const QWidget*, QRect>;

// Every control shown in `window` with its rectangle in the window.
inline WidgetPlaces ShownPlaces(const QWidget& window)
{
    WidgetPlaces places;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisibleTo(&window))
            places[w] = QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    return places;
}

// The controls shown both times whose rectangle changed, named by their
// object name, class and text.
inline QStringList MovedBetween(const WidgetPlaces& before, const WidgetPlaces& after)
{
    QStringList moved;
    for (const auto& [w, was] : before) {
        const auto now = after.find(w);
        if (now == after.end() || now->second == was)
            continue;
        QString text;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            text = b->text();
        else if (const auto* l = qobject_cast<const QLabel*>(w))
            text = l->text();
        moved << QStringLiteral("%1 %2 \"%3\" from %4,%5 %6x%7 to %8,%9 %10x%11")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
                     .arg(was.x())
                     .arg(was.y())
                     .arg(was.width())
                     .arg(was.height())
                     .arg(now->second.x())
                     .arg(now->second.y())
                     .arg(now->second.width())
                     .arg(now->second.height());
    }
    return moved;
}

}  // namespace TestSupport
