/*
 * Binds the four KML export menu commands to the chart shell and runs the course-over-ground
 * export itself. That export checks for calculated points, asks a file name with a dated default,
 * saves into the Google Earth folder and reports the result. The other three commands open their
 * export windows modally, and the route window refreshes the shell when it closes. Today's date
 * comes from the loaded area's clock and the summer-time setting at the moment a command runs.
 */
#include "exchange/ui/exchange_commands.h"

#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "exchange/kml_exports.h"
#include "exchange/ui/kml_export_dialogs.h"
#include "platform/messages.h"

#include <QDir>
#include <QLocale>

namespace ExchangeCommands {

void ExportCourseOverGround(RouteState& route, SettingsState& settings, QDate today)
{
    // A single calculated point counts as none here, so the user is stopped before being asked for
    // a name.
    if (route.CogPoints.size() <= 1) {
        Platform::MsgBox(QStringLiteral("Please calculate a route"));
        return;
    }
    Platform::InputRequest ask;
    ask.prompt = QStringLiteral("Enter a Destination File Name");
    ask.title = QStringLiteral("Export Current Route to a KML File");
    // English month names whatever the desktop's language: the name is a
    // file name the user shares.
    ask.defaultText = QStringLiteral("COG ") + QLocale(QLocale::English).toString(today, QStringLiteral("dd MMM yyyy"));
    const std::optional<QString> name = Platform::InputBox(ask);
    // Cancel, or an empty name, writes nothing and shows nothing.
    if (!name || name->isEmpty())
        return;
    const QString folder = Kml::GoogleEarthFolder(settings.DocumentsFolder);
    const Kml::KmlSaved saved = Kml::SaveCOGAsKML(folder, *name, route, settings.Config.BoatSpeed);
    const QString written =
        *name + QStringLiteral(".kml written to\r\n") + QDir::toNativeSeparators(folder);
    // When the save fails without a refusal, ReportSave shows the error text and this second box
    // follows it; a refusal shows only its own text.
    if (!ExchangeUi::ReportSave(written, saved.path, saved.problem, saved.refused) && !saved.refused)
        Platform::MsgBox(QStringLiteral("An error occurred, nothing written"));
}

void Install(ChartShell& shell, RouteState& route, SettingsState& settings, SeaAreaState& area)
{
    // The date is worked out each time a command runs, not at install, so the export takes the
    // date at the moment of the click.
    const auto today = [&settings, &area] {
        return CMQuorvel1::AreaClockNow(area.LoadedAreaClock, settings.Config.SummerTime).date();
    };
    shell.bindCommand(QStringLiteral("mnuCOGToGoogle"),
                      [&route, &settings, today] { ExportCourseOverGround(route, settings, today()); });
    shell.bindCommand(QStringLiteral("mnuRouteExportGoogle"), [&shell, &route, &settings] {
        frmGoogleRouteExport dialog(route, settings, shell.dialogParent());
        dialog.exec();
        // The shell is refreshed after the window closes because the route window's setUp may have
        // named unnamed route points.
        shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuWayPtsToGoogle"), [&shell, &settings] {
        frmGoogleWayPtExport dialog(settings, shell.dialogParent());
        dialog.exec();
    });
    shell.bindCommand(QStringLiteral("mnuGoogleTrackExport"), [&shell, &settings, today] {
        frmGoogleTrackSelect dialog(settings, today(), shell.dialogParent());
        dialog.exec();
    });
}

}  // namespace ExchangeCommands
