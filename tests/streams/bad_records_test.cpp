// Record files with values beyond belief (tests/fixtures/bad_records: a
// rate of 1e30 kn, amplitudes of 1e30 or NaN, a direction stored as -72)
// once reached undefined behaviour in the passage clock and the arrow
// polygon. Each is fed through its reader here: the bad record is refused
// with a reason and keeps its place, and nothing that leaves the stream
// engine for the arrows or the passage is anything but finite.
#include "core/diamond.h"
#include "core/moment.h"
#include "support/painting_app.h"
#include "support/reference_tools.h"
#include "core/record_limits.h"
#include "platform/messages.h"
#include "stream_fixtures.h"
#include "streams/diamond_streams.h"
#include "streams/passage_engine.h"
#include "core/navigation.h"
#include "streams/ref_port_tide_source.h"
#include "streams/selected_time.h"
#include "streams/stream_layers.h"
#include "streams/stream_report.h"
#include "streams/tidal_model.h"
#include "support/recorder.h"
#include "tides/port_record.h"
#include "tides/ref_ports.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace Streams;

namespace {

const QString kFixtures = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/fixtures/bad_records");
QString fixture(const char* name) { return kFixtures + QLatin1Char('/') + QLatin1String(name); }

// Every corner of the arrow of each valid result is a sane window point
// around where it was asked to be drawn.
void ExpectSaneArrows(const QVector<StreamResult>& results)
{
    for (const StreamResult& r : results) {
        if (!r.Valid)
            continue;
        SCOPED_TRACE(r.Label.toStdString());
        EXPECT_TRUE(std::isfinite(r.Rate));
        EXPECT_GE(r.Direction, 0.0f);
        EXPECT_LT(r.Direction, 360.0f);
        EXPECT_TRUE(std::isfinite(r.DirectionRad));
        for (const QPoint& p : StreamPolygon(QPointF(500, 400), r.Direction, r.Rate, 12)) {
            EXPECT_LT(std::abs(p.x() - 500), 2000);
            EXPECT_LT(std::abs(p.y() - 400), 2000);
        }
    }
}

// The streams met by a passage and its points are all finite.
void ExpectFinitePassage(StreamField& field, float fromLat, float fromLon, float toLat, float toLon)
{
    using namespace GeoTiffChartDeclares;
    CalculationLists lists;
    lists.ClearDisplayed();
    LegRequest leg;
    leg.start = {fromLat, fromLon};
    leg.end = {toLat, toLon};
    leg.speedKn = 5;
    leg.departure = Moment::FromDayOfYear(2026, 172, 10);
    const PassageResult r = CalculateRouteWithStreams(field, leg, PassageSettings{}, lists);
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(std::isfinite(r.legTimeH));
    EXPECT_TRUE(std::isfinite(r.courseToSteerDeg));
    for (const CogPoint& p : lists.CogPoints) {
        EXPECT_TRUE(std::isfinite(p.Pos.lat) && std::isfinite(p.Pos.lon) && std::isfinite(p.Time));
    }
    for (const StreamStep& s : lists.StreamSteps) {
        EXPECT_TRUE(std::isfinite(s.Rate));
        EXPECT_GE(s.Direction, 0.0f);
        EXPECT_LT(s.Direction, 360.0f);
    }
}

}  // namespace

TEST(BadRecords, DiamondRatesOf1e30AreRefusedAndGiveNoStream)
{
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(fixture("diamond-rates-1e30.l25"));
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    ASSERT_EQ(file.diamonds.size(), 1) << "the refused record keeps its place";
    ASSERT_EQ(file.refused.size(), 1);
    EXPECT_TRUE(file.refused[0].startsWith(QStringLiteral("record 1: ")));
    EXPECT_TRUE(file.refused[0].contains(QStringLiteral("1e+30"))) << file.refused[0].toStdString();

    // Beside a sound diamond: the sound one keeps its stream, the bad one
    // has none, and neither its arrow nor the passage meets a 1e30.
    const Diamond bad = file.diamonds[0];
    const Diamond good = StreamFixtures::ConstantDiamond(bad.lat + 0.05f, bad.Lon, 90, 2.0f, 2045, 2);
    TestSupport::DialogRecorder dialogs;
    DiamondArea area;
    area.Load({bad, good});
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("is refused"))) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("1e+30")));

    StreamFixtures::RegularPort port(3.0f, 1.0f);
    area.Compute(port, Moment::FromDayOfYear(2026, 172, 10.0f));
    ASSERT_EQ(area.Results().size(), 2);
    EXPECT_FALSE(area.Results()[0].Valid);
    EXPECT_TRUE(area.Results()[1].Valid);
    ExpectSaneArrows(area.Results());

    StreamField field(area.Diamonds(), port);
    EXPECT_FALSE(field.DiamondAt(0, Moment::FromDayOfYear(2026, 172, 10.0f)).has_value());
    ASSERT_TRUE(field.DiamondAt(1, Moment::FromDayOfYear(2026, 172, 10.0f)).has_value());
    // At the bad diamond itself the sound one, 3 nm off, gives the stream.
    const StreamAtPosition at = field.At({bad.lat, bad.Lon}, Moment::FromDayOfYear(2026, 172, 10.0f));
    EXPECT_EQ(at.diamondIndex, 1);
    EXPECT_FLOAT_EQ(at.setTrueDeg, 90.0f);
    ExpectFinitePassage(field, bad.lat, bad.Lon, bad.lat + 0.3f, bad.Lon + 0.3f);
}

