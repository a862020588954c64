#pragma once
// The zoom steps of the chart keys I (and "+") and O: zoom factors, 1.0 =
// 100 %, rounded to whole tenths with a half going to the even tenth.
namespace ChartKeys {

inline constexpr float kMaxKeyZoom = 2.5f;
inline constexpr float kMinKeyZoom = 0.2f;

float ZoomInStep(float zoom);
float ZoomOutStep(float zoom);
// The zoom-out step of the chart's pop-up menu and Zoom toolbar group: a
// half below 1.0 is too coarse there, so at or below 100 % it steps by a
// quarter, never below 0.1. The zoom-in step is the keys' ZoomInStep.
inline constexpr float kMinMenuZoom = 0.1f;
float MenuZoomOutStep(float zoom);
// Digit keys: 0 is 100 %, 1 to 9 are 10 % to 90 %.
float DigitZoom(int digit);

}  // namespace ChartKeys
