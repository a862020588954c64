#include "weather/grib_reader.h"

#include "core/dates.h"
#include "weather/grib_decoders.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif
#include <map>

namespace DecodeGrib {

namespace {

// Notes counted over one import and shown once at its end.
class NoteCounter {
public:
    void Add(const QString& reason) { ++counts_[reason]; }
    // A message left out for what it claims, named by number and offset.
    void Refuse(int number, qint64 offset, const QString& reason)
    {
        if (++refused_ <= kNamed)
            named_ << QStringLiteral("Message %1 at byte offset %2 refused: %3").arg(number).arg(offset).arg(reason);
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (const auto& [reason, count] : counts_)
            lines << (count == 1 ? QStringLiteral("1 message: %1").arg(reason)
                                 : QStringLiteral("%1 messages: %2").arg(count).arg(reason));
        lines << named_;
        if (refused_ > kNamed)
            lines << QStringLiteral("... and %1 more").arg(refused_ - kNamed);
        if (refused_ > 0)
            lines << (refused_ == 1 ? QStringLiteral("1 message refused")
                                    : QStringLiteral("%1 messages refused").arg(refused_));
        return lines;
    }

private:
    static constexpr int kNamed = 10;  // refused messages named one by one; the rest are counted
    std::map<QString, int> counts_;
    QStringList named_;
    int refused_ = 0;
};

QString BadMessage(int number, qint64 offset, const QString& reason)
{
    return QStringLiteral("Bad data in GRIB message %1 at byte offset %2: %3\nExiting the GRIB Reading routine")
        .arg(number)
        .arg(offset)
        .arg(reason);
}

// The grid values a read that decodes them holds in memory (8 bytes each):
// the U and V of the largest wind data file (20 million cells). A message
// of a constant field claims its points with a few bytes, so the file's size
// is no bound. The import leaves the values packed and holds none.
constexpr qint64 kMaxImportValues = 40'000'000;

}  // namespace

bool AddSecondsToDate(int16_t& day, int16_t& month, int16_t& year, double seconds, int16_t& hour,
                      int16_t& minute, int16_t& second)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
        return false;
    const long long total = std::llround(seconds);
    long long days = total / 86400;
    long long rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const double jd = JulianDay(day, month, year, 0, 0, 0) + double(days);
    const auto date = DateFromJulianDay(jd);
    if (!date || date->year < 0 || date->year > 32767)
        return false;
    day = int16_t(date->day);
    month = int16_t(date->month);
    year = int16_t(date->year);
    hour = int16_t(rest / 3600);
    minute = int16_t(rest % 3600 / 60);
    second = int16_t(rest % 60);
    return true;
}

