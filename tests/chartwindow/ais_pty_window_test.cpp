// AIS and GPS receivers on two socat ptys chosen as the ports of the chart
// window on the sample area: the AIS log (class A and B vessels, a
// two-fragment type 5, type 24 A and B, an aid, an aircraft) gives the
// target list gpsd's gpsdecode decodes from the same bytes; a vessel heading
// straight at the own vessel is alarmed and drawn filled with its data
// lines; the summary lists the targets and marks the alarmed one on the
// chart; its details window copies its text.
#include "instruments/ui/instrument_commands.h"
#include "core/settings_state.h"
#include "support/reference_tools.h"
#include "chartwindow/sample_area_window.h"
#include "charts/poly_declares.h"
#include "charts/ui/chart_viewer.h"
#include "support/pty_pair.h"
#include "support/recorder.h"
#include "ais/ais_random.h"

#include "ais/ais_details.h"
#include "ais/ais_layer.h"
#include "ais/ais_targets.h"
#include "ais/ui/frm_ais_details.h"
#include "ais/ui/frm_ais_summary.h"
#include "core/nmea.h"
#include "core/startup.h"
#include "instruments/instrument_loop.h"
#include "instruments/ui/frm_gps_log.h"
#include "platform/serial_ports.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include "support/modal.h"

using TestSupport::WhenShownThenClose;

namespace {

using namespace GeoTiffChartDeclares;

constexpr uint32_t kCollider = 235099001;  // class A, heading straight at us
constexpr uint32_t kOpener = 235099002;    // class B, drawing away
constexpr uint32_t kInterrogated = 235099003;  // only type 3 replies, a target all the same
constexpr float kOwnSog = 5.0f, kOwnCog = 90.0f;

// The types whose reports put a station in the target list: position
// reports of class A (1, 2 and 3, the reply to an interrogation), the
// aircraft (9), class B (18, 19) and aids (21); static data (5, 24) only
// fills a station already listed.
const std::set<int> kListingTypes = {1, 2, 3, 9, 18, 19, 21};

QByteArray GpsSentence(const QByteArray& body)
{
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1() + "\r\n";
}

// An RMC fix at a position with the own speed and course.
QByteArray OwnFix(double lat, double lon)
{
    auto field = [](double v, int degreeDigits) {
        const double a = std::abs(v);
        const int deg = static_cast<int>(a);
        return QByteArray::number(deg).rightJustified(degreeDigits, '0') +
               QByteArray::number((a - deg) * 60, 'f', 4).rightJustified(7, '0');
    };
    return GpsSentence("GPRMC,120030,A," + field(lat, 2) + (lat < 0 ? ",S," : ",N,") + field(lon, 3) +
                       (lon < 0 ? ",W," : ",E,") + QByteArray::number(kOwnSog, 'f', 1) + "," +
                       QByteArray::number(kOwnCog, 'f', 1) + ",130526,,");
}

int64_t Minutes10000(float deg) { return std::llround(static_cast<double>(deg) * 600000.0); }

// A class A position report (types 1, 2, 3), under way.
AisTest::BitPacker ClassA(int type, uint32_t mmsi, float lat, float lon, float sogKn, float cogDeg)
{
    AisTest::BitPacker p;
    p.put(static_cast<uint64_t>(type), 6).put(0, 2).put(mmsi, 30).put(0, 4).putSigned(-128, 8);
    p.put(static_cast<uint64_t>(std::lround(sogKn * 10)), 10).put(1, 1);
    p.putSigned(Minutes10000(lon), 28).putSigned(Minutes10000(lat), 27);
    p.put(static_cast<uint64_t>(std::lround(cogDeg * 10)), 12).put(511, 9).put(30, 6).put(0, 2).put(0, 3);
    p.put(0, 1).put(0, 19);
    return p;
}

// A class B position report (type 18).
AisTest::BitPacker ClassB(uint32_t mmsi, float lat, float lon, float sogKn, float cogDeg)
{
    AisTest::BitPacker p;
    p.put(18, 6).put(0, 2).put(mmsi, 30).put(0, 8).put(static_cast<uint64_t>(std::lround(sogKn * 10)), 10);
    p.put(1, 1).putSigned(Minutes10000(lon), 28).putSigned(Minutes10000(lat), 27);
    p.put(static_cast<uint64_t>(std::lround(cogDeg * 10)), 12).put(511, 9).put(30, 6).put(0, 2);
    for (int i = 0; i < 7; ++i)
        p.put(0, 1);
    p.put(0, 20);
    return p;
}

// Static and voyage data (type 5), sent in two sentences.
AisTest::BitPacker Voyage(uint32_t mmsi, const QString& callSign, const QString& name, const QString& destination)
{
    AisTest::BitPacker p;
    p.put(5, 6).put(0, 2).put(mmsi, 30).put(0, 2).put(9074729, 30).putText(callSign, 7).putText(name, 20);
    p.put(70, 8).put(100, 9).put(20, 9).put(8, 6).put(8, 6).put(1, 4).put(5, 4).put(13, 5).put(18, 5).put(30, 6);
    p.put(62, 8).putText(destination, 20).put(0, 1).put(0, 1);
    return p;
}

QByteArray Lines(const QList<QByteArray>& sentences)
{
    QByteArray out;
    for (const QByteArray& s : sentences)
        out += s + "\r\n";
    return out;
}

// The MMSIs of the stations gpsdecode decodes from `log` in reports of
// the listing types; nothing when it does not run.
std::optional<std::set<uint32_t>> GpsdecodeStations(const QByteArray& log)
{
    QProcess p;
    p.start(QStringLiteral("gpsdecode"), {QStringLiteral("-s"), QStringLiteral("-u"), QStringLiteral("-j")});
    if (!p.waitForStarted(30000))
        return std::nullopt;
    p.write(log);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return std::nullopt;
    std::set<uint32_t> stations;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value(QStringLiteral("class")).toString() == QStringLiteral("AIS") &&
            kListingTypes.count(o.value(QStringLiteral("type")).toInt()))
            stations.insert(static_cast<uint32_t>(o.value(QStringLiteral("mmsi")).toDouble()));
    }
    return stations;
}

QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class AisPtyWindowTest : public SampleAreaWindowTest {
protected:
    void TearDown() override
    {
        window_.reset();  // the ports are released before their paths go
        gps_.reset();
        for (int port : ports_)
            if (port >= Platform::kFirstUserPort)
                Platform::SetUserPortPath(port, {});
        ScreenHeight = 0;
        SampleAreaWindowTest::TearDown();
    }
    static void feed(const TestSupport::PtyPair& pty, const QByteArray& bytes)
    {
        QFile f(pty.feed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Runs a connect command whose port and log dialog is answered with the
    // pty's device, a log name and OK.
    void connectThrough(frmChart& w, const char* item, const TestSupport::PtyPair& pty, const QString& logName)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<frmGPSLog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d) << "the port and log dialog is not showing";
            seen = true;
            d->cmbGPSPort->setEditText(pty.device);
            d->chkNmeaLogOn->setChecked(true);
            emit d->chkNmeaLogOn->clicked(true);
            d->txtFileName->setText(logName);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
        w.menuItem(QString::fromLatin1(item))->trigger();
        EXPECT_TRUE(seen) << item;
    }
    // The window's loop on a clock the test steps: the comms timer stops;
    // each tick comes 75 ms of that clock after the last, and the GPS sends
    // the own fix at every whole second of it, as a receiver does (a fix
    // lapses after 10 s of silence).
    void driveLoop(frmChart& w)
    {
        loop_ = InstrumentLoopOf(w);
        ASSERT_TRUE(loop_);
        loop_->SetClock([this] { return now_; });
        InstrumentCommsTimer(w)->stop();
    }
    void tick()
    {
        if (std::floor(now_ + 0.075) > std::floor(now_))
            TestSupport::SendAndWait(*gps_, Config.GpsPort, OwnFix(ownLat_, ownLon_));
        now_ += 0.075;
        loop_->Tick();
        QCoreApplication::processEvents();
    }
    // Ticks until `done`, for at most `seconds` of the loop's clock.
    bool waitWithFix(const std::function<bool()>& done, double seconds)
    {
        for (const double end = now_ + seconds; now_ < end; tick())
            if (done())
                return true;
        return done();
    }
    // What the AIS receiver sends, in pieces its port holds, each read by
    // the loop (the AIS port is read every second tick).
    void sendAis(const TestSupport::PtyPair& ais, const QByteArray& bytes)
    {
        for (qsizetype at = 0; at < bytes.size(); at += 1000) {
            TestSupport::SendAndWait(ais, Config.AisPort, bytes.mid(at, 1000));
            tick();
            tick();
        }
    }
    const AIS::AISTarget* target(uint32_t mmsi) { return owners_.instruments.Targets.Find(mmsi); }

    std::vector<int> ports_;
    std::unique_ptr<TestSupport::PtyPair> gps_;
    float ownLat_ = 0, ownLon_ = 0;
    Instruments::InstrumentLoop* loop_ = nullptr;
    double now_ = 0;
};

