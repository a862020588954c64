#pragma once
// What tests and benchmarks reach of a chart window's instruments.
class QTimer;
class frmChart;
class frmgpsdetail;
namespace Instruments {
class InstrumentLoop;
}

// The comms timer (75 ms), the instrument loop and the GPS monitor window
// (nothing until GPS Enable loads it) of a chart window.
QTimer* InstrumentCommsTimer(const frmChart& window);
Instruments::InstrumentLoop* InstrumentLoopOf(const frmChart& window);
frmgpsdetail* GpsMonitorOf(const frmChart& window);
