#include "chartwindow/chart_menu_bar.h"

#include "chartwindow/menu_table.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

ChartMenuBar::ChartMenuBar(QMainWindow& window) : QObject(&window), window_(window)
{
    // Every menu, item and separator of the table, in its order. An item
    // stays greyed until its command is bound.
    for (const ChartMenus::Entry& e : ChartMenus::Table()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        QAction* a = nullptr;
        if (e.isMenu()) {
            QMenu* m = nullptr;
            if (!e.parent)
                m = new QMenu(caption, &window_);
            else if (*e.parent)
                m = menus_.value(QString::fromLatin1(e.parent))->addMenu(caption);
            else
                m = window_.menuBar()->addMenu(caption);
            m->setObjectName(name);
            menus_.insert(name, m);
            a = m->menuAction();
        } else {
            QWidget* parent = *e.parent ? static_cast<QWidget*>(menus_.value(QString::fromLatin1(e.parent)))
                                        : static_cast<QWidget*>(window_.menuBar());
            a = new QAction(caption == QLatin1String("-") ? QString() : caption, parent);
            a->setSeparator(caption == QLatin1String("-"));
            parent->addAction(a);
        }
        a->setObjectName(name);
        a->setProperty(kWantedVisible, true);
        a->setProperty(kWantedEnabled, true);
        items_.insert(name, a);
    }
    for (QAction* a : std::as_const(items_))
        applyVisibility(a);
}

void ChartMenuBar::applyVisibility(QAction* a)
{
    // An item whose command is not installed yet stays in its menu, greyed:
    // the menu bar always shows the program's whole set of commands.
    a->setVisible(a->property(kWantedVisible).toBool());
    const bool commandReady = a->menu() || a->isSeparator() || a->property(kHasCommand).toBool();
    a->setEnabled(a->property(kWantedEnabled).toBool() && commandReady);
}

QMenu* ChartMenuBar::menuNamed(const QString& name)
{
    QMenu* m = menus_.value(name);
    if (!m)
        unknownMenuNames_ << name;
    return m;
}

QAction* ChartMenuBar::bindCommand(const QString& name, std::function<void()> command)
{
    QAction* a = menuItem(name);
    if (!a || a->menu() || a->isSeparator()) {
        unknownMenuNames_ << name;
        return nullptr;
    }
    a->setProperty(kHasCommand, true);
    connect(a, &QAction::triggered, this, [command = std::move(command)] { command(); });
    applyVisibility(a);
    return a;
}

QAction* ChartMenuBar::bindCheckable(const QString& name, std::function<void()> command)
{
    QAction* a = menuItem(name);
    if (a)
        a->setCheckable(true);
    return bindCommand(name, [a, command = std::move(command)] {
        if (a)
            a->setChecked(!a->isChecked());
        command();
    });
}

QAction* ChartMenuBar::addMenuItem(const QString& menu, const QString& name, const QString& caption)
{
    if (QAction* a = menuItem(name)) {
        // A command of the table: the caller connects it.
        a->setProperty(kHasCommand, true);
        applyVisibility(a);
        return a;
    }
    // Not in the table: made so that the command works, and listed so that
    // the table's test names it.
    unknownMenuNames_ << name;
    QMenu* m = menus_.value(menu);
    QAction* a = m ? m->addAction(caption) : window_.menuBar()->addAction(caption);
    a->setObjectName(name);
    items_.insert(name, a);
    return a;
}

QAction* ChartMenuBar::knownItem(const QString& name)
{
    QAction* a = items_.value(name);
    if (!a)
        unknownMenuNames_ << name;
    return a;
}

void ChartMenuBar::setVisible(const QString& name, bool on)
{
    // An item already as wanted is left alone: the subsystems' states are
    // applied whole, often, and mostly unchanged.
    if (QAction* a = knownItem(name); a && a->property(kWantedVisible).toBool() != on) {
        a->setProperty(kWantedVisible, on);
        applyVisibility(a);
    }
}

void ChartMenuBar::setEnabled(const QString& name, bool on)
{
    if (QAction* a = knownItem(name); a && a->property(kWantedEnabled).toBool() != on) {
        a->setProperty(kWantedEnabled, on);
        applyVisibility(a);
    }
}

void ChartMenuBar::setChecked(const QString& name, bool on)
{
    if (QAction* a = knownItem(name); a && !(a->isCheckable() && a->isChecked() == on)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

void ChartMenuBar::applyMenuStates(const MenuStates& states)
{
    for (const MenuItemState& state : states) {
        if (state.visible)
            setVisible(state.name, *state.visible);
        if (state.enabled)
            setEnabled(state.name, *state.enabled);
        if (state.checked)
            setChecked(state.name, *state.checked);
    }
}
