#pragma once
// True and apparent wind for a boat moving at a given speed. Directions
// are measured from the boat's direction of travel (a wind from 0 blows
// from dead ahead); the apparent wind is the true wind plus the headwind of
// the boat's own motion.
#include "core/config.h"

#include <QString>
#include <optional>

namespace TrueApparent {

// A speed or direction box: its leading number, a comma read as the
// decimal point; a box without a number counts as 0.
double BoxNumber(const QString& text);

struct Conversion {
    QString refusal;    // the message shown instead, when the input is refused
    QString speedText;  // "0.0"
    QString dirText;    // "000"
    double speedKn = 0;
    double dirDeg = 0;  // 0 <= dir < 360
    bool ok() const { return refusal.isEmpty(); }
};

// The apparent wind of a true wind (from `trueDirText` degrees at
// `trueSpeedText` knots) at boat speed `boatText`.
Conversion CalculateApparent(const QString& trueDirText, const QString& trueSpeedText, const QString& boatText);
// The true wind of an apparent wind at boat speed `boatText`; when worked
// out it becomes the hand-entered wind (the settings' ManualWindSpeed and
// ManualWindDir, handed in as `manualWindSpeed` and `manualWindDir`).
Conversion CalculateTrue(float& manualWindSpeed, float& manualWindDir, const QString& appDirText,
                         const QString& appSpeedText, const QString& boatText);

// The wind vector triangle itself: the resulting wind from (speed, from
// direction) plus a headwind of `headwindKn` (negative takes it away).
// A zero result has direction 0.
Conversion AddHeadwind(double speedKn, double fromDeg, double headwindKn);

// What "Exit" stores: the four option items and the four boxes, into
// `windSettings` and the wind settings file of `appDataFolder`. False, with
// the reason, when the file could not be written (the settings in memory
// are set all the same).
struct ExitState {
    int trueDirOption = 0, trueForceOption = 0, appDirOption = 0, appForceOption = 0;
    QString trueDir, trueSpeed, appDir, appSpeed;
};
CMQuorvel1::SaveResult StoreOnExit(const QString& appDataFolder, WindSettingsRecord& windSettings,
                                   const ExitState& s);
// Why the boxes cannot be stored over the wind settings `current` (a speed
// outside 0 to 150 kn, a direction outside 0 to 360°, each named with its
// text), or nothing.
std::optional<QString> RefusedWind(const WindSettingsRecord& current, const ExitState& s);

}  // namespace TrueApparent