TEST(BadRecords, DiamondDirectionMinus72IsReadAs288)
{
    TestSupport::DialogRecorder dialogs;
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(fixture("diamond-direction-minus72.l25"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.diamonds.size(), 1);
    EXPECT_TRUE(file.refused.isEmpty()) << file.refused.join(QLatin1Char('|')).toStdString();
    EXPECT_FLOAT_EQ(file.diamonds[0].Direction(1), 288.0f);

    // Every hour of the table, both ways of computing the stream: the
    // directions that leave the engine lie in [0, 360).
    const Diamond d = file.diamonds[0];
    StreamFixtures::FixedPort port;
    for (int minutes = -400; minutes <= 400; minutes += 10) {
        port.state = SlotFromMinutes(minutes, 1.0f);
        const auto lookup = [&](int) { return port.state; };
        for (const auto& results : {CalculateStreamResults({d}, lookup), CalculateTidalComponents({d}, lookup)}) {
            ASSERT_EQ(results.size(), 1);
            EXPECT_TRUE(results[0].Valid);
            ExpectSaneArrows(results);
        }
        const DiamondStream s = InterpolateDiamond(d, *port.state, RangeRule::Extrapolate);
        EXPECT_GE(s.setTrueDeg, 0.0f);
        EXPECT_LT(s.setTrueDeg, 360.0f);
    }
    // Read straight from the record, -72 is still turned before it leaves.
    Diamond raw = d;
    for (int h = 1; h <= 13; ++h)
        raw.Direction(h) = -72.0f;
    port.state = SlotFromMinutes(0, 1.0f);
    const DiamondStream s = InterpolateDiamond(raw, *port.state, RangeRule::HoldBetweenNeapsAndSprings);
    EXPECT_FLOAT_EQ(s.setTrueDeg, 288.0f);
}

TEST(BadRecords, AnHourWithoutDirectionGivesNoStreamWhereItIsUsed)
{
    // The tab import stores a stream code it cannot read as direction -999
    // with rates 0: no value. No arrow, component or read-out may come from
    // it (as a bearing it would be 81 degrees).
    TestSupport::DialogRecorder dialogs;
    Diamond d;
    d.chartNumber = 2675;
    d.DiaRef = 3;
    d.RefPort = 1;
    d.Sprange = 4.0f;
    d.Nprange = 2.0f;
    d.lat = 50.5f;
    d.Lon = -2.5f;
    for (int h = 1; h <= 13; ++h) {
        d.Direction(h) = static_cast<float>(100 + h);
        d.SpringRate(h) = 2.0f;
        d.NeapRate(h) = 1.0f;
    }
    d.Direction(5) = kNoDirection;  // HW-2
    d.SpringRate(5) = d.NeapRate(5) = 0.0f;
    ASSERT_FALSE(DiamondProblem(d).has_value()) << "the rest of the table is usable";

    // Slots are centred on their hours; a stream runs from its slot's hour
    // towards the neighbour on the side of the moment, and the components
    // from the slot's hour towards the next one.
    const struct {
        int minutesFromHW;
        bool stream;
        bool components;
    } cases[] = {
        {-190, true, false},  // slot HW-3 before its hour: HW-3 to HW-4; components HW-3 to HW-2
        {-170, false, false}, // slot HW-3 after its hour: towards HW-2
        {-120, false, false}, // HW-2 itself
        {-100, false, false},
        {-80, false, true},   // slot HW-1 before its hour: towards HW-2; components HW-1 to HW
        {-40, true, true},
        {120, true, true},
    };
    StreamFixtures::FixedPort port;
    StreamField field({d}, port);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutesFromHW);
        port.state = SlotFromMinutes(c.minutesFromHW, 3.0f);
        const auto lookup = [&](int) { return port.state; };
        const QVector<StreamResult> arrows = CalculateStreamResults({d}, lookup);
        const QVector<StreamResult> components = CalculateTidalComponents({d}, lookup);
        ASSERT_EQ(arrows.size(), 1);
        ASSERT_EQ(components.size(), 1);
        EXPECT_EQ(arrows[0].Valid, c.stream);
        EXPECT_EQ(components[0].Valid, c.components);
        const std::optional<DiamondStream> s = KnownDiamondStream(d, *port.state, RangeRule::Extrapolate);
        EXPECT_EQ(s.has_value(), c.stream);
        EXPECT_EQ(field.DiamondAt(0, Moment::FromDayOfYear(2026, 172, 10.0f)).has_value(), c.stream);
        if (s) {
            EXPECT_GT(s->setTrueDeg, 100.0f) << "a direction of the table, never one made from -999";
            EXPECT_LT(s->setTrueDeg, 114.0f);
            EXPECT_GT(arrows[0].Direction, 100.0f);
        }
        ExpectSaneArrows(arrows);
    }
    // A diamond of no readable hour at all never gives a stream.
    Diamond none = d;
    for (int h = 1; h <= 13; ++h) {
        none.Direction(h) = kNoDirection;
        none.SpringRate(h) = none.NeapRate(h) = 0.0f;
    }
    for (int minutes = -400; minutes <= 400; minutes += 10) {
        port.state = SlotFromMinutes(minutes, 3.0f);
        EXPECT_FALSE(KnownDiamondStream(none, *port.state, RangeRule::HoldBetweenNeapsAndSprings)) << minutes;
    }
}

