/*
 * Two ways of restricting what goes into an entry box. CharacterValidator checks the whole text,
 * typed or pasted, after raising the listed letters. KeyFilter intercepts single key presses: it
 * re-sends a listed letter as its capital and swallows a refused one with a beep. LogNameCharacter
 * is one accept predicate that either of them can take.
 */
#include "instruments/ui/key_filters.h"

#include <QApplication>
#include <QKeyEvent>

namespace InstrumentWindows {

CharacterValidator::CharacterValidator(std::function<bool(QChar)> accept, QString raise, bool beep, QObject* parent)
    : QValidator(parent), accept_(std::move(accept)), raise_(std::move(raise)), beep_(beep)
{
}

QValidator::State CharacterValidator::validate(QString& input, int& pos) const
{
    // Raising comes first, so accept_ judges the capitals; empty input is Acceptable.
    for (QChar& c : input)
        if (raise_.contains(c))
            c = c.toUpper();
    for (const QChar c : input)
        if (!accept_(c)) {
            if (beep_)
                QApplication::beep();
            return Invalid;
        }
    (void)pos;
    return Acceptable;
}

KeyFilter::KeyFilter(std::function<bool(QChar)> accept, QString raise, QObject* parent)
    : QObject(parent), accept_(std::move(accept)), raise_(std::move(raise))
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint())
        return false;  // Backspace, arrows, shortcuts
    QChar c = text[0];
    // The capital goes back to the box as a new press and passes this filter again, so accept_
    // judges it on that pass.
    if (raise_.contains(c)) {
        QKeyEvent raised(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier, QString(c.toUpper()));
        QCoreApplication::sendEvent(watched, &raised);
        return true;
    }
    if (!accept_(c)) {
        QApplication::beep();
        return true;
    }
    return false;
}

bool LogNameCharacter(QChar c)
{
    static const QString kRefused = QString::fromUtf8("*`!£$%^&=#~;:@?/.><,\\");
    return !kRefused.contains(c) && !c.isNull() && c.category() != QChar::Other_Control;
}

}  // namespace InstrumentWindows
