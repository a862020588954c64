#include "platform/ui/line_wrap.h"

#include <QFontMetricsF>

#include <cmath>

namespace Platform {

double LayOutTabbed(const QString& text, const QFontMetricsF& fm, double tabStop,
                    const std::function<void(double x, const QString& part)>& draw)
{
    double x = 0;
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x = (std::floor(x / tabStop + 1e-9) + 1) * tabStop;
        if (!parts[i].isEmpty()) {
            if (draw)
                draw(x, parts[i]);
            x += fm.horizontalAdvance(parts[i]);
        }
    }
    return x;
}

namespace {

// `text` without the blanks it starts with.
QString WithoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

// Words with the blanks before each: "a  b\tc" gives "a", "  b", "\tc".
QStringList BlankLedWords(const QString& text)
{
    QStringList words;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        while (i < text.size() && !text[i].isSpace())
            ++i;
        words << text.mid(start, i - start);
        start = i;
    }
    return words;
}

}  // namespace

QStringList WrapToWidth(const QString& text, double room, const std::function<double(const QString&)>& width)
{
    if (width(text) <= room)
        return {text};
    QStringList lines;
    QString current;
    for (const QString& word : BlankLedWords(text)) {
        const QString tried = current + word;
        if (width(tried) <= room) {
            current = tried;
            continue;
        }
        if (!WithoutLeadingBlanks(current).isEmpty())
            lines << current;
        current = WithoutLeadingBlanks(word);
        // A word wider than the whole room is broken where the room ends,
        // at least one character a line.
        while (current.size() > 1 && width(current) > room) {
            qsizetype fits = 1;
            while (fits + 1 < current.size() && width(current.left(fits + 1)) <= room)
                ++fits;
            lines << current.left(fits);
            current = current.mid(fits);
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

}  // namespace Platform
