#pragma once
// The chart window's menus: every menu, item and separator of the menu
// table (chartwindow/menu_table.h) on the window's menu bar, and the chart's
// pop-up menu, each found by its control name. Commands are bound to items
// by name; an item stays greyed until its command is bound, and a name that
// matches no entry of the table is listed (the table's test names it).
#include "core/ui/chart_shell.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;

class ChartMenuBar : public QObject {
public:
    // Builds the whole table on `window`'s menu bar.
    explicit ChartMenuBar(QMainWindow& window);

    // The item named `name`; nullptr when the table has none.
    QAction* menuItem(const QString& name) const { return items_.value(name); }
    // The menu named `name`; nullptr (and the name listed) when none.
    QMenu* menuNamed(const QString& name);
    // Binds `command` to the item `name`: enabled from then on unless it
    // was greyed on purpose. A name that is not an item binds nothing.
    QAction* bindCommand(const QString& name, std::function<void()> command);
    // The same for an item with a check mark: the command reads the mark as
    // it was before the click (Qt flips it before `triggered`, so it is
    // flipped back first).
    QAction* bindCheckable(const QString& name, std::function<void()> command);
    // The item `name` of the table for a caller that connects it itself; a
    // name outside the table still gets an item in `menu`, so that its
    // command works, and is listed.
    QAction* addMenuItem(const QString& menu, const QString& name, const QString& caption);
    // Shows, enables or checks an item (an item without a command stays
    // greyed); a name outside the table is listed.
    void setVisible(const QString& name, bool on);
    void setEnabled(const QString& name, bool on);
    void setChecked(const QString& name, bool on);
    void applyMenuStates(const MenuStates& states);
    // Every menu of the table, the pop-up included.
    QList<QMenu*> allMenus() const { return menus_.values(); }
    // The item `name`, listing the name when the table has no such item.
    QAction* knownItem(const QString& name);
    // Every menu or item name used so far that the table does not hold;
    // empty in a sound build.
    const QStringList& UnknownMenuNames() const { return unknownMenuNames_; }

    // Properties an item carries: a command is bound; the visibility and
    // enabled state asked for (shown only once a command is bound).
    static constexpr const char* kHasCommand = "quorvelHasCommand";
    static constexpr const char* kWantedVisible = "quorvelWantedVisible";
    static constexpr const char* kWantedEnabled = "quorvelWantedEnabled";

private:
    void applyVisibility(QAction* a);

    QMainWindow& window_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QStringList unknownMenuNames_;
};
