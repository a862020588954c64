/*
 * A modal dialog for editing the port records of one area file. Clicking a file in FileList reads
 * its records and lists the port names in portlist. Clicking a port reads the file again and fills
 * the boxes. Each button passes the boxes' text to a PortEditing function (AcceptPort, AddPort,
 * DeletePort or InsertPort), which rewrites the file. Two pieces of state carry over between
 * calls: areaFilePath_, which ChooseArea sets, and edits_, which Follow extends after each command
 * that succeeds. An event filter on the line edits screens keystrokes by each box's Filter and
 * copies M2 values between boxes when focus leaves them.
 */
#include "tides/ui/frm_harm_edit.h"

#include "core/records.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/ui/window_fit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PortEditing;

namespace {

// Row captions for the two monthly columns; index m (0 to 11) labels grid row m + 1.
const char* const kMonthRows[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.",
                                    "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

// Every refused command reports through this warning box, which offers only OK.
void Refuse(const QString& text) { Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning); }

}  // namespace

// BuildControls must run first, because FileList and txtportno do not exist until it creates them.
frmharmedit::frmharmedit(const QString& tsFolder, QWidget* parent) : QDialog(parent), tsFolder_(tsFolder)
{
    setObjectName(QStringLiteral("frmharmedit"));
    setWindowTitle(QStringLiteral("Harmonic Constants"));
    setModal(true);
    BuildControls();
    // Over the window that opened it.
    if (parent)
        setGeometry(parent->geometry());
    // The area files of tsFolder_ as AreaFileNames lists them. Until one is clicked, areaFilePath_
    // stays empty and every command stops at AreaChosen.
    FileList->addItems(AreaFileNames(tsFolder_));
    txtportno->setFocus();
}

// Each box is owned by the dialog and registered in filters_ with its Filter. eventFilter looks
// the box up there, so only boxes built here get key screening and M2 copying. A box registered
// with Filter::None accepts every key.
QLineEdit* frmharmedit::Box(const QString& name, Filter filter)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->installEventFilter(this);
    filters_.insert(box, filter);
    return box;
}

