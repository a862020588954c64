#include "core/leading_number.h"

namespace CMQuorvel1 {

namespace {

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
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
    span.start = i;
    if (form.sign && i < size && (at(i) == u'+' || at(i) == u'-'))
        ++i;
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
    if (digits == 0)
        return span;
    const auto isExponentLetter = [&](char16_t c) {
        return (form.exponent && (c == u'e' || c == u'E')) || (form.fortranExponent && (c == u'd' || c == u'D'));
    };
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

}  // namespace

NumberSpan LeadingNumberSpan(QStringView text, NumberForm form)
{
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
