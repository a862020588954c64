/*
 * Uploads waypoints to the GPS through the port a connected GPS holds. GpsUploadLink, a named
 * child object that is found by walking up the parent chain, provides the settings and that port.
 * GpsUploadWindow lists the points read from a file and, once Upload is pressed, sends one
 * waypoint sentence per Timer1 tick. After the last one it calls WaypointsSent: the waypoint
 * window then closes, while the route window first sends its route sentences on the single-shot
 * Timer2. frmSingwayup sends one waypoint, with an id the user types, to a position given by a
 * callback.
 */
#include "instruments/ui/frm_gps_uploads.h"

#include "core/config.h"
#include "core/folders.h"
#include "core/position_text.h"
#include "core/route_point_record.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "instruments/ui/key_filters.h"
#include "instruments/waypoint_sentence.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Find looks a link up by this object name.
const QString kLinkName = QStringLiteral("GpsUploadLink");
constexpr int kSendMs = 500;

// Keeps what comes before the first NUL character and trims it: "AB\0xyz " gives "AB".
QString trimmedAtNull(const QString& s)
{
    const qsizetype n = s.indexOf(QChar(0));
    return (n < 0 ? s : s.left(n)).trimmed();
}

// The files of `folder` matching `pattern`, by name.
QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Each name is cut at a NUL, trimmed and limited to GPXWaypoint::kTextChars characters before the
// point is listed.
QVector<GpsUploadWindow::Point> pointsOf(const QVector<GPXWaypoint>& read)
{
    QVector<GpsUploadWindow::Point> points;
    for (const GPXWaypoint& w : read)
        points.push_back({trimmedAtNull(w.Name).left(GPXWaypoint::kTextChars), w.Pos});
    return points;
}

// Reads the named points of a GPX file (unnamed points cannot be told
// apart in the receiver and are skipped); shows what the reader has to say.
QVector<GpsUploadWindow::Point> readGpx(const QString& path, GPXBits::PointReaderTags tags)
{
    // Overridden whatever tags the caller passed, so no unnamed point ever reaches the list.
    tags.keepUnnamed = false;
    QVector<GPXWaypoint> read;
    const GPXBits::PointRead r = GPXBits::ReadGPXPoints(path, tags, read);
    // The points that were read are returned even when the reader has a message to show.
    if (!r.message().isEmpty())
        Platform::MsgBox(r.message());
    return pointsOf(read);
}

}  // namespace

GpsUploadLink::GpsUploadLink(SettingsState& settings, std::function<std::optional<int>()> heldPort, QObject* parent)
    : QObject(parent), settings_(settings), heldPort_(std::move(heldPort))
{
    // Without this name, Find would not locate the link.
    setObjectName(kLinkName);
}

GpsUploadLink* GpsUploadLink::Find(const QObject* from)
{
    // Checks the direct children of `from`, then of each parent in turn, so the link nearest up
    // the chain wins. Returns nullptr when no ancestor has one.
    for (const QObject* o = from; o; o = o->parent())
        if (auto* l = o->findChild<GpsUploadLink*>(kLinkName, Qt::FindDirectChildrenOnly))
            return l;
    return nullptr;
}

