#include "platform/ui/window_fit.h"

#include "platform/screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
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

}  // namespace

QSize WindowRoom(const QWidget& window)
{
    const ScreenMetrics screen = CurrentScreenMetrics();
    QSize frame(2 * kAssumedBorderPx, kAssumedTitleBarPx + kAssumedBorderPx);
    if (window.isVisible() && window.frameGeometry().size() != window.size())
        frame = window.frameGeometry().size() - window.size();
    return QSize(std::max(1, screen.widthPx - frame.width()),
                 std::max(1, screen.heightPx - screen.taskbarHeightPx - frame.height()));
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
