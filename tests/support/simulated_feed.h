#pragma once
// A long receiving feed through the program's own receiving path, on a
// driven clock: a GPS sending RMC, GGA, GSA and GLL once a second on one
// port and an AIS receiver hearing a fleet of vessels on another, read by
// the instrument loop at its 75 ms tick (one port a tick, in turn) through
// the connection's GPS and AIS Enable, both receivers logging into their
// own NMEA logs, and the AIS targets and the own track painted over a
// screen-sized chart at every cycle's end, as the chart window repaints on
// the instruments owner's announcement. Nothing sleeps: Run advances the
// clock a tick at a time as fast as the work goes.
//
// The fleet: class A vessels (ITU-R M.1371 message 1, message 5 static data
// in two sentences every 6 minutes) and class B vessels (message 18,
// message 24 part A), each reporting in turn so that the receiver hears
// `aisPerSecond` sentences a second. Each vessel steams on a steady course
// inside the chart, turning back at its edges; the course and speed it
// reports wander a little from one report to the next, as a real log's do,
// so their label lines read differently at every repaint.
#include "ais/ais_layer.h"
#include "ais/ais_packer.h"
#include "ais/instruments_state.h"
#include "charts/chart_calibration.h"
#include "charts/overlay_pipeline.h"
#include "core/config.h"
#include "core/nmea.h"
#include "core/settings_state.h"
#include "instruments/connection.h"
#include "instruments/instrument_loop.h"
#include "instruments/nmea_log.h"
#include "instruments/track_layer.h"
#include "support/painting_app.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace TestSupport {

class SimulatedFeed {
public:
    struct Options {
        int vessels = 200;
        int aisPerSecond = 50;
        // The folder whose QuorvelFiles/Tracks holds the two logs.
        QString documentsFolder;
        // Repaint the layers at each cycle's end into an image this size.
        bool paint = true;
        int width = 1920;
        int height = 1080;
    };

    static constexpr int kGpsPort = 1;
    static constexpr int kAisPort = 2;
    static constexpr double kTickSeconds = 0.075;

    explicit SimulatedFeed(const Options& options)
        : options_(options),
          instruments_(settings_.Config, [this] { return AIS::ClockReading{kStartS + now_, TimeOfDayH()}; },
                       [](const CMQuorvel1::Position&) { return std::optional<AIS::Drift>(); }),
          loop_(settings_.Config, [this] { return Instruments::TracksFolder(settings_.DocumentsFolder); }, time_,
                instruments_, std::make_unique<Ports>(*this), [this] { return now_; }),
          connection_(settings_.Config, instruments_.Running, loop_,
                      [this] { return Instruments::TracksFolder(settings_.DocumentsFolder); })
    {
        if (options_.paint)
            EnsurePaintingApp();
        settings_.DocumentsFolder = options_.documentsFolder;
        settings_.ScreenHeight = 750;
        ConfigRecord& c = settings_.Config;
        c.GpsPort = kGpsPort;
        c.AisPort = kAisPort;
        c.GpsRecordInterval = 10;
        c.TextSize = 10;
        c.TextColour = 0x000000;
        c.AisAsBoatIcon = true;
        c.AisLineWidth = 1;
        c.AisClassAColour = 0xFF0000;
        c.AisClassBColour = 0x00A000;
        c.CpaAlarmRange = 0.5f;
        c.AisMinSpeed = 0.5f;
        c.ShowAisDetails = true;
        c.AisHistoricalTrack = true;
        c.AisPredictedTrack = true;
        c.AisHeadingVector = true;
        c.AisLabelData = {5, 1, 4, 2, 0, 0, 0, 0, 0};  // name or MMSI, CPA, heading, destination
        c.ShowTrackPlot = 1.0f;
        c.TrackColour = 0x0000FF;
        loop_.logIntervalSeconds = c.GpsRecordInterval;
        QDir().mkpath(Instruments::TracksFolder(settings_.DocumentsFolder));
        MakeFleet();
        QObject::connect(&instruments_, &InstrumentsState::targetsChanged, [this] { repaintDue_ = true; });
        connection_.GpsEnable(true, QStringLiteral("feed_gps"));
        connection_.AisEnable(true, QStringLiteral("feed_ais"));
        connection_.StartRecording(false, true, QStringLiteral("feed_gps"));
        connection_.StartRecording(true, true, QStringLiteral("feed_ais"));
        if (options_.paint) {
            image_ = QImage(options_.width, options_.height, QImage::Format_ARGB32_Premultiplied);
            view_ = View(options_.width, options_.height);
        }
    }
    SimulatedFeed(const SimulatedFeed&) = delete;
    SimulatedFeed& operator=(const SimulatedFeed&) = delete;