GpsUploadWindow::GpsUploadWindow(GpsUploadLink& link, QWidget* parent) : QDialog(parent), link_(link)
{
    setWindowTitle(QStringLiteral("Upload Waypoints"));
    // The receiver type comes from the configured GPS type; 3 is the Magellan handshake case
    // below.
    receiverType_ = WaypointSentence::ReceiverType(link.settings().Config.GpsType);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    optnames = new QRadioButton(QStringLiteral("Upload waypoint identity as names"), this);
    Optnumbers = new QRadioButton(QStringLiteral("Upload waypoint identity as numbers"), this);
    cmdupload = new QPushButton(QStringLiteral("Upload"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Upload stays disabled until ListPoints has shown at least one point.
    cmdupload->setEnabled(false);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kSendMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Tick(); });
    connect(cmdupload, &QPushButton::clicked, this, [this] { StartUpload(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Sentences already written stay with the receiver.
        pointIndex_ = -1;
        Timer1->stop();
        reject();
    });
    // A Magellan receiver listens only after its handshake, sent as the
    // window opens (again at Upload when no GPS held a port then).
    if (receiverType_ == 3 && link_.heldPort())
        handshakeSent_ = !Send(WaypointSentence::kHandshake);
}

std::optional<QString> GpsUploadWindow::Send(const QByteArray& text)
{
    // Returns no value on success and the error text otherwise; every caller relies on this.
    return WaypointSentence::SendToGps(link_.heldPort(), text);
}

void GpsUploadWindow::ListPoints(QVector<Point> points)
{
    // A newly chosen file replaces the previous points and starts the send position again. An
    // empty list leaves the Upload button as it was.
    points_ = std::move(points);
    pointIndex_ = -1;
    List1->clear();
    for (const Point& p : std::as_const(points_))
        List1->addItem(CMQuorvel1::LatitudeToText(static_cast<float>(p.position.lat)) + QLatin1Char(',') +
                       CMQuorvel1::LongitudeToText(static_cast<float>(p.position.lon)) +
                       QStringLiteral(" : ") + p.name);
    if (List1->count() > 0)
        cmdupload->setEnabled(true);
}

void GpsUploadWindow::StartUpload()
{
    if (!link_.heldPort()) {
        Platform::MsgBox(WaypointSentence::kPortNotOpen);
        return;
    }
    // Names are checked against the receiver's rules only when they are sent as names; numbered
    // ids skip the check.
    if (optnames->isChecked()) {
        QStringList names;
        for (const Point& p : std::as_const(points_))
            names << p.name;
        if (const QString problem = WaypointSentence::IdentityProblem(names, receiverType_); !problem.isEmpty()) {
            Platform::MsgBox(problem);
            return;
        }
    }
    // The Magellan handshake is retried here when it was not sent as the window opened, and the
    // upload does not start if it fails.
    if (receiverType_ == 3 && !handshakeSent_) {
        if (const auto e = Send(WaypointSentence::kHandshake)) {
            Platform::MsgBox(*e);
            return;
        }
        handshakeSent_ = true;
    }
    sentIds_.clear();
    pointIndex_ = -1;
    // The first tick raises pointIndex_ from -1 to 0, so points are sent from the first one
    // onward, one every 500 ms.
    Timer1->start();
}

void GpsUploadWindow::StopTransfer(const QString& reason)
{
    Timer1->stop();
    // The count is taken from the ids already sent before the dialog closes; for example, failing
    // on the third of five points reports 2 of 5.
    const int sent = static_cast<int>(sentIds_.size());
    reject();
    Platform::MsgBox(QStringLiteral("Transfer stopped after %1 of %2 waypoints: %3")
                         .arg(sent)
                         .arg(points_.size())
                         .arg(reason));
}

void GpsUploadWindow::Timer1Tick()
{
    // The index is raised first, so each tick handles the next point. With three points, the ticks
    // at 0, 500 and 1000 ms send points 0, 1 and 2.
    ++pointIndex_;
    if (points_.isEmpty()) {
        Timer1->stop();
        reject();
        Platform::MsgBox(QStringLiteral("Nothing to transfer"));
        return;
    }
    if (pointIndex_ >= points_.size()) {
        pointIndex_ = -1;
        Timer1->stop();
        return;
    }
    // The selection follows the point the previous tick sent.
    if (pointIndex_ > 0)
        List1->setCurrentRow(pointIndex_ - 1);
    const Point& p = points_[pointIndex_];
    // The id depends on the point's name or its index, according to the numbers option and the
    // receiver type.
    const QString id =
        WaypointSentence::UploadWaypointId(p.name, pointIndex_, Optnumbers->isChecked(), receiverType_);
    const WaypointSentence::Built b =
        WaypointSentence::AssembleWaypointSentence(receiverType_, id, p.position.lat, p.position.lon);
    if (!b.ok()) {
        // A sentence that cannot be built stops the whole transfer; the message combines the
        // builder's error with the point's name.
        StopTransfer(QStringLiteral("%1 of %2").arg(b.error, p.name));
        return;
    }
    if (const auto e = Send(b.sentence)) {
        StopTransfer(*e);
        return;
    }
    // Only ids whose sentences were sent are recorded; the route sentences are built from these
    // later.
    sentIds_ << id;
    // The tick that sends the last point also ends the transfer and passes control to the
    // subclass.
    if (pointIndex_ == points_.size() - 1) {
        pointIndex_ = -1;
        Timer1->stop();
        WaypointsSent();
    }
}

frmWayFileUpload::frmWayFileUpload(GpsUploadLink& link, QWidget* parent) : GpsUploadWindow(link, parent)
{
    Label1 = new QLabel(QStringLiteral("Click on waypoint filename to display waypoints for transfer to GPS. "), this);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    // The folder shown is the folder read: the configured waypoint folder.
    File1->addItems(filesIn(link.settings().Config.WaypointFolder, QStringLiteral("*.gpx")));
    // Waypoint files upload names by default; the route window below uses numbers by default.
    optnames->setChecked(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(File1, 1, 0);
    grid->addWidget(List1, 1, 1);
    grid->addWidget(optnames, 2, 0, 1, 2);
    grid->addWidget(Optnumbers, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdupload);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseFile(item->text()); });
}