TEST(BadRecords, ModelPointWithAnAmplitudeOf1e30IsRefusedAndNotDrawn)
{
    TestSupport::EnsurePaintingApp();  // the stream layer measures its labels
    TidalModelState model;
    TestSupport::DialogRecorder dialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(fixture("model-m2-amplitude-1e30.l27"), dir.filePath(QStringLiteral("Bad.l27"))));
    const TidalModelBits::LoadResult r =
        TidalModelBits::LoadTidalModel(model, SelectedTimeState().Selected(), dir.path(), QStringLiteral("Bad.l27"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.points, 1) << "the refused point keeps its place";
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].contains(QStringLiteral("M2 east amplitude 1e+30"))) << r.refused[0].toStdString();
    EXPECT_TRUE(r.RefusedText(QStringLiteral("Bad.l27")).contains(QStringLiteral("Bad.l27")));

    ASSERT_EQ(model.ModelStreams.size(), 1);
    EXPECT_FALSE(model.ModelStreams[0].Valid);
    EXPECT_FALSE(TidalModelBits::ModelStreamAt(model.ModelPoints[0], Moment::FromDayOfYear(2026, 172, 10.0f)).Valid);

    // The harmonic layer draws nothing from it, in either arrow style.
    QImage img(400, 300, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    StreamLayerView view;
    view.widthPx = 400;
    view.heightPx = 300;
    view.chartLowerLat = -90;
    view.chartUpperLat = 90;
    view.chartLeftLon = -180;
    view.chartRightLon = 180;
    view.toWindow = [](const CMQuorvel1::Position&) { return QPointF(200, 150); };
    StreamLayerSettings settings;
    for (bool shape : {false, true}) {
        settings.streamAsShape = shape;
        EXPECT_EQ(DrawHarmonicStreams(p, model.ModelStreams, view, settings), 0);
    }
}

