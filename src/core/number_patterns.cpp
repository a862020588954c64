#include "core/number_patterns.h"

#include "core/navigation.h"

#include <charconv>
#include <cmath>
#include <string>

namespace CMQuorvel1 {

QString FormatFixed(float value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return {};
    // The shortest decimal text that reads back as the same float: rounding
    // works on the digits the value stands for, not on its binary tail.
    char buf[80];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc{})
        return {};
    const std::string s(buf, end);
    const std::size_t dot = s.find('.');
    const std::string intPart = dot == std::string::npos ? s : s.substr(0, dot);
    std::string fracPart = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    fracPart.resize(static_cast<std::size_t>(decimals) + 1, '0');
    const bool roundUp = fracPart[static_cast<std::size_t>(decimals)] >= '5';
    std::string digits = intPart + fracPart.substr(0, static_cast<std::size_t>(decimals));
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[i - 1] = '0';
            --i;
        }
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const std::size_t intLength = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = digits.substr(0, intLength);
    if (decimals > 0)
        out += '.' + digits.substr(intLength);
    const bool nonZero = digits.find_first_not_of('0') != std::string::npos;
    if (value < 0.0f && nonZero)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString FormatTenths(float value) { return FormatFixed(value, 1); }

QString FormatBearing(float bearingDeg)
{
    if (!std::isfinite(bearingDeg))
        return {};
    int whole = FormatFixed(NormalisedBearing(bearingDeg), 0).toInt();
    if (whole >= 360)
        whole = 0;
    return QStringLiteral("%1").arg(whole, 3, 10, QLatin1Char('0'));
}

}  // namespace CMQuorvel1
