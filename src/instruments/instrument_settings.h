#pragma once
// The texts and numbers of the instruments settings dialog, without the
// dialog: how a stored setting is shown in a box and how a box's text is
// read back, the receiver types with their speeds, the recording intervals,
// the lines beside AIS targets, and the port a port box names.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace Instruments {

// The shortest decimal text of `value`, point as separator (0.25 -> "0.25",
// 10 -> "10", 0 -> "0").
QString NumberText(float value);
// The whole text (blanks around it allowed) as a number rounded to the
// nearest whole number, halves to even, that fits 16 bits; nothing for an
// empty or non-numeric text or one out of range.
std::optional<int16_t> WholeNumber(const QString& text);
// The whole text as a finite 32-bit real; nothing when it is not one.
std::optional<float> FloatNumber(const QString& text);

// The receiver types in list order (type number = position + 1).
const QStringList& GpsTypeItems();
// The baud-rate code a receiver type is opened at: 5, 6 and 7 for the
// types 5, 6 and 7, 4 for every other number.
int BaudCodeOfGpsType(int type);
// The stored type text's number; 0 when the text is not a number.
int GpsTypeNumber(const QString& stored);
// The list position a stored type shows: its number - 1 for 1..7, else the
// first ("Standard NMEA 0183").
int GpsTypePosition(const QString& stored);

struct IntervalItem {
    const char* text;
    int seconds;
};
// "5 Secs" (5) to "15 Mins" (900), in list order.
const std::vector<IntervalItem>& RecordIntervals();
// The position of the item of `seconds`; -1 when none has it.
int RecordIntervalPosition(int seconds);

// The nine line items beside AIS targets, "NONE" (code 0) to "Ship Type" (8).
const QStringList& DataLineItems();
// The position a stored line code shows: the code for 0..8, else 0 ("NONE").
int DataLinePosition(int code);

// What a port box names: a port number from 1 to 257 (the shown number;
// "3" or "3 (/dev/ttyS2)" names library port 2) or a device path starting
// "/". A path only names a device for the serial layer.
struct PortName {
    int port = -1;  // the library number (shown number - 1); -1 for a path
    QString path;   // the device path; empty for a number
};
std::optional<PortName> ParsePortName(const QString& text);
// A port as the boxes list it: "n (path)", or "n" when it has no path.
QString PortBoxText(int port);

}  // namespace Instruments