TEST(BadRecords, RefusedReferencePortKeepsItsNumberAndTheOthersTheirTides)
{
    TestSupport::DialogRecorder dialogs;
    for (const char* name : {"refport-amplitudes-1e30.hc", "refport-nan-amplitudes.hc"}) {
        SCOPED_TRACE(name);
        const QString path = fixture(name);
        const TidePorts::PortFile file = TidePorts::ReadPortFile(path);
        ASSERT_TRUE(file.ok());
        ASSERT_EQ(file.ports.size(), 2);
        EXPECT_FALSE(file.usable(1));
        EXPECT_TRUE(file.refusals[0].contains(QStringLiteral("M2 amplitude"))) << file.refusals[0].toStdString();
        EXPECT_TRUE(file.usable(2)) << file.refusals[1].toStdString();

        QString why;
        EXPECT_FALSE(TidePorts::ReadPortRecord(path, 1, &why).has_value());
        EXPECT_TRUE(why.contains(QStringLiteral("Newport"))) << why.toStdString();
        const auto second = TidePorts::ReadPortRecord(path, 2);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(second->PortName, QStringLiteral("Nantucket"));
        EXPECT_FALSE(CMQuorvel1::InitialiseTodaysTidesForPort(path, 1, 172, 2026, false).has_value());
        Platform::ResetReportOnce();

        // Diamonds referring to port 1 get no tide; those of port 2 do.
        const CMQuorvel1::RefPortSet set = CMQuorvel1::InitialiseTides(path, {1, 2}, 172, 2026, false);
        EXPECT_TRUE(set.error.contains(QStringLiteral("refused"))) << set.error.toStdString();
        ASSERT_EQ(set.dayCurves.size(), 2);
        EXPECT_TRUE(set.dayCurves[0].isEmpty());
        ASSERT_EQ(set.dayCurves[1].size(), CMQuorvel1::kDayCurveSize);
        for (int i = 0; i < CMQuorvel1::kDayCurveSize; ++i)
            ASSERT_TRUE(std::isfinite(set.dayCurves[1][i].valueM)) << i;

        RefPortTideSource tides(path, {1, 2}, false);
        EXPECT_FALSE(tides.At(1, Moment::FromDayOfYear(2026, 172, 10.0f)).has_value());
        const auto state = tides.At(2, Moment::FromDayOfYear(2026, 172, 10.0f));
        ASSERT_TRUE(state.has_value());
        EXPECT_TRUE(std::isfinite(state->rangeM));
        EXPECT_GT(state->rangeM, 0.0f);

        // The arrows of diamonds on either port are sane, and the passage
        // through them finite.
        Diamond onBad = StreamFixtures::ConstantDiamond(41.5f, -71.0f, 45, 1.5f, 2045, 1);
        Diamond onGood = StreamFixtures::ConstantDiamond(41.55f, -71.0f, 135, 1.5f, 2045, 2);
        onGood.RefPort = 2;
        DiamondArea area;
        area.Load({onBad, onGood});
        area.Compute(tides, Moment::FromDayOfYear(2026, 172, 10.0f));
        ASSERT_EQ(area.Results().size(), 2);
        EXPECT_FALSE(area.Results()[0].Valid);
        EXPECT_TRUE(area.Results()[1].Valid);
        ExpectSaneArrows(area.Results());
        StreamField field(area.Diamonds(), tides);
        ExpectFinitePassage(field, 41.5f, -71.0f, 41.7f, -70.8f);
    }
}

// A calculation interval of infinity or 1e30 minutes (as a damaged
// configuration held) is refused before the clock takes a step.
TEST(BadRecords, PassageClockRefusesAStepThatIsNoNumber)
{
    using namespace GeoTiffChartDeclares;
    StreamFixtures::FixedPort port;
    StreamField field({StreamFixtures::ConstantDiamond(50, -1, 90, 1)}, port);
    for (float interval : {std::numeric_limits<float>::infinity(), 1e30f, std::numeric_limits<float>::quiet_NaN(),
                           0.0f, -5.0f}) {
        SCOPED_TRACE(interval);
        PassageSettings settings;
        settings.calcIntervalMin = interval;
        CalculationLists lists;
        lists.ClearDisplayed();
        LegRequest leg{{50, -1}, {50.2f, -1}, 5, Moment::FromDayOfYear(2026, 172, 10)};
        TestSupport::DialogRecorder dialogs;
        EXPECT_TRUE(CalculateRouteWithStreams(field, leg, settings, lists).refused);
        EXPECT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(lists.CogPoints.isEmpty());

        CogRequest cog;
        cog.start = {50, -1};
        cog.speedKn = 5;
        cog.durationH = 2;
        cog.departure = Moment::FromDayOfYear(2026, 172, 0.0f);
        const CogResult c = CalculateCOGWithStreams(field, cog, 9999, settings, lists);
        EXPECT_EQ(c.stepCount, 0);
        EXPECT_TRUE(c.cogTrack.isEmpty());
        EXPECT_TRUE(CalculateDiveLegWithStreams(field, leg, settings, lists).refused);
    }
    const Moment t = Moment::FromDayOfYear(2026, 172, 10.0f);
    for (double hours : {std::numeric_limits<double>::infinity(), 1e30 / 60.0, std::nan("")}) {
        const Moment after = Moments::AddHours(t, hours);
        EXPECT_EQ(after.timeH(), t.timeH());
        EXPECT_EQ(after.dayOfYear(), t.dayOfYear());
        EXPECT_EQ(after.year(), t.year());
    }
}