void frmWayFileUpload::ChooseFile(const QString& entry)
{
    // The file as listed (trip.2016.gpx is read, not trip.gpx).
    const QString path = QDir(link_.settings().Config.WaypointFolder).filePath(QFileInfo(entry).fileName());
    ListPoints(readGpx(path, GPXBits::WaypointTags()));
}

void frmWayFileUpload::WaypointsSent()
{
    // The dialog closes before the completion message is shown.
    accept();
    Platform::MsgBox(QStringLiteral(" Waypoint transfer complete "));
}

frmRouteFileUpload::frmRouteFileUpload(GpsUploadLink& link, QWidget* parent) : GpsUploadWindow(link, parent)
{
    auto* label = new QLabel(
        QStringLiteral("Click on a file name, then press upload. A route is transmitted as a series of waypoints. "),
        this);
    // Routes live in a "Routes" folder under the program's documents folder. It lists both *.gpx
    // files and the *.rte files read by ChooseLegacyFile.
    const QString folder = CORE::QuorvelDocumentsFolder(link.settings().DocumentsFolder) + QStringLiteral("/Routes");
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->addItems(filesIn(folder, QStringLiteral("*.gpx")));
    rtelist = new QListWidget(this);
    rtelist->setObjectName(QStringLiteral("rtelist"));
    rtelist->addItems(filesIn(folder, QStringLiteral("*.rte")));
    txtRouteName = new QLineEdit(QStringLiteral("1"), this);
    txtRouteName->setObjectName(QStringLiteral("txtRouteName"));
    // The route name goes into a sentence field: no separators, typed or pasted.
    txtRouteName->setValidator(new InstrumentWindows::CharacterValidator(
        [](QChar c) { return WaypointSentence::SafeField(QString(c)) == QString(c); }, {}, true, txtRouteName));
    txtRouteName->setMaxLength(WaypointSentence::kMaxUploadId);
    Optnumbers->setChecked(true);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kSendMs);
    // One shot, 500 ms after the last waypoint, sends every route sentence in a single go.
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Tick(); });
    // The base class already connects Cancel to stop Timer1 and reject; this also stops a route
    // send that is still waiting.
    connect(cmdCancel, &QPushButton::clicked, Timer2, &QTimer::stop);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Route Name"), this), 1, 1);
    grid->addWidget(txtRouteName, 2, 1);
    grid->addWidget(File1, 3, 0);
    grid->addWidget(List1, 3, 1);
    grid->addWidget(rtelist, 3, 2);
    grid->addWidget(Optnumbers, 4, 0, 1, 3);
    grid->addWidget(optnames, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdupload);
    grid->addLayout(buttons, 6, 0, 1, 3);
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseFile(item->text()); });
    connect(rtelist, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseLegacyFile(item->text()); });
}

void frmRouteFileUpload::ChooseFile(const QString& entry)
{
    const QString folder = CORE::QuorvelDocumentsFolder(link_.settings().DocumentsFolder) + QStringLiteral("/Routes");
    ListPoints(readGpx(QDir(folder).filePath(QFileInfo(entry).fileName()), GPXBits::RoutePointTags()));
}

void frmRouteFileUpload::ChooseLegacyFile(const QString& entry)
{
    const QString folder = CORE::QuorvelDocumentsFolder(link_.settings().DocumentsFolder) + QStringLiteral("/Routes");
    // The entry is trimmed and reduced to its file name, so only files in the Routes folder are
    // read.
    const QString path = QDir(folder).filePath(QFileInfo(entry.trimmed()).fileName());
    const LegacyRouteFile::Contents c = LegacyRouteFile::Read(path);
    // A part-record at the end is not a point; the user is told.
    if (!c.message(path).isEmpty())
        Platform::MsgBox(c.message(path));
    // The points that were read are listed even when a message was shown.
    QVector<Point> points;
    for (const RoutePointRecord& r : c.points)
        points.push_back({r.Name, r.Pos});
    ListPoints(std::move(points));
}

