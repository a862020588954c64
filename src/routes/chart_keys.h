#pragma once
// The zoom steps of the chart keys I (and "+") and O: zoom factors, 1.0 =
// 100 %, rounded to whole tenths with a half going to the even tenth.
namespace ChartKeys {

inline constexpr float kMaxKeyZoom = 2.5f;
inline constexpr float kMinKeyZoom = 0.2f;

float ZoomInStep(float zoom);
float ZoomOutStep(float zoom);
// Digit keys: 0 is 100 %, 1 to 9 are 10 % to 90 %.
float DigitZoom(int digit);

}  // namespace ChartKeys
