#pragma once
// Small stream areas made by the tests: diamonds with chosen tables and a
// reference port whose high waters come every 12 h 25 min.
#include "support/painting_app.h"
#include "core/calendar.h"
#include "core/moment.h"
#include "core/diamond.h"
#include "core/navigation.h"
#include "streams/ref_port_tide_source.h"
#include "streams/stream_at.h"
#include "streams/tide_source.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace StreamFixtures {

inline void EnsureGuiApp() { TestSupport::EnsurePaintingApp(); }

// A semi-diurnal port: high water at `firstHwH` on day 1 of `baseYear`,
// then every 12.42 hours; the range is the same every day.
class RegularPort : public Streams::TideSource {
public:
    RegularPort(float firstHwH, float rangeM, int baseYear = 2026)
        : firstHwH_(firstHwH), rangeM_(rangeM), baseYear_(baseYear)
    {
    }
    std::optional<Streams::PortTideState> At(int refPort, const Moment& t) override
    {
        const int day = t.dayOfYear(), year = t.year();
        const float timeH = t.timeH();
        ++calls;
        if (!ports.empty() && !ports.count(refPort))
            return std::nullopt;
        double days = day - 1;
        for (int y = baseYear_; y < year; ++y)
            days += CMQuorvel1::DaysInYear(y);
        for (int y = year; y < baseYear_; ++y)
            days -= CMQuorvel1::DaysInYear(y);
        const double hours = days * 24.0 + timeH - firstHwH_;
        const double period = 12.42;
        double rel = std::fmod(hours, period);
        if (rel < 0)
            rel += period;
        if (rel > period / 2)
            rel -= period;
        const int minutes = static_cast<int>(std::lround(rel * 60.0));
        return Streams::SlotFromMinutes(minutes, rangeM_);
    }
    std::map<int, bool> ports;  // when not empty: the only ports with tides
    long calls = 0;

private:
    float firstHwH_;
    float rangeM_;
    int baseYear_;
};

// A port whose state is set by the test.
class FixedPort : public Streams::TideSource {
public:
    std::optional<Streams::PortTideState> At(int, const Moment&) override { return state; }
    std::optional<Streams::PortTideState> state = Streams::PortTideState{};
};

inline void SetHour(Streams::Diamond& d, int p, float dirDeg, float springKn, float neapKn)
{
    d.StreamTable[p][0] = dirDeg;
    d.StreamTable[p][1] = springKn;
    d.StreamTable[p][2] = neapKn;
}

inline Streams::Diamond ConstantDiamond(float lat, float lon, float setDeg, float rateKn, float chart = 2045,
                                        float ref = 1)
{
    Streams::Diamond d;
    d.chartNumber = chart;
    d.DiaRef = ref;
    d.RefPort = 1;
    d.Sprange = 4.0f;
    d.Nprange = 2.0f;
    d.lat = lat;
    d.Lon = lon;
    for (int p = 1; p <= 13; ++p)
        StreamFixtures::SetHour(d, p, setDeg, rateKn, rateKn);
    return d;
}

// A diamond whose stream turns through the tide like a real one: flood
// towards `floodDeg` before high water, ebb the other way after it.
inline Streams::Diamond TidalDiamond(float lat, float lon, float floodDeg, float springKn, float neapKn,
                                     float chart, float ref)
{
    Streams::Diamond d = ConstantDiamond(lat, lon, floodDeg, 0, chart, ref);
    for (int h = -6; h <= 6; ++h) {
        const double phase = (h + 6) / 12.42 * 2.0 * M_PI;  // HW-6 .. HW+6
        const double c = std::sin(phase);
        const float dir = c >= 0 ? floodDeg : std::fmod(floodDeg + 180.0f, 360.0f);
        StreamFixtures::SetHour(d, h + 7, dir, static_cast<float>(std::fabs(c) * springKn),
                                static_cast<float>(std::fabs(c) * neapKn));
    }
    return d;
}

// `count` diamonds spread over a box, with tables drawn from `rng`.
inline QVector<Streams::Diamond> RandomField(std::mt19937& rng, int count, float lat0, float lon0, float sizeDeg,
                                             float maxSpringKn)
{
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    QVector<Streams::Diamond> out;
    for (int i = 0; i < count; ++i) {
        const float lat = lat0 + u(rng) * sizeDeg;
        const float lon = lon0 + u(rng) * sizeDeg * 1.5f;
        const float spring = 0.3f + u(rng) * (maxSpringKn - 0.3f);
        out << TidalDiamond(lat, lon, u(rng) * 360.0f, spring, spring * 0.5f, 2045, static_cast<float>(i + 1));
    }
    return out;
}

// The sample area shipped in data/: its 99 diamonds (TS/Sample Outline.l25)
// on the tide engine's reference ports (Refports.hc), on the area's own
// clock (no summer time). `ok()` is false when the data are not there.
class SampleAreaStreams {
public:
    SampleAreaStreams()
    {
        const QDir data(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
        const QString diamondsPath = data.filePath(QStringLiteral("TS/Sample Outline.l25"));
        const QString refPortsPath = data.filePath(QStringLiteral("Refports.hc"));
        if (!QFile::exists(diamondsPath) || !QFile::exists(refPortsPath))
            return;
        const DiamondCodec::FileContents file = DiamondCodec::ReadFile(diamondsPath);
        if (!file.ok())
            return;
        diamonds_ = file.diamonds;
        QVector<int> ports;
        const QVector<int16_t> listed = ReadDataBases::DiamondRefPortsOf(diamonds_);
        for (const int16_t p : listed)
            ports << p;
        tides_ = std::make_unique<Streams::RefPortTideSource>(refPortsPath, ports, false);
        field_ = std::make_unique<Streams::StreamField>(diamonds_, *tides_);
    }
    bool ok() const { return field_ != nullptr; }
    const QVector<Streams::Diamond>& diamonds() const { return diamonds_; }
    Streams::StreamField& field() { return *field_; }

private:
    QVector<Streams::Diamond> diamonds_;
    std::unique_ptr<Streams::RefPortTideSource> tides_;
    std::unique_ptr<Streams::StreamField> field_;
};

}  // namespace StreamFixtures
