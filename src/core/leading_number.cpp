/*
 * Finds the number at the start of a text and reads it, for both UTF-16 views and byte views. The
 * scan function walks the characters according to the NumberForm rules and returns a span;
 * LeadingNumberText slices that span out, and leadingNumber converts it with Qt's readers. When a
 * Fortran exponent is allowed, its 'd'/'D' letters are first rewritten to 'e'. The explicit
 * instantiations supply the six combinations the header declares.
 */
#include "core/leading_number.h"

#include <QByteArray>
// QStringView::toInt and friends are defined inline with QString.
#include <QString>
#include <type_traits>

namespace CMQuorvel1 {

namespace {

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// ASCII space and \t through \r are checked directly. QChar::isSpace also accepts Unicode
// separators such as the no-break space.
bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || QChar(c).isSpace(); }

// One scanner for both kinds of text; `at(i)` gives the i-th character.
template <typename At>
NumberSpan scan(qsizetype size, At at, NumberForm form)
{
    NumberSpan span;
    qsizetype i = 0;
    if (form.leadingSpace)
        while (i < size && isSpace(at(i)))
            ++i;
    // The start is taken after any white space, so a sign lies inside the span.
    span.start = i;
    if (form.sign && i < size && (at(i) == u'+' || at(i) == u'-'))
        ++i;
    // Digits on both sides of the point are counted together. ".5" has one digit, while "." and
    // "+" have none.
    qsizetype digits = 0;
    while (i < size && isAsciiDigit(at(i))) {
        ++i;
        ++digits;
    }
    if (form.fraction && i < size && at(i) == u'.') {
        ++i;
        while (i < size && isAsciiDigit(at(i))) {
            ++i;
            ++digits;
        }
    }
    // Without any digit the length stays 0, even if a sign was passed: "-x" gives an empty span.
    if (digits == 0)
        return span;
    const auto isExponentLetter = [&](char16_t c) {
        return (form.exponent && (c == u'e' || c == u'E')) || (form.fortranExponent && (c == u'd' || c == u'D'));
    };
    // The exponent is kept only when digits follow it. "5e" gives "5", and "2.5e-3 kn" gives
    // "2.5e-3" (length 6).
    if (i < size && isExponentLetter(at(i))) {
        qsizetype j = i + 1;
        if (j < size && (at(j) == u'+' || at(j) == u'-'))
            ++j;
        const qsizetype first = j;
        while (j < size && isAsciiDigit(at(j)))
            ++j;
        if (j > first)
            i = j;
    }
    span.length = i - span.start;
    return span;
}

// Qt's readers take the point as the decimal separator whatever the
// regional settings, and report a number beyond the type's range as not read.
template <typename Number, typename Text>
std::optional<Number> read(Text number)
{
    // When Qt's reader fails, including on overflow, the result is nothing.
    bool ok = false;
    Number v{};
    if constexpr (std::is_same_v<Number, int>)
        v = number.toInt(&ok);
    else if constexpr (std::is_same_v<Number, float>)
        v = number.toFloat(&ok);
    else
        v = number.toDouble(&ok);
    return ok ? std::optional<Number>(v) : std::nullopt;
}

template <typename Number, typename Text>
std::optional<Number> leadingNumber(Text text, NumberForm form)
{
    static_assert(std::is_same_v<Number, int> || std::is_same_v<Number, float> || std::is_same_v<Number, double>);
    const Text n = LeadingNumberText(text, form);
    if (n.isEmpty())
        return std::nullopt;
    if (!form.fortranExponent)
        return read<Number>(n);
    // A number of ASCII characters only: its Latin-1 bytes, 'D' made 'e'.
    QByteArray c;
    // The span holds only ASCII characters, so converting it to Latin-1 loses nothing.
    if constexpr (std::is_same_v<Text, QStringView>)
        c = n.toLatin1();
    else
        c = n.toByteArray();
    // Inside the span the only possible letters are exponent letters, so changing every d/D is
    // enough: "1.5D2" becomes "1.5e2", which is 150.
    for (char& ch : c)
        if (ch == 'D' || ch == 'd')
            ch = 'e';
    return read<Number>(QByteArrayView(c));
}

}  // namespace

template <typename Number>
std::optional<Number> LeadingNumber(QStringView text, NumberForm form)
{
    return leadingNumber<Number>(text, form);
}

template <typename Number>
std::optional<Number> LeadingNumber(QByteArrayView text, NumberForm form)
{
    return leadingNumber<Number>(text, form);
}

// The templates are defined in this file, so these lines provide the only six instantiations that
// callers can link against.
template std::optional<int> LeadingNumber<int>(QStringView, NumberForm);
template std::optional<float> LeadingNumber<float>(QStringView, NumberForm);
template std::optional<double> LeadingNumber<double>(QStringView, NumberForm);
template std::optional<int> LeadingNumber<int>(QByteArrayView, NumberForm);
template std::optional<float> LeadingNumber<float>(QByteArrayView, NumberForm);
template std::optional<double> LeadingNumber<double>(QByteArrayView, NumberForm);

NumberSpan LeadingNumberSpan(QStringView text, NumberForm form)
{
    // Each UTF-16 code unit is scanned as one character.
    return scan(text.size(), [&](qsizetype i) { return text[i].unicode(); }, form);
}

NumberSpan LeadingNumberSpan(QByteArrayView text, NumberForm form)
{
    // Bytes are Latin-1: a byte above 127 is never a digit or a space.
    return scan(
        text.size(), [&](qsizetype i) { return char16_t(static_cast<unsigned char>(text[i]) < 128 ? text[i] : 0); },
        form);
}

}  // namespace CMQuorvel1
