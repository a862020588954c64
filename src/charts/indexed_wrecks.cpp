#include "charts/indexed_wrecks.h"

namespace ReadDataBases {

void IndexedWrecks::assign(QVector<WreckListEntry> entries)
{
    entries_ = std::move(entries);
    // Read through a const view: a list shared with the caller stays shared.
    const WreckListEntry* e = entries_.constData();
    grid_.Build(
        entries_.size(), [e](qsizetype i) { return static_cast<float>(e[i].Pos.lat); },
        [e](qsizetype i) { return static_cast<float>(e[i].Pos.lon); });
}

}  // namespace ReadDataBases