void frmharmedit::BuildControls()
{
    auto* outer = new QHBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("File"));
    file->menuAction()->setObjectName(QStringLiteral("mnuharmFile"));
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuharmFileExit"));
    // Like the Exit button, this only rejects the dialog. Edits already written stay in edits_ for
    // the caller.
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    outer->setMenuBar(menu);

    auto* left = new QVBoxLayout;
    auto* labelportsfilename = new QLabel(this);
    labelportsfilename->setObjectName(QStringLiteral("labelportsfilename"));
    portlist = new QListWidget(this);
    portlist->setObjectName(QStringLiteral("portlist"));
    FileList = new QListWidget(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    left->addWidget(labelportsfilename);
    // Stretch factors 3 and 1 give the port list three quarters of the left column's spare height.
    left->addWidget(portlist, 3);
    left->addWidget(new QLabel(QStringLiteral("Choose the area to edit"), this));
    left->addWidget(FileList, 1);
    // Stretch factors 2 and 5, with the button column at 0, give the boxes most of the width.
    outer->addLayout(left, 2);

    auto* middle = new QVBoxLayout;
    auto* top = new QGridLayout;
    txtportlat = Box(QStringLiteral("txtportlat"), Filter::Latitude);
    txtportlong = Box(QStringLiteral("txtportlong"), Filter::Longitude);
    txtportname = Box(QStringLiteral("txtportname"), Filter::None);
    txtportno = Box(QStringLiteral("txtportno"), Filter::None);
    // ClearData does not touch this box, so the "0" shown here stays until it is edited or a port
    // is shown.
    txtTimeZone = Box(QStringLiteral("txtTimeZone"), Filter::Number);
    txtTimeZone->setText(QStringLiteral("0"));
    // Each caption goes in row 0 above its box in row 1, moving one column right per pair: Lat. in
    // column 0 through Timezone in column 4.
    const std::pair<const char*, QLineEdit*> header[] = {{"Lat.", txtportlat},       {"Long.", txtportlong},
                                                         {"Port Name", txtportname}, {"Port No", txtportno},
                                                         {"Timezone", txtTimeZone}};
    int col = 0;
    for (const auto& [caption, box] : header) {
        top->addWidget(new QLabel(QLatin1String(caption), this), 0, col);
        top->addWidget(box, 1, col);
        ++col;
    }
    // The coordinate hint spans columns 0 to 2 of row 2, under the position and name boxes.
    top->addWidget(new QLabel(QStringLiteral("Enter coordinates as  50.45.00N   001.23.00W"), this), 2, 0, 1, 3);
    middle->addLayout(top);

    auto* columns = new QGridLayout;
    columns->addWidget(new QLabel(QStringLiteral("Delta Z0"), this), 0, 2);
    columns->addWidget(new QLabel(QStringLiteral("MHm2 Monthly Values"), this), 0, 4);
    // Every constant box is created first, all with the Number filter, so that values_ index i is
    // the same slot that Boxes and ShowBoxes use. Only then are the boxes placed.
    for (int i = 0; i < kValueCount; ++i)
        values_[size_t(i)] = Box(ValueBoxName(i), Filter::Number);
    // The boxes before kFirstMonthDZ0 stand in a single captioned column, with box i on grid row i
    // + 1.
    for (int i = 0; i < kFirstMonthDZ0; ++i) {
        columns->addWidget(new QLabel(ValueBoxLabel(i), this), i + 1, 0);
        columns->addWidget(values_[size_t(i)], i + 1, 1);
    }
    // Month m puts its Delta Z0 box in column 3 and its monthly MHm2 box in column 4, on row m +
    // 1. The rows are shared with the single constants, so January sits on row 1.
    for (int m = 0; m < 12; ++m) {
        columns->addWidget(new QLabel(QLatin1String(kMonthRows[m]), this), m + 1, 2);
        columns->addWidget(values_[size_t(kFirstMonthDZ0 + m)], m + 1, 3);
        columns->addWidget(values_[size_t(kFirstMonthHM2 + m)], m + 1, 4);
    }
    middle->addLayout(columns);
    outer->addLayout(middle, 5);
    // Each box as wide as the longest text it can hold: a port name of the
    // record's 31 characters, positions, and constants written to seven
    // significant digits with their sign and point.
    Platform::WidenBoxToText(*txtportname, QString(31, QLatin1Char('n')));
    Platform::WidenBoxToText(*txtportlat, QStringLiteral("00.00.00N"));
    Platform::WidenBoxToText(*txtportlong, QStringLiteral("000.00.00W"));
    Platform::WidenBoxToText(*txtportno, QStringLiteral("00000"));
    Platform::WidenBoxToText(*txtTimeZone, QStringLiteral("-00.00"));
    for (QLineEdit* v : values_)
        Platform::WidenBoxToText(*v, QStringLiteral("-0.00000000"));

    auto* buttons = new QVBoxLayout;
    // Builds one button wired to a frmharmedit member slot. autoDefault is off so that pressing
    // Return in a box does not click a button.
    auto button = [this, buttons](const char* name, const QString& text, void (frmharmedit::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QPushButton* cmdClear = button("cmdClear", QStringLiteral("Clear Data"), &frmharmedit::ClearData);
    QPushButton* cmdAdd = button("cmdAdd", QStringLiteral("Add Port"), &frmharmedit::AddNewPort);
    QPushButton* cmdDelete = button("cmdDelete", QStringLiteral("Delete Port"), &frmharmedit::DeleteSelectedPort);
    QPushButton* cmdInsert = button("cmdInsert", QStringLiteral("Insert Port"), &frmharmedit::InsertNewPort);
    QPushButton* chartok = button("chartok", QStringLiteral("Accept Changes"), &frmharmedit::AcceptChanges);
    // This button is built separately because its target, QDialog::reject, is not a frmharmedit
    // member and so does not fit the lambda's slot type.
    auto* Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    buttons->addWidget(Command2);
    buttons->addStretch();
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(buttons);

    // The item text is the bare file name; ChooseArea trims it and checks it before joining it to
    // tsFolder_.
    connect(FileList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseArea(item->text()); });
    // The row is 0-based and ChoosePort uses it directly as the record index. The list and the
    // file therefore must list ports in the same order.
    connect(portlist, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChoosePort(portlist->row(item)); });

    // Keyboard order: the constants first, then the list and the rest.
    QList<QWidget*> order{txtportno};
    for (QLineEdit* v : values_)
        order << v;
    order << chartok << portlist << Command2 << txtportlong << txtportlat << txtportname << txtTimeZone << cmdInsert
          << cmdDelete << FileList << cmdAdd << cmdClear;
    // Each call puts order[i] right after order[i - 1], so the list above becomes the full Tab
    // sequence.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Objects other than line edits go to the base filter. For boxes, a focus-out event may copy M2
// text, and a key press is checked against the box's Filter.
bool frmharmedit::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);

    // The M2 amplitude and the monthly M2 amplitudes follow one another as
    // the focus leaves them; text set by a port click does not spread.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost because the window lost activation or a popup opened is not treated as
        // finishing an edit, so nothing is copied.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Leaving values_[2] copies its text into all twelve monthly MHm2 boxes. Leaving the
            // January monthly box copies its text back to values_[2]. Leaving any other month
            // copies nothing.
            if (box == values_[2])
                for (int m = 0; m < 12; ++m)
                    values_[size_t(kFirstMonthHM2 + m)]->setText(box->text());
            else if (box == values_[size_t(kFirstMonthHM2)])
                values_[2]->setText(box->text());
        }
        // Returning false lets the line edit handle its own focus-out as well.
        return false;
    }

    if (event->type() != QEvent::KeyPress)
        return false;
    // txtportname and txtportno, like any box missing from filters_, take every key.
    const Filter filter = filters_.value(box, Filter::None);
    if (filter == Filter::None)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Editing and moving keys are not characters.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete)
        return false;
    // Only the first character is tested; text longer than one character is refused below.
    const QChar c = text.at(0);
    // Only ASCII digits count: a digit from another script passes isDigit but fails the < 128
    // test.
    bool accepted = c.isDigit() && c.unicode() < 128;
    QChar replaced;
    switch (filter) {
    case Filter::Number:
        // The sign and the point are allowed anywhere in the text, not only in a leading or single
        // position.
        accepted = accepted || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+');
        break;
    case Filter::Latitude:
    case Filter::Longitude: {
        // Latitude adds N and S, and longitude E and W, to digits and the point.
        const QString letters = filter == Filter::Latitude ? QStringLiteral("NS") : QStringLiteral("EW");
        accepted = accepted || c == QLatin1Char('.') || letters.contains(c);
        // A lowercase hemisphere letter is changed to uppercase. For example, 'w' typed in
        // txtportlong inserts "W" at the cursor.
        if (!accepted && letters.contains(c.toUpper()))
            replaced = c.toUpper();
        break;
    }
    case Filter::None:
        break;
    }
    // Accepted single characters go on to the line edit unchanged.
    if (accepted && text.size() == 1)
        return false;
    // The original key is consumed, and the uppercase letter is inserted in its place.
    if (!replaced.isNull()) {
        box->insert(QString(replaced));
        return true;
    }
    // Any other character is consumed with a beep, so the box never shows it.
    QApplication::beep();
    return true;
}

