/*
 * Implements the modal route, waypoint and track KML export windows on a shared base, plus the
 * save report and instruction text they use. KmlExportDialog builds the layout; on its first show
 * it centres itself and calls the subclass's setUp, which fills the instructions and lists the
 * files. Clicking a file calls fileClicked, which reads the file, fills the name field and the
 * details, and keeps what Save_Click needs (points_ or chosenLog_). Export calls Save_Click, which
 * builds the document, saves it into the Google Earth folder and reports through ReportSave.
 */
#include "exchange/ui/kml_export_dialogs.h"

#include "core/folders.h"
#include "core/position_text.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "core/startup.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/kml_document.h"
#include "exchange/kml_exports.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/viewer.h"
#include "platform/wrappers.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QVBoxLayout>

namespace ExchangeUi {

// Returns false only when problem is set. A refusal shows the problem alone; any other problem is
// prefixed "Error - nothing saved ". On success it offers to open the file, says so when no viewer
// opens it, and still returns true.
bool ReportSave(const QString& savedText, const QString& path, const QString& problem, bool refused)
{
    if (!problem.isEmpty()) {
        // The condition chooses between the bare problem and the prefixed text; the + joins only
        // inside the second branch.
        Platform::MsgBox(refused ? problem : QStringLiteral("Error - nothing saved ") + problem);
        return false;
    }
    if (Platform::MsgBox(savedText + QStringLiteral("\r\n\r\nOpen it now?"), Platform::MsgButtons::YesNo) ==
            Platform::MsgResult::Yes &&
        !Platform::OpenInViewer(path))
        Platform::MsgBox(Platform::NoViewerText(path));
    return true;
}

// Joins the fixed opening, the two window-specific paragraphs and the closing lines with blank
// lines (CR LF twice), and names the folder with native separators.
QString Instructions(const QString& what, const QString& second, const QString& third, const QString& folder)
{
    const QString gap = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Quorvel ") + what + QStringLiteral(" files can be exported to a KML file.") + gap + second +
           gap + third + gap +
           QStringLiteral("The exported file can be viewed in a globe or map viewer or sent to other PC's for viewing.") +
           gap + QStringLiteral("Exported files will be found in ") + QDir::toNativeSeparators(folder) +
           QStringLiteral(" ") + gap +
           QStringLiteral("The exported file opens in any globe or map viewer that reads KML; the program offers to "
                          "open it after each export.");
}

}  // namespace ExchangeUi

namespace {
// One detail row: lettered latitude, a comma, lettered longitude, " : " and the point's name as
// GPXBits::FieldText gives it.
QString pointLine(const GPXWaypoint& p)
{
    return CMQuorvel1::LatitudeToText(p.Pos.lat) + QLatin1Char(',') + CMQuorvel1::LongitudeToText(p.Pos.lon) +
           QStringLiteral(" : ") + GPXBits::FieldText(p.Name);
}

QStringList pointLines(const QVector<GPXWaypoint>& points)
{
    QStringList out;
    out.reserve(points.size());
    for (const GPXWaypoint& p : points)
        out << pointLine(p);
    return out;
}

// This is the text ReportSave shows before "Open it now?"; it ends with a separator so the last
// part reads as a folder.
QString savedText(const QString& name, const QString& folder)
{
    return QStringLiteral("File saved to ") + name + QStringLiteral(".kml\r\n") + QDir::toNativeSeparators(folder) +
           QDir::separator();
}
}  // namespace

