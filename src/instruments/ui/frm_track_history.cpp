/*
 * Holds the dialogs and menu commands for past passages: adding comments to the log, showing a
 * recorded log as a plot or a table, printing that table and deleting files from the Tracks
 * folder. Every dialog reaches the program through a TrackHistoryLink, which holds references to
 * the settings, the running readings, the loop and the chart's comment list. A comment goes into
 * that list and is also queued on the loop as sentences. A plotted log replaces the GPS handler's
 * track points and the comment list. Install runs each dialog modally, and only after it closes
 * does it show a table window or redraw.
 */
#include "instruments/ui/frm_track_history.h"

#include "core/config.h"
#include "core/settings_state.h"
#include "instruments/instrument_loop.h"
#include "instruments/ui/key_filters.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Gives bare file names matching the one glob, sorted by name without regard to case; subfolders
// are left out.
QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The callers put Cancel on the left and OK on the right, with the stretch pushing them apart.
QHBoxLayout* buttonRow(QPushButton* left, QPushButton* right)
{
    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addStretch();
    row->addWidget(right);
    return row;
}

}  // namespace

frmGPSComment::frmGPSComment(TrackHistoryLink link, QWidget* parent) : QDialog(parent), link_(link)
{
    setWindowTitle(QStringLiteral("Enter GPS Comment"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("40 Chars per line"), this));
    // Five entry lines of at most 40 characters each; Ok reads them back through Text1 in this
    // same order.
    for (int i = 0; i < 5; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Line %1").arg(i + 1), this));
        QLineEdit* e = Text1[static_cast<size_t>(i)] = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Text1_%1").arg(i));
        e->setMaxLength(40);
        // The line goes into a sentence: nothing that could end a field's
        // sentence or start another, typed or pasted.
        e->setValidator(new InstrumentWindows::CharacterValidator(
            [](QChar c) {
                return c.unicode() >= 0x20 && c.unicode() <= 0x7e && !QStringLiteral("$!*\\^~").contains(c);
            },
            {}, true, e));
        row->addWidget(e);
        layout->addLayout(row);
    }
    // The interval is read once, when the dialog is built; a change to it while the dialog is open
    // is not shown.
    lblInstr1 = new QLabel(QStringLiteral("Comment will be written to the log next update %1s")
                               .arg(link_.settings.Config.GpsRecordInterval),
                           this);
    layout->addWidget(lblInstr1);
    layout->addWidget(new QLabel(QStringLiteral("and automatically include GPS position, time and date"), this));
    cmdconfigok = new QPushButton(QStringLiteral(" OK"), this);
    cmdconfigcancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addLayout(buttonRow(cmdconfigcancel, cmdconfigok));
    connect(cmdconfigok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cmdconfigcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmGPSComment::Ok()
{
    // A reference, not a copy: CommentPending is set on the running readings themselves.
    const InstrumentReadings& s = link_.running;
    // A lapsed fix still gives the last position; none at all gives none.
    if (!s.GpsFixValid && s.GpsFix.lat == 0.0 && s.GpsFix.lon == 0.0) {
        Platform::MsgBox(QStringLiteral("No GPS position yet"));
        return;
    }
    // The raw text goes into the sentences, while the kept comment stores each line after
    // CommentLineText.
    std::array<QString, 5> lines;
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = Text1[i]->text();
    Instruments::TrackComment c;
    c.Pos = s.GpsFix;
    // The kept comment holds only the first 8 characters of time and date; the sentences get the
    // full texts.
    c.TimeText = s.GpsTimeText.left(8);
    c.DateText = s.GpsDateText.left(8);
    for (size_t i = 0; i < lines.size(); ++i)
        c.Lines[i] = Instruments::CommentLineText(lines[i]);
    link_.comments.push_back(c);
    // The comment is both kept for the chart and queued for the log, so the plot shows it before
    // the log has it.
    link_.loop.QueueLogComment(Instruments::CommentSentences(c.Pos, s.GpsDateText, s.GpsTimeText, lines));
    link_.running.CommentPending = true;
    accept();
}

frmhisttrack::frmhisttrack(const QString& logName, const QStringList& lines, QWidget* parent)
    : QDialog(parent), logName_(logName)
{
    setWindowTitle(QStringLiteral("Historical Plot"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Each click toggles one item, so "Print selected" can cover any set of lines.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    List1->addItems(lines);
    auto* frame = new QGroupBox(QStringLiteral("Print Options"), this);
    Option1 = new QRadioButton(QStringLiteral("Print all"), frame);
    Option2 = new QRadioButton(QStringLiteral("Print selected"), frame);
    cmdhistprint = new QPushButton(QStringLiteral("Print"), frame);
    auto* f = new QVBoxLayout(frame);
    f->addWidget(Option1);
    f->addWidget(Option2);
    f->addWidget(cmdhistprint);
    Option1->setChecked(true);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(frame);
    side->addStretch();
    side->addWidget(cmdExit);
    layout->addLayout(side);
    connect(cmdhistprint, &QPushButton::clicked, this, [this] { Print(); });
    // Leaving the list leaves the chart's track as it is.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
}

QStringList frmhisttrack::PrintedLines() const
{
    QStringList out = {{}, {}, {}, {}, QStringLiteral("Historical track file ") + logName_, {}, {}};
    // With "Print all" every line goes out, whatever is selected.
    for (int i = 0; i < List1->count(); ++i)
        if (Option1->isChecked() || List1->item(i)->isSelected())
            out << List1->item(i)->text();
    return out;
}

void frmhisttrack::Print()
{
    if (const auto failed = Platform::PrintLines(PrintedLines()))
        Platform::MsgBox(*failed);
    // Whether the print succeeded or failed, the choice goes back to "Print all".
    Option1->setChecked(true);
}

frmTrackSelect::frmTrackSelect(TrackHistoryLink link, QWidget* parent) : QDialog(parent), link_(link)
{
    setWindowTitle(QStringLiteral("Select track"));
    trackFileBox = new QListWidget(this);
    trackFileBox->setObjectName(QStringLiteral("trackFileBox"));
    // Only .nmea logs are offered here, unlike the deletion list.
    trackFileBox->addItems(filesIn(Instruments::TracksFolder(link.settings.DocumentsFolder), QStringLiteral("*.nmea")));
    lblTrack = new QLabel(this);
    lblTrack->setObjectName(QStringLiteral("lblTrack"));
    OptTrack = new QRadioButton(QStringLiteral("Display as a Track Plot"), this);
    optTable = new QRadioButton(QStringLiteral("Display as a Table"), this);
    OptTrack->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Click on a track file followed by OK"), this));
    layout->addWidget(trackFileBox);
    layout->addWidget(new QLabel(QStringLiteral("Selected Track"), this));
    layout->addWidget(lblTrack);
    layout->addWidget(OptTrack);
    layout->addWidget(optTable);
    layout->addLayout(buttonRow(cmdCancel, cmdOK));
    // Ok reads this label, not the list's selection, so OK without a click gets the "Enter a file
    // name" message.
    connect(trackFileBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lblTrack->setText(item->text()); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Ok(); });
    // Cancel changes nothing.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTrackSelect::Ok()
{
    SettingsState& settings = link_.settings;
    // While the GPS is enabled the dialog closes rejected, and nothing is plotted or listed.
    if (link_.running.GpsEnabled) {
        Platform::MsgBox(QStringLiteral("GPS is currently writing data to file - Disable GPS\r(from GPS menu) before "
                                        "viewing historical tracks."));
        reject();
        return;
    }
    const QString entry = lblTrack->text().trimmed();
    if (entry.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Enter a file name an then click the OK button"));
        return;
    }
    // The log as listed: passage.2017.nmea is the log "passage.2017".
    QString name = entry;
    // The suffix is removed without regard to case: "Trip.NMEA" becomes "Trip", and an entry with
    // no suffix stays as it is.
    if (name.endsWith(QStringLiteral(".nmea"), Qt::CaseInsensitive))
        name.chop(5);
    const Instruments::LogPath log = Instruments::NmeaLogPath(Instruments::TracksFolder(settings.DocumentsFolder), name);
    // An entry of just ".nmea" leaves an empty name and is refused here, as is any name starting
    // with a dot.
    if (name.isEmpty() || name.startsWith(u'.') || !log.problem.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Illegal file name"));
        return;
    }
    // An unreadable log is reported with Qt's reason and the dialog stays open, before any track
    // is read.
    QFile probe(log.path);
    if (!probe.open(QIODevice::ReadOnly)) {
        Platform::MsgBox(QStringLiteral("The log %1 cannot be read: %2").arg(entry, probe.errorString()));
        return;
    }
    probe.close();
    std::vector<Instruments::TrackPoint> points;
    // Fills points from the log and returns the last logged fix, if there is one.
    const std::optional<Instruments::LoggedFix> last = Instruments::ReadTrackFile(log.path, points);

    if (optTable->isChecked()) {
        // The log's fixes only: the chart's track is not touched. Their
        // times come in UTC and are shown on the area's clock, as every
        // other time is.
        const AreaClock clock = link_.areaClock ? link_.areaClock() : AreaClock{};
        QStringList lines;
        lines.reserve(static_cast<qsizetype>(points.size()));
        for (const Instruments::TrackPoint& p : points)
            lines << Instruments::TrackTableLine(Instruments::OnAreaClock(p, clock, settings.Config.SummerTime));
        // The window has the main window as its Qt parent but is not shown here; the mnuhistPlot
        // command shows it once this dialog is closed.
        table = new frmhisttrack(entry, lines, parentWidget());
        accept();
        return;
    }

    InstrumentReadings& state = link_.running;
    // The question comes only when the layer is not exactly 1; No or Cancel still plots the track,
    // with the layer left off.
    if (settings.Config.ShowTrackPlot != 1.0f &&
        Platform::MsgBox(QStringLiteral("Track layer is currently set OFF,\r Do you want to turn it ON?"),
                         Platform::MsgButtons::YesNoCancel, Platform::kTitle,
                         Platform::MsgIcon::Question) == Platform::MsgResult::Yes)
        settings.KeepConfigInStep([](ConfigRecord& c) { c.ShowTrackPlot = 1.0f; });
    // The log's track takes the place of the chart's, and stays.
    Instruments::KeepTrackBound(points);
    // The log's points become the GPS handler's track; the moved-from vector is not used again.
    link_.loop.gpsHandler().trackPoints() = std::move(points);
    link_.comments = Instruments::ReadTrackComments(log.path);
    state.TrackName = name;
    state.TrackPlotOn = true;
    state.OwnVesselShown = true;
    // Position and course are taken only when the log held a fix; otherwise the previous fix
    // stays.
    if (last) {
        state.GpsFix = CMQuorvel1::RoundedTo32(last->position);
        state.GpsCog = last->cog;
    }
    plotted = true;
    accept();
}

frmTrackDelete::frmTrackDelete(const SettingsState& settings, const InstrumentReadings& running, QWidget* parent)
    : QDialog(parent), settings_(settings), running_(running)
{
    setWindowTitle(QStringLiteral("Delete a Track File"));
    chtFileBox = new QListWidget(this);
    chtFileBox->setObjectName(QStringLiteral("chtFileBox"));
    // Every file of the folder is offered for deletion, not only the .nmea logs.
    chtFileBox->addItems(filesIn(Instruments::TracksFolder(settings.DocumentsFolder), QStringLiteral("*")));
    lblFileToUse = new QLabel(this);
    lblFileToUse->setObjectName(QStringLiteral("lblFileToUse"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Click a track to delete followed by OK"), this));
    layout->addWidget(chtFileBox);
    layout->addWidget(lblFileToUse);
    layout->addLayout(buttonRow(Command2, cmdOK));
    connect(chtFileBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lblFileToUse->setText(item->text()); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTrackDelete::Ok()
{
    const QString name = lblFileToUse->text().trimmed();
    if (name.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Select file by clicking a name in the list, followed by the OK button"));
        return;
    }
    // The name is checked as a bare file name before it is joined to the Tracks folder.
    if (const auto problem = Platform::BareFileNameProblem(name)) {
        Platform::MsgBox(*problem);
        return;
    }
    const QString path = QDir(Instruments::TracksFolder(settings_.DocumentsFolder)).filePath(name);
    // A file in use closes the dialog rejected, and nothing is deleted.
    if (TrackHistoryCommands::TrackFileInUse(settings_, running_, path)) {
        Platform::MsgBox(QStringLiteral("The file selected has a problem  - it may be in use"));
        reject();
        return;
    }
    // Any answer but Yes leaves the dialog open for another choice.
    if (Platform::MsgBox(QStringLiteral("Are you sure that you want to delete Track File ** %1 **").arg(name),
                         Platform::MsgButtons::YesNo, QString()) != Platform::MsgResult::Yes)
        return;
    QFile file(path);
    if (!file.remove()) {
        // The dialog stays, with the reason.
        Platform::MsgBox(QStringLiteral("%1 was not deleted: %2").arg(name, file.errorString()));
        return;
    }
    accept();
}

namespace TrackHistoryCommands {

// Compares absolute paths, so "a/../x.nmea" and "x.nmea" in the same folder match; an empty path
// never matches. The recorded logs are checked first, then the replay, then the current track.
bool TrackFileInUse(const SettingsState& settings, const InstrumentReadings& running, const QString& path)
{
    const QString tracks = Instruments::TracksFolder(settings.DocumentsFolder);
    const QString target = QFileInfo(path).absoluteFilePath();
    auto same = [&target](const QString& p) { return !p.isEmpty() && QFileInfo(p).absoluteFilePath() == target; };
    if (running.NmeaLogOpen && same(Instruments::NmeaLogPath(tracks, running.NmeaLogFile).path))
        return true;
    if (running.AisLogOpen && same(Instruments::NmeaLogPath(tracks, running.AisLogFile).path))
        return true;
    if (running.ReplayActive && same(Instruments::NmeaLogPath(tracks, running.ReplayFile).path))
        return true;
    if (running.TrackName.isEmpty())
        return false;
    // The current track: a track file by its path, or a plotted log by name.
    return same(running.TrackName) || same(Instruments::NmeaLogPath(tracks, running.TrackName).path);
}

void Install(ChartShell& shell, TrackHistoryLink link, std::function<void()> showMenuStates)
{
    QWidget* parent = shell.dialogParent();
    // The commands keep copies of link, so the objects it refers to must outlive the shell's
    // commands.
    shell.bindCommand(QStringLiteral("mnugpscomment"), [&shell, link, parent] {
        frmGPSComment dialog(link, parent);
        if (dialog.exec() == QDialog::Accepted)
            shell.refresh();
    });
    shell.bindCommand(QStringLiteral("mnuhistPlot"), [&shell, link, parent, showMenuStates] {
        frmTrackSelect dialog(link, parent);
        dialog.exec();
        // The table is shown without blocking once the choice is made, and it frees itself when
        // closed.
        if (dialog.table) {
            dialog.table->setAttribute(Qt::WA_DeleteOnClose);
            dialog.table->show();
        }
        // Menu items and the redraw are updated only after a plot; a table changes neither.
        if (dialog.plotted) {
            showMenuStates();
            shell.refresh();
        }
    });
    // A deletion changes no running state, so the menus are not re-applied and nothing is redrawn.
    shell.bindCommand(QStringLiteral("mnuFileDelTrack"), [&settings = link.settings, &running = link.running, parent] {
        frmTrackDelete dialog(settings, running, parent);
        dialog.exec();
    });
    // Both take the plotted or hand-kept track off the chart; a connected
    // GPS keeps its live track.
    auto takeOff = [&shell, link, showMenuStates](bool plotOff) {
        InstrumentReadings& s = link.running;
        if (plotOff)
            s.TrackPlotOn = false;
        s.TrackName.clear();
        s.OwnVesselShown = false;
        // With the GPS enabled, its points and comments stay, so the live track goes on.
        if (!s.GpsEnabled) {
            link.loop.gpsHandler().trackPoints().clear();
            link.comments.clear();
        }
        showMenuStates();
        shell.refresh();
    };
    shell.bindCommand(QStringLiteral("mnuremovehistplot"), [takeOff] { takeOff(true); });
    shell.bindCommand(QStringLiteral("mnutrackoff"), [takeOff] { takeOff(false); });
}

}  // namespace TrackHistoryCommands