    // Runs the feed on until `seconds` after its start.
    void RunUntil(double seconds)
    {
        while (now_ + kTickSeconds / 2 < seconds) {
            now_ += kTickSeconds;
            Transmit();
            loop_.Tick();
            if (repaintDue_) {
                repaintDue_ = false;
                ++repaints_;
                if (options_.paint)
                    Paint();
            }
        }
    }

    double now() const { return now_; }
    int repaints() const { return repaints_; }
    Instruments::InstrumentLoop& loop() { return loop_; }
    Instruments::InstrumentConnection& connection() { return connection_; }
    InstrumentsState& instruments() { return instruments_; }
    // What the AIS layer of the feed's repaints keeps from one to the next.
    AisLayer::KeptImages& keptImages() { return keptImages_; }
    SettingsState& settings() { return settings_; }

private:
    // The elapsed clock starts well past 0, as a program's does after its
    // start-up; the time of day shown starts at 10:00 on 14 December 2026.
    static constexpr double kStartS = 1000.0;
    static constexpr double kStartOfDayH = 10.0;
    static constexpr double kStaticEveryS = 360.0;

    struct Vessel {
        uint32_t mmsi = 0;
        bool classB = false;
        double lat = 0, lon = 0;  // degrees, north and east positive
        double cogDeg = 0, sogKn = 0;
        double heardS = 0;        // the clock of its last report
        double staticDueS = 0;
        QString name;
    };
    // The chart the fleet sails on (51N to 50N, 2W to 0.5W) and the edges
    // where vessels turn back.
    static constexpr double kNorth = 51.0, kSouth = 50.0, kWest = -2.0, kEast = -0.5, kMargin = 0.05;

    class Ports final : public Instruments::SerialLayer {
    public:
        explicit Ports(SimulatedFeed& feed) : feed_(feed) {}
        bool Open(int port, int) override { return port == kGpsPort || port == kAisPort; }
        MarshallComms::PortRead Read(int port, int maxChars) override
        {
            QByteArray& pending = port == kGpsPort ? feed_.gpsPending_ : feed_.aisPending_;
            MarshallComms::PortRead r{pending.left(maxChars), 0};
            pending.remove(0, r.text.size());
            r.count = static_cast<int>(r.text.size());
            return r;
        }
        void Close(int) override {}
        QString Describe(int port) const override { return QString::number(port + 1); }

    private:
        SimulatedFeed& feed_;
    };

    float TimeOfDayH() const { return static_cast<float>(std::fmod(kStartOfDayH + now_ / 3600.0, 24.0)); }

    double Random(double lo, double hi) { return lo + (hi - lo) * rng_.generateDouble(); }

    void MakeFleet()
    {
        for (int i = 0; i < options_.vessels; ++i) {
            Vessel v;
            v.mmsi = 235000000u + static_cast<uint32_t>(i) * 7u + 1u;
            v.classB = i % 4 == 3;
            v.lat = Random(kSouth + kMargin, kNorth - kMargin);
            v.lon = Random(kWest + kMargin, kEast - kMargin);
            v.cogDeg = Random(0, 360);
            v.sogKn = v.classB ? Random(2, 8) : Random(4, 18);
            v.staticDueS = Random(0, kStaticEveryS);
            v.name = QStringLiteral("VESSEL %1").arg(i + 1);
            fleet_.push_back(v);
        }
        own_.lat = 50.4;
        own_.lon = -1.3;
        own_.cogDeg = 60;
        own_.sogKn = 6;
    }

