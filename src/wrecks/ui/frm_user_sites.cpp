/*
 * Runs the My Sites dialog, an editor over the user's dive-site table. ids_ holds the row ids that
 * table_.ids() returns and current_ indexes into it; each move goes through moveTo, which reads
 * the row into the boxes, sets the chart highlight and updates the counter. The entry mode kept in
 * the sea area picks what formLoad shows. Mode 1 leaves the boxes empty for a new site that Save
 * adds. Mode 4 fills them from the area's WreckDetailValues and survey lines and adds them at
 * once. Any other mode browses from the first row. Open runs the dialog and then reloads the
 * chart's sites from the table.
 */
#include "wrecks/ui/frm_user_sites.h"

#include "core/chart_view_state.h"
#include "charts/sea_area_state.h"
#include "core/folders.h"
#include "core/position_text.h"
#include "core/settings_state.h"
#include "exchange/kml_document.h"
#include "platform/messages.h"
#include "platform/viewer.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/printing.h"
#include "wrecks/ui/frm_image_main.h"
#include "instruments/waypoint_sentence.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// The line break that the table's multi-line fields use, and that copy and print split on.
const QString kCrLf = QStringLiteral("\r\n");

// The position boxes take digits, the point and their two hemisphere
// letters (small letters made capitals); anything else, typed or pasted, is
// refused with a beep.
class HemisphereValidator : public QValidator {
public:
    HemisphereValidator(QChar positive, QChar negative, QObject* parent)
        : QValidator(parent), positive_(positive), negative_(negative)
    {
    }
    // The whole text is checked on each edit, so a paste with one stray character is refused
    // entirely; the cursor position is not used.
    State validate(QString& input, int&) const override
    {
        for (QChar& c : input) {
            // ASCII digits only: digits of other scripts pass isDigit but are refused here.
            if (c.isDigit() && c.unicode() < 128)
                continue;
            if (c == QLatin1Char('.') || c == positive_ || c == negative_)
                continue;
            // Small letters are changed in place through the reference, so "12.5s" is kept as
            // "12.5S".
            if (c == positive_.toLower() || c == negative_.toLower()) {
                c = c.toUpper();
                continue;
            }
            QApplication::beep();
            return Invalid;
        }
        // Never Intermediate: any mix of the allowed characters, blank included, is Acceptable.
        // Whether it reads as a position is checked later by readPosition, the export and the GPS
        // builder.
        return Acceptable;
    }

private:
    QChar positive_, negative_;
};

QString Trimmed(const QLineEdit* box) { return box->text().trimmed(); }
QString Trimmed(const QPlainTextEdit* box) { return box->toPlainText().trimmed(); }

