// The chart window's diamond file commands of the Tools menu: the diamond
// editor and the export of every diamond's hourly stream components.
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"

#include "core/area_clock.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "platform/messages.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/stream_components.h"
#include "streams/ui/frm_edit_diamond.h"

#include <QApplication>
#include <QDir>

void frmChart::installDiamondFileCommands()
{
    bindHandlers({
        {"mnuDiamondsEdit", &frmChart::mnuDiamondsEdit_Click, false},
        {"mnuStreamstoCSV", &frmChart::mnuStreamstoCSV_Click, false},
    });
}

void frmChart::mnuDiamondsEdit_Click()
{
    // The editor works on its own file; the chart's diamonds and streams
    // are the same after it closes.
    frmEditDiamond::ShowModal(owners_.settings, this);
}

void frmChart::mnuStreamstoCSV_Click()
{
    // The writer refuses a missing folder; the command makes it first.
    const QString folder = CORE::QuorvelDocumentsFolder() + QStringLiteral("/TidalComponents");
    if (!QDir().mkpath(folder)) {
        Platform::MsgBox(QStringLiteral("Error saving stream to text \r\n%1: the folder could not be made")
                             .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    QDate first = QDate(State.SelYear, 1, 1).addDays(State.SelDayOfYear - 1);
    if (State.SelYear <= 0 || !first.isValid())
        first = CMQuorvel1::AreaClockNow().date();

    // One run without the event loop: nothing else moves the selected time
    // while the days are exported.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StreamComponents::ExportResult r = StreamComponents::ExportStreamComponents(
        Streams::ProgramTides(owners_.settings.Config), Streams::Area().Diamonds(), folder, first);
    QApplication::restoreOverrideCursor();
    if (!r.ok()) {
        Platform::MsgBox(QStringLiteral("Error saving stream to text \r\n") + r.error);
        return;
    }
    // As after stepping through the days: user time, 00:00 of the next day.
    SelectedTime::SelectUserTime(owners().time, owners().settings, owners().route, r.nextDay, 0.0f);
    UpdateCaption();
    RefreshView();
    QString text = QStringLiteral("End of routine");
    if (!r.withoutStream.isEmpty())
        text += QStringLiteral("\r\nNo stream for some hours (no tide at the reference port) at diamonds ") +
                r.withoutStream.join(QStringLiteral(", "));
    Platform::MsgBox(text);
}
