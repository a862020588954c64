// File > KML Export on the chart window: each item opens its window, the
// route export names the chart route's unnamed points, and the course over
// ground asks for a calculation first.
#include "chartwindow/sample_area_window.h"
#include "core/route_records.h"
#include "exchange/ui/kml_export_dialogs.h"
#include "support/recorder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace {

class KmlExportCommandsTest : public SampleAreaWindowTest {
protected:
    void TearDown() override
    {
        // The route is shared state, so it is emptied here and later tests do not see the two
        // legs.
        owners_.route.Route.clear();
        SampleAreaWindowTest::TearDown();
    }
};

RouteLeg leg(float lat, float lon)
{
    // Only Start is set, so StartName keeps its default and the route export has to name the
    // point.
    RouteLeg l;
    l.Start = {lat, lon};
    return l;
}

}  // namespace

TEST_F(KmlExportCommandsTest, EachItemOpensItsWindow)
{
    frmChart& w = open();
    owners_.route.Route = {leg(50.66f, -1.6f), leg(50.7f, -1.5f)};
    TestSupport::DialogRecorder dialogs;
    struct Case {
        const char* item;
        const char* window;
    };
    // Each menu item is paired with the object name of the window it must open.
    const Case cases[] = {{"mnuRouteExportGoogle", "frmGoogleRouteExport"},
                          {"mnuWayPtsToGoogle", "frmGoogleWayPtExport"},
                          {"mnuGoogleTrackExport", "frmGoogleTrackSelect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* a = w.menuItem(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(a->parent()->objectName(), QStringLiteral("mnuGoogleEarth"));
        QString shown;
        // The zero-delay lambda runs inside the modal loop, records the KmlExportDialog's name and
        // closes it; if another widget is modal, shown stays empty and the check fails.
        QTimer::singleShot(0, [&shown] {
            if (auto* d = qobject_cast<KmlExportDialog*>(QApplication::activeModalWidget())) {
                shown = d->objectName();
                d->close();
            }
        });
        a->trigger();
        EXPECT_EQ(shown, QString::fromLatin1(c.window));
    }
    // Opening the route export named the unnamed points in route order.
    EXPECT_EQ(owners_.route.Route[0].StartName, QStringLiteral("Waypt1"));
    EXPECT_EQ(owners_.route.Route[1].StartName, QStringLiteral("Waypt2"));
    // The title is checked only when the item's parent is a QMenu.
    if (auto* menu = qobject_cast<QMenu*>(w.menuItem(QStringLiteral("mnuCOGToGoogle"))->parent()))
        EXPECT_EQ(menu->title(), QStringLiteral("KML Export"));

    w.menuItem(QStringLiteral("mnuCOGToGoogle"))->trigger();
    // Exactly one message is expected, asking for a route calculation, and no input prompt is
    // raised.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please calculate a route")});
    EXPECT_TRUE(dialogs.inputs().empty());
}