// A box's value for the table: its trimmed text, or none when blank.
template <class Box>
std::optional<QString> Value(const Box* box)
{
    const QString t = Trimmed(box);
    // A blank box gives no value rather than an empty string.
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Line breaks in the multi-line boxes are CR LF, as the table keeps them.
QString WithCrLf(const QPlainTextEdit* box)
{
    // For example, "a\nb" becomes "a\r\nb".
    return box->toPlainText().replace(QLatin1Char('\n'), kCrLf);
}

template <class Box>
std::optional<QString> ValueCrLf(const Box* box)
{
    // Trimmed after the conversion, so a trailing line break, now CR LF, is dropped too.
    const QString t = WithCrLf(box).trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

void ShowText(QPlainTextEdit* box, const std::optional<QString>& v)
{
    // The reverse of WithCrLf: CR LF goes back to the box's \n and the text is trimmed, while a
    // missing value empties the box.
    box->setPlainText(v ? QString(*v).replace(kCrLf, QStringLiteral("\n")).trimmed() : QString());
}

void ShowText(QLineEdit* box, const std::optional<QString>& v)
{
    box->setText(v ? v->trimmed() : QString());
}

}  // namespace

frmUserSites::frmUserSites(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                           ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), area_(area), settings_(settings), running_(running), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmUserSites"));
    setWindowTitle(QStringLiteral("My Sites"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (frmUserSites::*run)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "mnuNewRecord", QStringLiteral("Add New Record"), &frmUserSites::mnuNewRecord_Click);
    item(file, "mnuSaveChanges", QStringLiteral("Save Changes to Current Record"), &frmUserSites::mnuSaveChanges_Click);
    file->addSeparator();
    item(file, "mnuRecordDelete", QStringLiteral("Delete this record"), &frmUserSites::mnuRecordDelete_Click);
    file->addSeparator();
    item(file, "mnuImageViewerOpen", QStringLiteral("Open Image Viewer"), &frmUserSites::mnuImageViewerOpen_Click);
    item(file, "mnuFolderCreate", QStringLiteral("Create Folder with Current Site Name"),
         &frmUserSites::mnuFolderCreate_Click);
    item(file, "mnuPrint", QStringLiteral("Print"), &frmUserSites::mnuPrint_Click);
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QDialog::accept);
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, "mnuCopy", QStringLiteral("Copy"), &frmUserSites::mnuCopy_Click);

    auto* tools = new QToolBar(QStringLiteral("Toolbar1"), this);
    tools->setObjectName(QStringLiteral("Toolbar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct { const char* key; const char* caption; const char* tip; } buttons[] = {
        {"NewRecord", "New", "Create a new record (add a site)"},
        {"NewFolder", "Folder", "Create an image folder of site name (My Pictures\\Dive Sites)"},
        {"Save", "Save", "Saves changes to record"},
        {"Copy", "Copy", "Copy record to clipboard"},
        {"OpenFolder", "Pictures", "Open image folder"},
        {"First", "|<", "Move to first record"},
        {"Previous", "<", "Previous record"},
        {"Next", ">", "Next record"},
        {"Last", ">|", "Last record"},
    };
    for (const auto& b : buttons) {
        QAction* a = tools->addAction(QString::fromLatin1(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        const QString key = QString::fromLatin1(b.key);
        connect(a, &QAction::triggered, this, [this, key] { toolbarButton(key); });
    }
    txtRecords = new QLineEdit(QStringLiteral("Record No"), tools);
    txtRecords->setObjectName(QStringLiteral("txtRecords"));
    txtRecords->setReadOnly(true);
    txtRecords->setStyleSheet(QStringLiteral("QLineEdit { background: #E0E0E0; }"));
    txtRecords->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Record No  00000 of 00000")) + 12);
    tools->addSeparator();
    tools->addWidget(txtRecords);
    outer->addWidget(tools);

    auto* grid = new QGridLayout;
    outer->addLayout(grid, 1);
    auto line = [this](const char* name, const QString& placeholder, int longest) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(placeholder);
        e->setMaxLength(longest);
        return e;
    };
    auto multi = [this](const char* name, const QString& placeholder) {
        auto* e = new QPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(placeholder);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return e;
    };
    txtName = line("txtName", QStringLiteral("Name"), 50);
    txtLatitude = line("txtLatitude", QStringLiteral("Latitude"), 15);
    txtLatitude->setValidator(new HemisphereValidator(QLatin1Char('N'), QLatin1Char('S'), txtLatitude));
    txtLongitude = line("txtLongitude", QStringLiteral("Longitude"), 15);
    txtLongitude->setValidator(new HemisphereValidator(QLatin1Char('E'), QLatin1Char('W'), txtLongitude));
    txtDepth = line("txtDepth", QStringLiteral("Depth"), 15);
    txtSeabed = line("txtSeabed", QStringLiteral("Seabed"), 25);
    txtNotes = multi("txtNotes", QStringLiteral("Notes"));
    txtAdditionalNotes = multi("txtAdditionalNotes", QStringLiteral("Additional Notes"));
    txtObservations = multi("txtObservations", QStringLiteral("Observations"));
    txtLocation = multi("txtLocation", QStringLiteral("Location Details"));
    cmdGoogleEarth = new QPushButton(QStringLiteral("Export to KML File"), this);
    cmdGoogleEarth->setObjectName(QStringLiteral("cmdGoogleEarth"));
    connect(cmdGoogleEarth, &QPushButton::clicked, this, &frmUserSites::cmdGoogleEarth_Click);
    cmdGPS = new QPushButton(QStringLiteral("Send Coords to GPS"), this);
    cmdGPS->setObjectName(QStringLiteral("cmdGPS"));
    connect(cmdGPS, &QPushButton::clicked, this, &frmUserSites::cmdGPS_Click);

    auto label = [this](const QString& text) { return new QLabel(text, this); };
    grid->addWidget(label(QStringLiteral("Site Name")), 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 3);
    grid->addWidget(cmdGoogleEarth, 0, 4);
    grid->addWidget(label(QStringLiteral("Latitude")), 1, 0);
    grid->addWidget(txtLatitude, 1, 1);
    grid->addWidget(label(QStringLiteral("Longitude")), 1, 2);
    grid->addWidget(txtLongitude, 1, 3);
    grid->addWidget(cmdGPS, 1, 4);
    grid->addWidget(label(QStringLiteral("Depth")), 2, 0);
    grid->addWidget(txtDepth, 2, 1);
    grid->addWidget(label(QStringLiteral("Seabed Type")), 3, 0);
    grid->addWidget(txtSeabed, 3, 1, 1, 2);
    const std::pair<const char*, QPlainTextEdit*> notes[] = {
        {"Notes", txtNotes},
        {"Additional Notes", txtAdditionalNotes},
        {"Observations", txtObservations},
        {"Location Details", txtLocation},
    };
    int row = 4;
    for (const auto& [text, box] : notes) {
        QLabel* l = label(QString::fromLatin1(text));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(l, row, 0);
        grid->addWidget(box, row, 1, 1, 4);
        grid->setRowStretch(row, 1);
        ++row;
    }
    grid->setColumnStretch(3, 1);
    resize(760, 560);

    formLoad();
}

frmUserSites::~frmUserSites() = default;

void frmUserSites::Open(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                        ChartViewState& chartView, QWidget* parent)
{
    {
        // Scoped so that the dialog, its table_ included, is destroyed before the chart's sites
        // are reloaded below.
        frmUserSites editor(area, settings, running, chartView, parent);
        editor.exec();
    }
    // The chart's dive-site layer takes the table as the editor left it.
    if (const std::optional<QString> why = UserDiveSites::ReloadChartSites(area, settings.DocumentsFolder))
        Platform::MsgBox(UserDiveSites::LoadErrorText(*why));
}

QAction* frmUserSites::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

int16_t frmUserSites::entryMode() const
{
    // The mode lives in the sea area, not the dialog, so each formLoad reads whatever the area
    // holds at that moment.
    return area_.DiveSiteEntryMode();
}

void frmUserSites::setEntryMode(int16_t mode)
{
    area_.SetDiveSiteEntryMode(mode);
}

bool frmUserSites::refreshIds()
{
    // ids() gives either the id list or an error text.
    auto ids = table_.ids();
    if (auto* why = std::get_if<QString>(&ids)) {
        ids_.clear();
        // On error, the emptied list and current_ of −1 leave moves, Save and Delete with no
        // current record.
        current_ = -1;
        Platform::MsgBox(QStringLiteral("An unexpected error has occurred ") + kCrLf + *why);
        return false;
    }
    ids_ = std::get<QVector<int>>(ids);
    return true;
}

void frmUserSites::formLoad()
{
    // Each load starts with no rows, no current row and opened_ false, so a failed open leaves
    // Save and Delete refusing with "not open".
    ids_.clear();
    current_ = -1;
    opened_ = false;
    // The table is opened again on every load, including after New and Delete.
    if (const std::optional<QString> why = table_.open(CORE::UserSitesDatabasePath(settings_.DocumentsFolder))) {
        Platform::MsgBox(QStringLiteral("An unexpected error has occurred ") + kCrLf + *why);
        return;
    }
    opened_ = true;
    if (!refreshIds())
        return;
    switch (entryMode()) {
    case 1:
        // A new site: the boxes empty; the table's first site stays the
        // current one until the new site is saved.
        clearBoxes();
        // With rows present, current_ is 0 while the boxes are empty, so the counter reads "Record
        // No  1 of n"; Save in mode 1 adds a row rather than overwriting row 0.
        current_ = ids_.isEmpty() ? -1 : 0;
        break;
    case 4: {
        const auto& values = area_.WreckDetailValues;
        txtName->setText(values[0]);
        txtLatitude->setText(values[1]);
        txtLongitude->setText(values[2]);
        txtDepth->setText(values[3]);
        txtSeabed->setText(values[5]);
        txtNotes->clear();
        // The notes begin with their own heading line, followed by each survey line ending in \n;
        // fillTextFields stores those breaks as CR LF.
        QString additional = QStringLiteral("Additional Notes\n");
        for (const QString& line : std::as_const(area_.WreckSurveyLines))
            additional += line + QLatin1Char('\n');
        txtAdditionalNotes->setPlainText(additional);
        txtObservations->clear();
        txtLocation->clear();
        // On success, addSiteRecord sets mode 0 and moves to the new row.
        if (!addSiteRecord()) {
            // Not added: the boxes keep the wreck for the user to correct,
            // and Save adds it.
            setEntryMode(1);
        }
        break;
    }
    default:
        // Browsing an empty table leaves current_ at −1, so Save reports no current record until
        // New is chosen.
        if (ids_.isEmpty()) {
            clearBoxes();
        } else {
            current_ = 0;
            showCurrentSite();
        }
        break;
    }
    updateCounter();
}

void frmUserSites::clearBoxes()
{
    for (QLineEdit* e : {txtName, txtLatitude, txtLongitude, txtDepth, txtSeabed})
        e->clear();
    for (QPlainTextEdit* e : {txtNotes, txtAdditionalNotes, txtObservations, txtLocation})
        e->clear();
}

void frmUserSites::showCurrentSite()
{
    // Out of range, −1 included, shows nothing and leaves the boxes and the highlight as they
    // were.
    if (current_ < 0 || current_ >= ids_.size())
        return;
    auto row = table_.read(ids_[current_]);
    if (std::holds_alternative<QString>(row)) {
        // The row went (another program, a failing file): nothing of it.
        clearBoxes();
        chartView_.HighlightOn = false;
        return;
    }
    const UserDiveSites::SiteFields& f = std::get<UserDiveSites::SiteFields>(row);
    ShowText(txtName, f.name);
    // A named row becomes the area's picture site, so the picture site follows browsing.
    if (f.name && !f.name->trimmed().isEmpty())
        area_.SetPictureSiteName(f.name->trimmed());
    txtLatitude->setText(f.latitude ? UserDiveSites::LatitudeToSiteText(*f.latitude) : QString());
    txtLongitude->setText(f.longitude ? UserDiveSites::LongitudeToSiteText(*f.longitude) : QString());
    if (f.latitude && f.longitude) {
        // The chart is highlighted only when both coordinates are present; a row with one of them
        // or none clears it.
        chartView_.Highlight = CMQuorvel1::RoundedTo32({*f.latitude, *f.longitude});
        chartView_.HighlightOn = true;
    } else {
        chartView_.HighlightOn = false;
    }
    ShowText(txtSeabed, f.seabed);
    ShowText(txtDepth, f.depth);
    ShowText(txtNotes, f.notes);
    ShowText(txtAdditionalNotes, f.additionalNotes);
    ShowText(txtObservations, f.observations);
    ShowText(txtLocation, f.locationDetails);
}

void frmUserSites::updateCounter()
{
    if (ids_.isEmpty()) {
        txtRecords->setText(QStringLiteral("No records added yet"));
        return;
    }
    // With rows present but no current one, the counter keeps its previous text.
    if (current_ >= 0)
        txtRecords->setText(QStringLiteral("Record No  %1 of %2").arg(current_ + 1).arg(ids_.size()));
}

bool frmUserSites::readPosition(std::optional<double>& lat, std::optional<double>& lon)
{
    // Both start empty, so a blank box gives no coordinate, while a box with text must parse or
    // the whole read fails with a message.
    lat.reset();
    lon.reset();
    if (!Trimmed(txtLatitude).isEmpty()) {
        const CMQuorvel1::ParsedDegrees d = CMQuorvel1::ParseLatitudeDegrees(Trimmed(txtLatitude));
        if (!d.ok()) {
            Platform::MsgBox(WaypointSentence::kLatitudeError);
            return false;
        }
        lat = d.value;
    }
    if (!Trimmed(txtLongitude).isEmpty()) {
        const CMQuorvel1::ParsedDegrees d = CMQuorvel1::ParseLongitudeDegrees(Trimmed(txtLongitude));
        if (!d.ok()) {
            Platform::MsgBox(WaypointSentence::kLongitudeError);
            return false;
        }
        lon = d.value;
    }
    return true;
}

void frmUserSites::fillTextFields(UserDiveSites::SiteFields& f) const
{
    // Name, depth and seabed are single-line values; the four note boxes keep their CR LF line
    // breaks inside.
    f.name = Value(txtName);
    f.seabed = Value(txtSeabed);
    f.depth = Value(txtDepth);
    f.notes = ValueCrLf(txtNotes);
    f.additionalNotes = ValueCrLf(txtAdditionalNotes);
    f.observations = ValueCrLf(txtObservations);
    f.locationDetails = ValueCrLf(txtLocation);
}

UserDiveSites::CopyBoxes frmUserSites::copyBoxes() const
{
    // Unlike fillTextFields, the boxes are taken untrimmed here, and of the four note boxes only
    // notes and observations go in.
    return {txtName->text(),  txtLatitude->text(), txtLongitude->text(),     txtDepth->text(),
            txtSeabed->text(), WithCrLf(txtNotes), WithCrLf(txtObservations)};
}

bool frmUserSites::addSiteRecord()
{
    UserDiveSites::SiteFields f;
    // A position that does not read stops the add before anything is written, and the entry mode
    // stays as it was.
    if (!readPosition(f.latitude, f.longitude))
        return false;
    fillTextFields(f);
    auto added = table_.add(f);
    if (auto* why = std::get_if<QString>(&added)) {
        Platform::MsgBox(QStringLiteral("Error adding to database ") + *why);
        return false;
    }
    // Mode 0 is set only once the row is in, so a failed add remains an unsaved new site.
    setEntryMode(0);
    // If the ids cannot be read again, the row was still added, so true is returned.
    if (!refreshIds())
        return true;
    const int at = ids_.indexOf(std::get<int>(added));
    // Shows the new id's row, or the last row when the new id is not in the list; for example,
    // index 4 of 5 rows.
    moveTo(at >= 0 ? at : int(ids_.size()) - 1);
    return true;
}

void frmUserSites::moveTo(int index)
{
    // Refuses any index outside the list, so Next at the last row and First or Last on an empty
    // table do nothing.
    if (index < 0 || index >= ids_.size())
        return;
    current_ = index;
    showCurrentSite();
    updateCounter();
}

void frmUserSites::MoveFirstSite() { moveTo(0); }
void frmUserSites::MoveLastSite() { moveTo(int(ids_.size()) - 1); }
void frmUserSites::MoveNextSite()
{
    // With no current row (−1), Next does nothing rather than jumping to the first row.
    if (current_ >= 0)
        moveTo(current_ + 1);
}
void frmUserSites::MovePreviousSite()
{
    if (current_ > 0)
        moveTo(current_ - 1);
}

void frmUserSites::toolbarButton(const QString& key)
{
    if (key == QLatin1String("NewRecord")) {
        mnuNewRecord_Click();
    } else if (key == QLatin1String("NewFolder")) {
        mnuFolderCreate_Click();
    } else if (key == QLatin1String("Save")) {
        mnuSaveChanges_Click();
    } else if (key == QLatin1String("Copy")) {
        mnuCopy_Click();
    } else if (key == QLatin1String("OpenFolder")) {
        mnuImageViewerOpen_Click();
    } else if (key == QLatin1String("First") || key == QLatin1String("Previous") || key == QLatin1String("Next") ||
               key == QLatin1String("Last")) {
        // A move leaves a new site unsaved and browses again.
        setEntryMode(0);
        if (key == QLatin1String("First"))
            MoveFirstSite();
        else if (key == QLatin1String("Previous"))
            MovePreviousSite();
        else if (key == QLatin1String("Next"))
            MoveNextSite();
        else
            MoveLastSite();
    }
}

void frmUserSites::mnuNewRecord_Click()
{
    setEntryMode(1);
    // Mode 1 is set before formLoad, so the reload empties the boxes instead of showing the first
    // row.
    formLoad();
}

void frmUserSites::mnuSaveChanges_Click()
{
    // In mode 1, Save adds the boxes as a new row instead of overwriting the row at current_.
    if (entryMode() == 1) {
        addSiteRecord();
        return;
    }
    if (!opened_ || current_ < 0 || current_ >= ids_.size()) {
        Platform::MsgBox(QStringLiteral("Error updating database ") +
                         (opened_ ? QStringLiteral("No current record") : QStringLiteral("The sites database is not open")));
        return;
    }
    UserDiveSites::SiteFields f;
    if (!readPosition(f.latitude, f.longitude))
        return;
    fillTextFields(f);
    // Overwrites the row at current_ with the boxes; on success no message is shown and the boxes
    // stay as typed.
    if (const std::optional<QString> why = table_.save(ids_[current_], f))
        Platform::MsgBox(QStringLiteral("Error updating database ") + *why);
}

void frmUserSites::mnuRecordDelete_Click()
{
    // An unsaved new site has no row of its own, and current_ may still point at the first row.
    if (entryMode() == 1) {
        Platform::MsgBox(QStringLiteral("This site has not been saved"));
        return;
    }
    if (!opened_ || current_ < 0 || current_ >= ids_.size()) {
        Platform::MsgBox(QStringLiteral("Error deleting record ") +
                         (opened_ ? QStringLiteral("No current record") : QStringLiteral("The sites database is not open")));
        return;
    }
    if (const std::optional<QString> why = table_.remove(ids_[current_])) {
        Platform::MsgBox(QStringLiteral("Error deleting record ") + *why);
        return;
    }
    // After deleting, the reload shows the first row (or empty boxes), not a neighbour of the
    // deleted row.
    formLoad();
}

void frmUserSites::mnuFolderCreate_Click()
{
    const std::optional<UserDiveSites::SiteFolder> folder =
        UserDiveSites::CreateSiteFolder(settings_.PicturesFolder, Trimmed(txtName));
    // No result means that no message is shown at all.
    if (!folder)
        return;
    if (folder->error)
        Platform::MsgBox(QStringLiteral("The folder was not made: ") + *folder->error + kCrLf +
                         QDir::toNativeSeparators(folder->path));
    else
        Platform::MsgBox(QStringLiteral("Folder is in : ") + kCrLf + QDir::toNativeSeparators(folder->path));
}

void frmUserSites::mnuImageViewerOpen_Click()
{
    // The trimmed box text becomes the picture site whether it is saved or not; for a blank name,
    // PictureFolder gives nothing to list.
    area_.SetPictureSiteName(Trimmed(txtName));
    frmImageMain viewer(settings_.PicturesFolder, area_.PictureSiteName(), this);
    viewer.exec();
}

void frmUserSites::mnuCopy_Click()
{
    const UserDiveSites::CopyBoxes boxes = copyBoxes();
    if (const std::optional<QString> why = Platform::CopyTextToClipboard(UserDiveSites::SiteCopyText(boxes)))
        Platform::MsgBox(*why);
}

void frmUserSites::mnuPrint_Click()
{
    const UserDiveSites::CopyBoxes boxes = copyBoxes();
    // Split on CR LF; the empty last piece left by a final CR LF is dropped, so no blank line is
    // printed at the end.
    QStringList lines = UserDiveSites::SiteCopyText(boxes).split(kCrLf);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (const std::optional<QString> why = Platform::PrintLines(lines))
        Platform::MsgBox(QStringLiteral("The site could not be printed: ") + *why);
}

void frmUserSites::cmdGoogleEarth_Click()
{
    const QString name = Trimmed(txtName);
    // The name also names the saved file, so it is checked before anything else.
    if (const std::optional<QString> problem = Kml::KmlNameProblem(name)) {
        Platform::MsgBox(*problem);
        return;
    }
    // A position that does not read is refused, never exported at 0, 0.
    const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLatitude(Trimmed(txtLatitude));
    if (!lat.ok()) {
        Platform::MsgBox(WaypointSentence::kLatitudeError);
        return;
    }
    const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLongitude(Trimmed(txtLongitude));
    if (!lon.ok()) {
        Platform::MsgBox(WaypointSentence::kLongitudeError);
        return;
    }
    const UserDiveSites::SiteKmlTexts texts{name,
                                            txtDepth->text(),
                                            txtSeabed->text(),
                                            txtNotes->toPlainText(),
                                            txtAdditionalNotes->toPlainText(),
                                            txtObservations->toPlainText(),
                                            txtLocation->toPlainText()};
    // An empty document becomes a failed save with its own problem text, so one error path covers
    // both cases.
    const QByteArray document = UserDiveSites::SiteKml(texts, {*lat.value, *lon.value});
    const QString folder = Kml::GoogleEarthFolder(settings_.DocumentsFolder);
    const Kml::KmlSaved saved = document.isEmpty()
                                    ? Kml::KmlSaved{{}, QStringLiteral("the document could not be made"), false}
                                    : Kml::SaveKmlDocument(folder, name, document);
    if (!saved.ok()) {
        Platform::MsgBox(QStringLiteral("An Error has occured - Nothing saved ") + saved.problem);
        return;
    }
    // Only a Yes answer followed by a failed open reaches the no-viewer message.
    if (Platform::MsgBox(QStringLiteral("File saved to ") + name + QStringLiteral(".kml\r\n") +
                             QDir::toNativeSeparators(folder) + QStringLiteral("\r\n\r\nOpen it now?"),
                         Platform::MsgButtons::YesNo) == Platform::MsgResult::Yes &&
        !Platform::OpenInViewer(saved.path))
        Platform::MsgBox(Platform::NoViewerText(saved.path));
}

void frmUserSites::cmdGPS_Click()
{
    // The name and the position go in as typed, trimmed; the builder checks them, and its error
    // text is shown as it is.
    const WaypointSentence::Built built = WaypointSentence::BuildWaypointSentence(
        WaypointSentence::ReceiverType(settings_.Config.GpsType), Trimmed(txtName), Trimmed(txtLatitude),
        Trimmed(txtLongitude));
    if (!built.ok()) {
        Platform::MsgBox(built.error);
        return;
    }
    // Sent on the configured port with the running instruments' readings; any failure text is
    // shown.
    if (const std::optional<QString> why =
            WaypointSentence::SendToGps(running_, settings_.Config.GpsPort, built.sentence))
        Platform::MsgBox(*why);
}
