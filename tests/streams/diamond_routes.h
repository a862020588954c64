#pragma once
// Routes kept among the diamonds of an area, so that every leg of a passage
// meets streams: each leg ends at a diamond 4 to 12 nautical miles from its
// start. For the passage tests and benchmarks.
#include "core/route_records.h"
#include "streams/stream_types.h"
#include "core/navigation.h"

#include <QString>
#include <QVector>

#include <random>
#include <vector>

namespace StreamFixtures {

inline bool WithinLegReach(const Streams::Diamond& from, const Streams::Diamond& to)
{
    const float r = CMQuorvel1::Range({from.lat, from.Lon}, {to.lat, to.Lon});
    return r >= 4.0f && r <= 12.0f;
}

// `count` diamonds from the first: each the first diamond within reach of
// the last that the path has not visited. Shorter when the path comes to a
// diamond with none left in reach.
inline QVector<int> DiamondPath(const QVector<Streams::Diamond>& d, int count)
{
    QVector<int> path{0};
    while (path.size() < count) {
        int next = -1;
        for (int i = 0; i < d.size() && next < 0; ++i)
            if (WithinLegReach(d[path.last()], d[i]) && !path.contains(i))
                next = i;
        if (next < 0)
            break;
        path << next;
    }
    return path;
}

// A route point on the diamond `d`, sailed on at `speedKn`.
inline RouteLeg LegAtDiamond(const Streams::Diamond& d, const QString& name, float speedKn)
{
    RouteLeg p;
    p.Start = {d.lat, d.Lon};
    p.StartName = name;
    p.Speed = speedKn;
    return p;
}

// Route points on the diamonds of DiamondPath(d, count), named
// `prefix` + the diamond's index (or + the point's number when
// `numbered`), sailed on at 5 kn. Fewer than `count` when the path is cut
// short.
inline QVector<RouteLeg> LegsAlongDiamondPath(const QVector<Streams::Diamond>& d, int count, const QString& prefix,
                                              bool numbered = false)
{
    QVector<RouteLeg> pts;
    for (int i : DiamondPath(d, count))
        pts << LegAtDiamond(d[i], prefix + QString::number(numbered ? pts.size() + 1 : i), 5);
    return pts;
}

// Up to eleven diamonds from the first (ten legs): each taken at random
// among those within reach of the last, never straight back to the one
// before (seeded, so every run takes the same route).
inline std::vector<int> RandomDiamondRoute(const QVector<Streams::Diamond>& d, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<int> route{0};
    while (route.size() < 11) {
        const Streams::Diamond& from = d[route.back()];
        std::vector<int> ring;
        for (int i = 0; i < d.size(); ++i)
            if (WithinLegReach(from, d[i]) && (route.size() < 2 || i != route[route.size() - 2]))
                ring.push_back(i);
        if (ring.empty())
            break;
        route.push_back(ring[std::uniform_int_distribution<size_t>(0, ring.size() - 1)(rng)]);
    }
    return route;
}

}  // namespace StreamFixtures