GribReadResult ReadGribBytes(QByteArrayView bytes, const GribReadHooks& hooks, GribValues values)
{
    GribReadResult result;
    NoteCounter notes;
    const qint64 size = bytes.size();
    qint64 offset = 0;
    int number = 0;  // messages met, from 1
    qint64 held = 0;
    while (offset < size) {
        const qint64 start = bytes.indexOf(QByteArrayView("GRIB"), offset);
        if (start < 0)
            break;  // nothing but fill after the last message
        ++number;
        if (hooks.progress && !hooks.progress(start, size)) {
            result.cancelled = true;
            break;
        }
        const QByteArrayView rest = bytes.sliced(start);
        if (rest.size() < 8) {
            result.error = BadMessage(number, start, QStringLiteral("the file ends in the indicator section"));
            break;
        }
        const auto octet = [&](qint64 k) { return uint8_t(rest[k - 1]); };  // octet k of the message
        if (octet(8) != 1) {
            result.error = QStringLiteral("Grib file wrong edition number (%1 in message %2 at byte offset %3)\nExiting routine")
                               .arg(octet(8))
                               .arg(number)
                               .arg(start);
            break;
        }
        const qint64 total = ThreeByteInt(octet(5), octet(6), octet(7));
        if (total > rest.size()) {
            result.error = BadMessage(number, start,
                                      QStringLiteral("message of %1 bytes cut short at %2").arg(total).arg(rest.size()));
            break;
        }
        if (total < 8 + 4) {
            result.error = BadMessage(number, start, QStringLiteral("message length %1").arg(total));
            break;
        }
        const QByteArrayView message = rest.first(total);
        // A section of the message: its length from its own first three
        // octets, checked against what is left of the message.
        qint64 at = 8;
        QString fault;
        const auto section = [&](const char* name) -> QByteArrayView {
            if (at + 3 > total - 4) {
                fault = QStringLiteral("no room for the %1 section").arg(QLatin1StringView(name));
                return {};
            }
            const qint64 length = ThreeByteInt(uint8_t(message[at]), uint8_t(message[at + 1]), uint8_t(message[at + 2]));
            if (length < 3 || at + length > total - 4) {
                fault = QStringLiteral("%1 section length %2 at message octet %3")
                            .arg(QLatin1StringView(name))
                            .arg(length)
                            .arg(at + 1);
                return {};
            }
            const QByteArrayView s = message.sliced(at, length);
            at += length;
            return s;
        };

        Product product;
        Grid grid;
        const QByteArrayView pds = section("product definition");
        SectionResult r;
        if (fault.isEmpty())
            r = DecodePDS(pds, product);
        QByteArrayView gds, bms, bds;
        if (fault.isEmpty() && r.outcome == Outcome::Decoded && product.hasGds)
            gds = section("grid description");
        if (fault.isEmpty() && r.outcome == Outcome::Decoded && product.hasBms)
            bms = section("bit map");
        if (fault.isEmpty() && r.outcome == Outcome::Decoded)
            bds = section("binary data");
        if (fault.isEmpty() && r.outcome == Outcome::Decoded && message.sliced(at, 4) != QByteArrayView("7777"))
            fault = QStringLiteral("no end section \"7777\" after the data (message octet %1)").arg(at + 1);
        if (fault.isEmpty() && r.outcome == Outcome::Decoded) {
            if (!product.hasGds)
                r = {Outcome::Skipped, QStringLiteral("no grid description section")};
            else
                r = DecodeGDS(gds, grid);
        }
        GribRecord record;
        PackedField field;
        if (fault.isEmpty() && r.outcome == Outcome::Decoded)
            r = CheckBDS(bds, bms, product, grid, field);
        if (fault.isEmpty() && r.outcome == Outcome::Failed)
            fault = r.reason;
        if (!fault.isEmpty()) {
            result.error = BadMessage(number, start, fault);
            break;
        }
        offset = start + total;
        if (r.outcome == Outcome::Skipped) {
            notes.Add(QStringLiteral("skipped, %1").arg(r.reason));
            continue;
        }
        if (r.outcome == Outcome::Refused) {
            notes.Refuse(number, start, r.reason);
            continue;
        }
        record = RecordOf(product, grid);
        record.BdsOffset = bds.data() - bytes.data();
        record.BdsLength = bds.size();
        if (product.hasBms) {
            record.BmsOffset = bms.data() - bytes.data();
            record.BmsLength = bms.size();
        }
        if (values == GribValues::Decoded) {
            held += qint64(grid.Ni) * grid.Nj;
            if (held <= kMaxImportValues) {
                record.Values.resize(size_t(qint64(grid.Ni) * grid.Nj));
                UnpackField(field, record.Values.data());
            }
        }
        if (held > kMaxImportValues) {
            result.error = BadMessage(number, start,
                                      QStringLiteral("the file holds more than %1 grid values").arg(kMaxImportValues));
            break;
        }
        record.Offset = start;
        if (record.GridType != 0)
            notes.Add(QStringLiteral("grid type %1 (not a latitude/longitude grid, kept out of the wind file)")
                          .arg(record.GridType));
        if (record.TimeKnown) {
            int16_t h = 0, m = 0, s = 0;
            const double seconds = double(record.RefMinutes) * 60.0 + record.ForecastMinutes * 60.0;
            if (AddSecondsToDate(record.Day, record.Month, record.Year, seconds, h, m, s))
                record.ValidHour = float(h + m / 60.0 + s / 3600.0);
            else
                record.TimeKnown = false;
        }
        if (!record.TimeKnown)
            notes.Add(MinutesPerUnitKnown(product.timeUnit)
                          ? QStringLiteral("time range indicator %1 (no valid time, kept out of the wind file)")
                                .arg(product.timeRange)
                          : QStringLiteral("time unit %1 (no valid time, kept out of the wind file)")
                                .arg(product.timeUnit));
        result.records.push_back(std::move(record));
    }
    result.notes = notes.Lines();
    return result;
}

GribFileBytes::GribFileBytes(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Cannot read the GRIB file %1: %2").arg(path, file_.errorString());
        return;
    }
    const qint64 size = file_.size();
    if (size == 0)
        return;
    if ((mapped_ = file_.map(0, size))) {
        view_ = QByteArrayView(reinterpret_cast<const char*>(mapped_), size);
        return;
    }
    copy_ = file_.readAll();
    if (copy_.size() != size) {
        error_ = QStringLiteral("Cannot read the GRIB file %1: %2").arg(path, file_.errorString());
        copy_.clear();
        return;
    }
    view_ = copy_;
}

GribFileBytes::~GribFileBytes()
{
    if (mapped_)
        file_.unmap(mapped_);
}

void GribFileBytes::Release(qint64 offset, qint64 length) const
{
#ifdef Q_OS_UNIX
    offset = std::max<qint64>(offset, 0);
    length = std::min<qint64>(length, view_.size() - offset);
    if (!mapped_ || length <= 0)
        return;
    // The file is mapped read-only: its pages are the file's, so dropping
    // whole pages around the range loses nothing (a neighbour's bytes are
    // read again when touched).
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const qint64 from = offset / page * page;
    const qint64 to = std::min<qint64>((offset + length + page - 1) / page * page, view_.size());
    ::madvise(mapped_ + from, size_t(to - from), MADV_DONTNEED);
#else
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

GribReadResult ReadGribFile(const QString& path, const GribReadHooks& hooks)
{
    const GribFileBytes file(path);
    if (!file.error().isEmpty()) {
        GribReadResult result;
        result.error = file.error();
        return result;
    }
    return ReadGribBytes(file.bytes(), hooks);
}

}  // namespace DecodeGrib
