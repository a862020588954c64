/*
 * Builds the tide window's four modal dialogs and applies what the user confirms in them. The port
 * chooser opens the configured sea-area file through OpenPort and lists its port headers; O.K.
 * stores the clicked record number and passes the file and record to the PortChosen callback. The
 * date dialog copies list clicks into three edit boxes and lets EnteredDate check them before
 * handing on a QDate. The options and sea-area dialogs write their values through
 * ChangeConfiguration. A failed write is reported by ConfigurationNotWritten, but every Ok still
 * goes on to accept.
 */
#include "tidewindow/ui/tide_dialogs.h"

#include "core/config.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "tidewindow/tide_day.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Auto-default is turned off so that pressing Return in a box or list does not press one of these
// buttons on its own; the buttons act only when clicked.
QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Each ChangeConfiguration lambda has already changed settings_.Config by the time this runs. That
// is why the message can say the setting lasts until the program ends even though the file was not
// written.
void ConfigurationNotWritten(const CMQuorvel1::SaveResult& saved)
{
    Platform::MsgBox(QStringLiteral("The configuration file could not be written (%1); the setting holds until "
                                    "the program ends.")
                         .arg(saved.reason()));
}

}  // namespace

// --- port chooser -----------------------------------------------------------------

frmPortName::frmPortName(SettingsState& settings, QWidget* parent, PortChosen chosen)
    : QDialog(parent), settings_(settings), portChosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("frmPortName"));
    setWindowTitle(QStringLiteral("Home Port Configuration"));
    auto* grid = new QGridLayout(this);
    portlist2_ = new QListWidget(this);
    portlist2_->setObjectName(QStringLiteral("portlist2"));
    auto* selected = new QLabel(QStringLiteral("Home Port :"), this);
    selected->setObjectName(QStringLiteral("confselectedport"));
    portconfigbox_ = new QLabel(this);
    portconfigbox_->setObjectName(QStringLiteral("portconfigbox"));
    confportnolabel_ = new QLabel(this);
    confportnolabel_->setObjectName(QStringLiteral("confportnolabel"));
    QPushButton* ok = Button(this, QStringLiteral("O.K."), "portconfigok");
    QPushButton* cancel = Button(this, QStringLiteral("Cancel"), "portconfigcancel");
    grid->addWidget(portlist2_, 0, 0, 1, 3);
    grid->addWidget(selected, 1, 0);
    grid->addWidget(portconfigbox_, 1, 1);
    grid->addWidget(confportnolabel_, 1, 2);
    grid->addWidget(ok, 2, 1);
    grid->addWidget(cancel, 2, 2);
    connect(ok, &QPushButton::clicked, this, &frmPortName::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This is connected before the list is filled, so the signal blocker below is what keeps the
    // filling from running PortClicked.
    connect(portlist2_, &QListWidget::currentRowChanged, this, &frmPortName::PortClicked);

    // When no port can be opened, the problem text is kept for Problem() and the dialog is left
    // with an empty list. chosen_ then stays 0, so Ok does nothing and only Cancel closes the
    // dialog.
    const TideWindow::PortOpening opening = TideWindow::OpenPort(settings_.Config.PortFile, settings_.Config.PortNumber);
    if (!opening.choice) {
        problem_ = opening.problem;
        return;
    }
    path_ = opening.choice->path;
    // Until the user clicks, the label shows the port that is configured now, and the number label
    // stays blank.
    portconfigbox_->setText(opening.choice->port.PortName.trimmed());
    const QVector<TidePorts::PortHeader> ports = TidePorts::ReadPortHeaders(path_);
    // Holds back any currentRowChanged signals while the items are added. PortClicked therefore
    // runs only for the user's own choice, and chosen_ stays 0 until then.
    QSignalBlocker quiet(portlist2_);
    // Items are numbered from 1, which matches the record numbers PortClicked derives. The third
    // header, for example, shows as "3  " followed by its name.
    for (int i = 0; i < ports.size(); ++i)
        portlist2_->addItem(QStringLiteral("%1  %2").arg(i + 1).arg(ports[i].PortName));
    // Centres the dialog over its parent; with no parent, Qt's default placement is kept.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

// row is the list's zero-based current row, and the stored record is one higher: row 0 becomes
// record 1. A negative row, which is what Qt sends when there is no current item, is ignored.
void frmPortName::PortClicked(int row)
{
    if (row < 0 || row >= portlist2_->count())
        return;
    chosen_ = row + 1;
    // The headers are read from the file again on every click. If this read returns fewer entries
    // than the list holds, the name label keeps its old text while the number label still changes.
    const QVector<TidePorts::PortHeader> ports = TidePorts::ReadPortHeaders(path_);
    if (row < ports.size())
        portconfigbox_->setText(ports[row].PortName);
    confportnolabel_->setText(QStringLiteral(" %1").arg(chosen_));
}

void frmPortName::Ok()
{
    // Nothing is saved or accepted until a row has been chosen, so the dialog stays open.
    if (chosen_ < 1)
        return;  // no port clicked yet
    const int k = chosen_;
    // The record is narrowed to int16_t to fit the configuration field. Even when the write fails,
    // the callback still runs and the dialog still accepts.
    if (const auto saved =
            settings_.ChangeConfiguration([this, k] { settings_.Config.PortNumber = int16_t(k); });
        !saved)
        ConfigurationNotWritten(saved);
    if (portChosen_)
        portChosen_(path_, k);
    accept();
}

// --- date dialog -----------------------------------------------------------------

frmTidesTimeDate::frmTidesTimeDate(QWidget* parent, const QDate& today, DateChosen chosen)
    : QDialog(parent), dateChosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("frmTidesTimeDate"));
    setWindowTitle(QStringLiteral("Date Entry"));
    auto* grid = new QGridLayout(this);
    auto edit = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    // The month list and the starting month box use English month names, whatever the system
    // language. The weekday in brackets uses the system locale instead.
    const QLocale english(QLocale::English);
    selectedday_ = edit("selectedday", QString::number(today.day()));
    selectedmonth_ = edit("selectedmonth", english.monthName(today.month()));
    selectedyear_ = edit("selectedyear", QString::number(today.year()));
    Predictedday_ = edit("Predictedday", QStringLiteral("(") + QLocale::system().dayName(today.dayOfWeek()) +
                                             QStringLiteral(")"));
    Predictedday_->setReadOnly(true);
    // Clicking an item copies its text, padding included (for example " 5  "), into the matching
    // box. EnteredDate trims that padding away.
    auto list = [this](const char* name, QLineEdit* target) {
        auto* l = new QListWidget(this);
        l->setObjectName(QLatin1String(name));
        connect(l, &QListWidget::itemClicked, this, [target](QListWidgetItem* it) { target->setText(it->text()); });
        return l;
    };
    QListWidget* daylist = list("daylist", selectedday_);
    QListWidget* monthlist = list("monthlist", selectedmonth_);
    QListWidget* yearlist = list("yearlist", selectedyear_);
    // All 31 days are offered for every month; an impossible date such as 31 April is caught later
    // by QDate's validity check.
    for (int d = 1; d <= 31; ++d)
        daylist->addItem(QStringLiteral(" %1  ").arg(d));
    for (int m = 1; m <= 12; ++m)
        monthlist->addItem(english.monthName(m));
    // The year list runs from the current year to 50 years ahead, 51 entries in all. Any year can
    // still be typed into the box.
    for (int y = today.year(); y <= today.year() + 50; ++y)
        yearlist->addItem(QStringLiteral(" %1  ").arg(y));
    grid->addWidget(new QLabel(QStringLiteral("     Selected Date"), this), 0, 0, 1, 3);
    grid->addWidget(selectedday_, 1, 0);
    grid->addWidget(selectedmonth_, 1, 1);
    grid->addWidget(selectedyear_, 1, 2);
    grid->addWidget(Predictedday_, 2, 0, 1, 3);
    grid->addWidget(daylist, 3, 0);
    grid->addWidget(monthlist, 3, 1);
    grid->addWidget(yearlist, 3, 2);
    QPushButton* ok = Button(this, QStringLiteral(" O.K."), "date1ok");
    QPushButton* cancel = Button(this, QStringLiteral("Cancel"), "datecancel");
    grid->addWidget(ok, 4, 1);
    grid->addWidget(cancel, 4, 2);
    connect(ok, &QPushButton::clicked, this, &frmTidesTimeDate::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns nullopt unless the day and year parse as integers, ReadMonthBox recognises the month,
// and QDate accepts the combination. For example, 30, February, 2024 parses cleanly but is still
// refused because QDate finds it invalid.
std::optional<QDate> frmTidesTimeDate::EnteredDate() const
{
    bool okDay = false, okYear = false;
    const int day = selectedday_->text().trimmed().toInt(&okDay);
    const int year = selectedyear_->text().trimmed().toInt(&okYear);
    const std::optional<int> month = TideWindow::ReadMonthBox(selectedmonth_->text());
    if (!okDay || !okYear || !month)
        return std::nullopt;
    const QDate d(year, *month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void frmTidesTimeDate::Ok()
{
    const std::optional<QDate> d = EnteredDate();
    // When the date is refused, the weekday box is cleared as the only sign of it, and the dialog
    // stays open.
    if (!d) {
        Predictedday_->clear();
        return;  // the user corrects the parts
    }
    // The weekday is updated just before the callback; the dialog then closes at once.
    Predictedday_->setText(QStringLiteral("(") + QLocale::system().dayName(d->dayOfWeek()) + QStringLiteral(")"));
    if (dateChosen_)
        dateChosen_(*d);
    accept();
}

// --- display options -------------------------------------------------------------

frmTideOptions::frmTideOptions(SettingsState& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmTideOptions"));
    setWindowTitle(QStringLiteral("Tide Configurations Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* display = new QGroupBox(QStringLiteral("Display Options"), this);
    auto* dl = new QVBoxLayout(display);
    const char* texts[3] = {"Heights to chart datum only", "Heights to include users charted depth",
                            "As above with allowance for Draught and Under Keel clearance  "};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QLatin1String(texts[i]), display);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        dl->addWidget(options_[i]);
    }
    dl->addWidget(new QLabel(QStringLiteral("(Second dotted curve)"), display));
    const int option = settings_.Config.TideDisplayOption;
    // A stored option outside 1 to 3 falls back to the first button, so exactly one display option
    // always starts checked.
    options_[(option >= 1 && option <= 3) ? option - 1 : 0]->setChecked(true);

    auto* summer = new QGroupBox(QStringLiteral("Daylight Savings (This affects the entire program)"), this);
    auto* sl = new QVBoxLayout(summer);
    optDaylightSavings_ = new QRadioButton(QStringLiteral("Results Adjusted for Summer Time "), summer);
    optDaylightSavings_->setObjectName(QStringLiteral("optDaylightSavings"));
    optNonDaylightsavings_ = new QRadioButton(QStringLiteral("Results Displayed for Standard Time"), summer);
    optNonDaylightsavings_->setObjectName(QStringLiteral("optNonDaylightsavings"));
    sl->addWidget(optDaylightSavings_);
    sl->addWidget(optNonDaylightsavings_);
    (settings_.Config.SummerTime ? optDaylightSavings_ : optNonDaylightsavings_)->setChecked(true);

    auto* draft = new QGroupBox(QStringLiteral("Draft and Under Keel Clearance"), this);
    auto* fl = new QGridLayout(draft);
    const QLocale locale = QLocale::system();
    // The numbers are shown in the system locale with up to 6 significant digits, so 1.5 appears
    // as "1,5" where the comma is the decimal mark.
    draughttext_ = new QLineEdit(locale.toString(double(settings_.Config.Draught), 'g', 6), draft);
    draughttext_->setObjectName(QStringLiteral("draughttext"));
    ukctext_ = new QLineEdit(locale.toString(double(settings_.Config.UnderKeelClearance), 'g', 6), draft);
    ukctext_->setObjectName(QStringLiteral("ukctext"));
    fl->addWidget(new QLabel(QStringLiteral("Vessel Draft"), draft), 0, 0);
    fl->addWidget(draughttext_, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Under Keel Clearance"), draft), 1, 0);
    fl->addWidget(ukctext_, 1, 1);

    layout->addWidget(display);
    layout->addWidget(summer);
    layout->addWidget(draft);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = Button(this, QStringLiteral("O.K."), "optionsok");
    QPushButton* cancel = Button(this, QStringLiteral("Cancel"), "Command1");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmTideOptions::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTideOptions::Ok()
{
    const std::optional<double> draught = TideWindow::ReadNumberBox(draughttext_->text());
    const std::optional<double> ukc = TideWindow::ReadNumberBox(ukctext_->text());
    // A box without a number is refused: storing 0 would drop the allowance
    // from the draught curve without a word.
    if (!draught || !ukc) {
        // When both boxes are bad, only the draught is named; the clearance is reported on the
        // next O.K. once the draught reads as a number.
        const bool first = !draught;
        Platform::MsgBox(QStringLiteral("The %1 \"%2\" is not a number of metres.")
                             .arg(first ? QStringLiteral("vessel draft") : QStringLiteral("under keel clearance"),
                                  (first ? draughttext_ : ukctext_)->text()));
        return;
    }
    const bool summer = optDaylightSavings_->isChecked();
    // The option stays 0 only if no button is checked; in that case the stored display option is
    // left as it was.
    int option = 0;
    for (int i = 0; i < 3; ++i)
        if (options_[i]->isChecked()) {
            option = i + 1;
            break;
        }
    // All four values change inside one ChangeConfiguration call, so they are saved together in a
    // single write.
    const CMQuorvel1::SaveResult saved = settings_.ChangeConfiguration([&] {
        settings_.Config.SummerTime = summer;
        if (option)
            settings_.Config.TideDisplayOption = int16_t(option);
        settings_.Config.Draught = float(*draught);
        settings_.Config.UnderKeelClearance = float(*ukc);
    });
    if (!saved)
        ConfigurationNotWritten(saved);
    accept();
}

// --- sea-area chooser -------------------------------------------------------------

frmTidesSeaArea::frmTidesSeaArea(SettingsState& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmTidesSeaArea"));
    setWindowTitle(QStringLiteral("Select Sea Area"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Click on an area followed by OK"), this));
    FileList_ = new QListWidget(this);
    FileList_->setObjectName(QStringLiteral("FileList"));
    lblAreaToUse_ = new QLabel(this);
    lblAreaToUse_->setObjectName(QStringLiteral("lblAreaToUse"));
    layout->addWidget(FileList_);
    layout->addWidget(lblAreaToUse_);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = Button(this, QStringLiteral("OK"), "cmdOK");
    QPushButton* cancel = Button(this, QStringLiteral("Cancel"), "Command2");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmTidesSeaArea::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The label follows the list's current item, and Ok reads the name from the label, not from
    // the list.
    connect(FileList_, &QListWidget::currentTextChanged, lblAreaToUse_, &QLabel::setText);

    // When the TS folder is missing, the list stays empty, and O.K. then gives the "select a file"
    // message.
    if (!QDir(TsFolder()).exists())
        Platform::MsgBox(QStringLiteral("The tide station folder %1 is missing; no sea area can be chosen.")
                             .arg(QDir::toNativeSeparators(TsFolder())));
    else
        FileList_->addItems(TideWindow::SeaAreaFiles(TsFolder()));
}

QString frmTidesSeaArea::TsFolder() const { return Platform::ProgramFolder() + QStringLiteral("/TS"); }

void frmTidesSeaArea::Ok()
{
    const QString name = lblAreaToUse_->text().trimmed();
    if (name.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Select a file by clicking a name in the list, followed by the OK button"));
        return;
    }
    // A clicked name that IsSeaAreaFileName rejects is refused, and the configuration is left
    // unchanged.
    if (!TideWindow::IsSeaAreaFileName(name)) {
        Platform::MsgBox(QStringLiteral("Problem with the area file name"));
        return;
    }
    if (const auto saved =
            settings_.ChangeConfiguration([this, name] { settings_.Config.PortFile = name; });
        !saved)
        ConfigurationNotWritten(saved);
    accept();
}
