#pragma once
// The texts of the AIS target windows: the detail list of one target (the
// lines the details window shows, copies and prints, and the summary window
// shows beside its list), the details window's header, and the summary's
// rows. Also the pick of the target nearest a chart position, shared by the
// chart's openers.
//
// Separators, as the lists and the clipboard carry them: S1 is a TAB and
// " : ", S2 two TABs and " : ", S3 a TAB, " : " and a TAB.
//
// A CPA is shown only while the GPS is on and the CPA is known (computed
// from a valid own fix with the target's position, speed and course): an
// unknown CPA has no CPA line, as without GPS.
#include "ais/ais_targets.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>

namespace AIS {

// The entry a window shows when no target was picked: blank texts, MMSI 0,
// latitude and longitude 0.
AISTarget EmptyTarget();

// Present time of day for the windows: hours and minutes of `nowH`, seconds
// dropped.
float HoursAndMinutes(float nowH);

// The time of the closest approach: now + TCPA brought into the day, "HH:MM".
QString CpaTimeText(const AISTarget& t, float nowH);

// Whether the windows show a CPA for this target.
bool ShowsCpa(const AISTarget& t, bool gpsEnabled);

// The detail list (vessel layout) of a target: 26 lines for a vessel with
// a call sign and a CPA shown, one more for a search-and-rescue aircraft
// (its altitude, held in the call sign, shows twice).
QStringList DetailLines(const AISTarget& t, bool gpsEnabled, float nowH);

// Whether the details window shows a target in the short aid layout.
inline bool IsAidToNavigation(const AISTarget& t) { return t.MessageType == 21; }

// The header of the details window: vessel layout (MMSI, name and, with a
// CPA, the CPA line) or aid layout (name, aid type, position, CPA, MMSI),
// lines separated by CRLF.
QString DetailHeader(const AISTarget& t, bool gpsEnabled, float nowH);

// The name column of a summary row: the name trimmed, "* name not
// received  " when empty, padded with blanks to 23 characters when shorter
// than 20.
QString SummaryName(const QString& name);

// One summary row: index (from 1), message type, MMSI in nine digits, the
// name column, then the range and bearing from the own position when one is
// known (`own` not at 0, 0), the target's position otherwise.
QString SummaryRow(int index, const AISTarget& t, const CMQuorvel1::Position& own);

// The row the summary selects on opening, from 0, or -1 for none: with an
// own position, the closing target (CPA known, TCPA above 0) with the
// smallest TCPA, else the first row; without one, none.
int OpeningRow(const std::vector<AISTarget>& targets, const CMQuorvel1::Position& own);

// The place in `targets` of the one nearest a position (nothing when the
// list is empty): the first of equally near targets wins.
std::optional<int> NearestTarget(std::span<const AISTarget> targets, const CMQuorvel1::Position& at);

}  // namespace AIS
