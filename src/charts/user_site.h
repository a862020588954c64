#pragma once
// One of the user's dive sites as the sea area holds it and the chart draws
// it (SeaAreaState::UserSites).
#include <QString>
#include <cstdint>

// After the Qt headers, for moc (see charts/chart_calibration.h).
#include "core/navigation.h"

namespace UserDiveSites {

struct UserSite {
    int32_t iD = 0;
    QString Name;  // 50 characters, space padded
    CMQuorvel1::Position position;  // at 32-bit precision
};

}  // namespace UserDiveSites
