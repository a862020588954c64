#include "core/record_limits.h"

#include <cmath>

namespace RecordLimits {

QString ValueText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return QString::number(value, 'g', 7);
}

void RecordCheck::Range(const QString& what, double value, double low, double high)
{
    if (problem_ || (std::isfinite(value) && value >= low && value <= high))
        return;
    problem_ = QStringLiteral("%1 %2 not in [%3, %4]").arg(what, ValueText(value), ValueText(low), ValueText(high));
}

void RecordCheck::Finite(const QString& what, double value)
{
    if (problem_ || std::isfinite(value))
        return;
    problem_ = QStringLiteral("%1 %2 is not a number").arg(what, ValueText(value));
}

}  // namespace RecordLimits
