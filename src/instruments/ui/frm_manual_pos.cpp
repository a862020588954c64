/*
 * Builds the two track-file dialogs. frmNewTrackName lists the month-suffixed track files of the
 * Tracks folder and offers a default name for the given date. On OK it keeps the path
 * CheckTrackName returns, but only when no problem is reported. frmmanualpos asks for the track
 * file to be created, lists the records it reads back, and fills in the route's start and the
 * present time as defaults. On OK it parses the typed position and appends one record. Every
 * failure shows a message and leaves the window open, so the entry can be corrected.
 */
#include "instruments/ui/frm_manual_pos.h"

#include "core/position_text.h"
#include "core/route_records.h"
#include "core/settings_state.h"
#include "instruments/nmea_log.h"
#include "instruments/track_file.h"
#include "instruments/ui/key_filters.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a named line edit limited to maxLength characters. When an accept test is given, a
// KeyFilter holding the test and the raise text is installed, owned by the edit itself.
QLineEdit* Box(QWidget* parent, const char* name, int maxLength, std::function<bool(QChar)> accept, QString raise)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    // An empty std::function means no filter is installed, as for the comment box.
    if (accept)
        e->installEventFilter(new InstrumentWindows::KeyFilter(std::move(accept), std::move(raise), e));
    return e;
}

}  // namespace

