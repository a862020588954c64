/*
 * Gives read access to a wind data file whose bytes are either mapped through an open QFile or
 * held in a QByteArray, with data_ pointing at the first byte either way. The factories fill those
 * fields and call index(), which checks the header record and groups the data records into steps_
 * by valid time. record() decodes one data record in place on demand. A move hands the map, the
 * file and the pointers to the target and leaves the source empty.
 */
#include "weather/wind_data.h"

#include "core/records.h"

#include <algorithm>
#include <utility>

namespace Weather {

WindData::~WindData() { release(); }

// The members start at their defaults, so the assignment's release() has nothing to free here.
WindData::WindData(WindData&& other) noexcept { *this = std::move(other); }

WindData& WindData::operator=(WindData&& other) noexcept
{
    // A self-move would otherwise release the very data it is about to take.
    if (this == &other)
        return *this;
    release();
    file_ = std::move(other.file_);
    map_ = std::exchange(other.map_, nullptr);
    held_ = std::move(other.held_);
    // A held QByteArray keeps its buffer when moved, so the pointer stays good.
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    records_ = std::exchange(other.records_, 0);
    trailing_ = std::exchange(other.trailing_, 0);
    steps_ = std::move(other.steps_);
    other.steps_.clear();
    error_ = std::move(other.error_);
    other.error_.clear();
    return *this;
}

void WindData::release()
{
    // The map is undone through the QFile that made it, so this must run before file_ is reset.
    if (map_ && file_)
        file_->unmap(map_);
    map_ = nullptr;
    file_.reset();
    held_.clear();
    data_ = nullptr;
    size_ = records_ = trailing_ = 0;
    steps_.clear();
}

WindData WindData::Open(const QString& path)
{
    WindData data;
    auto file = std::make_unique<QFile>(path);
    if (!file->exists())
        return data;
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        data.error_ = file->errorString();
        return data;
    }
    const qint64 size = file->size();
    // An empty file gives no steps and no error, the same as a missing one.
    if (size == 0)
        return data;
    if (uchar* map = file->map(0, size)) {
        data.map_ = map;
        data.data_ = reinterpret_cast<const char*>(map);
        data.size_ = size;
        data.file_ = std::move(file);
        data.index();
        return data;
    }
    // A file system that cannot map: the bytes read whole.
    QByteArray bytes = file->readAll();
    // A short read is refused rather than indexed, so a partial file is never taken as whole.
    if (bytes.size() != size) {
        data.error_ = file->errorString();
        return data;
    }
    return FromBytes(std::move(bytes));
}

WindData WindData::FromBytes(QByteArray bytes)
{
    WindData data;
    data.held_ = std::move(bytes);
    data.data_ = data.held_.constData();
    data.size_ = data.held_.size();
    data.index();
    return data;
}

WindData WindData::FromRecords(const std::vector<WindRecord>& records)
{
    QByteArray bytes = EncodeWindRecord(WindHeaderRecord());
    bytes.reserve(qsizetype(1 + records.size()) * kWindRecordBytes);
    for (const WindRecord& r : records)
        bytes += EncodeWindRecord(r);
    return FromBytes(std::move(bytes));
}

WindRecord WindData::record(qint64 i) const
{
    // The 1 skips the header record: with 20-byte records, data record 0 starts at byte 20.
    return DecodeWindRecord(data_ + (1 + i) * kWindRecordBytes);
}

void WindData::index()
{
    if (size_ == 0)
        return;
    // A refused file keeps only its error; the recordCount() and trailingBytes() already set are
    // zeroed.
    const auto refuse = [this](const QString& why) {
        error_ = why;
        steps_.clear();
        records_ = trailing_ = 0;
    };
    if (size_ < kWindRecordBytes)
        return refuse(QStringLiteral("it holds %1 bytes, less than one record of %2").arg(size_).arg(kWindRecordBytes));
    if (!(DecodeWindRecord(data_) == WindHeaderRecord()))
        return refuse(QStringLiteral("it does not begin with the header record of a wind data file"));
    // With 20-byte records and 107 bytes: count 5, so 4 data records and 7 trailing bytes left
    // unread.
    const qint64 count = size_ / kWindRecordBytes;
    records_ = count - 1;
    trailing_ = size_ % kWindRecordBytes;
    // The times a block at a time. A mapped file's blocks are read through
    // the file rather than the map: the scan then leaves none of the file's
    // pages in this process's memory.
    constexpr qint64 kBlockRecords = 1 << 16;  // 1.3 MB
    QByteArray block;
    for (qint64 k0 = 1; k0 < count; k0 += kBlockRecords) {
        const qint64 n = std::min(kBlockRecords, count - k0);
        const char* at = data_ + k0 * kWindRecordBytes;
        if (file_) {
            block.resize(n * kWindRecordBytes);
            // The seek is made to the file offset of record k0, which is the same record the map
            // would give at `at`.
            if (!file_->seek(k0 * kWindRecordBytes) || file_->read(block.data(), block.size()) != block.size())
                return refuse(file_->errorString());
            at = block.constData();
        }
        for (qint64 i = 0; i < n; ++i) {
            const float t = Records::RecordReader(at + i * kWindRecordBytes, kWindRecordBytes).f32(0);
            // A new step begins whenever the time differs from the previous record's, so a time
            // that comes back later forms a second step.
            if (steps_.empty() || steps_.back().time != t) {
                if (steps_.size() == size_t(kMaxWindSteps))
                    return refuse(QStringLiteral("its times change more than %1 times").arg(kMaxWindSteps));
                // File record k0+i is data record k0+i-1, the header being file record 0.
                steps_.push_back({t, k0 - 1 + i, 0});
            }
            ++steps_.back().count;
        }
    }
}

}  // namespace Weather
