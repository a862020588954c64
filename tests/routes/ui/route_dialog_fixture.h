#pragma once
// The route dialogs on a first run: user folders in a temporary folder, the
// configuration and the sample waypoint file written, no route, no
// calculation. Dialogs are answered by the recorder; printing goes to PDF.
#include "core/chart_view_state.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "support/gui_app.h"
#include "routes/route_points.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include "core/config.h"
#include "core/records.h"
#include "core/route_records.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint_file.h"
#include "routes/route_commit.h"
#include "routes/ui/route_point_list.h"
#include "streams/program_streams.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QTest>

class RouteDialogTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        TestSupport::GuiApp();
        settings_.SetUpUserFolders();
        settings_.LoadConfiguration();
        clearRoute();
    }
    void TearDown() override
    {
        clearRoute();
        UserFoldersTest::TearDown();
    }
    void clearRoute() { route_.Lists.ClearDisplayed(); }

    // The settings, the route and the chart view (its marked point and
    // animation) the dialogs work on.
    SettingsState settings_;
    RouteState route_;
    ChartViewState chartView_;

public:
    static GPXWaypoint point(const QString& name, float lat, float lon, const QString& desc = {})
    {
        return RoutePoints::point(name, lat, lon, desc);
    }

protected:
    QString routes() const { return RouteDialogs::RoutesFolder(settings_); }
    QString waypoints() const { return Records::TrimNull(settings_.Config.WaypointFolder).trimmed(); }
    QString inRoutes(const QString& name) const { return QDir(routes()).filePath(name); }
    QString writeRoute(const QString& name, const QVector<GPXWaypoint>& points) const
    {
        const QString path = inRoutes(name);
        EXPECT_FALSE(GPXBits::WriteGPXRoute(path, points).has_value());
        return path;
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList names(const QVector<GPXWaypoint>& list)
    {
        QStringList out;
        for (const GPXWaypoint& w : list)
            out << GPXBits::FieldText(w.Name);
        return out;
    }
    QStringList routeNames() const
    {
        QStringList out;
        for (const RouteLeg& leg : route_.Route)
            out << leg.StartName;
        return out;
    }
    static void clickRow(QListView* list, int row)
    {
        QCoreApplication::processEvents();  // the view lays its rows out
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void doubleClickRow(QListView* list, int row)
    {
        QCoreApplication::processEvents();
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
};
