#pragma once
// The number a text starts with, read the one way every box, stored text and
// log line is read: ASCII digits, "." as the decimal point whatever the
// regional settings, what follows the number ignored ("5.0 kn" is 5).
#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace CMQuorvel1 {

// What a leading number may hold besides its digits.
struct NumberForm {
    bool leadingSpace = true;  // white space before it is skipped
    bool sign = true;          // one '+' or '-' first
    bool fraction = true;      // '.' and digits: "5.", ".5" and "5.25" all count
    bool exponent = false;     // 'e' or 'E', an optional sign and digits
    // 'd' or 'D' as well, as Fortran writes an exponent ("1.5D2").
    bool fortranExponent = false;
};

// Where the number at the start of `text` lies: `start` after any white
// space skipped, `length` 0 when the text does not start with a number
// (a sign or a point alone is none). An exponent letter without digits
// after it is not part of the number.
struct NumberSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};
NumberSpan LeadingNumberSpan(QStringView text, NumberForm form = {});
NumberSpan LeadingNumberSpan(QByteArrayView text, NumberForm form = {});

// The text of that number; empty when there is none.
inline QStringView LeadingNumberText(QStringView text, NumberForm form = {})
{
    const NumberSpan s = LeadingNumberSpan(text, form);
    return text.sliced(s.start, s.length);
}
inline QByteArrayView LeadingNumberText(QByteArrayView text, NumberForm form = {})
{
    const NumberSpan s = LeadingNumberSpan(text, form);
    return text.sliced(s.start, s.length);
}

// That number as an int, a float or a double (a Fortran exponent read as
// the C one); nothing when the text does not start with a number or the
// number is beyond what `Number` holds ("1e39" as a float, "3000000000" as
// an int). Callers that show 0 for nothing say so with value_or.
template <typename Number = float>
std::optional<Number> LeadingNumber(QStringView text, NumberForm form = {});
template <typename Number = float>
std::optional<Number> LeadingNumber(QByteArrayView text, NumberForm form = {});

}  // namespace CMQuorvel1
