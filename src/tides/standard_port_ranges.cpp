/*
 * Looks up a port's mean spring and neap ranges, in metres, in a built-in table of 49 named ports,
 * matching the whole name exactly.
 */
#include "tides/standard_port_ranges.h"

#include <array>
#include <string_view>

namespace CMQuorvel1 {
namespace {

// One table entry: a port name as the lookup compares it, and its mean spring and neap ranges in
// metres.
struct Row {
    std::string_view name;
    float springM;
    float neapM;
};

// Searched top to bottom; several ports share a pair (Leith and Rosyth,
// Bristol and Avon).
constexpr std::array<Row, 49> kPorts{{
    {"FALMOUTH", 4.6f, 2.2f},
    {"PLYMOUTH (DEVONPORT)", 4.7f, 2.2f},
    {"DARTMOUTH", 4.3f, 1.8f},
    {"TORQUAY", 4.1f, 1.7f},
    {"PORTLAND", 2.0f, 0.6f},
    {"POOLE", 1.6f, 0.5f},
    {"COWES", 3.4f, 1.7f},
    {"SOUTHAMPTON", 4.0f, 1.9f},
    {"PORTSMOUTH", 3.9f, 1.9f},
    {"CHICHESTER", 4.0f, 2.1f},
    {"SHOREHAM", 5.7f, 2.9f},
    {"DOVER", 6.0f, 3.2f},
    {"MARGATE", 4.3f, 2.5f},
    {"SHEERNESS", 5.2f, 3.2f},
    {"TILBURY", 5.9f, 4.0f},
    {"LONDON BRIDGE", 6.6f, 4.6f},
    {"WALTON", 3.8f, 2.3f},
    {"HARWICH", 3.6f, 2.3f},
    {"FELIX", 3.4f, 2.1f},
    {"LOWESTOFT", 1.9f, 1.1f},
    {"SPURN HEAD", 5.7f, 2.8f},
    {"IMMINGHAM", 6.4f, 3.2f},
    {"TEES", 4.6f, 2.3f},
    {"TYNE", 4.3f, 2.1f},
    {"LEITH", 4.8f, 2.4f},
    {"ROSYTH", 4.8f, 2.4f},
    {"ABERDEEN", 3.7f, 1.8f},
    {"INVERGORDON", 3.7f, 1.8f},
    {"WICK", 2.8f, 1.4f},
    {"LERWICK", 1.6f, 0.8f},
    {"SULLOM VOE", 1.9f, 0.9f},
    {"STORNOWAY", 4.7f, 1.7f},
    {"ULLAPOOL", 4.5f, 1.8f},
    {"OBAN", 3.3f, 1.1f},
    {"GREENOCK", 3.1f, 1.8f},
    {"BARROW", 8.2f, 4.1f},
    {"LIVERPOOL", 8.4f, 4.5f},
    {"HOLYHEAD", 4.9f, 2.4f},
    {"MILFORD", 6.3f, 2.7f},
    {"SWANSEA", 8.5f, 4.1f},
    {"BRISTOL", 12.2f, 6.0f},
    {"AVON", 12.2f, 6.0f},
    {"DUBLIN", 3.4f, 1.9f},
    {"BELFAST", 3.1f, 1.9f},
    {"LARNE", 2.4f, 1.7f},
    {"FOYLE", 2.2f, 1.0f},
    {"GALWAY", 4.5f, 1.9f},
    {"TARBERT", 4.5f, 2.1f},
    {"COBH", 3.7f, 1.9f},
}};

}  // namespace

std::optional<PortRanges> StandardPortRanges(const QString& name)
{
    // The table's names are narrow text, so the QString is turned into Latin-1 bytes and viewed in
    // place; `latin` must outlive `wanted`, which points into it.
    const QByteArray latin = name.toLatin1();
    const std::string_view wanted(latin.constData(), static_cast<size_t>(latin.size()));
    // Entries are tried in table order and the first equal name answers. The second test accepts a
    // match only when the bytes convert back to the very same QString, so a name that Latin-1
    // cannot hold unchanged never matches.
    for (const Row& r : kPorts)
        if (r.name == wanted && QString::fromLatin1(latin) == name)
            return PortRanges{r.springM, r.neapM};
    // Any name absent from the table gives no ranges, including a differently written form such as
    // "Plymouth".
    return std::nullopt;
}

}  // namespace CMQuorvel1
