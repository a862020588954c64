/*
 * Composes the warning shown for unachieved legs. It has one block per leg, with its number and
 * closest approach to two decimals, then a closing explanation, with CRLF line breaks throughout.
 */
#include "passage/route_output.h"

#include "core/number_patterns.h"

namespace Passage {

QString RouteCalculationOutput::UnreachedMessage() const
{
    if (unreached.isEmpty())
        return {};
    QString text;
    for (const UnreachedLeg& u : unreached)
        text += QStringLiteral("Unable to achieve leg %1 destination.\r\nCPA = %2nm\r\n")
                    .arg(u.leg)
                    .arg(CMQuorvel1::FormatFixed(u.cpaNm, 2));
    text += QStringLiteral("Route waypoint modified to last good COG point.\r\n"
                           "(Caused by boat speed and tidal stream combinations,\r\n"
                           "modify waypoints, departure time or boat speed.)");
    return text;
}

}  // namespace Passage
