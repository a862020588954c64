#include "platform/ui/window_fit.h"

#include "platform/screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMargins>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

namespace Platform {
namespace {

// A usual desktop frame: a title bar and borders (the largest of the
// common desktops' defaults).
constexpr int kAssumedTitleBarPx = 36;
constexpr int kAssumedBorderPx = 5;
// A title bar's window icon and its three buttons with their spacing, and
// the margins at either end (the widest of the common desktops' themes).
constexpr int kTitleBarButtonsPx = 4 * 32;
constexpr int kTitleBarMarginsPx = 2 * 16;

// The width a button needs to show its whole text.
int NeededWidth(const QAbstractButton& b)
{
    if (!qobject_cast<const QPushButton*>(&b))
        return b.sizeHint().width();
    QString text = b.text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.icon = b.icon();
    opt.iconSize = b.iconSize();
    const int contents = b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b).width();
    int needed = b.fontMetrics().horizontalAdvance(text);
    if (!b.icon().isNull())
        needed += b.iconSize().width() + 4;
    // The button's frame and margins stay as they are; a pixel to spare.
    return needed + (b.width() - contents) + 2;
}

// The frame round a top-level window's inside: the desktop's once the
// window is shown with one, a usual frame before.
QMargins FrameOf(const QWidget& window)
{
    if (window.isVisible() && window.frameGeometry().size() != window.size()) {
        const QRect f = window.frameGeometry(), g = window.geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    return QMargins(kAssumedBorderPx, kAssumedTitleBarPx, kAssumedBorderPx, kAssumedBorderPx);
}

// The part of the desktop free for windows.
QRect FreeArea()
{
    const ScreenMetrics screen = CurrentScreenMetrics();
    return QRect(screen.freeLeftPx, screen.freeTopPx, std::max(1, screen.widthPx - screen.sidePanelsWidthPx),
                 std::max(1, screen.heightPx - screen.taskbarHeightPx));
}

// Where a window's frame starts along one axis: inside [low, high] when it
// fits, at `low` when it does not.
int Inside(int at, int size, int low, int high)
{
    return std::max(low, std::min(at, high - size + 1));
}

class WindowPlacer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
                !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                PlaceInsideScreen(*w);
        }
        return false;
    }
};

}  // namespace

QSize WindowRoom(const QWidget& window)
{
    const QMargins frame = FrameOf(window);
    const QRect free = FreeArea();
    return QSize(std::max(1, free.width() - frame.left() - frame.right()),
                 std::max(1, free.height() - frame.top() - frame.bottom()));
}

void PlaceInsideScreen(QWidget& window)
{
    const QMargins frame = FrameOf(window);
    const QRect free = FreeArea();
    const QSize room = WindowRoom(window);
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(std::max(window.minimumWidth(), std::min(window.width(), room.width())),
                      std::max(window.minimumHeight(), std::min(window.height(), room.height())));
    // A top-level window's position is that of its frame.
    QRect outer(window.pos(), window.size().grownBy(frame));
    if (!window.testAttribute(Qt::WA_Moved)) {
        const QWidget* over = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        outer.moveCenter(over && over->isVisible() ? over->frameGeometry().center() : free.center());
    }
    outer.moveTopLeft(QPoint(Inside(outer.left(), outer.width(), free.left(), free.right()),
                             Inside(outer.top(), outer.height(), free.top(), free.bottom())));
    window.move(outer.topLeft());
}

QObject* PlaceWindowsInsideScreen(QCoreApplication& app)
{
    auto* placer = new WindowPlacer(&app);
    app.installEventFilter(placer);
    return placer;
}

void KeepRoomWhenHidden(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

int TitleBarWidth(const QWidget& window, const QString& title)
{
    // Desktops draw titles bold and often a point larger than the
    // application's text.
    QFont font = window.font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 1);
    const int text = QFontMetrics(font).horizontalAdvance(title);
    return std::min(text + kTitleBarButtonsPx + kTitleBarMarginsPx, WindowRoom(window).width());
}

void WidenBoxToText(QLineEdit& box, const QString& sample)
{
    QStyleOptionFrame opt;
    opt.initFrom(&box);
    opt.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &box) : 0;
    opt.rect = QRect(0, 0, 1000, box.height());
    const int contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &box).width();
    const QMargins margins = box.textMargins();
    // Two pixels either side of the text inside the contents, and one for
    // the cursor after it.
    const int needed = box.fontMetrics().horizontalAdvance(sample) + 2 * 2 + 1 + margins.left() + margins.right() +
                       (1000 - contents);
    box.setMinimumWidth(std::max(box.minimumWidth(), needed));
}

void WidenListToItsLines(QAbstractItemView& view, int maxWidthPx)
{
    const int lines = view.sizeHintForColumn(0);
    if (lines <= 0)
        return;
    const int scrollBar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    const int needed = lines + 2 * view.frameWidth() + scrollBar;
    view.setMinimumWidth(std::max(view.minimumWidth(), std::min(needed, maxWidthPx)));
}

void WidenButtonsToTheirTexts(QWidget& window)
{
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || (!qobject_cast<QPushButton*>(b) && !qobject_cast<QCheckBox*>(b) &&
                                    !qobject_cast<QRadioButton*>(b)))
            continue;
        const int needed = NeededWidth(*b);
        if (needed <= b->width())
            continue;
        QRect r = b->geometry();
        const int grow = needed - r.width();
        r.adjust(-grow / 2, 0, grow - grow / 2, 0);
        // Kept inside the parent where the parent is wide enough.
        if (const QWidget* parent = b->parentWidget()) {
            if (r.right() >= parent->width())
                r.moveRight(parent->width() - 1);
            if (r.left() < 0)
                r.moveLeft(0);
        }
        if (b->maximumWidth() < r.width())
            b->setMaximumWidth(r.width());
        b->setGeometry(r);
        // A button in a layout keeps the width when the layout places it.
        b->setMinimumWidth(std::max(b->minimumWidth(), needed));
    }
}

}  // namespace Platform