frmNewTrackName::frmNewTrackName(const SettingsState& settings, const QDateTime& now, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmNewTrackName"));
    setWindowTitle(QStringLiteral("Select track name"));
    setModal(true);
    txtNewTrackName = new QLineEdit(this);
    txtNewTrackName->setObjectName(QStringLiteral("txtNewTrackName"));
    // Names longer than 32 characters cannot be typed.
    txtNewTrackName->setMaxLength(32);
    trackFileBox = new QListWidget(this);
    trackFileBox->setObjectName(QStringLiteral("trackFileBox"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Turning off autoDefault keeps Enter from pressing OK or Cancel just because one of them has
    // focus.
    cmdOK->setAutoDefault(false);
    Command2->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Accept default or click on an existing track")));
    v->addWidget(txtNewTrackName);
    v->addWidget(new QLabel(QStringLiteral("Existing tracks")));
    v->addWidget(trackFileBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command2);
    v->addLayout(buttons);

    // One pattern per month, e.g. "t*.jan", so only files named t-something dot month-abbreviation
    // are listed; the listing takes files only, sorted by name.
    QStringList patterns;
    for (const char* m : {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"})
        patterns << QStringLiteral("t*.") + QString::fromLatin1(m);
    trackFileBox->addItems(QDir(Instruments::TracksFolder(settings_.DocumentsFolder)).entryList(patterns, QDir::Files, QDir::Name));
    txtNewTrackName->setText(CMQuorvel1::DefaultTrackFileName(now.date()));
    // Clicking an existing track copies its name into the box, so OK then checks and accepts that
    // file.
    connect(trackFileBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtNewTrackName->setText(item->text()); });
    connect(cmdOK, &QPushButton::clicked, this, &frmNewTrackName::cmdOK_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
}

// CheckTrackName resolves the typed name inside the Tracks folder. On a problem the message shows
// and acceptedPath_ stays unchanged, so AcceptedPath is still empty if the dialog is later
// cancelled.
void frmNewTrackName::cmdOK_Click()
{
    const Instruments::TrackNameCheck check =
        Instruments::CheckTrackName(Instruments::TracksFolder(settings_.DocumentsFolder), txtNewTrackName->text());
    if (!check.problem.isEmpty()) {
        Platform::MsgBox(check.problem);
        return;
    }
    acceptedPath_ = check.path;
    accept();
}

frmmanualpos::frmmanualpos(const QString& trackPath, const QVector<RouteLeg>& route, const QDateTime& now,
                           QWidget* parent)
    : QDialog(parent), trackPath_(trackPath)
{
    setObjectName(QStringLiteral("frmmanualpos"));
    setWindowTitle(QStringLiteral("Manual Entry"));
    setModal(true);
    // Each filter test accepts digits plus the listed extra characters; with ".NS", "50.42.05N"
    // passes while any other letter is refused.
    auto digitOr = [](QString extra) { return [extra](QChar c) { return c.isDigit() || extra.contains(c); }; };
    // The length limits fit the format exactly: "50.42.05N" is 9 characters and "001.03.34W" is
    // 10.
    txtLat = Box(this, "txtLat", 9, digitOr(QStringLiteral(".NS")), QStringLiteral("ns"));
    txtLong = Box(this, "txtLong", 10, digitOr(QStringLiteral(".EW")), QStringLiteral("ew"));
    // Five characters hold "HH:mm", the default set below.
    txttime = Box(this, "txttime", 5, digitOr(QStringLiteral(".:")), {});
    txtdate = Box(this, "txtdate", 12, digitOr(QStringLiteral("/")), {});
    txtcomment = Box(this, "txtcomment", 16, {}, {});
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // A fixed-pitch font gives every character of a record line the same width.
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    List1->setFont(fixed);
    Cmdfrmmanok = new QPushButton(QStringLiteral("OK"), this);
    Cmdfrmmanok->setObjectName(QStringLiteral("Cmdfrmmanok"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Cmdfrmmanok->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(
        QStringLiteral("Enter data  as follows eg 50.42.05N  001.03.34W,  default data can be overtyped.")));
    auto* row = new QGridLayout;
    const char* captions[] = {"Latitude", "Longitude", "Time", "Date", "Comment"};
    QLineEdit* boxes[] = {txtLat, txtLong, txttime, txtdate, txtcomment};
    // Captions sit in row 0 and their boxes in row 1, one column per field.
    for (int i = 0; i < 5; ++i) {
        row->addWidget(new QLabel(QString::fromLatin1(captions[i])), 0, i);
        row->addWidget(boxes[i], 1, i);
    }
    v->addLayout(row);
    v->addWidget(List1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cmdfrmmanok);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);

    // Load: the route's start as the default position, the present time.
    if (!route.isEmpty()) {
        txtLat->setText(CMQuorvel1::LatitudeToText(route[0].Start.lat));
        txtLong->setText(CMQuorvel1::LongitudeToText(route[0].Start.lon));
    }
    // The same "HH:mm" form fills the 5-character box exactly.
    txttime->setText(now.toString(QStringLiteral("HH:mm")));
    // The default date keeps its month name; typed, the box takes only
    // digits and "/".
    txtdate->setText(now.toString(QStringLiteral("dd")) + ' ' + QLocale().toString(now.date(), QStringLiteral("MMM")) +
                     ' ' + now.toString(QStringLiteral("yyyy")));
    // A creation failure is only reported; the window still opens and goes on to read the file,
    // which reports its own error if that fails too.
    if (const std::optional<QString> problem = Instruments::CreateTrackFile(trackPath_))
        Platform::MsgBox(QStringLiteral("The track file %1 could not be created: %2")
                             .arg(QFileInfo(trackPath_).fileName(), *problem));
    const Instruments::TrackFileContents contents = Instruments::ReadTrackRecords(trackPath_);
    // Reports are keyed by kind and path, so a read error and a partial tail of the same file use
    // different keys.
    if (!contents.error.isEmpty())
        Platform::ReportOnce(QStringLiteral("track file ") + trackPath_,
                             QStringLiteral("The track file %1 could not be read: %2")
                                 .arg(QFileInfo(trackPath_).fileName(), contents.error));
    else if (contents.trailingBytes > 0)
        Platform::ReportOnce(QStringLiteral("track file tail ") + trackPath_,
                             QStringLiteral("The track file %1 ends with %2 bytes that are not a whole fix; they are "
                                            "left out and the next fix is written in their place.")
                                 .arg(QFileInfo(trackPath_).fileName())
                                 .arg(contents.trailingBytes));
    // Each whole record read becomes one list line; the partial tail is not listed.
    for (const Instruments::TrackFileRecord& r : contents.records)
        List1->addItem(Instruments::TrackRecordLine(r));

    connect(Cmdfrmmanok, &QPushButton::clicked, this, &frmmanualpos::Cmdfrmmanok_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Longitude is checked before latitude, so with both boxes empty only the longitude message shows.
void frmmanualpos::Cmdfrmmanok_Click()
{
    if (txtLong->text().isEmpty()) {
        QApplication::beep();
        Platform::MsgBox(QStringLiteral("No longitude entry!"), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
        return;
    }
    if (txtLat->text().isEmpty()) {
        QApplication::beep();
        Platform::MsgBox(QStringLiteral("No latitude entry!"), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
        return;
    }
    const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLongitude(txtLong->text().trimmed());
    const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLatitude(txtLat->text().trimmed());
    // When both fail, only the latitude reason is shown.
    if (!lat.ok() || !lon.ok()) {
        Platform::MsgBox(!lat.ok() ? QStringLiteral("Latitude not understood: ") + lat.reason
                                   : QStringLiteral("Longitude not understood: ") + lon.reason,
                         Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
        return;
    }
    // Time, date and comment go into the record as typed, without being parsed.
    const Instruments::TrackFileRecord record{*lat.value, *lon.value, txttime->text(), txtdate->text(),
                                              txtcomment->text()};
    // On a write failure the dialog stays open, so OK can be pressed again.
    if (const std::optional<QString> problem = Instruments::AppendTrackRecord(trackPath_, record)) {
        Platform::MsgBox(QStringLiteral("The fix could not be written to %1: %2")
                             .arg(QFileInfo(trackPath_).fileName(), *problem));
        return;
    }
    // The dialog accepts only after the fix has been appended.
    accept();
}
