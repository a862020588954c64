#pragma once
// The GRIB edition 1 file reader: walks a file message by message and
// decodes each into a GribRecord with its valid date and time. It reads a
// byte buffer and never beyond it, shows nothing and can run on any thread;
// the import window runs it off its own thread.
#include "weather/grib_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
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
    // its count ("2 messages: predefined bit map"); then the messages refused
    // (a grid beyond the Earth, an impossible date, values that are all
    // infinite), each named, and their count.
    QStringList notes;
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Decoded: every record gets its values. LeftPacked: the records carry
// where their values lie, and UnpackRecordValues unpacks them from the same
// bytes when they are needed (the import holds no more than one message's
// values at a time).
enum class GribValues { Decoded, LeftPacked };

// Decodes every GRIB edition 1 message of `bytes`. Bytes between messages
// that do not begin "GRIB" are passed over; a message of another edition,
// or one that is cut short or malformed, ends the read with a message
// naming it and its offset, keeping the records decoded before it. A
// message whose grid, date or values cannot be true is left out and named
// in the notes.
GribReadResult ReadGribBytes(QByteArrayView bytes, const GribReadHooks& hooks = {},
                             GribValues values = GribValues::Decoded);
// The same for a file; a file that cannot be read is an error.
GribReadResult ReadGribFile(const QString& path, const GribReadHooks& hooks = {});

// The bytes of a file, mapped when the system allows it (so a large file is
// not copied), else read whole; they stay valid while this lives.
class GribFileBytes {
public:
    explicit GribFileBytes(const QString& path);
    ~GribFileBytes();
    GribFileBytes(const GribFileBytes&) = delete;
    GribFileBytes& operator=(const GribFileBytes&) = delete;
    QByteArrayView bytes() const { return view_; }
    const QString& error() const { return error_; }  // empty when the bytes are there
    // Says that bytes [offset, offset + length) are done with for now: the
    // system may drop the pages of a mapped file that hold them, to read
    // them from the file again should they be needed. Nothing for bytes
    // read whole.
    void Release(qint64 offset, qint64 length) const;

private:
    QFile file_;
    uchar* mapped_ = nullptr;
    QByteArray copy_;
    QByteArrayView view_;
    QString error_;
};

// Moves a date by `seconds` (rounded to the whole second first, so that
// 01:00 never becomes 00:59:59) and gives the time of day it reaches.
// False, with nothing changed, when the date cannot be represented.
bool AddSecondsToDate(int16_t& day, int16_t& month, int16_t& year, double seconds, int16_t& hour,
                      int16_t& minute, int16_t& second);

}  // namespace DecodeGrib
