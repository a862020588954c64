#include "platform/screen.h"

namespace Platform {
namespace {
ScreenMetricsProvider& provider()
{
    static ScreenMetricsProvider p;
    return p;
}
}  // namespace

ScreenMetrics CurrentScreenMetrics()
{
    return provider() ? provider()() : ScreenMetrics{};
}

ScreenMetricsProvider SetScreenMetricsProvider(ScreenMetricsProvider p)
{
    auto old = std::move(provider());
    provider() = std::move(p);
    return old;
}

}  // namespace Platform
