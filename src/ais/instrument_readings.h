#pragma once
// The instruments' running fields, held by their owner as
// InstrumentsState::Running: which receivers are connected and logging, the
// log replay, the track shown, the GPS read-out and last fix, and the AIS
// target marked on the chart. They live in memory only. Every field starts
// as zero, false or empty. Positions are decimal degrees, north and east
// positive, at 32-bit precision: a position worked out in double is stored
// through CMQuorvel1::RoundedTo32.
//
// Code below this library is handed the values it reads (the fix, a
// switch), never the record.
#include "core/navigation.h"

#include <QString>
#include <cstdint>

namespace CMQuorvel1 {
struct GpsReadout;
}

struct InstrumentReadings {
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
    // The last fix; a latitude of exactly 0 is "no position yet".
    CMQuorvel1::Position GpsFix;
    float GpsSog = 0;             // knots
    float GpsCog = 0;             // degrees true
    bool GpsFixValid = false;
    bool GpsRmcSeen = false;
    bool OwnVesselShown = false;
    QString GpsDateText;          // ddmmyy of the last RMC
    bool RmbWaypointSeen = false;
    // The AIS target's position marked from the target list, drawn while
    // AisMarkOn.
    CMQuorvel1::Position AisMark;
    bool AisMarkOn = false;

    bool operator==(const InstrumentReadings&) const = default;
};

// What the cursor read-outs show of the instruments (core/cursor_panel.h).
CMQuorvel1::GpsReadout GpsReadoutOf(const InstrumentReadings& running);
