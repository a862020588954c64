#pragma once
// The running state that the windows share: instrument flags and the last
// fix, cursor, marked point, dividers, visible chart area, mouse modes,
// highlight, animation and the working data of the diamond windows. It
// lives in memory only. Every field starts as zero, false or empty.
// Positions are decimal degrees, north and east positive; times of day are
// decimal hours.
#include "core/diamond_record.h"
#include "core/diamond_step.h"
#include "core/moment.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

struct ProgramState {
    bool OverlaysOn = false;      // the viewer draws the overlays only while true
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
    bool MouseWaypointMode = false;
    bool HoverWaypointOn = false;
    float HoverWaypointLat = 0, HoverWaypointLon = 0;
    QString HoverWaypointName;
    float LocateLat = 0, LocateLon = 0;
    float ViewBottomLat = 0, ViewLeftLon = 0, ViewTopLat = 0, ViewRightLon = 0;
    float CursorLat = 0, CursorLon = 0;
    float MarkLat = 0, MarkLon = 0;
    float Zoom = 0;               // 1.0 = 100 %
    bool ZoomRectMode = false;
    bool ShowCog = false;
    bool ShowVectors = false;
    bool RouteDragMode = false;
    int16_t HighlightRoutePoint = 0;
    float DividersZeroLat = 0, DividersZeroLon = 0;
    float DividersLat = 0, DividersLon = 0;
    float DividersRange = 0;      // nautical miles
    float DividersBearing = 0;    // degrees true
    bool DividersMode = false;
    float HighlightLat = 0, HighlightLon = 0;
    bool HighlightOn = false;
    bool DragInProgress = false;
    int16_t HighlightKind = 0;    // 0 nothing, 1 a waypoint, 2 a route point
    QString AnimationText;
    int16_t HighlightWaypoint = 0;
    float AisMarkLat = 0, AisMarkLon = 0;
    bool AisMarkOn = false;
    int32_t FontHandle = 0;       // the label font last chosen by the drawing code
    int16_t AnimDirection = 0;    // 0 stopped, 1 forward, 2 backward
    int16_t AnimIndex = 0;
    bool AnimActive = false;

    bool operator==(const ProgramState&) const = default;
};

class SettingsState;

namespace CMQuorvel1 {
// Copies the whole of the settings' State into their SavedState.
void SaveProgramState(SettingsState& settings);
}  // namespace CMQuorvel1
