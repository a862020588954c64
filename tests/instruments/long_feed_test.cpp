// What the program keeps while receivers feed it for hours: the AIS
// targets, what the AIS layer keeps between repaints and the sentences
// waiting for the logs stay at their bounds, and the own vessel's track on
// the chart holds its newest fixes whichever way they come.
#include "ais/ais_layer.h"
#include "fake_serial.h"
#include "instruments/connection.h"
#include "instruments/log_replay.h"
#include "own_settings.h"
#include "support/simulated_feed.h"

#include "core/config.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>

using namespace Instruments;

namespace {

constexpr int kVessels = 200;
constexpr int kAisPerSecond = 50;
constexpr int kLabelLinesEach = 4;  // the feed's label slots: name, CPA, heading, destination

}  // namespace

// Two hours of a GPS at 1 Hz and 50 AIS sentences a second from 200
// vessels, whose course, speed and CPA texts change at every report: the
// AIS layer used to keep an image of every line and hull it ever drew (tens
// of megabytes before its first trim), so memory rose all through a feed.
TEST(LongFeed, WhatIsKeptStaysAtItsBoundsThroughTwoHours)
{
    QTemporaryDir documents;
    TestSupport::SimulatedFeed::Options options;
    options.vessels = kVessels;
    options.aisPerSecond = kAisPerSecond;
    options.documentsFolder = documents.path();
    TestSupport::SimulatedFeed feed(options);
    feed.keptImages().Forget();

    int largestHulls = 0, largestLines = 0;
    for (int minute = 10; minute <= 120; minute += 10) {
        SCOPED_TRACE(testing::Message() << "minute " << minute);
        feed.RunUntil(minute * 60.0);
        const AisLayer::KeptSizes kept = feed.keptImages().Sizes();
        // Every vessel is heard every 4 s, and none other.
        EXPECT_EQ(feed.instruments().Targets.size(), kVessels);
        // Only what the last two repaints drew: a hull and a label of each
        // vessel at most, and the label's lines.
        EXPECT_GT(kept.hullImages, 0) << "the layer painted";
        EXPECT_LE(kept.hullImages, 2 * kVessels);
        EXPECT_LE(kept.labels, kVessels);
        EXPECT_LE(kept.labelLines, 2 * kVessels * kLabelLinesEach);
        EXPECT_LE(kept.targetPoints, kVessels);
        // The AIS port's sentences wait for the log's 10 s interval at most.
        EXPECT_LE(feed.loop().aisPortCapture().sentences().size(), 2 * 10 * kAisPerSecond);
        EXPECT_LE(feed.loop().gpsHandler().capture().sentences().size(), NmeaCapture::kTypes.size());
        largestHulls = std::max(largestHulls, kept.hullImages);
        largestLines = std::max(largestLines, kept.labelLines);
    }
    EXPECT_GT(largestLines, kVessels) << "the labels were drawn";
    // Both logs were written.
    const QDir tracks(TracksFolder(feed.settings().DocumentsFolder));
    EXPECT_GT(QFileInfo(tracks.filePath("feed_gps.nmea")).size(), 0);
    EXPECT_GT(QFileInfo(tracks.filePath("feed_ais.nmea")).size(), 0);
}

