// The chart repaints when the route, the selected time or the instruments
// announce a change, once per turn of the event loop however many changed,
// and its paint leaves them as they were.
#include "sample_area_window.h"
#include "chartwindow/tide_time_commands.h"

#include "chartwindow/paint_counter.h"
#include "chartwindow/view_commands.h"

#include "ais/ais_layer.h"
#include "ais/instruments_state.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "instruments/ui/instrument_commands.h"
#include "instruments/instrument_loop.h"
#include "passage/route_calculation.h"
#include "routes/route_editing.h"
#include "streams/diamond_routes.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"
#include "support/recorder.h"

#include <QAbstractScrollArea>
#include <cmath>
#include <QCryptographicHash>
#include <QDataStream>
#include <QEvent>

namespace {

QDataStream& operator<<(QDataStream& s, const LatLonPoint& p) { return s << p.Lat << p.Lon; }

QDataStream& operator<<(QDataStream& s, const RouteLeg& l)
{
    s << l.FirstLeg << l.CogSpeed << l.Start.lat << l.Start.lon << l.StartName << l.StartLatText << l.StartLonText
      << l.StartSet << l.LastGood.lat << l.LastGood.lon << l.EndName << l.EndLatText << l.EndLonText << l.EndSet
      << l.LeewaySide << l.LegRange << l.LegBearing << l.Speed << l.CourseToSteer << l.TrackCount << l.InsertValue
      << l.PassageTime << l.DestinationReached << l.WindDirection << l.WindSpeed << l.DiveStop;
    for (const LatLonPoint& p : l.ConstructionTrack)
        s << p;
    for (const LatLonPoint& p : l.CogTrack)
        s << p;
    return s;
}

// A digest of everything the route and the selected time hold: their
// owners and the route records that still live beside them.
QByteArray RouteAndTimeDigest(const ProgramStateOwners& o)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << o.route.EnteredLeeway << o.route.LeewayActive;
    s << o.time.SelectionSaved << o.time.SavedSelDayOfYear << o.time.SavedSelYear << o.time.SavedSelDay
      << o.time.SavedSelTime << o.time.SavedUserTime << o.time.SelDayText;
    s << o.time.SelTime << o.time.SelDayOfYear << o.time.SelYear << o.time.SelDay << o.time.SelMonth
      << o.time.UserTime << o.time.SelJulianDay << o.time.SelDateSerial;
    for (const RouteLeg& l : o.route.Route)
        s << l;
    s << o.route.CurrentLeg;
    for (const QString& label : o.route.LegLabels)
        s << label;
    for (const CogPoint& p : o.route.CogPoints)
        s << p.Pos.lat << p.Pos.lon << p.Time << p.Day << p.Year;
    s << o.route.RouteResults << o.route.CalcHistory;
    for (const LegWind& w : o.route.LegWinds)
        s << w.Reserved << w.WindSpeed << w.WindDirection;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QDataStream& operator<<(QDataStream& s, const AIS::PositionFix& p)
{
    return s << p.Pos.lat << p.Pos.lon << p.Time << p.ClockS;
}

// A digest of everything the instruments owner holds: every field of every
// AIS target, the picked target and the own vessel's predictions.
QByteArray InstrumentsDigest(const InstrumentsState& o)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    for (const AIS::AISTarget& t : o.Targets.targets()) {
        for (const AIS::PositionFix& p : t.History)
            s << p;
        s << t.Pos.lat << t.Pos.lon << t.CpaKnown << t.Cpa << t.Tcpa << t.Mmsi << t.AidType << t.CallSign << t.Name
          << t.Destination << t.Dimensions << t.ShipTypeText << t.Sog << t.ReportTime << t.ReportClockS << t.Cog
          << t.NavStatus << t.MessageType << t.ShowDetails << t.ShowPredicted << t.ShowHeadingVector
          << t.ShowHistory;
        for (const AIS::PositionFix& p : t.Predicted)
            s << p;
    }
    s << o.SelectedAisTarget.value_or(-1);
    for (const PositionFix& p : o.OwnShipPrediction)
        s << p.Pos.lat << p.Pos.lon << p.Time;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A digest of the chart's waypoint list and of the area's harmonic model:
// every waypoint, every model point's position and every model stream.
QByteArray WaypointsAndModelDigest(const ProgramStateOwners& o)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    for (const GPXWaypoint& w : o.waypoints.Waypoints)
        s << w.Pos.lat << w.Pos.lon << w.Name << w.Desc << w.Ele << w.Time << w.Sym << w.Cmt << w.Type;
    s << o.model.HarmonicModelLoaded;
    for (const TidalModelBits::TidalModelPoint& p : o.model.ModelPoints)
        s << p.Label << p.Pos.Lat << p.Pos.Lon;
    for (const Streams::ModelStreamResult& m : o.model.ModelStreams)
        s << m.Pos.lat << m.Pos.lon << m.Rate << m.Direction << m.Valid;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

class ChangeRepaintTest : public SampleAreaWindowTest {
protected:
    // Three legs from diamond to diamond of the loaded area, calculated at
    // 10:00 with leeway.
    void CalculateRoute()
    {
        const auto& d = Streams::ProgramStreamField(owners_.model, owners_.settings.Config).diamonds();
        ASSERT_GT(d.size(), 4);
        const QVector<RouteLeg> pts = StreamFixtures::LegsAlongDiamondPath(d, 4, QStringLiteral("D"));
        ASSERT_EQ(pts.size(), 4);
        ASSERT_TRUE(RouteEditing::ReplaceRoute(owners_.route, View, pts));
        Time.UserTime = true;
        Time.SelTime = 10.0f;
        ASSERT_TRUE(
            Passage::RunProgramRouteCalculation(owners_.route, owners_.model, owners_.settings.Config, Time.OnSelectedDay(10.0f), true, 5).unreached.isEmpty());
    }
    // Vessels across the middle of the chart with every display flag on
    // but the details, the first closing inside the alarm range, the own
    // vessel among them with its predictions, and the AIS layer shown.
    void AisTargetsAndOwnVessel()
    {
        const float lat = (owners_.area.CurrentChart.UpperLat + owners_.area.CurrentChart.LowerLat) / 2;
        const float lon = (owners_.area.CurrentChart.LeftLon + owners_.area.CurrentChart.rightLon) / 2;
        const float step = (owners_.area.CurrentChart.rightLon - owners_.area.CurrentChart.LeftLon) / 8;
        InstrumentsState& in = owners_.instruments;
        for (int i = 0; i < 3; ++i)
            in.Targets.UpdateTargetPosition(i == 2 ? 18 : 1, 235000001 + i, {lat, lon + (i - 1) * step}, 90, 5, 0);
        for (AIS::AISTarget& t : in.Targets.targets()) {
            t.ShowDetails = false;
            t.ShowHistory = t.ShowPredicted = t.ShowHeadingVector = true;
        }
        AIS::AISTarget& closing = in.Targets.targets()[0];
        closing.CpaKnown = true;
        closing.Cpa = 0.2f;
        closing.Tcpa = 0.1f;
        in.SelectedAisTarget = 1;
        for (int i = 0; i < kOwnShipPredictionCount; ++i)
            in.OwnShipPrediction[static_cast<size_t>(i)] = {{lat - 0.01f * i, lon}, 12.0f + 0.1f * i};
        Config.CpaAlarmRange = 1.0f;
        Config.BoatAheadTidePlot = true;
        Running.GpsEnabled = true;
        Running.GpsFixValid = true;
        Running.GpsFix = {lat, lon};
        Running.AisEnabled = true;
        Running.AisLayerOn = true;
        View.OverlaysOn = true;
    }
    static void Settle() { SettlePaints(); }
};

}  // namespace

