/*
 * Checks a value against a ValueRule's inclusive bounds and words the refusal.
 */
#include "core/value_rules.h"

#include <cmath>

namespace ValueRules {

std::optional<QString> RuleProblem(const ValueRule& rule, double value)
{
    if (std::isfinite(value) && value >= rule.low && value <= rule.high)
        return std::nullopt;
    const QString unit = QString::fromUtf8(rule.unit);
    // Degrees follow the number directly, as in "200°"; other units come after a space, as in "70
    // kn".
    const QString gap = unit == QStringLiteral("°") ? QString() : QStringLiteral(" ");
    return QStringLiteral("%1 %2%3%4 is outside %5 to %6%3%4")
        .arg(QLatin1String(rule.what), QString::number(value), gap, unit, QString::number(rule.low),
             QString::number(rule.high));
}

}  // namespace ValueRules