TEST(BadRecords, ArrowPolygonNeverMeetsAValueOutsideTheIntRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        QPointF at;
        float directionDeg, rateKn;
    };
    const Case cases[] = {
        {"rate 1e30", {300, 200}, 45, 1e30f},
        {"rate infinity", {300, 200}, 45, inf},
        {"rate NaN", {300, 200}, 45, nan},
        {"direction NaN", {300, 200}, nan, 2},
        {"direction 1e30", {300, 200}, 1e30f, 2},
        {"point NaN", {nan, 200}, 45, 2},
        {"point 1e30", {1e30, 1e30}, 45, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<QPoint> poly = StreamPolygon(c.at, c.directionDeg, c.rateKn, 12);
        ASSERT_EQ(poly.size(), 8);
        for (const QPoint& p : poly) {
            EXPECT_LT(std::abs(p.x()), 5000);
            EXPECT_LT(std::abs(p.y()), 5000);
        }
    }
    // A rate above the bound is drawn at the bound.
    EXPECT_EQ(StreamPolygon({300, 200}, 45, 1e30f, 2), StreamPolygon({300, 200}, 45, RecordLimits::kMaxStreamRateKn, 2));
}

// The checks are bounds no real sea reaches: every record of the sample
// data shipped with the program passes them.
TEST(BadRecords, EveryShippedRecordPassesTheChecks)
{
    TidalModelState model;
    const QDir data(QStringLiteral(QUORVEL_SOURCE_DIR "/data"));
    int checked = 0;
    const QDir ts(data.filePath(QStringLiteral("TS")));
    for (const QString& name : ts.entryList({QStringLiteral("*.l25")}, QDir::Files)) {
        const DiamondCodec::FileContents file = DiamondCodec::ReadFile(ts.filePath(name));
        EXPECT_TRUE(file.refused.isEmpty()) << name.toStdString() << ": " << file.refused.join(QLatin1Char('|')).toStdString();
        checked += file.diamonds.size();
    }
    QStringList portFiles{data.filePath(QStringLiteral("Refports.hc"))};
    for (const QString& name : QDir(data.filePath(QStringLiteral("TS"))).entryList({QStringLiteral("*.hc")}))
        portFiles << data.filePath(QStringLiteral("TS/") + name);
    for (const QString& path : portFiles) {
        const TidePorts::PortFile file = TidePorts::ReadPortFile(path);
        for (int i = 0; i < file.refusals.size(); ++i)
            EXPECT_TRUE(file.refusals[i].isEmpty()) << path.toStdString() << " port " << i + 1 << ": "
                                                    << file.refusals[i].toStdString();
        checked += file.ports.size();
    }
    const QString harm = data.filePath(QStringLiteral("HarmTS"));
    for (const QString& name : QDir(harm).entryList({QStringLiteral("*.l27")})) {
        const TidalModelBits::LoadResult r = TidalModelBits::LoadTidalModel(model, SelectedTimeState().Selected(), harm, name);
        EXPECT_TRUE(r.ok() && r.refused.isEmpty()) << name.toStdString() << ": " << r.refused.join(QLatin1Char('|')).toStdString();
        checked += r.points;
    }
    if (checked == 0)
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
}

// A search or a month of reports runs on a worker thread: a bad diamond it
// meets is reported by the GUI thread, never by a message box opened on
// the worker, and still once.
TEST(BadRecords, AReportMadeOnAWorkerThreadIsShownOnceByTheGuiThread)
{
    StreamFixtures::EnsureGuiApp();
    TestSupport::DialogRecorder dialogs;
    Platform::ResetReportOnce();
    std::thread worker([] {
        for (int i = 0; i < 2; ++i)
            Streams::Report(QStringLiteral("streams/worker-test"), QStringLiteral("diamond 7 has no tide"));
    });
    worker.join();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("diamond 7 has no tide")});
    Platform::ResetReportOnce();
}
