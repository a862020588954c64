#pragma once
// Mean spring and neap ranges of the standard ports of the British Isles,
// as the tidal stream atlases and almanacs tabulate them. The diamond editor
// fills a diamond's two ranges from here when a reference port is picked.
// Built in: independent of the reference-port file.
#include <QString>
#include <optional>

namespace CMQuorvel1 {

struct PortRanges {
    float springM = 0;  // mean spring range, metres
    float neapM = 0;    // mean neap range, metres
};

// The ranges of a port by its name, compared exactly (capitals as listed,
// spaces and brackets included: "PLYMOUTH (DEVONPORT)", not "PLYMOUTH");
// the first equal name of the table answers. Nothing for a name not in it.
std::optional<PortRanges> StandardPortRanges(const QString& name);

}  // namespace CMQuorvel1
