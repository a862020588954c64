#include "chartwindow/chart_window_hooks.h"

namespace ChartWindowHooks {

Step InitialiseTides;
Step CalculateRefPortTides;
Step LoadUserSites;
Step Timer1Routine;
Step Timer1Tick;
Step LoadHarmonicModel;
std::function<void(bool)> SetCommsTimerRunning;
std::function<void(bool)> SetAisDetailBoxes;
std::function<void(bool)> SetAisHistoricalTracks;
Step StopLogReplay;
Step ReleaseOpenPorts;
Step ShowWreckInfo;

void ClearAll()
{
    InitialiseTides = {};
    CalculateRefPortTides = {};
    LoadUserSites = {};
    Timer1Routine = {};
    Timer1Tick = {};
    LoadHarmonicModel = {};
    SetCommsTimerRunning = {};
    SetAisDetailBoxes = {};
    SetAisHistoricalTracks = {};
    StopLogReplay = {};
    ReleaseOpenPorts = {};
    ShowWreckInfo = {};
}

}  // namespace ChartWindowHooks
