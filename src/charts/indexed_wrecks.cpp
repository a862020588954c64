#include "charts/indexed_wrecks.h"

namespace ReadDataBases {

void IndexedWrecks::assign(QVector<WreckListEntry> entries)
{
    entries_ = std::move(entries);
    // Read through a const view: a list shared with the caller stays shared.
    const WreckListEntry* e = entries_.constData();
    grid_.Build(
        entries_.size(), [e](qsizetype i) { return e[i].latitude; }, [e](qsizetype i) { return e[i].longitude; });
}

}  // namespace ReadDataBases
