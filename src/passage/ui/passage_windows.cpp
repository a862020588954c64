#include "passage/ui/passage_windows.h"

#include "platform/messages.h"
#include "platform/ui/printing.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <QClipboard>
#include <QListWidget>
#include <QPainter>

namespace PassageWindows {

namespace {
bool running = false;
}

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

CalculationGuard::CalculationGuard(QTimer* clock) : clock_(clock)
{
    running = true;
    if (clock_ && clock_->isActive()) {
        clock_->stop();
        restart_ = true;
    }
}

CalculationGuard::~CalculationGuard()
{
    running = false;
    if (clock_ && restart_)
        clock_->start();
}

bool CalculationGuard::Running()
{
    return running;
}

void TabbedLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    painter->save();
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect r = opt.rect.adjusted(3, 0, -3, 0);
    // A tab stop every eight average character widths, as list boxes place them.
    QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
    to.setWrapMode(QTextOption::NoWrap);
    to.setTabStopDistance(opt.fontMetrics.averageCharWidth() * 8.0);
    painter->setFont(opt.font);
    painter->drawText(QRectF(r), text, to);
    painter->restore();
}

void SetUpResultList(QListWidget* list)
{
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setItemDelegate(new TabbedLineDelegate(list));
}

QStringList ListLines(const QListWidget* list, bool selectedOnly)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!selectedOnly || list->item(i)->isSelected())
            out << list->item(i)->text();
    return out;
}

void CopyLines(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    cb->setText(text);
}

bool LegSpeedsAccepted(const QVector<RouteLeg>& route)
{
    for (const Passage::SpeedQuestion& q : Passage::CheckLegSpeeds(route)) {
        if (q.refused) {
            Platform::MsgBox(q.text);
            return false;
        }
        if (Platform::MsgBox(q.text, Platform::MsgButtons::YesNo) != Platform::MsgResult::Yes)
            return false;
    }
    return true;
}

void PrintLines(const QStringList& lines, QWidget*)
{
    Platform::PrintListOptions options;
    options.font = QApplication::font();
    options.blankLinesBefore = 6;
    if (const auto failure = Platform::PrintLines(lines, options))
        Platform::MsgBox(*failure, Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
}

void FilterTyped(QLineEdit* box, const QString& keep, bool beep)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box, keep, beep](const QString& text) {
        QString kept;
        bool dropped = false;
        for (const QChar c : text) {
            if (keep.contains(c))
                kept += c;
            else if (c.isLower() && keep.contains(c.toUpper()))
                kept += c.toUpper();
            else
                dropped = true;
        }
        if (kept == text)
            return;
        const int cursor = box->cursorPosition() - int(text.size() - kept.size());
        box->setText(kept);
        box->setCursorPosition(std::max(0, cursor));
        if (dropped && beep)
            QApplication::beep();
    });
}

}  // namespace PassageWindows
