#pragma once
// Entry boxes that filter keys as they are typed (and text as it is pasted):
// a refused character is dropped, with a beep where the box asks for one,
// and small letters named for it are raised to capitals.
#include <QString>
#include <QObject>
#include <QValidator>
#include <functional>

namespace InstrumentWindows {

class CharacterValidator : public QValidator {
public:
    // `accept` decides each character; `raise` lists the small letters
    // turned into capitals first ("nsew").
    CharacterValidator(std::function<bool(QChar)> accept, QString raise, bool beep, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<bool(QChar)> accept_;
    QString raise_;
    bool beep_;
};

// Filters the keys typed into a box: a character `accept` refuses is
// dropped with a beep, letters of `raise` become capitals. Text already in
// the box (a default with a month name) is left alone.
class KeyFilter : public QObject {
public:
    KeyFilter(std::function<bool(QChar)> accept, QString raise, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QChar)> accept_;
    QString raise_;
};

// The characters a log name refuses: the 20 the program always refused,
// folder separators and control characters (a log name is a bare file name).
bool LogNameCharacter(QChar c);

}  // namespace InstrumentWindows
