/*
 * Copies the GPS and AIS switches, the fix, speed over ground and four text lines into the cursor
 * read-out.
 */
#include "ais/instrument_readings.h"

#include "core/cursor_panel.h"

CMQuorvel1::GpsReadout GpsReadoutOf(const InstrumentReadings& running)
{
    return {running.GpsEnabled,
            running.ReplayActive,
            running.AisEnabled,
            running.GpsFix,
            running.GpsSog,
            {running.GpsText1, running.GpsText2, running.GpsText3, running.GpsText4}};
}