// Pixels of a colour in a box around `p`.
int CountNear(const QImage& img, QPoint p, int radius, QRgb colour)
{
    int n = 0;
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x)
            n += img.valid(x, y) && img.pixel(x, y) == colour;
    return n;
}

QPoint Centroid(const std::array<QPoint, 6>& hull)
{
    QPoint sum;
    for (const QPoint& q : hull)
        sum += q;
    return sum / 6;
}

}  // namespace

TEST_F(AisPtyWindowTest, ReceiversOnPtysFillTheListAlarmDrawListAndDetail)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gpsdecode")).isEmpty())
        QUORVEL_REFERENCE_MISSING("gpsdecode", "gpsd-clients");
    QTemporaryDir gpsDir, aisDir;
    gps_ = std::make_unique<TestSupport::PtyPair>();
    TestSupport::PtyPair ais;
    if (!gps_->Start(gpsDir) || !ais.Start(aisDir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // The settings as the user keeps them (the port dialogs read the
    // configuration file again).
    ASSERT_TRUE(owners_.settings.ChangeConfiguration([this] {
        Config.FollowVessel = false;
        Config.ShowStreams = 0;
        Config.ShowTideHeights = false;
        Config.AisAsBoatIcon = true;
        Config.AisLineWidth = 1;
        Config.AisClassAColour = 0x00FF00;  // green
        Config.AisClassBColour = 0xFFFF00;  // cyan
        Config.AisMinSpeed = 1.0f;
        Config.CpaAlarmRange = 1.0f;
        Config.ShowAisDetails = false;  // only an alarm shows a vessel's data lines
    }));
    ScreenHeight = 750;  // as the start-up window sets it: symbol unit 5

    connectThrough(w, "mnuGPSattach", *gps_, QStringLiteral("ownfix"));
    ports_.push_back(Config.GpsPort);
    connectThrough(w, "mnuAISEnable", ais, QStringLiteral("targets"));
    ports_.push_back(Config.AisPort);
    ASSERT_TRUE(Running.GpsEnabled && Running.AisEnabled) << dialogs.texts().join('|').toStdString();
    ASSERT_NE(Config.GpsPort, Config.AisPort);
    EXPECT_EQ(Platform::SerialPortPath(Config.AisPort), ais.device);
    driveLoop(w);

    // The own vessel in the middle of the view, the two placed vessels a
    // quarter of the view east and north of it.
    w.viewer()->viewport()->grab();
    const GeoTiffChartDeclares::ChartCalibration& chart = owners_.area.CurrentChart;
    ownLat_ = (chart.UpperLat + chart.LowerLat) / 2;
    ownLon_ = (chart.LeftLon + chart.rightLon) / 2;
    const QPoint ownPixel(LonToPixel(owners_.area, ownLon_), LatToPixel(owners_.area, ownLat_));
    w.viewer()->centreOn(QPointF(ownPixel));
    const int step = std::min(w.viewer()->visibleArea().width(), w.viewer()->visibleArea().height()) / 4;
    ASSERT_GT(step, 40);
    const float colliderLon = PixelToLon(owners_.area, ownPixel.x() + step);
    const float openerLat = PixelToLat(owners_.area, ownPixel.y() - step);
    ASSERT_TRUE(waitWithFix(
        [&] { return Running.GpsFixValid && std::abs(static_cast<float>(Running.GpsFix.lat) - ownLat_) < 1e-4f; },
        15));

    // The AIS log: the placed vessels, then stations of every kind drawn
    // at random from a small pool (so static data meets known stations),
    // two-fragment type 5 among them.
    QByteArray log = Lines(AisTest::Sentences(ClassA(1, kCollider, ownLat_, colliderLon, kOwnSog, 270.0f), false));
    log += Lines(AisTest::Sentences(ClassB(kOpener, openerLat, ownLon_, 8.0f, 0.0f), false));
    log += Lines(AisTest::Sentences(Voyage(kCollider, "MCOL", "COLLIDER", "COWES"), true, 7));
    log += Lines(AisTest::Sentences(ClassA(3, kInterrogated, ownLat_ + 1, ownLon_, 10.0f, 0.0f), false));
    AisTest::RandomMessages random(19);
    random.usePool(6);
    for (int i = 0; i < 45; ++i) {
        const int kind = i % 9;
        AisTest::BitPacker p = kind == 8 ? random.type1or2(3) : random.any(kind);
        log += Lines(AisTest::Sentences(p, kind == 2, i));
    }
    log += Lines(AisTest::Sentences(ClassA(3, kCollider, ownLat_, colliderLon, kOwnSog, 270.0f), false));
    const std::optional<std::set<uint32_t>> expected = GpsdecodeStations(log);
    ASSERT_TRUE(expected) << "gpsdecode did not run";
    ASSERT_GE(expected->size(), 6u);
    ASSERT_TRUE(expected->count(kCollider) && expected->count(kOpener));

    sendAis(ais, log);
    const auto listed = [this] {
        std::set<uint32_t> s;
        for (const AIS::AISTarget& t : owners_.instruments.Targets.targets())
            s.insert(t.Mmsi);
        return s;
    };
    EXPECT_TRUE(waitWithFix([&] {
        const std::set<uint32_t> now = listed();
        return std::includes(now.begin(), now.end(), expected->begin(), expected->end());
    }, 60));
    EXPECT_EQ(listed(), *expected);
    EXPECT_EQ(owners_.instruments.Targets.size(), static_cast<int>(expected->size())) << "one target per station";
    EXPECT_TRUE(owners_.instruments.Targets.TargetExists(kInterrogated)) << "a vessel heard only in type 3";
    ASSERT_TRUE(target(kCollider) && target(kOpener));
    EXPECT_EQ(target(kCollider)->Name.trimmed(), QStringLiteral("COLLIDER")) << "the two-fragment type 5";

    // The CPA step of the loop: the collider alarmed, the opener not.
    ASSERT_TRUE(waitWithFix([&] { return target(kCollider)->CpaKnown && target(kOpener)->CpaKnown; }, 15));
    EXPECT_NEAR(target(kCollider)->Cpa, 0.0f, 0.01f);
    EXPECT_GT(target(kCollider)->Tcpa, 0.0f);
    EXPECT_TRUE(AisLayer::Alarmed(*target(kCollider), Running.GpsEnabled, Config));
    EXPECT_FALSE(AisLayer::Alarmed(*target(kOpener), Running.GpsEnabled, Config));
    EXPECT_LT(target(kOpener)->Tcpa, 0.0f) << "opening";

    // Drawn: the collider's hull filled, its data lines on; the opener's
    // hull outlined only.
    feed(*gps_, OwnFix(ownLat_, ownLon_));
    const QImage drawn = w.viewer()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const ChartOverlays::ViewGeometry view = owners_.chartMap.LastView();
    const double k = AisLayer::SymbolUnit(owners_.settings.ScreenHeight);
    const QRgb green = qRgb(0, 255, 0), cyan = qRgb(0, 255, 255);
    const AIS::AISTarget& collider = *target(kCollider);
    const AIS::AISTarget& opener = *target(kOpener);
    const QPoint colliderAt = view.PositionToScreen(collider.Pos);
    const QPoint openerAt = view.PositionToScreen(opener.Pos);
    ASSERT_TRUE(QRect(0, 0, view.W, view.H).contains(colliderAt) && QRect(0, 0, view.W, view.H).contains(openerAt));
    const QPoint colliderMiddle = Centroid(AisLayer::HullPoints(colliderAt, collider.Cog, k));
    const QPoint openerMiddle = Centroid(AisLayer::HullPoints(openerAt, opener.Cog, k));
    EXPECT_EQ(CountNear(drawn, colliderMiddle, 1, green), 9) << "filled hull";
    EXPECT_TRUE(target(kCollider)->ShowDetails) << "an alarm shows the data lines";
    EXPECT_FALSE(target(kOpener)->ShowDetails);
    EXPECT_NE(drawn.pixel(openerMiddle), cyan) << "outlined hull";
    EXPECT_GT(CountNear(drawn, openerMiddle, static_cast<int>(2 * k + 1), cyan), static_cast<int>(2 * k));

    // The summary: a row for every target, the alarmed vessel chosen on
    // opening; its row marked on the chart.
    feed(*gps_, OwnFix(ownLat_, ownLon_));
    bool seen = false;
    WhenShownThenClose<frmAISSummary>([&](frmAISSummary& s) {
        std::set<uint32_t> rowStations;
        int colliderRow = -1;
        const QStringList rows = Items(s.lstAISTargets);
        for (int i = 0; i < rows.size(); ++i) {
            const uint32_t mmsi = rows[i].section(QLatin1Char('\t'), 2, 2).toUInt();
            rowStations.insert(mmsi);
            if (mmsi == kCollider)
                colliderRow = i;
        }
        EXPECT_EQ(rows.size(), static_cast<int>(expected->size()));
        EXPECT_EQ(rowStations, *expected);
        ASSERT_GE(colliderRow, 0);
        EXPECT_EQ(s.lstAISTargets->currentRow(), colliderRow) << "the soonest closing target";
        QTest::mouseClick(s.lstAISTargets->viewport(), Qt::LeftButton, {},
                          s.lstAISTargets->visualItemRect(s.lstAISTargets->item(colliderRow)).center());
        EXPECT_TRUE(Items(s.List1).contains(QStringLiteral("MMSI\t\t : 235099001")));
        ASSERT_TRUE(s.cmdMarkAISPt->isEnabled());
        QTest::mouseClick(s.cmdMarkAISPt, Qt::LeftButton);
    }, &seen);
    w.menuItem(QStringLiteral("mnuAISTargetList"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(Running.AisMarkOn);
    EXPECT_EQ(Running.AisMark.lat, target(kCollider)->Pos.lat);
    EXPECT_EQ(Running.AisMark.lon, target(kCollider)->Pos.lon);
    const QImage marked = w.viewer()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ring = 2 * owners_.chartMap.LastSymbolUnit();
    int red = 0;
    for (int y = colliderAt.y() - ring - 2; y <= colliderAt.y() + ring + 2; ++y)
        for (int x = colliderAt.x() - ring - 2; x <= colliderAt.x() + ring + 2; ++x)
            red += marked.valid(x, y) && marked.pixel(x, y) == qRgb(255, 0, 0) && drawn.pixel(x, y) != qRgb(255, 0, 0);
    EXPECT_GT(red, ring * 2) << "the red ring of the mark around the vessel";

    // Its details (F2 at the cursor), copied.
    View.Cursor.lat = static_cast<float>(collider.Pos.lat);
    View.Cursor.lon = static_cast<float>(collider.Pos.lon) + 0.001f;
    QStringList details, header;
    QString copied;
    seen = false;
    WhenShownThenClose<frmAisDetails>([&](frmAisDetails& d) {
        details = Items(d.List1);
        header = d.txtMMSI->toPlainText().split(QLatin1Char('\n'));
        QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
        copied = QGuiApplication::clipboard()->text();
    }, &seen);
    feed(*gps_, OwnFix(ownLat_, ownLon_));
    QTest::keyClick(w.viewer(), Qt::Key_F2);
    ASSERT_TRUE(seen);
    ASSERT_GT(details.size(), 9);
    EXPECT_EQ(details[0], QStringLiteral("Name\t\t : COLLIDER"));
    EXPECT_EQ(details[1], QStringLiteral("Callsign\t\t : MCOL"));
    EXPECT_EQ(details[2], QStringLiteral("MMSI\t\t : 235099001"));
    EXPECT_EQ(details[4], QStringLiteral("Destination\t : COWES"));
    EXPECT_TRUE(details[9].startsWith(QStringLiteral("CPA\t\t : 0.0"))) << details[9].toStdString();
    EXPECT_TRUE(header.value(2).startsWith(QStringLiteral("CPA\t : 0.0"))) << header.join('|').toStdString();
    EXPECT_EQ(copied, details.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    w.menuItem(QStringLiteral("mnuPosGpsDisconnect"))->trigger();
    dialogs.queueAnswer(Platform::MsgResult::Ok);  // "Disable AIS link?"
    w.menuItem(QStringLiteral("mnuAISDisable"))->trigger();
    EXPECT_FALSE(Running.AisEnabled || Running.GpsEnabled);
}