// Collects the boxes' text exactly as typed, with no parsing. values[i] comes from values_[i], the
// same index ShowBoxes writes back.
PortBoxes frmharmedit::Boxes() const
{
    PortBoxes b;
    b.portNo = txtportno->text();
    b.portName = txtportname->text();
    b.lat = txtportlat->text();
    b.lon = txtportlong->text();
    b.timeZone = txtTimeZone->text();
    for (int i = 0; i < kValueCount; ++i)
        b.values[size_t(i)] = values_[size_t(i)]->text();
    return b;
}

// setText raises no focus events, so showing a port never triggers the M2 copying in eventFilter.
void frmharmedit::ShowBoxes(const PortBoxes& b)
{
    txtportname->setText(b.portName);
    txtportno->setText(b.portNo);
    txtportlat->setText(b.lat);
    txtportlong->setText(b.lon);
    for (int i = 0; i < kValueCount; ++i)
        values_[size_t(i)]->setText(b.values[size_t(i)]);
    txtTimeZone->setText(b.timeZone);
    // Each box shows the start of its text, not the end where setting it
    // left the cursor.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setCursorPosition(0);
}

// The port list is cleared first, so a refused or unreadable file leaves it empty. A refused name
// also clears areaFilePath_, so later commands stop at AreaChosen. A file that fails to read keeps
// its path.
void frmharmedit::ChooseArea(const QString& fileName)
{
    portlist->clear();
    const QString name = fileName.trimmed();
    if (const auto problem = Platform::BareFileNameProblem(name)) {
        areaFilePath_.clear();
        Refuse(*problem);
        return;
    }
    areaFilePath_ = QDir(tsFolder_).filePath(name);
    const AreaRecords a = ReadAreaRecords(areaFilePath_);
    if (!a.ok()) {
        Refuse(a.problem + QStringLiteral(": no port can be edited."));
        return;
    }
    QStringList names;
    names.reserve(a.records.size());
    // List row i holds record i's name as rawText(5, 31) returns it, trimmed.
    for (const QByteArray& r : a.records)
        names << Records::RecordReader(r).rawText(5, 31).trimmed();
    portlist->addItems(names);
    // Every name whole, within half the window.
    Platform::WidenListToItsLines(*portlist, std::max(200, width() / 2));
}