namespace {

QByteArray RmcAt(int second, double latDeg)
{
    char body[96];
    std::snprintf(body, sizeof body, "GPRMC,%02d%02d%02d,A,%02d%07.4f,N,00100.000,W,5.0,90.0,141226,,",
                  second / 3600 % 24, second / 60 % 60, second % 60, static_cast<int>(latDeg),
                  (latDeg - static_cast<int>(latDeg)) * 60.0);
    return Nmea(body);
}

// Point i of a full track lies at latitude i x 0.0005 degrees; the fixes
// added after it at 60N.
double LatOfPoint(size_t i)
{
    return static_cast<double>(i) * 0.0005;
}
constexpr double kNewLat = 60.0;

std::vector<TrackPoint> FullTrack()
{
    std::vector<TrackPoint> track(kMaxTrackPoints);
    for (size_t i = 0; i < track.size(); ++i)
        track[i].Pos.lat = static_cast<float>(LatOfPoint(i));
    return track;
}

struct TrackFixture {
    QTemporaryDir docs;
    std::map<int, FakeSerial::Port> ports;
    OwnSettings own;
    SettingsState& settings = own.settings;
    double now = 0;
    InstrumentLoop loop{settings.Config, [this] { return TracksFolder(settings.DocumentsFolder); }, own.time, own.instruments,
                        std::make_unique<FakeSerial>(&ports), [this] { return now; }};
    InstrumentConnection connection{settings.Config, own.instruments.Running, loop,
                                    [this] { return TracksFolder(settings.DocumentsFolder); }};
    LogReplay replay{settings.Config, [this] { return TracksFolder(settings.DocumentsFolder); }, own.instruments, loop};
    TrackFixture()
    {
        settings.DocumentsFolder = docs.path();
        QDir().mkpath(TracksFolder(settings.DocumentsFolder));
        settings.Config.GpsPort = 2;
    }
    void log(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(TracksFolder(settings.DocumentsFolder)).filePath(name + ".nmea"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::vector<TrackPoint>& track() { return loop.gpsHandler().trackPoints(); }
};

}  // namespace

// However a fix joins the chart's track, the track holds the newest
// kMaxTrackPoints fixes, the oldest going first.
TEST(LongFeed, TheChartsTrackHoldsItsNewestFixes)
{
    struct Case {
        std::string_view name;
        // Adds fixes at kNewLat; returns how many.
        std::function<size_t(TrackFixture&)> add;
    };
    const Case cases[] = {
        {"a cycle of the connected GPS",
         [](TrackFixture& f) {
             f.track() = FullTrack();
             EXPECT_TRUE(f.loop.Enable(f.loop.gps, 2, 4));
             f.ports[2].pending = RmcAt(36000, kNewLat);
             f.loop.Tick();  // the first point of a run is recorded at once
             return size_t{1};
         }},
        {"a replayed fix",
         [](TrackFixture& f) {
             f.log("replay", RmcAt(36000, kNewLat) + RmcAt(36001, kNewLat));
             EXPECT_EQ(f.replay.Start(LogReplay::Source::Gps, "replay"), std::nullopt);
             f.track() = FullTrack();  // a GPS replay adds to the track held
             EXPECT_TRUE(f.replay.Tick(40).fix);
             EXPECT_TRUE(f.replay.Tick(40).fix);
             return size_t{2};
         }},
        {"a log longer than the bound, loaded at GPS Enable",
         [](TrackFixture& f) {
             QByteArray log;
             for (size_t i = 0; i < kMaxTrackPoints; ++i)
                 log += RmcAt(static_cast<int>(i % 86400), LatOfPoint(i));
             log += RmcAt(36000, kNewLat) + RmcAt(36001, kNewLat) + RmcAt(36002, kNewLat);
             f.log("long", log);
             EXPECT_TRUE(f.connection.GpsEnable(true, "long").connected);
             return size_t{3};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackFixture f;
        const size_t added = c.add(f);
        const std::vector<TrackPoint>& track = f.track();
        ASSERT_EQ(track.size(), kMaxTrackPoints);
        for (size_t i = 1; i <= added; ++i)
            EXPECT_NEAR(track[track.size() - i].Pos.lat, kNewLat, 1e-4) << "the newest at the end";
        // The oldest `added` went: what was point `added` comes first.
        EXPECT_NEAR(track.front().Pos.lat, LatOfPoint(added), 1e-4);
        EXPECT_NEAR(track[track.size() - added - 1].Pos.lat, LatOfPoint(kMaxTrackPoints - 1), 1e-4);
    }
}
