#include "routes/chart_keys.h"

#include <algorithm>
#include <cmath>

namespace ChartKeys {

namespace {
float toTenths(float z)
{
    return static_cast<float>(std::nearbyint(static_cast<double>(z) * 10.0) / 10.0);  // FE_TONEAREST: half to even
}
}  // namespace

float ZoomInStep(float zoom)
{
    const float z = zoom <= 1.0f ? zoom + 0.25f : zoom + 0.5f;
    return toTenths(std::min(z, kMaxKeyZoom));
}

float ZoomOutStep(float zoom)
{
    return toTenths(std::max(zoom - 0.5f, kMinKeyZoom));
}

float MenuZoomOutStep(float zoom)
{
    float z = zoom > 1.0f ? zoom - 0.5f : zoom - 0.25f;
    if (z < 0.0f)
        z = kMinMenuZoom;
    z = toTenths(std::min(z, kMaxKeyZoom));
    return std::max(z, kMinMenuZoom);
}

float DigitZoom(int digit)
{
    return digit == 0 ? 1.0f : static_cast<float>(digit) / 10.0f;
}

}  // namespace ChartKeys
