#include "streams/ref_port_tide_source.h"

#include "platform/messages.h"
#include "streams/stream_report.h"
#include "tides/ref_port_tides.h"

#include <cmath>

namespace Streams {

RefPortTideSource::RefPortTideSource(QString refPortsPath, QVector<int> refPorts, bool summerTime)
    : path_(std::move(refPortsPath)), diamondRefPorts_(std::move(refPorts)), summerTime_(summerTime)
{
}

RefPortTideSource::PreparedDay& RefPortTideSource::Prepare(int dayOfYear, int year)
{
    const qint64 key = static_cast<qint64>(year) * 1000 + dayOfYear;
    auto it = days_.find(key);
    if (it == days_.end()) {
        if (static_cast<int>(days_.size()) >= kDaysKept) {
            auto oldest = days_.begin();
            for (auto d = days_.begin(); d != days_.end(); ++d)
                if (d->second.lastUse < oldest->second.lastUse)
                    oldest = d;
            days_.erase(oldest);
        }
        PreparedDay day;
        day.set = CMQuorvel1::InitialiseTides(path_, diamondRefPorts_, dayOfYear, year, summerTime_);
        if (!day.set.ok())
            Streams::Report(QStringLiteral("streams/refports"), day.set.error);
        it = days_.emplace(key, std::move(day)).first;
    }
    it->second.lastUse = ++uses_;
    return it->second;
}

const CMQuorvel1::RefPortSet& RefPortTideSource::Day(int dayOfYear, int year)
{
    return Prepare(dayOfYear, year).set;
}

std::optional<PortTideState> RefPortTideSource::At(int refPort, const Moment& m)
{
    const float timeH = m.timeH();
    if (!std::isfinite(timeH))
        return std::nullopt;
    const qsizetype j = diamondRefPorts_.indexOf(refPort);
    if (j < 0)
        return std::nullopt;
    PreparedDay& day = Prepare(m.dayOfYear(), m.year());
    if (j >= day.set.dayCurves.size() || day.set.dayCurves[j].size() < CMQuorvel1::kDayCurveSize / 2)
        return std::nullopt;
    // CalculateRefPortDay looks for high water and the range around the
    // ten-minute point of the curve holding the minute; only the minutes
    // from that high water differ within those ten minutes. The search is
    // made once per ten minutes and the slot taken for each minute as it
    // does.
    const int minute = GeoTiffChartDeclares::MinuteOfDayTaken(timeH);
    const int key = int(j) * 1000 + minute / 10;
    auto hit = day.byBlock.constFind(key);
    if (hit == day.byBlock.constEnd()) {
        const GeoTiffChartDeclares::RefPortDay r =
            GeoTiffChartDeclares::CalculateRefPortDay(day.set.dayCurves[j], true, timeH);
        PreparedDay::Block block;
        block.highWaterMinute = 60 * r.HighWaterTime.left(2).toInt() + r.HighWaterTime.mid(3, 2).toInt();
        block.rangeM = r.RangeM;
        hit = day.byBlock.insert(key, block);
    }
    const int w = hit->highWaterMinute;
    int t;  // minutes after high water
    if (std::abs(w - minute) <= 420)
        t = minute - w;
    else if (w - minute > 420)
        t = minute + 1440 - w;  // high water on the day before
    else
        t = minute - (w + 1440);  // high water on the day after
    return SlotFromMinutes(t, hit->rangeM);
}

}  // namespace Streams
