#pragma once
// The wrecks and obstructions shown on the chart with an index of their
// positions. Every write replaces the whole list and rebuilds the index, so
// the two never differ; the layers ask the index for the entries in view
// instead of walking every entry read (a large area holds 200,000).
#include "charts/chart_database.h"
#include "charts/position_grid.h"

#include <QVector>
#include <initializer_list>
#include <vector>

namespace ReadDataBases {

class IndexedWrecks {
public:
    IndexedWrecks() = default;
    IndexedWrecks(QVector<WreckListEntry> entries) { assign(std::move(entries)); }
    IndexedWrecks(std::initializer_list<WreckListEntry> entries) { assign(QVector<WreckListEntry>(entries)); }
    IndexedWrecks& operator=(QVector<WreckListEntry> entries)
    {
        assign(std::move(entries));
        return *this;
    }
    IndexedWrecks& operator=(std::initializer_list<WreckListEntry> entries)
    {
        assign(QVector<WreckListEntry>(entries));
        return *this;
    }
    void clear() { assign({}); }

    // Read-only access, index 0 the first entry read.
    const QVector<WreckListEntry>& Entries() const { return entries_; }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const WreckListEntry& operator[](qsizetype i) const { return entries_[i]; }
    const WreckListEntry& at(qsizetype i) const { return entries_.at(i); }
    QVector<WreckListEntry>::const_iterator begin() const { return entries_.cbegin(); }
    QVector<WreckListEntry>::const_iterator end() const { return entries_.cend(); }

    // Appends the numbers of the entries inside `box`, in list order.
    void Collect(const ChartOverlays::PositionBox& box, std::vector<int32_t>& out) const { grid_.Collect(box, out); }

private:
    void assign(QVector<WreckListEntry> entries);

    QVector<WreckListEntry> entries_;
    ChartOverlays::PositionGrid grid_;
};

}  // namespace ReadDataBases
