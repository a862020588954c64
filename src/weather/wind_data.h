#pragma once
// The wind data file "~wind.dat" as the program reads it: the file mapped,
// with a small index of its forecast times (each a run of records of one
// valid time, in file order), and a record decoded from its 20 bytes only
// when a layer or a lookup asks for it. Opening a 250 MB forecast reads
// the times once, a block at a time, and holds a few bytes per time.
#include "weather/wind_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

namespace Weather {

// A file whose valid time changes more often is refused: a forecast holds a
// few hundred times, and a damaged file must not make an index of millions.
inline constexpr qint64 kMaxWindSteps = 100'000;

// One forecast time: `count` data records from data record `first` (data
// record 0 is record 2 of the file, the first after the header), all of
// valid time `time`.
struct WindStep {
    float time = 0;
    qint64 first = 0;
    qint64 count = 0;
};

class WindData {
public:
    WindData() = default;  // no forecast
    ~WindData();
    WindData(WindData&& other) noexcept;
    WindData& operator=(WindData&& other) noexcept;
    WindData(const WindData&) = delete;
    WindData& operator=(const WindData&) = delete;

    // Maps the file at `path`. A missing file gives no steps (and is not
    // created); a file that cannot be read, is shorter than one record or
    // does not start with the header record gives none either, and says why.
    static WindData Open(const QString& path);
    // The same for the bytes of a whole file held in memory.
    static WindData FromBytes(QByteArray bytes);
    // A file of the header and `records` (tests, and forecasts made in memory).
    static WindData FromRecords(const std::vector<WindRecord>& records);

    bool empty() const { return steps_.empty(); }
    // The forecast times in file order (ascending for a built file).
    const std::vector<WindStep>& steps() const { return steps_; }
    // Data records (the header not counted).
    qint64 recordCount() const { return records_; }
    // Data record `i`, 0 <= i < recordCount(), decoded at its offset.
    WindRecord record(qint64 i) const;
    // Calls f(record) for each record of `step`, in file order.
    template <class F>
    void forEachRecord(const WindStep& step, F&& f) const
    {
        for (qint64 i = step.first; i < step.first + step.count; ++i)
            f(record(i));
    }
    // An incomplete last record, not read.
    qint64 trailingBytes() const { return trailing_; }
    // Why the file was refused; empty when it was read (or is missing).
    const QString& error() const { return error_; }

private:
    void index();
    void release();

    std::unique_ptr<QFile> file_;  // open while mapped
    uchar* map_ = nullptr;
    QByteArray held_;  // the bytes when held in memory
    const char* data_ = nullptr;
    qint64 size_ = 0;
    qint64 records_ = 0;
    qint64 trailing_ = 0;
    std::vector<WindStep> steps_;
    QString error_;
};

}  // namespace Weather