TEST_F(ChangeRepaintTest, EachChangeRepaintsTheChartOncePerTurnOfTheEventLoop)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    CalculateRoute();
    QWidget* view = w.viewer()->viewport();

    const RepaintCase cases[] = {
        {"the route announces", [&] { owners_.route.Announce(); }},
        {"the selected time announces", [&] { owners_.time.Announce(); }},
        {"both, three times over",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 owners_.route.Announce();
                 owners_.time.Announce();
             }
         }},
        // The step moves the time, works the passage out again (the route
        // announces) and the command asks for a repaint of its own.
        {"Tides >> with a calculated route", [&] { TideTimeCommands::TideRollPlus(w, w.owners()); }},
        // A route edit announces itself.
        {"a route point added",
         [&] {
             ASSERT_TRUE(RouteEditing::AddPoint(owners_.route, View, {{50.5f, -1.5f}, {}, 5, 0, 0}));
         }},
        {"a date entered",
         [&] {
             SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 6, 2), 14.0f);
         }},
        {"every owner, twice over",
         [&] {
             for (int i = 0; i < 2; ++i) {
                 owners_.instruments.AnnounceFix();
                 owners_.route.Announce();
                 owners_.instruments.AnnounceTargets();
                 owners_.time.Announce();
             }
         }},
    };
    ExpectOneRepaintEach(view, cases);
    Settle();
    PaintCounter counter(view);
    Settle();
    EXPECT_EQ(counter.paints, 0) << "no change, no repaint";
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(ChangeRepaintTest, APaintLeavesTheRouteAndTheSelectedTimeAsTheyWere)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    CalculateRoute();
    TideTimeCommands::TideRollPlus(w, w.owners());  // a saved selection and a re-run passage
    Settle();
    QWidget* view = w.viewer()->viewport();
    const QByteArray before = RouteAndTimeDigest(owners_);
    PaintCounter counter(view);
    view->repaint();
    ASSERT_EQ(counter.paints, 1);
    EXPECT_EQ(RouteAndTimeDigest(owners_), before);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(ChangeRepaintTest, EachChangeOfTheInstrumentsRepaintsTheChartOnce)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    AisTargetsAndOwnVessel();
    QWidget* view = w.viewer()->viewport();

    const RepaintCase cases[] = {
        {"the AIS targets announce", [&] { owners_.instruments.AnnounceTargets(); }},
        {"the own fix announces", [&] { owners_.instruments.AnnounceFix(); }},
        // The end of the instrument loop's cycle announces the fix and the
        // targets through the owner.
        {"the instrument loop's cycle",
         [&] {
             Running.CommsTick = Instruments::InstrumentLoop::kCycleTicks;
             InstrumentLoopOf(w)->Tick();
         }},
        {"both, three times over",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 owners_.instruments.AnnounceFix();
                 owners_.instruments.AnnounceTargets();
             }
         }},
        // The View switch sets every target's details through the owner.
        {"Show AIS Details", [&] { ViewCommands::mnuShowAISDetails_Click(w.viewWindow()); }},
        // The CPA step switches an alarmed vessel's details on.
        {"an alarm in the CPA step",
         [&] {
             AIS::AISTarget& t = owners_.instruments.Targets.targets()[0];
             t.ShowDetails = false;
             t.Cog = 270.0f;  // towards the own vessel from its east
             t.Pos = {static_cast<float>(Running.GpsFix.lat), static_cast<float>(Running.GpsFix.lon) + 0.01f};
             AIS::CpaAndPurgeStep(owners_.instruments, owners_.settings.Config);
             EXPECT_TRUE(t.ShowDetails);
         }},
    };
    ExpectOneRepaintEach(view, cases);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(ChangeRepaintTest, APaintLeavesTheInstrumentsAsTheyWere)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    AisTargetsAndOwnVessel();
    ASSERT_TRUE(AisLayer::Alarmed(owners_.instruments.Targets.targets()[0], Running.GpsEnabled, Config))
        << "an alarmed vessel";
    ASSERT_FALSE(owners_.instruments.Targets.targets()[0].ShowDetails);
    Settle();
    QWidget* view = w.viewer()->viewport();
    const QByteArray before = InstrumentsDigest(owners_.instruments);
    const InstrumentReadings running = Running;
    PaintCounter counter(view);
    view->repaint();
    ASSERT_EQ(counter.paints, 1);
    EXPECT_EQ(InstrumentsDigest(owners_.instruments), before);
    EXPECT_TRUE(Running == running);
    EXPECT_FALSE(owners_.instruments.Targets.targets()[0].ShowDetails) << "the paint switches no details on";
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// The waypoint list and the tidal model repaint the chart when they announce
// a change, once however often they do, and a paint changes neither; a move
// of the selected time brings the model's streams to the new time.
TEST_F(ChangeRepaintTest, TheWaypointListAndTheTidalModelRepaintTheChartOnce)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(owners_.model.HarmonicModelLoaded) << "the sample area has a harmonic model";
    QWidget* view = w.viewer()->viewport();

    const RepaintCase cases[] = {
        {"the waypoint list announces", [&] { owners_.waypoints.Announce(); }},
        {"the waypoint file read again", [&] { GeoTiffChartDeclares::LoadWaypoints(owners_.settings.Config, owners_.waypoints.ReadFile); }},
        {"the tidal model announces", [&] { owners_.model.Announce(); }},
        {"the area's model loaded again",
         [&] {
             ASSERT_TRUE(
                 TidalModelBits::LoadAreaHarmonicModel(owners_.model, Time.Selected(), Config.StreamArea));
         }},
        {"both, three times over",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 owners_.waypoints.Announce();
                 owners_.model.Announce();
             }
         }},
    };
    ExpectOneRepaintEach(view, cases);

    Settle();
    const QByteArray before = WaypointsAndModelDigest(owners_);
    PaintCounter counter(view);
    view->repaint();
    ASSERT_EQ(counter.paints, 1);
    EXPECT_EQ(WaypointsAndModelDigest(owners_), before) << "a paint changes neither";

    ASSERT_TRUE(SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 6, 2), 14.0f));
    ASSERT_FALSE(owners_.model.ModelPoints.isEmpty());
    const Streams::ModelStreamResult expected = TidalModelBits::ModelStreamAt(
        owners_.model.ModelPoints[0], Moment::FromDayOfYear(Time.SelYear, Time.SelDayOfYear, 14.0f));
    ASSERT_EQ(owners_.model.ModelStreams.size(), owners_.model.ModelPoints.size());
    EXPECT_FLOAT_EQ(owners_.model.ModelStreams[0].Rate, expected.Rate);
    EXPECT_FLOAT_EQ(owners_.model.ModelStreams[0].Direction, expected.Direction);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

namespace {

QByteArray StreamsDigest(const TidalModelState& model)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    for (const Streams::StreamResult& r : model.Area.Results())
        s << r.Label << r.Pos.lat << r.Pos.lon << r.Direction << r.Rate << r.Valid;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

// The diamonds' streams follow the selected time when it announces a move,
// before any paint; a paint then draws them and changes none.
TEST_F(ChangeRepaintTest, TheStreamsFollowTheSelectedTimeAndAPaintOnlyReadsThem)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Settle();
    const QByteArray atLoad = StreamsDigest(owners_.model);
    Time.UserTime = true;
    Time.SelTime = std::fmod(Time.SelTime + 3.0f, 24.0f);
    owners_.time.Announce();
    const QByteArray moved = StreamsDigest(owners_.model);
    EXPECT_NE(moved, atLoad) << "three hours on, the streams have turned";

    QWidget* view = w.viewer()->viewport();
    PaintCounter counter(view);
    view->repaint();
    ASSERT_EQ(counter.paints, 1);
    EXPECT_EQ(StreamsDigest(owners_.model), moved) << "a paint changes no stream";
}
