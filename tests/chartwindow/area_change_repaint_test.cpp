// The chart repaints when the sea area announces a change, once per turn of
// the event loop however many changes came, and its paint leaves the area's
// records as they were.
#include "sample_area_window.h"

#include "chartwindow/paint_counter.h"

#include "charts/chart_database.h"
#include "charts/tidal_data_loading.h"
#include "charts/ui/chart_viewer.h"
#include "support/recorder.h"

#include <QAbstractScrollArea>
#include <QCryptographicHash>
#include <QDataStream>
#include <QEvent>

namespace {

// Writes every field of a wreck entry in a fixed order, so two entries with equal fields give
// equal bytes in the digest below.
QDataStream& operator<<(QDataStream& s, const ReadDataBases::WreckListEntry& w)
{
    return s << w.wreck_id << w.Name << static_cast<float>(w.Pos.lat) << static_cast<float>(w.Pos.lon) << w.iD << w.IsWreck;
}

// A digest of everything the sea area's owner holds.
QByteArray AreaDigest(const SeaAreaState& a)
{
    // The bytes are hashed as one sequence, so the write order below must stay the same for every
    // digest that is compared.
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    for (const Diamond& d : a.Diamonds)
        s << EncodeDiamond(d);
    s << a.DiamondRefPorts;
    for (const auto& p : a.PortList)
        s << p.PortNo << p.PortName << p.UserDepth << p.Lat << p.Lon << p.TimeZone << p.usable;
    for (const Diamond& d : a.SlDiamond)
        s << EncodeDiamond(d);
    for (const auto& w : a.WreckList)
        s << w;
    for (const auto& w : a.FilterWreckList)
        s << w;
    s << a.FilterWreckIds;
    for (const auto& v : a.VesselTypes)
        s << v.iD << v.type << v.description;
    for (const QString& v : a.WreckDetailValues)
        s << v;
    s << a.WreckSurveyLines;
    for (const auto& u : a.UserSites)
        s << u.iD << u.Name << u.position.lat << u.position.lon;
    for (const LatLonPoint& p : a.OutlinePoints)
        s << p.Lat << p.Lon;
    for (const auto& e : a.ChartPortfolio)
        s << e.Label << e.ChartImage << e.SortValue << e.LowerLat << e.LeftLon << e.UpperLat << e.RightLon << e.Flag1
          << e.Flag2;
    // A SHA-256 of all the bytes written: any change to a field written above changes the digest,
    // but a field left out here is never checked.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

class AreaChangeRepaintTest : public SampleAreaWindowTest {
protected:
    static void Settle() { SettlePaints(); }
};

}  // namespace

TEST_F(AreaChangeRepaintTest, EachChangeOfTheAreaRepaintsTheChartOncePerTurnOfTheEventLoop)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.ShowWrecksLayer = true;
    Config.ShowObstructionsLayer = true;
    QWidget* view = w.viewer()->viewport();

    // Each case pairs a name with an action; the second fires nine announcements in one action,
    // three each from the area, route and time owners.
    const RepaintCase cases[] = {
        {"the area announces", [&] { owners_.area.Announce(); }},
        {"the area, the route and the time, three times over",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 owners_.area.Announce();
                 owners_.route.Announce();
                 owners_.time.Announce();
             }
         }},
        {"the wrecks read again", [&] { ReadDataBases::LoadWrecks(owners_.area, owners_.settings.Config); }},
        {"the ports read again", [&] { GeoTiffChartDeclares::LoadPortsFile(owners_.area, owners_.settings.Config); }},
        {"the diamonds and their reference ports read again",
         [&] {
             ReadDataBases::ReadDiamonds(owners_.area, owners_.settings.Config);
             ReadDataBases::ListDiamondRefPorts(owners_.area);
         }},
        {"the wrecks and the vessel types read",
         [&] {
             ReadDataBases::ReadWrecks(owners_.area, owners_.settings.Config,
                                       ReadDataBases::BuildWreckQuery(true, false, true, true));
             ReadDataBases::ReadVesselTypes(owners_.area, owners_.settings.Config);
         }},
        {"no wrecks chosen", [&] { ReadDataBases::ReadWrecks(owners_.area, owners_.settings.Config, QString()); }},
    };
    ExpectOneRepaintEach(view, cases);
    // The empty query of the last case leaves the wreck list empty, so this only holds while that
    // case stays last.
    EXPECT_TRUE(owners_.area.WreckList.isEmpty()) << "the last case leaves no wrecks";
    // The first Settle drains paints the cases left pending before the counter attaches; the
    // second then gives a quiet turn in which no paint may come.
    Settle();
    PaintCounter counter(view);
    Settle();
    EXPECT_EQ(counter.paints, 0) << "no change, no repaint";
    // Any dialog text raised during the cases fails the test, and the texts are joined into the
    // failure message.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(AreaChangeRepaintTest, APaintLeavesTheAreaAsItWas)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    Config.ShowWrecksLayer = true;
    Config.ShowObstructionsLayer = true;
    Config.ShowTideHeights = true;
    Config.WreckNames = true;
    Config.ShowObstructionDetails = true;
    // At least two wrecks are needed so the filter below picks the first and the rest stay
    // unfiltered.
    ASSERT_GT(owners_.area.WreckList.size(), 1) << "the sample area's wrecks are read at the load";
    // Filter, outline and user sites are set so the paint has each of these records to draw from.
    owners_.area.FilterWreckIds = {owners_.area.WreckList[0].iD};
    owners_.area.OutlinePoints = {{41.4f, -70.8f}, {41.5f, -70.7f}};
    Config.ShowUserWrecksLayer = true;
    owners_.area.UserSites = {{1, QStringLiteral("Reef"), {41.45f, -70.75f}}};
    // Announce, then Settle, so the paints these edits cause are done before the digest is taken.
    owners_.area.Announce();
    Settle();
    QWidget* view = w.viewer()->viewport();
    const QByteArray before = AreaDigest(owners_.area);
    PaintCounter counter(view);
    // repaint() paints at once, so exactly one paint is counted here and the digest compares the
    // area before and after that paint only.
    view->repaint();
    ASSERT_EQ(counter.paints, 1);
    EXPECT_EQ(AreaDigest(owners_.area), before);
    // A paint that raises a dialog fails the test even when the area is unchanged.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}
