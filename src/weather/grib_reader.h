#pragma once
// The GRIB edition 1 file reader: walks a file message by message and
// decodes each into a GribRecord with its valid date and time. It reads a
// byte buffer and never beyond it, shows nothing and can run on any thread;
// the import window runs it off its own thread.
#include "weather/grib_record.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

namespace DecodeGrib {

struct GribReadHooks {
    // Called before each message with the bytes read so far and the total;
    // returning false stops the import.
    std::function<bool(qint64 done, qint64 total)> progress;
};

struct GribReadResult {
    std::vector<GribRecord> records;  // decoded messages, in file order
    QString error;                    // why the import ended early; empty when the whole file was read
    bool cancelled = false;
    // Messages skipped or only partly understood, one line per reason with
    // its count ("2 messages: predefined bit map").
    QStringList notes;
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Decodes every GRIB edition 1 message of `bytes`. Bytes between messages
// that do not begin "GRIB" are passed over; a message of another edition,
// or one that is cut short or malformed, ends the read with a message
// naming it and its offset, keeping the records decoded before it.
GribReadResult ReadGribBytes(QByteArrayView bytes, const GribReadHooks& hooks = {});
// The same for a file; a file that cannot be read is an error.
GribReadResult ReadGribFile(const QString& path, const GribReadHooks& hooks = {});

// Moves a date by `seconds` (rounded to the whole second first, so that
// 01:00 never becomes 00:59:59) and gives the time of day it reaches.
// False, with nothing changed, when the date cannot be represented.
bool AddSecondsToDate(int16_t& day, int16_t& month, int16_t& year, double seconds, int16_t& hour,
                      int16_t& minute, int16_t& second);

}  // namespace DecodeGrib
