#include "streams/diamond_text.h"

#include "core/leading_number.h"

#include <charconv>
#include <string>
#include <cmath>
#include <limits>

namespace DiamondText {

float LeadingValue(QStringView text)
{
    QString compact = text.toString();
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char('\t'));
    QStringView number = CMQuorvel1::LeadingNumberText(compact, {.leadingSpace = false});
    if (number.isEmpty())
        return 0.0f;
    if (number.startsWith(QLatin1Char('+')))
        number = number.sliced(1);  // from_chars reads no plus sign
    const std::string digits = number.toLatin1().toStdString();
    // Long runs of digits: keep the value finite (a float's largest) rather
    // than letting a typed row of nines become an infinity.
    double v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc::result_out_of_range)
        v = digits.front() == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    else if (ec != std::errc{})
        return 0.0f;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax)
        v = kMax;
    if (v < -kMax)
        v = -kMax;
    return static_cast<float>(v);
}

QString GeneralNumber(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{})
        return {};
    return QString::fromLatin1(buf, end - buf);
}

}  // namespace DiamondText