// The file is read again on every click, so the boxes show what is on disk now, not what was there
// when the list was filled.
void frmharmedit::ChoosePort(int row)
{
    // A negative row or no chosen area does nothing and shows no message.
    if (row < 0 || areaFilePath_.isEmpty())
        return;
    const AreaRecords a = ReadAreaRecords(areaFilePath_);
    // A row past the current record count reports the 1-based port number; for example, row 4
    // reports "Port 5".
    if (!a.ok() || row >= a.records.size()) {
        Refuse(a.ok() ? QStringLiteral("Port %1 is no longer in the file.").arg(row + 1) : a.problem);
        return;
    }
    ShowBoxes(BoxesOfRecord(a.records[row]));
}

// Clears the number, name, position and constant boxes only. The time zone and both lists keep
// their contents.
void frmharmedit::ClearData()
{
    txtportname->clear();
    txtportno->clear();
    txtportlat->clear();
    txtportlong->clear();
    for (QLineEdit* v : values_)
        v->clear();
}

// Guard for every writing command: true once ChooseArea has accepted a file name.
bool frmharmedit::AreaChosen()
{
    if (!areaFilePath_.isEmpty())
        return true;
    Platform::MsgBox(QStringLiteral("Select an existing area from the File -> Area Select Menu!!"));
    return false;
}

// A current row is not enough on its own: a current item that has been deselected also counts as
// no selection. The result is 1-based, so the third row gives 3, and 0 means refused.
int frmharmedit::SelectedPort()
{
    const int row = portlist->currentRow();
    if (row < 0 || !portlist->currentItem() || !portlist->currentItem()->isSelected()) {
        Refuse(kNoPortSelected);
        return 0;
    }
    return row + 1;
}

// After a delete or an insert, the list is rebuilt from the returned records as "1  name", "2
// name", and so on, with the name untrimmed. Choosing the area again brings back plain names.
void frmharmedit::ListNumbered(const QVector<QByteArray>& records)
{
    QStringList entries;
    entries.reserve(records.size());
    for (int i = 0; i < records.size(); ++i)
        entries << QString::number(i + 1) + QStringLiteral("  ") + Records::RecordReader(records[i]).rawText(5, 31);
    portlist->clear();
    portlist->addItems(entries);
}

// A refusal is shown and leaves edits_ alone. A success records the current file, the kind of
// change and the 1-based port number, in the order the commands ran.
void frmharmedit::Follow(const EditOutcome& outcome, PortFileEdit::Kind kind, int number)
{
    if (!outcome.ok()) {
        Refuse(outcome.refusal);
        return;
    }
    edits_.push_back({areaFilePath_, kind, number});
}

void frmharmedit::AcceptChanges()
{
    if (!AreaChosen())
        return;
    // k is the 1-based record that AcceptPort rewrites with the boxes' text.
    const int k = SelectedPort();
    if (k == 0)
        return;
    // The list keeps its names until the area is chosen again.
    Follow(AcceptPort(areaFilePath_, k, Boxes()), PortFileEdit::Kind::Rewritten, k);
}

void frmharmedit::AddNewPort()
{
    if (!AreaChosen())
        return;
    // The number recorded is the new record count, which is the appended port's number. Follow
    // ignores it when the command is refused.
    const EditOutcome out = AddPort(areaFilePath_, Boxes());
    Follow(out, PortFileEdit::Kind::Rewritten, int(out.records.size()));
    if (!out.ok())
        return;
    // On success the list is refilled from the returned records with trimmed names, as ChooseArea
    // shows them.
    QStringList names;
    for (const QByteArray& r : out.records)
        names << Records::RecordReader(r).rawText(5, 31).trimmed();
    portlist->clear();
    portlist->addItems(names);
}

void frmharmedit::DeleteSelectedPort()
{
    if (!AreaChosen())
        return;
    const int k = SelectedPort();
    if (k == 0)
        return;
    // The list is rebuilt from the records the deletion returned, not by reading the file again.
    const EditOutcome out = DeletePort(areaFilePath_, k);
    Follow(out, PortFileEdit::Kind::Deleted, k);
    if (out.ok())
        ListNumbered(out.records);
}

void frmharmedit::InsertNewPort()
{
    if (!AreaChosen())
        return;
    const int k = SelectedPort();
    if (k == 0)
        return;
    // The new port is numbered in the list from the returned records, in the position InsertPort
    // gave it relative to port k.
    const EditOutcome out = InsertPort(areaFilePath_, k, Boxes());
    Follow(out, PortFileEdit::Kind::Inserted, k);
    if (out.ok())
        ListNumbered(out.records);
}