    // Moves a vessel on to the clock `atS`, turning back at the chart's
    // edges.
    static void Sail(Vessel& v, double atS)
    {
        const double hours = (atS - v.heardS) / 3600.0;
        v.heardS = atS;
        const double c = v.cogDeg * std::numbers::pi / 180.0;
        v.lat += v.sogKn * hours * std::cos(c) / 60.0;
        v.lon += v.sogKn * hours * std::sin(c) / (60.0 * std::cos(v.lat * std::numbers::pi / 180.0));
        if (v.lat < kSouth + kMargin || v.lat > kNorth - kMargin)
            v.cogDeg = std::fmod(540.0 - v.cogDeg, 360.0);
        if (v.lon < kWest + kMargin || v.lon > kEast - kMargin)
            v.cogDeg = 360.0 - v.cogDeg;
        v.lat = std::clamp(v.lat, kSouth + kMargin, kNorth - kMargin);
        v.lon = std::clamp(v.lon, kWest + kMargin, kEast - kMargin);
    }

    static QByteArray Nmea(const QByteArray& body)
    {
        return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
    }

    // ddmm.mmmm,N or dddmm.mmmm,W
    static QByteArray Angle(double deg, int degreeDigits, char positive, char negative)
    {
        const double a = std::fabs(deg);
        const int whole = static_cast<int>(a);
        const double minutes = (a - whole) * 60.0;
        QByteArray out = QByteArray::number(whole).rightJustified(degreeDigits, '0');
        out += QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
        out += ',';
        out += deg < 0 ? negative : positive;
        return out;
    }

    void SendGpsSecond(int second)
    {
        Sail(own_, second);
        const double h = std::fmod(kStartOfDayH + second / 3600.0, 24.0);
        const int total = static_cast<int>(std::lround(h * 3600.0));
        const QByteArray time = QByteArray::number(total / 3600).rightJustified(2, '0') +
                                QByteArray::number(total / 60 % 60).rightJustified(2, '0') +
                                QByteArray::number(total % 60).rightJustified(2, '0') + ".00";
        const QByteArray lat = Angle(own_.lat, 2, 'N', 'S');
        const QByteArray lon = Angle(own_.lon, 3, 'E', 'W');
        const QByteArray sog = QByteArray::number(own_.sogKn, 'f', 1);
        const QByteArray cog = QByteArray::number(own_.cogDeg, 'f', 1);
        gpsPending_ += Nmea("GPRMC," + time + ",A," + lat + "," + lon + "," + sog + "," + cog + ",141226,,,A");
        gpsPending_ += Nmea("GPGGA," + time + "," + lat + "," + lon + ",1,08,0.9,5.0,M,47.0,M,,");
        gpsPending_ += Nmea("GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1");
        gpsPending_ += Nmea("GPGLL," + lat + "," + lon + "," + time + ",A");
    }

    void SendAisSlot(double atS)
    {
        Vessel& v = fleet_[static_cast<size_t>(nextVessel_)];
        nextVessel_ = (nextVessel_ + 1) % static_cast<int>(fleet_.size());
        Sail(v, atS);
        if (atS >= v.staticDueS) {
            v.staticDueS = atS + kStaticEveryS;
            SendStatic(v);
            return;
        }
        // What the vessel's instruments report wanders about the steady
        // course and speed.
        const double cog = std::fmod(v.cogDeg + Random(-1.5, 1.5) + 360.0, 360.0);
        const double sog = std::max(0.0, v.sogKn + Random(-0.3, 0.3));
        AisTest::BitPacker p;
        const auto lon = static_cast<int64_t>(std::lround(v.lon * 600000.0));
        const auto lat = static_cast<int64_t>(std::lround(v.lat * 600000.0));
        const auto sogTenths = static_cast<uint64_t>(std::lround(sog * 10.0));
        const auto cogTenths = static_cast<uint64_t>(std::lround(cog * 10.0)) % 3600;
        const auto heading = static_cast<uint64_t>(std::lround(cog)) % 360;
        const auto second = static_cast<uint64_t>(static_cast<int>(atS) % 60);
        if (!v.classB) {
            p.put(1, 6).put(0, 2).put(v.mmsi, 30).put(0, 4).putSigned(0, 8).put(sogTenths, 10).put(1, 1);
            p.putSigned(lon, 28).putSigned(lat, 27).put(cogTenths, 12).put(heading, 9).put(second, 6);
            p.put(0, 2).put(0, 3).put(0, 1).put(0, 19);
        } else {
            p.put(18, 6).put(0, 2).put(v.mmsi, 30).put(0, 8).put(sogTenths, 10).put(1, 1);
            p.putSigned(lon, 28).putSigned(lat, 27).put(cogTenths, 12).put(heading, 9).put(second, 6);
            p.put(0, 2).put(1, 1).put(0, 6).put(0, 20);
        }
        for (const QByteArray& s : AisTest::Sentences(p, false))
            aisPending_ += s + "\r\n";
    }

