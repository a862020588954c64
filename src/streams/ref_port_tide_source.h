#pragma once
// The reference-port tides of the tide engine as a TideSource: the
// three-day curves of the ports are predicted once per day and kept while
// a calculation runs through that day (and the day it crosses into), and
// the slot of each minute is kept once found.
#include "streams/tide_source.h"
#include "tides/ref_ports.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <map>

namespace Streams {

class RefPortTideSource : public TideSource {
public:
    // refPortsPath: the reference-port file ("Refports.hc"); refPorts: the
    // distinct reference-port numbers of the area's diamonds.
    RefPortTideSource(QString refPortsPath, QVector<int> refPorts, bool summerTime);

    std::optional<PortTideState> At(int refPort, const Moment& t) override;

    // The prepared ports of a day (predicted on first use).
    const CMQuorvel1::RefPortSet& Day(int dayOfYear, int year);
    // Forgets every prepared day.
    void Clear() { days_.clear(); }

    static constexpr int kDaysKept = 8;

private:
    struct PreparedDay {
        CMQuorvel1::RefPortSet set;
        // Per port and ten minutes of the day (the step of the day curves):
        // the minute of the day of the reference high water and the range
        // around it, both the same for every minute of those ten. Key: port
        // index * 1000 + minute of the day / 10.
        struct Block {
            int highWaterMinute = 0;
            float rangeM = 0;
        };
        QHash<int, Block> byBlock;
        quint64 lastUse = 0;
    };
    PreparedDay& Prepare(int dayOfYear, int year);

    QString path_;
    QVector<int> diamondRefPorts_;  // the port numbers, in the order of the set's lists
    bool summerTime_;
    std::map<qint64, PreparedDay> days_;
    quint64 uses_ = 0;
};

}  // namespace Streams
