/*
 * A dialog that copies whole port records from one area file into another. Clicking a source file
 * reads its records into sourceRecords_ and lists their names in List1. Each List1 click appends
 * that record to taken_ and its name to List2. A destination click puts a base name into txtname.
 * Save turns txtname into a path with DestinationFile, appends taken_ with AppendPorts, records
 * the edit and closes. taken_ survives changes of source and the clearing of List2.
 */
#include "tides/ui/frm_hc_copy.h"

#include "core/records.h"
#include "platform/file_names.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace PortEditing;

namespace {

// Shows the text with only the message and MsgBox's own choice of buttons, title and icon.
void Say(const QString& text) { Platform::MsgBox(text); }

// The same name field the port editor lists, trimmed.
QString NameOf(const QByteArray& record) { return Records::RecordReader(record).rawText(5, 31).trimmed(); }

}  // namespace

frmHCcopy::frmHCcopy(const QString& tsFolder, QWidget* parent) : QDialog(parent), tsFolder_(tsFolder)
{
    setObjectName(QStringLiteral("frmHCcopy"));
    setWindowTitle(QStringLiteral(" Ports Copy Utility"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto list = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        return l;
    };
    fillist = list("fillist");
    List1 = list("List1");
    List2 = list("List2");
    fileDestName = list("fileDestName");
    txtname = new QLineEdit(this);
    txtname->setObjectName(QStringLiteral("txtname"));
    // Only txtname is filtered; eventFilter passes every other object straight on.
    txtname->installEventFilter(this);
    auto* cmdcopy = new QPushButton(QStringLiteral("Save"), this);
    cmdcopy->setObjectName(QStringLiteral("cmdcopy"));
    auto* cmdcancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    // With autoDefault off, pressing Return cannot trigger Save.
    for (QPushButton* b : {cmdcopy, cmdcancel})
        b->setAutoDefault(false);

    grid->addWidget(label("Label1", QStringLiteral("Click on flename to display location names")), 0, 0);
    grid->addWidget(fillist, 1, 0);
    grid->addWidget(label("Label2", QStringLiteral("Click on an entry to copy to destination file")), 0, 1);
    grid->addWidget(List1, 1, 1);
    grid->addWidget(List2, 1, 2);
    grid->addWidget(label("Label5", QStringLiteral("Click on a filename to which ports will be added or type a new "
                                                   "file name (omit the .HC extension)")),
                    2, 0, 1, 2);
    grid->addWidget(fileDestName, 3, 0);
    auto* side = new QGridLayout;
    side->addWidget(label("Label3", QStringLiteral("Save as file name")), 0, 0);
    side->addWidget(txtname, 1, 0);
    side->addWidget(cmdcopy, 2, 0);
    side->addWidget(cmdcancel, 3, 0);
    side->addWidget(label("Label4", QStringLiteral("To Edit entries use Maintenance -> Correct menu")), 4, 0);
    grid->addLayout(side, 3, 1, 1, 2);

    connect(fillist, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { ChooseSource(i->text()); });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { TakePort(List1->row(i)); });
    connect(fileDestName, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { ChooseDestination(i->text()); });
    connect(cmdcopy, &QPushButton::clicked, this, &frmHCcopy::Save);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);

    // Over the window that opened it.
    if (parent)
        setGeometry(parent->geometry());
    // Both lists get the same names, so any area file can serve as the source or the destination.
    const QStringList files = AreaFileNames(tsFolder_);
    fillist->addItems(files);
    fileDestName->addItems(files);
}

// Key presses in txtname are screened. Every other event, and every other object, goes to the base
// filter.
bool frmHCcopy::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txtname || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Return, Enter and Escape are not in this list, so in txtname they fail the check below and
    // are consumed with a beep.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete)
        return false;
    // A file name of letters, digits, hyphens and underscores.
    const QChar c = text.at(0);
    // Only a single ASCII letter, digit, '-' or '_' passes. '.' is refused, so an extension cannot
    // be typed: "north_2" is accepted, but typing stops with a beep at the '.' of "north.hc".
    const bool ok = text.size() == 1 && c.unicode() < 128 &&
                    (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'));
    if (ok)
        return false;
    QApplication::beep();
    return true;
}

// The list and the stored records are cleared first, so a refused or unreadable file leaves
// nothing that TakePort can take.
void frmHCcopy::ChooseSource(const QString& fileName)
{
    List1->clear();
    sourceRecords_.clear();
    const QString name = fileName.trimmed();
    if (const auto problem = Platform::BareFileNameProblem(name)) {
        Say(*problem);
        return;
    }
    sourcePath_ = QDir(tsFolder_).filePath(name);
    const AreaRecords a = ReadAreaRecords(sourcePath_);
    if (!a.ok()) {
        Say(a.problem + QStringLiteral(": no port can be copied from it."));
        return;
    }
    // List1 row i and sourceRecords_[i] are filled together in the same order, which TakePort
    // relies on.
    sourceRecords_ = a.records;
    QStringList names;
    names.reserve(a.records.size());
    for (const QByteArray& r : a.records)
        names << NameOf(r);
    List1->addItems(names);
}

// Clicking the same port twice takes its record twice. Rows outside the stored records show "No
// data".
void frmHCcopy::TakePort(int row)
{
    if (row < 0 || row >= sourceRecords_.size()) {
        Say(QStringLiteral("No data"));
        return;
    }
    taken_.push_back(sourceRecords_[row]);
    List2->addItem(NameOf(sourceRecords_[row]));
}

// txtname gets DestinationBaseName of the clicked file, and can still be edited before Save.
void frmHCcopy::ChooseDestination(const QString& fileName)
{
    // The ports taken so far stay taken.
    List2->clear();
    txtname->setText(DestinationBaseName(fileName));
}

// An empty name is refused. An empty taken_ is not checked here but is passed to AppendPorts. The
// dialog closes only on success, so after a refusal the taken ports stay for another try.
void frmHCcopy::Save()
{
    const QString name = txtname->text().trimmed();
    if (name.isEmpty()) {
        Say(QStringLiteral("No file name"));
        return;
    }
    const DestinationPath dest = DestinationFile(tsFolder_, name);
    if (!dest.problem.isEmpty()) {
        Say(dest.problem);
        return;
    }
    const EditOutcome out = AppendPorts(dest.path, taken_);
    if (!out.ok()) {
        Say(out.refusal);
        return;
    }
    // The record number 0 marks a whole-file append rather than a single port.
    edits_.push_back({dest.path, PortFileEdit::Kind::Rewritten, 0});
    accept();
}