    void SendStatic(const Vessel& v)
    {
        AisTest::BitPacker p;
        if (!v.classB) {
            p.put(5, 6).put(0, 2).put(v.mmsi, 30).put(0, 2).put(9000000u + v.mmsi % 1000000u, 30);
            p.putText(QStringLiteral("M%1").arg(v.mmsi % 100000), 7).putText(v.name, 20).put(70, 8);
            p.put(120, 9).put(30, 9).put(10, 6).put(10, 6).put(1, 4).put(12, 4).put(14, 5).put(18, 5).put(0, 6);
            p.put(65, 8).putText(QStringLiteral("SOUTHAMPTON"), 20).put(0, 1).put(0, 1);
            const int seq = static_cast<int>(v.mmsi % 10);
            for (const QByteArray& s : AisTest::Sentences(p, true, seq))
                aisPending_ += s + "\r\n";
            return;
        }
        p.put(24, 6).put(0, 2).put(v.mmsi, 30).put(0, 2).putText(v.name, 20).put(0, 8);
        for (const QByteArray& s : AisTest::Sentences(p, false))
            aisPending_ += s + "\r\n";
    }

    // What the receivers send up to the present clock.
    void Transmit()
    {
        while (nextGpsSecond_ <= now_)
            SendGpsSecond(nextGpsSecond_++);
        while (!fleet_.empty() && static_cast<double>(nextAisSlot_) / options_.aisPerSecond <= now_) {
            SendAisSlot(static_cast<double>(nextAisSlot_) / options_.aisPerSecond);
            ++nextAisSlot_;
        }
    }

    static ChartOverlays::ViewGeometry View(int width, int height)
    {
        GeoTiffChartDeclares::ChartCalibration c;
        c.UpperLat = static_cast<float>(kNorth);
        c.UpperPixels = 0.0f;
        c.LowerLat = static_cast<float>(kSouth);
        c.LowerPixels = static_cast<float>(height);
        c.LeftLon = static_cast<float>(kWest);
        c.LeftPixels = 0.0f;
        c.rightLon = static_cast<float>(kEast);
        c.RightPixels = static_cast<float>(width);
        GeoTiffChartDeclares::DeriveCalibration(c);
        ChartOverlays::ViewGeometry view;
        view.chart = c;
        view.pixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(c);
        view.W = width;
        view.H = height;
        view.imageWidth = width;
        view.imageHeight = height;
        view.visibleArea = QRect(0, 0, width, height);
        view.zoom = 1.0;
        return view;
    }

    // The chart window's repaint of the two layers: the own track under the
    // targets.
    void Paint()
    {
        image_.fill(Qt::white);
        QPainter p(&image_);
        ChartOverlays::LabelSpace labels(QRect(0, 0, options_.width, options_.height));
        ChartOverlays::PaintContext ctx{p, view_, 1, labels};
        Instruments::DrawGpsTrack(ctx, settings_.Config, loop_.gpsHandler().trackPoints(), connection_.comments());
        const float nowH = instruments_.Targets.Now().timeOfDayH;
        AisLayer::DrawAISTargets(ctx, keptImages_, settings_.Config, settings_.ScreenHeight, instruments_.Running.GpsEnabled,
                                 instruments_.Targets, std::floor(nowH * 60.0f + 1e-4f) / 60.0f);
    }

    Options options_;
    AisLayer::KeptImages keptImages_;
    SettingsState settings_;
    SelectedTimeState time_;
    double now_ = 0;
    InstrumentsState instruments_;
    Instruments::InstrumentLoop loop_;
    Instruments::InstrumentConnection connection_;
    QRandomGenerator rng_{20261214};
    std::vector<Vessel> fleet_;
    Vessel own_;
    int nextVessel_ = 0;
    int nextGpsSecond_ = 0;
    qint64 nextAisSlot_ = 0;
    QByteArray gpsPending_, aisPending_;
    bool repaintDue_ = false;
    int repaints_ = 0;
    QImage image_;
    ChartOverlays::ViewGeometry view_;
};

}  // namespace TestSupport
