#pragma once
// A benchmark program's shared fixture (windows, owners, files): made on
// first use and destroyed once the benchmarks have run, before main
// returns, while Qt is whole. A function-static fixture would be destroyed
// during static destruction instead, after Qt's own statics made since it
// (fonts, styles, the SQL drivers) are already gone, and a window's
// destructor would touch them.
#include <functional>
#include <utility>
#include <vector>

namespace BenchSupport {

// What bench_main.cpp destroys after the run, newest first.
inline std::vector<std::function<void()>>& FixtureReleases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

template <class T>
T& SharedFixture()
{
    static T* made = [] {
        auto* p = new T;
        FixtureReleases().push_back([p] { delete p; });
        return p;
    }();
    return *made;
}

inline void ReleaseFixtures()
{
    auto& releases = FixtureReleases();
    while (!releases.empty()) {
        const std::function<void()> release = std::move(releases.back());
        releases.pop_back();
        release();
    }
}

}  // namespace BenchSupport
