#include "streams/ui/diamond_file_commands.h"

#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/settings_state.h"
#include "core/ui/chart_shell.h"
#include "platform/messages.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/stream_components.h"
#include "streams/ui/frm_edit_diamond.h"

#include <QApplication>
#include <QDir>

namespace DiamondFileCommands {

namespace {

void StreamsToCsv(ChartShell& shell, SelectedTimeState& time, RouteState& route, SettingsState& settings,
                  TidalModelState& model, const SeaAreaState& area)
{
    // The writer refuses a missing folder; the command makes it first.
    const QString folder = CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + QStringLiteral("/TidalComponents");
    if (!QDir().mkpath(folder)) {
        Platform::MsgBox(QStringLiteral("Error saving stream to text \r\n%1: the folder could not be made")
                             .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    QDate first = QDate(time.SelYear, 1, 1).addDays(time.SelDayOfYear - 1);
    if (time.SelYear <= 0 || !first.isValid())
        first = CMQuorvel1::AreaClockNow(area.LoadedAreaClock, settings.Config.SummerTime).date();

    // One run without the event loop: nothing else moves the selected time
    // while the days are exported.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StreamComponents::ExportResult r = StreamComponents::ExportStreamComponents(
        Streams::ProgramTides(model, settings.Config), model.Area.Diamonds(), folder, first);
    QApplication::restoreOverrideCursor();
    if (!r.ok()) {
        Platform::MsgBox(QStringLiteral("Error saving stream to text \r\n") + r.error);
        return;
    }
    // As after stepping through the days: user time, 00:00 of the next day.
    SelectedTime::SelectUserTime(time, model, settings.Config, route, r.nextDay, 0.0f);
    shell.updateStatus();
    shell.refresh();
    QString text = QStringLiteral("End of routine");
    if (!r.withoutStream.isEmpty())
        text += QStringLiteral("\r\nNo stream for some hours (no tide at the reference port) at diamonds ") +
                r.withoutStream.join(QStringLiteral(", "));
    Platform::MsgBox(text);
}

}  // namespace

void Install(ChartShell& shell, SelectedTimeState& time, RouteState& route, SettingsState& settings,
             TidalModelState& model, const SeaAreaState& area)
{
    // The editor works on its own file; the chart's diamonds and streams
    // are the same after it closes.
    shell.bindCommand(QStringLiteral("mnuDiamondsEdit"), [&shell, &settings, &model, &time, &area] {
        frmEditDiamond::ShowModal(settings, model, time, shell.dialogParent(), area.LoadedAreaClock);
    });
    shell.bindCommand(QStringLiteral("mnuStreamstoCSV"), [&shell, &time, &route, &settings, &model, &area] {
        StreamsToCsv(shell, time, route, settings, model, area);
    });
}

}  // namespace DiamondFileCommands
