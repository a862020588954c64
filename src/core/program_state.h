#pragma once
// The running state that the windows share: instrument flags and the last
// fix, the marked AIS target and the working data of the diamond windows.
// The chart view's state (cursor, marked point, dividers, visible area,
// mouse modes, highlight, animation) is ChartViewState's
// (core/chart_view_state.h). It lives in memory only. Every field starts as
// zero, false or empty. Positions are decimal degrees, north and east
// positive; times of day are decimal hours.
#include "core/diamond_record.h"
#include "core/diamond_step.h"
#include "core/moment.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

struct ProgramState {
    int16_t CommsTick = 0;        // comms timer tick, 1 to 21
    bool GpsPortOpen = false;
    bool AisPortOpen = false;
    // Each receiver keeps its own NMEA log: the GPS port's sentences go
    // into NmeaLogFile, the AIS port's (with the GPS it carries, if any)
    // into AisLogFile. A replay is recorded into the log of the menu that
    // started it.
    bool NmeaLogOpen = false;
    QString NmeaLogFile;
    bool AisLogOpen = false;
    QString AisLogFile;
    QString ReplayFile;
    int16_t CommsPhase = 0;       // 0 GPS port, 1 AIS port
    bool GpsEnabled = false;
    bool AisEnabled = false;
    bool AisLayerOn = false;
    bool ReplayActive = false;
    bool CommentPending = false;
    bool TrackPlotOn = false;
    QString TrackName;
    QString GpsText1, GpsText2, GpsText3, GpsText4;
    int16_t ClockCounter = 0;
    QString GpsTimeText;          // hhmmss of the last RMC or GLL
    float GpsLat = 0, GpsLon = 0;
    float GpsSog = 0;             // knots
    float GpsCog = 0;             // degrees true
    bool GpsFixValid = false;
    bool GpsRmcSeen = false;
    bool OwnVesselShown = false;
    QString GpsDateText;          // ddmmyy of the last RMC
    bool RmbWaypointSeen = false;
    double NextLogTime = 0;       // Julian day of the next NMEA log write
    float AisMarkLat = 0, AisMarkLon = 0;
    bool AisMarkOn = false;

    bool operator==(const ProgramState&) const = default;
};

class SettingsState;

namespace CMQuorvel1 {
// Copies the whole of the settings' State into their SavedState.
void SaveProgramState(SettingsState& settings);
}  // namespace CMQuorvel1
