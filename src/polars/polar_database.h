#pragma once
// The polar database Polars.mdb (SQLite): the list of set-ups and the polar
// table of the chosen one, read whole into memory at each choice so the boat
// speed of every leg reads no file. The file is opened read-write and only
// when it exists; the program never creates it, nor adds or removes a
// set-up, table, row or field: only boat speeds change, in place.
#include "polars/polar_math.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace Polars {

// A problem met, as told to the user ("" when none).
struct Outcome {
    bool ok = false;
    QString message;
};

class PolarDatabase {
public:
    PolarDatabase();
    ~PolarDatabase();
    PolarDatabase(const PolarDatabase&) = delete;
    PolarDatabase& operator=(const PolarDatabase&) = delete;

    // Opens `path` and reads SetUps in stored (rowid) order; closes what was
    // open before. A missing file or SetUps table is named in the message,
    // and so is a file that is empty or no database at all.
    Outcome Open(const QString& path);
    bool IsOpen() const;
    // The SetUp texts as stored (blanks kept), in stored order.
    const QStringList& SetUps() const { return setUps_; }

    // Opens the polar table a SetUp text names: blanks trimmed, letter case
    // ignored, and only a table the database holds. Any missing table or
    // field is named in the message and leaves no set-up open.
    Outcome OpenSetUp(const QString& setUpText);
    // The open set-up's table; null when none is open.
    const PolarTable* Table() const { return table_ ? &*table_ : nullptr; }
    void CloseSetUp() { table_.reset(); }

    // The column of a wind speed (2, 4, ..., 30) written from 31 boxes, rows
    // 1 to 31 in stored order. Each box is read whole (C locale; "5." is 5):
    // an empty box is "Empty Data field", one whose leading number is 0 is
    // "Invalid Data (Zero Entry)", one that is no number as a whole or is
    // negative is "Invalid Data" with its angle; the first failing box in
    // order decides. Then all 31 are written in one transaction as numbers;
    // a failed write changes nothing and is reported. Another wind speed
    // (No Plot) does nothing: ok with no message.
    Outcome WriteColumn(int windSpeedKn, const QStringList& boxes);

    // One cell: the boat speed of `windSpeedKn` (2, 4, ..., 30) in the last
    // row holding `angle`, stored at once and in the table in memory. An
    // angle no row holds, a value that is no boat speed above 0 or a write
    // the file refuses changes nothing and is reported.
    Outcome WriteCell(int angle, int windSpeedKn, double value);

    // The wind angle last picked on the polar editor's diagram; it lasts
    // for the run, across openings of the editor.
    std::optional<int> PickedAngle;

    // The box texts a column write refuses, without writing: the message of
    // the first failing box, or nothing.
    static std::optional<QString> CheckColumnBoxes(const QStringList& boxes);

private:
    QString readSetUps();
    Outcome readTable(const QString& storedName);
    void close();
    QString connection_;
    QStringList setUps_;
    std::optional<PolarTable> table_;
    QString tableStoredName_;
    QStringList storedFields_;  // the table's own spelling, in SpeedFieldNames order
};

// The user's own Polars.mdb (QuorvelFiles of the application data), copied
// from the program folder's the first time it is asked for.
QString DatabasePath();
// The Polars.mdb shipped in the program folder; only read.
QString ShippedDatabasePath();

}  // namespace Polars
