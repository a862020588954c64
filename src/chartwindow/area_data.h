#pragma once
// The sea area's data as the chart window's load reads it and "Change
// Chart" reads it again for another area: the chart in use, the tidal
// streams set up after the reference ports, and the area's harmonic stream
// model. These steps reach the window only through its shell.
#include <QString>

class ChartShell;
class Moment;
class TidalModelState;
struct ConfigRecord;
struct ProgramStateOwners;

namespace AreaData {

// Reads the chart table and makes the configured chart current, falling
// back to a chart that can be shown; writes the configuration when it had
// to change. Returns the message to show, empty when none.
QString OpenChartInUse(ProgramStateOwners& owners);
// The step after the reference ports are read: in real time the selected
// time on the area's clock, the caption, the area's streams, their layers
// and the streams of the selected time.
void CalculateRefPortTides(ProgramStateOwners& owners, ChartShell& shell);
// The harmonic stream model of `config`'s area, when the area has one, and
// its streams for the selected time `selected`.
void LoadHarmonicModel(TidalModelState& model, const ConfigRecord& config, const Moment& selected);
// "Change Chart": the area's charts, tidal data, ports, wrecks, dive sites
// and harmonic model read again. Returns the message of a chart that could
// not be opened as asked (empty when it opened).
QString Reload(ProgramStateOwners& owners, ChartShell& shell);

}  // namespace AreaData
