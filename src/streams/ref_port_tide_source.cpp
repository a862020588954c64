#include "streams/ref_port_tide_source.h"

#include "platform/messages.h"
#include "streams/stream_report.h"
#include "tides/ref_port_tides.h"

#include <cmath>

namespace Streams {

RefPortTideSource::RefPortTideSource(QString refPortsPath, QVector<int> refPorts, bool summerTime)
    : path_(std::move(refPortsPath)), summerTime_(summerTime)
{
    diamondRefPorts_ << 0 << refPorts;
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

std::optional<PortTideState> RefPortTideSource::At(int refPort, int dayOfYear, int year, float timeH)
{
    if (!std::isfinite(timeH))
        return std::nullopt;
    const int j = diamondRefPorts_.indexOf(refPort, 1);
    if (j < 1)
        return std::nullopt;
    PreparedDay& day = Prepare(dayOfYear, year);
    if (j >= day.set.dayCurves.size() || day.set.dayCurves[j].size() < CMQuorvel1::kDayCurveSize / 2)
        return std::nullopt;
    const int key = j * 2000 + GeoTiffChartDeclares::MinuteOfDayTaken(timeH);
    auto hit = day.byMinute.constFind(key);
    if (hit != day.byMinute.constEnd())
        return *hit;
    const GeoTiffChartDeclares::RefPortDay r =
        GeoTiffChartDeclares::CalculateRefPortDay(day.set.dayCurves[j], true, timeH);
    PortTideState s;
    s.hourFromHW = r.HourFromHW;
    s.minutesLeft = r.MinutesLeft;
    s.rangeM = r.RangeM;
    day.byMinute.insert(key, s);
    return s;
}

}  // namespace Streams