void frmRouteFileUpload::WaypointsSent()
{
    // The route sentences refer to the ids that were actually sent, under the route name typed in
    // the box.
    routeSentences_ = WaypointSentence::RouteSentences(sentIds_, txtRouteName->text().trimmed());
    Timer2->start();
}

void frmRouteFileUpload::Timer2Tick()
{
    // The route's sentences back to back, one write each.
    for (qsizetype i = 0; i < routeSentences_.size(); ++i) {
        // Sentences are sent in order. On a failure at index i, exactly i sentences have already
        // gone, and that count is reported.
        if (const auto e = Send(routeSentences_[i])) {
            reject();
            Platform::MsgBox(QStringLiteral("Transfer stopped after %1 of %2 waypoints and %3 of %4 route sentences: %5")
                                 .arg(sentIds_.size())
                                 .arg(points_.size())
                                 .arg(i)
                                 .arg(routeSentences_.size())
                                 .arg(*e));
            return;
        }
    }
    accept();
    Platform::MsgBox(QStringLiteral(" Transfer complete "));
}

frmSingwayup* frmSingwayup::Open(QWidget* opener, std::function<std::pair<QString, QString>()> destination)
{
    // The link is looked up from the opener and may be null when none of its ancestors has one.
    auto* w = new frmSingwayup(GpsUploadLink::Find(opener), std::move(destination), opener);
    // The dialog deletes itself when closed. It blocks only its opener's window, and the pointer
    // returned is valid only until then.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::WindowModal);
    w->show();
    return w;
}

frmSingwayup::frmSingwayup(GpsUploadLink* link, std::function<std::pair<QString, QString>()> destination,
                           QWidget* parent)
    : QDialog(parent), link_(link), destination_(std::move(destination))
{
    setWindowTitle(QStringLiteral("Upload Waypoint"));
    txtdestname = new QLineEdit(QStringLiteral("99"), this);
    txtdestname->setObjectName(QStringLiteral("txtdestname"));
    // At most 30 characters.
    txtdestname->setMaxLength(30);
    // Digits, letters, "@" and the space: nothing that could end a field
    // or a sentence, typed or pasted.
    txtdestname->setValidator(new InstrumentWindows::CharacterValidator(
        [](QChar c) {
            const char16_t u = c.unicode();
            // The range '@' to 'Z' admits '@' and the capital letters; digits, small letters and
            // the space complete the set.
            return (u >= '0' && u <= '9') || (u >= '@' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ';
        },
        {}, true, txtdestname));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Waypoint id."), this));
    layout->addWidget(txtdestname);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { Ok(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    txtdestname->setFocus();
    // The Magellan handshake is sent as the window opens; its error result is ignored.
    if (link_ && WaypointSentence::ReceiverType(link_->settings().Config.GpsType) == 3 && link_->heldPort())
        WaypointSentence::SendToGps(link_->heldPort(), WaypointSentence::kHandshake);
}

void frmSingwayup::Ok()
{
    // Without a destination callback, empty latitude and longitude texts are passed to the
    // sentence builder.
    const auto [lat, lon] = destination_ ? destination_() : std::pair<QString, QString>{};
    QString id = txtdestname->text().trimmed();
    if (id.isEmpty()) {
        // An empty id only beeps and leaves the dialog open.
        QApplication::beep();
        return;
    }
    // With no link, the receiver type is taken as 0.
    const int type = link_ ? WaypointSentence::ReceiverType(link_->settings().Config.GpsType) : 0;
    // For receiver type 2 the id is cut to 8 characters: "HARBOUR ENTRY" becomes "HARBOUR ".
    if (type == 2)
        id = id.left(8);
    const WaypointSentence::Built b = WaypointSentence::AssembleWaypointSentence(type, id, lat, lon);
    if (!b.ok()) {
        Platform::MsgBox(b.error);
        return;
    }
    // With no link, no port is given and the attempt to send is left to SendToGps.
    const auto e = WaypointSentence::SendToGps(link_ ? link_->heldPort() : std::nullopt, b.sentence);
    if (e) {
        Platform::MsgBox(*e);
        return;
    }
    // The dialog closes only after the sentence has been sent; any failure above keeps it open.
    accept();
}
