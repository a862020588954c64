#pragma once
// A chart picture the size of a 1920 x 1080 screen, shown whole at zoom 1,
// for the benchmarks of the layers painted over the chart.
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"

#include <QRect>

namespace BenchSupport {

// The calibration of the chart: latitude 51N on row 0 down to 50N on row
// `lowerRow`, longitude 2W on column 0 across to `rightLon` on column
// `rightColumn`.
inline GeoTiffChartDeclares::ChartCalibration ScreenChart(float rightLon, float lowerRow, float rightColumn)
{
    GeoTiffChartDeclares::ChartCalibration c;
    c.UpperLat = 51.0f;
    c.UpperPixels = 0.0f;
    c.LowerLat = 50.0f;
    c.LowerPixels = lowerRow;
    c.LeftLon = -2.0f;
    c.LeftPixels = 0.0f;
    c.rightLon = rightLon;
    c.RightPixels = rightColumn;
    GeoTiffChartDeclares::DeriveCalibration(c);
    return c;
}

// The whole 1920 x 1080 picture of `chart` in a viewer of the same size.
inline ChartOverlays::ViewGeometry ScreenView(const GeoTiffChartDeclares::ChartCalibration& chart)
{
    ChartOverlays::ViewGeometry view;
    view.chart = chart;
    view.pixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(chart);
    view.W = 1920;
    view.H = 1080;
    view.imageWidth = 1920;
    view.imageHeight = 1080;
    view.visibleArea = QRect(0, 0, 1920, 1080);
    view.zoom = 1.0;
    return view;
}

}  // namespace BenchSupport