// Builds only the shared layout, with every child parented to the dialog or its frame so that Qt
// deletes them with it. Lists and instructions are filled later in setUp, on the first show.
KmlExportDialog::KmlExportDialog(SettingsState& settings, const QString& objectName, const QString& caption,
                                 const QString& header, const QString& fileLabel, const QString& descriptionLabel,
                                 QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* grid = new QGridLayout(this);
    auto* lblHeader = new QLabel(header, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    grid->addWidget(lblHeader, 0, 0, 1, 2);
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("File1"));
    grid->addWidget(files_, 1, 0);
    details_ = new QListView(this);
    details_->setObjectName(QStringLiteral("List1"));
    // Tens of thousands of fixes: one row height for all, no per-row sizing.
    details_->setUniformItemSizes(true);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detailsModel_ = new QStringListModel(this);
    details_->setModel(detailsModel_);
    grid->addWidget(details_, 1, 1);
    // The details pane gets twice the spare width given to the file list, and row 1 takes all the
    // spare height.
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(1, 1);

    auto* form = new QGridLayout;
    auto* label1 = new QLabel(fileLabel, this);
    label1->setObjectName(QStringLiteral("Label1"));
    txtFileName_ = new QLineEdit(this);
    txtFileName_->setObjectName(QStringLiteral("txtFileName"));
    auto* label2 = new QLabel(descriptionLabel, this);
    label2->setObjectName(QStringLiteral("Label2"));
    txtDescription_ = new QLineEdit(this);
    txtDescription_->setObjectName(QStringLiteral("txtDescription"));
    form->addWidget(label1, 0, 0);
    form->addWidget(txtFileName_, 0, 1);
    form->addWidget(label2, 1, 0);
    form->addWidget(txtDescription_, 1, 1);
    grid->addLayout(form, 2, 0, 1, 2);

    auto* frame = new QGroupBox(QStringLiteral("Instructions"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = new QVBoxLayout(frame);
    lblInstructions_ = new QLabel(frame);
    lblInstructions_->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions_->setWordWrap(true);
    frameLayout->addWidget(lblInstructions_);
    grid->addWidget(frame, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Export"), this);
    save->setObjectName(QStringLiteral("Save"));
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    // Neither button is a default button, so pressing Enter in a text field neither exports nor
    // closes the window.
    for (QPushButton* b : {save, exit})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(exit);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(save, &QPushButton::clicked, this, [this] { Save_Click(); });
    // Closing a QDialog rejects it, which ends the exec() the menu commands wait on.
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    // Only an item click loads a file; moving the selection with the keyboard does not call
    // fileClicked.
    connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { fileClicked(item->text()); });
    resize(760, 560);
}

void KmlExportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, and setUp_ limits the centring and setUp to the first one.
    if (setUp_)
        return;
    setUp_ = true;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setUp();
}

void KmlExportDialog::listFiles(const QString& folder, const QString& pattern)
{
    // folder_ is kept because fileClicked and the track Save_Click build file paths from it.
    folder_ = folder;
    files_->clear();
    // A folder that does not exist lists nothing.
    files_->addItems(QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

bool KmlExportDialog::chooseFile(const QString& name)
{
    // When no listed file has exactly this name, nothing changes and the result is false;
    // otherwise the file is selected and loaded as a click would load it.
    const auto found = files_->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    files_->setCurrentItem(found.first());
    fileClicked(found.first()->text());
    return true;
}

// The whole list is replaced in one model reset, which keeps a log of many fixes quick to show.
void KmlExportDialog::setDetails(const QStringList& lines) { detailsModel_->setStringList(lines); }

QStringList KmlExportDialog::detailLines() const { return detailsModel_->stringList(); }

// The folder is worked out again from the settings on every call.
QString KmlExportDialog::geFolder() const { return Kml::GoogleEarthFolder(settings_.DocumentsFolder); }

// --- route ---

frmGoogleRouteExport::frmGoogleRouteExport(RouteState& route, SettingsState& settings, QWidget* parent)
    : KmlExportDialog(settings, QStringLiteral("frmGoogleRouteExport"), QStringLiteral("Export Route to KML File"),
                      QStringLiteral("Click on route file to show details (Lat, Long, Waypoint Name)"),
                      QStringLiteral("Destination filename"), QStringLiteral("Route Comments"), parent),
      route_(route)
{
}

// Lists the route folder, then, when a route is loaded, shows that route as the points to export
// before any file is chosen.
void frmGoogleRouteExport::setUp()
{
    instructions()->setText(ExchangeUi::Instructions(
        QStringLiteral("Route"),
        QStringLiteral("Route files are shown on the left, click on a route name and the pane on the right shows the "
                       "route details.."),
        QStringLiteral("The route file name will be used for the exported file, press 'Export' to complete the "
                       "operation"),
        geFolder()));
    listFiles(CORE::QuorvelDocumentsFolder(settings_.DocumentsFolder) + QStringLiteral("/Routes"), QStringLiteral("*.gpx"));
    // With no current route, points_ stays unset and Export reports "Nothing selected" until a
    // file is clicked.
    if (route_.Route.isEmpty())
        return;
    // The current route: its unnamed points take the names they are
    // exported under, and keep them.
    QVector<GPXWaypoint> points;
    bool named = false;
    for (qsizetype i = 0; i < route_.Route.size(); ++i) {
        RouteLeg& leg = route_.Route[i];
        // For example, if the second leg's start has no name, that leg gets StartName Waypt2 and
        // the first leg's EndName is set to match, so the legs stay joined by name.
        if (GPXBits::FieldText(leg.StartName).isEmpty()) {
            leg.StartName = QStringLiteral("Waypt%1").arg(i + 1);
            if (i > 0)
                route_.Route[i - 1].EndName = leg.StartName;
            named = true;
        }
        GPXWaypoint p;
        p.Pos = leg.Start;
        // The name is stored as GPXBits::FixedField sizes it to GPXWaypoint::kTextChars.
        p.Name = GPXBits::FixedField(leg.StartName, GPXWaypoint::kTextChars);
        points.append(p);
    }
    points_ = points;
    // The route is announced only when a name was added.
    if (named)
        route_.Announce();
    showPoints();
}

// An unset points_ and an empty list both show an empty details pane.
void frmGoogleRouteExport::showPoints() { setDetails(points_ ? pointLines(*points_) : QStringList()); }

// points_ is set even when the read fails or finds nothing, so Export then passes the "Nothing
// selected" check and stops at the point count.
void frmGoogleRouteExport::fileClicked(const QString& fileName)
{
    QVector<GPXWaypoint> list;
    const GPXBits::PointRead read =
        GPXBits::ReadGPXPoints(QDir(folder_).filePath(fileName), GPXBits::RoutePointTags(), list);
    points_ = list;
    // For example, Track.v2.gpx suggests the name Track.v2, because only the last extension is
    // removed.
    txtFileName()->setText(QFileInfo(fileName).completeBaseName());
    showPoints();
    // The read's message is shown after the details, so the pane already holds whatever was read.
    if (const QString m = read.message(); !m.isEmpty())
        Platform::MsgBox(m);
}

void frmGoogleRouteExport::Save_Click()
{
    if (!points_) {
        Platform::MsgBox(QStringLiteral("Nothing selected"));
        return;
    }
    // Fewer than two points cannot make a line, so Export then does nothing and says nothing.
    if (points_->size() < 2)
        return;
    const QString name = txtFileName()->text();
    const QByteArray bytes =
        Kml::RouteDocument(name, txtDescription()->text(), *points_, settings_.Config.BoatSpeed);
    const Kml::KmlSaved saved = Kml::SaveKmlDocument(geFolder(), name, bytes);
    // Here a failure shows only ReportSave's own message, with no second box.
    ExchangeUi::ReportSave(savedText(name, geFolder()), saved.path, saved.problem, saved.refused);
}

// --- waypoints ---

frmGoogleWayPtExport::frmGoogleWayPtExport(SettingsState& settings, QWidget* parent)
    : KmlExportDialog(settings, QStringLiteral("frmGoogleWayPtExport"), QStringLiteral("Export Waypoints to KML File"),
                      QStringLiteral("Click on a file to show details (Lat, Long, Waypoint Name)"),
                      QStringLiteral("Destination filename"), QStringLiteral("Comments"), parent)
{
}

void frmGoogleWayPtExport::setUp()
{
    instructions()->setText(ExchangeUi::Instructions(
        QStringLiteral("Waypoint(.way)"),
        QStringLiteral("Waypoint files are shown on the left, click on a file name and the pane on the right shows "
                       "the details.."),
        QStringLiteral("The waypoint file name will be used for the exported file, press 'Export' to complete the "
                       "operation"),
        geFolder()));
    // A configured waypoint folder wins; after RegApi::TrimNull and trimming, a blank setting
    // falls back to the Waypoints folder under the documents tree.
    QString folder = RegApi::TrimNull(settings_.Config.WaypointFolder).trimmed();
    if (folder.isEmpty())
        folder = CORE::QuorvelDocumentsFolder(settings_.DocumentsFolder) + QStringLiteral("/Waypoints");
    listFiles(folder, QStringLiteral("*.gpx"));
}

void frmGoogleWayPtExport::fileClicked(const QString& fileName)
{
    QVector<GPXWaypoint> list;
    const GPXBits::PointRead read =
        GPXBits::ReadGPXPoints(QDir(folder_).filePath(fileName), GPXBits::WaypointTags(), list);
    points_ = list;
    txtFileName()->setText(QFileInfo(fileName).completeBaseName());
    // Unlike the route window, this one shows the list just read and keeps no current route.
    setDetails(pointLines(list));
    if (const QString m = read.message(); !m.isEmpty())
        Platform::MsgBox(m);
}

void frmGoogleWayPtExport::Save_Click()
{
    QString name = txtFileName()->text();
    if (name.trimmed().isEmpty()) {
        Platform::MsgBox(QStringLiteral("Enter a file name"));
        return;
    }
    // A typed extension is dropped.
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name = name.left(dot);
    // For example, .kml cuts to nothing and is refused again, and Bee.West.kml becomes Bee.
    if (name.trimmed().isEmpty()) {
        Platform::MsgBox(QStringLiteral("Enter a file name"));
        return;
    }
    // The name checks come before this one, so an empty name is reported even when no file is
    // chosen.
    if (!points_) {
        Platform::MsgBox(QStringLiteral("Nothing selected"));
        return;
    }
    const Kml::KmlSaved saved =
        Kml::SaveKmlDocument(geFolder(), name, Kml::WaypointsDocument(name, txtDescription()->text(), *points_));
    if (!ExchangeUi::ReportSave(savedText(name, geFolder()), saved.path, saved.problem, saved.refused) &&
        !saved.refused)
        Platform::MsgBox(QStringLiteral("An Error has occured - Nothing saved "));
}

// --- tracks ---

frmGoogleTrackSelect::frmGoogleTrackSelect(SettingsState& settings, QDate today, QWidget* parent)
    : KmlExportDialog(settings, QStringLiteral("frmGoogleTrackSelect"),
                      QStringLiteral("Export Historical Track to KML File"),
                      QStringLiteral("Click on track file to show details (Lat, Long)"), QStringLiteral("KML filename"),
                      QStringLiteral("Comments"), parent),
      today_(today)
{
}

void frmGoogleTrackSelect::setUp()
{
    instructions()->setText(ExchangeUi::Instructions(
        QStringLiteral("Track(.nmea)"),
        QStringLiteral("Track files are shown on the left, click on a file name and the pane on the right shows the "
                       "details."),
        QStringLiteral("The original file is suggested for the KML file name, but this can be overwritten, press "
                       "'Export' to complete the operation"),
        geFolder()));
    listFiles(CORE::QuorvelDocumentsFolder(settings_.DocumentsFolder) + QStringLiteral("/Tracks"), QStringLiteral("*.nmea"));
}

void frmGoogleTrackSelect::fileClicked(const QString& fileName)
{
    chosenLog_ = fileName.trimmed();
    // For example, log.2016.nmea suggests log, because section keeps only the text before the
    // first point.
    txtFileName()->setText(chosenLog_.section(QLatin1Char('.'), 0, 0));
    // The description is reset on each click, replacing any text typed for an earlier file.
    txtDescription()->setText(QStringLiteral("Created : ") + CMQuorvel1::ShortDateText(today_, settings_.ShortDateFormat));
    // The details come from reading the whole log now; a log that cannot be read shows what was
    // read before the failure.
    setDetails(Kml::TrackDetails(QDir(folder_).filePath(chosenLog_)));
}

void frmGoogleTrackSelect::Save_Click()
{
    // An empty chosenLog_ (no file clicked yet) fails this test, so Export does nothing; a listed
    // file matches *.nmea and so holds a point.
    if (!chosenLog_.contains(QLatin1Char('.')))
        return;
    const QString name = txtFileName()->text();
    // The name goes to SaveTrackAsKML exactly as typed, without the checks the waypoint window
    // makes.
    const Kml::KmlSaved saved = Kml::SaveTrackAsKML(QDir(folder_).filePath(chosenLog_), geFolder(), name,
                                                    txtDescription()->text());
    if (!ExchangeUi::ReportSave(savedText(name, geFolder()), saved.path, saved.problem, saved.refused) &&
        !saved.refused)
        Platform::MsgBox(QStringLiteral("An Error has occured - Nothing saved "));
}
