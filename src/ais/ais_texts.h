#pragma once
// The English texts of the codes that AIS messages carry (ITU-R M.1371):
// navigation status, ship-and-cargo type and aid-to-navigation type. Every
// code, known or not, has a text.
#include <QString>

namespace AIS {

// Navigation status of messages 1 and 2 (0 to 15), and the program's own 100
// for an aid to navigation. Unknown codes read "Not defined".
QString NavStatusText(int status);
// Ship and cargo type of messages 5 and 24.
QString ShipTypeText(int code);
// Aid-to-navigation type of message 21 (0 to 31).
QString AidTypeText(int aidType);

// The navigation status stored for a class B vessel (message 18 carries
// none): "Not defined".
inline constexpr int kClassBNavStatus = 15;
// The navigation status stored for an aid to navigation.
inline constexpr int kAidNavStatus = 100;

}  // namespace AIS
