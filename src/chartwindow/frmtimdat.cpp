/*
 * Runs the Date Entry dialog, in which the user picks or types a day, month, year and time, and
 * passes the result to SelectedTime::SelectUserTime as the user's selected time. The dialog opens
 * on OpeningMoment's moment. The hour and minute lists rewrite the time box. A click or a keyboard
 * move on the day, month or year list copies that item into its box and checks the weekday again.
 * The date boxes are read back through the short-date pattern: DateText joins them in its order
 * and ReadDateText splits and checks them, so a pattern OrderOf does not know yields no date at
 * all. OK checks the time first, then the date, and only then stores the moment, withdraws the
 * chart's animation offer and closes; TideTimeCommands::SelectDateAndTime runs the dialog modally
 * and afterwards repaints the chart and caption, however the dialog closed.
 */
#include "chartwindow/frmtimdat.h"
#include "chartwindow/tide_time_commands.h"

#include "chartwindow/program_state_owners.h"

#include "core/ui/chart_shell.h"
#include "core/leading_number.h"
#include "core/moment.h"
#include "core/startup.h"
#include "platform/messages.h"
#include "streams/selected_time.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace {

// English month names for the month list, in calendar order; MonthOf matches them against the
// English locale's names without regard to case.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// The field orders OrderOf recognises; None stands for every other pattern, and for it both
// DateText and ReadDateText give nothing.
enum class DateOrder { None, DayMonthYear, MonthDayYear, YearMonthDay, YearDayMonth };

// Matches the whole pattern exactly, in upper case and with the same separator twice, against four
// orders for each of '/', '-' and '.'. For example "MM-DD-YYYY" gives MonthDayYear, while
// "dd/MM/yyyy" or "DD/MM/YY" give None.
DateOrder OrderOf(const QString& pattern)
{
    for (const QChar sep : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.')}) {
        const auto p = [sep](const char* a, const char* b, const char* c) {
            return QString::fromLatin1(a) + sep + QString::fromLatin1(b) + sep + QString::fromLatin1(c);
        };
        if (pattern == p("DD", "MM", "YYYY"))
            return DateOrder::DayMonthYear;
        if (pattern == p("MM", "DD", "YYYY"))
            return DateOrder::MonthDayYear;
        if (pattern == p("YYYY", "MM", "DD"))
            return DateOrder::YearMonthDay;
        if (pattern == p("YYYY", "DD", "MM"))
            return DateOrder::YearDayMonth;
    }
    return DateOrder::None;
}

// True only for a non-empty text of ASCII digits. It tells a month number from a name, filters
// typed time keys and checks the day and year texts.
bool AllDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A month by its name (English or the regional language, full or short,
// any case) or its number.
int MonthOf(const QString& text)
{
    // One or two digits are taken as the month number as they stand, so "0" or "13" come back
    // unchanged, and the QDate built from them is invalid.
    if (AllDigits(text) && text.size() <= 2)
        return text.toInt();
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale regional = QLocale::system();
    for (int m = 1; m <= 12; ++m)
        for (const QLocale& l : {english, regional})
            for (const QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat})
                if (text.compare(l.monthName(m, f), Qt::CaseInsensitive) == 0 ||
                    text.compare(l.standaloneMonthName(m, f), Qt::CaseInsensitive) == 0)
                    return m;
    // No name matched: 0, which QDate never accepts as a month.
    return 0;
}

// The three box texts in the order of the short-date pattern, joined by one
// blank each; empty for a pattern the program does not know.
QString DateText(const QString& pattern, const QString& day, const QString& month, const QString& year)
{
    switch (OrderOf(pattern)) {
    case DateOrder::DayMonthYear:
        return day + QLatin1Char(' ') + month + QLatin1Char(' ') + year;
    case DateOrder::MonthDayYear:
        return month + QLatin1Char(' ') + day + QLatin1Char(' ') + year;
    case DateOrder::YearMonthDay:
        return year + QLatin1Char(' ') + month + QLatin1Char(' ') + day;
    case DateOrder::YearDayMonth:
        return year + QLatin1Char(' ') + day + QLatin1Char(' ') + month;
    case DateOrder::None:
        break;
    }
    return {};
}

// A date text of a day number, a month and a four-digit year, blanks
// ignored, read in the order of the short-date pattern. A year of other
// than four digits is refused rather than guessed into a century, and a day
// the month does not have is no date.
std::optional<QDate> ReadDateText(const QString& pattern, const QString& text)
{
    // Splitting on blanks with empty parts skipped strips the padding of the list items (" 5  ");
    // a month text that holds a blank gives more than three parts and so no date.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    QString day, month, year;
    switch (OrderOf(pattern)) {
    case DateOrder::DayMonthYear:
        day = parts[0], month = parts[1], year = parts[2];
        break;
    case DateOrder::MonthDayYear:
        month = parts[0], day = parts[1], year = parts[2];
        break;
    case DateOrder::YearMonthDay:
        year = parts[0], month = parts[1], day = parts[2];
        break;
    case DateOrder::YearDayMonth:
        year = parts[0], day = parts[1], month = parts[2];
        break;
    case DateOrder::None:
        return std::nullopt;
    }
    // With "DD/MM/YYYY", "5 March 24" stops here on its two-digit year, and so does a day of three
    // digits.
    if (!AllDigits(day) || day.size() > 2 || !AllDigits(year) || year.size() != 4)
        return std::nullopt;
    // MonthOf gives 0 for an unknown month text, and QDate then reports itself invalid, as it does
    // for day 31 of April.
    const QDate d(year.toInt(), MonthOf(month), day.toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Zero-padded to width 2, so 7 gives "07"; because the lists start at 0, a row number of the hour
// or minute list is also its value.
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Each list is fixed at 150 pixels high and allows one selected item.
QListWidget* MakeList(QWidget* parent, const char* name, const QStringList& items, int width)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->addItems(items);
    l->setFixedSize(width, 150);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// The moment the dialog opens on: the selected time when it is the user's
// (a date entered, a tide step, a calculation's departure, an animation
// step), else the present time, which the clock's selected time follows.
QDateTime OpeningMoment(const SelectedTimeState& time, const QDateTime& now)
{
    if (!time.UserTime)
        return now;
    // A selected time that gives no valid clock reading also falls back to the present.
    const QDateTime selected = Moments::ClockReading(time.Selected());
    return selected.isValid() ? selected : now;
}

QLineEdit* MakeBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

}  // namespace

frmtimdat::frmtimdat(SelectedTimeState& time, TidalModelState& model, RouteState& route, const ConfigRecord& config,
                     const QString& shortDateFormat, ChartShell* chart, const QDateTime& now, QWidget* parent)
    : QDialog(parent), time_(time), model_(model), route_(route), config_(config), shortDateFormat_(shortDateFormat),
      chart_(chart)
{
    setObjectName(QStringLiteral("frmtimdat"));
    setWindowTitle(QStringLiteral("Date Entry"));

    // Worked out before the lists so that the year list can start at its year.
    const QDateTime opening = OpeningMoment(time, now);
    QStringList hours, minutes, days, months, years;
    for (int h = 0; h < 24; ++h)
        hours << TwoDigits(h);
    for (int m = 0; m < 60; ++m)
        minutes << TwoDigits(m);
    // Days 1 to 31 whatever the month, padded with blanks like the year items; the split in
    // ReadDateText removes the padding again.
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral(" %1  ").arg(d);
    for (const char* m : kMonths)
        months << QString::fromLatin1(m);
    // The present year and the next 50, and a selected year before them.
    for (int y = std::min(now.date().year(), opening.date().year()); y <= now.date().year() + 50; ++y)
        years << QStringLiteral(" %1  ").arg(y);

    lstHours_ = MakeList(this, "lstHours", hours, 50);
    lstmins_ = MakeList(this, "lstmins", minutes, 50);
    daylist_ = MakeList(this, "daylist", days, 60);
    monthlist_ = MakeList(this, "monthlist", months, 110);
    yearlist_ = MakeList(this, "yearlist", years, 80);
    txtSelTime_ = MakeBox(this, "txtSelTime");
    selectedday_ = MakeBox(this, "selectedday");
    selectedmonth_ = MakeBox(this, "selectedmonth");
    selectedyear_ = MakeBox(this, "selectedyear");
    Predictedday_ = MakeBox(this, "Predictedday");
    date1ok_ = new QPushButton(QStringLiteral("OK"), this);
    date1ok_->setObjectName(QStringLiteral("date1ok"));
    // The default button, so Enter pressed in a box triggers OK.
    date1ok_->setDefault(true);
    datecancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    datecancel_->setObjectName(QStringLiteral("datecancel"));
    auto* label2 = new QLabel(QStringLiteral("Selected Date"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* label1 = new QLabel(QStringLiteral("Selected Time"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* text1 = new QLabel(QStringLiteral("Day         Month               Year"), this);
    text1->setObjectName(QStringLiteral("Text1"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label2, 0, 0, 1, 3);
    grid->addWidget(text1, 1, 0, 1, 3);
    grid->addWidget(selectedday_, 2, 0);
    grid->addWidget(selectedmonth_, 2, 1);
    grid->addWidget(selectedyear_, 2, 2);
    grid->addWidget(Predictedday_, 3, 0, 1, 3);
    grid->addWidget(daylist_, 4, 0);
    grid->addWidget(monthlist_, 4, 1);
    grid->addWidget(yearlist_, 4, 2);
    grid->addWidget(label1, 0, 3, 1, 2);
    grid->addWidget(txtSelTime_, 2, 3, 1, 2);
    grid->addWidget(lstHours_, 4, 3);
    grid->addWidget(lstmins_, 4, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(date1ok_);
    buttons->addWidget(datecancel_);
    grid->addLayout(buttons, 5, 0, 1, 5);

    // Only the time box and the three date lists are filtered; the filter limits what is typed
    // into the box and marks key presses on the lists.
    txtSelTime_->installEventFilter(this);
    for (QListWidget* l : {lstHours_, lstmins_}) {
        connect(l, &QListWidget::currentRowChanged, this, [this] { UpdateTimeText(); });
        connect(l, &QListWidget::itemClicked, this, [this] { UpdateTimeText(); });
    }
    for (QListWidget* l : {daylist_, monthlist_, yearlist_}) {
        l->installEventFilter(this);
        connect(l, &QListWidget::itemClicked, this, [this, l] { DateListPicked(l); });
        // A row change counts as a pick only right after a key press on this same list, and the
        // mark is cleared first. Clicks arrive through itemClicked, so a click copies the item
        // once, and rows set in code copy nothing.
        connect(l, &QListWidget::currentRowChanged, this, [this, l] {
            if (keyOnList_ == l) {
                keyOnList_ = nullptr;
                DateListPicked(l);
            }
        });
    }
    connect(date1ok_, &QPushButton::clicked, this, [this] { date1ok_Click(); });
    connect(datecancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last, once every box and list exists.
    Form_Load(opening);
}

void frmtimdat::Form_Load(const QDateTime& opening)
{
    const QLocale regional = QLocale::system();
    const QDate today = opening.date();
    // Only the boxes show the opening date; the day, month and year lists start with nothing
    // selected. The month box gets the regional name, which MonthOf reads back as well as the
    // English one.
    selectedday_->setText(QString::number(today.day()));
    selectedmonth_->setText(regional.monthName(today.month(), QLocale::LongFormat));
    selectedyear_->setText(QString::number(today.year()));
    Predictedday_->setText(QLatin1Char('(') + regional.dayName(today.dayOfWeek(), QLocale::LongFormat) +
                           QLatin1Char(')'));
    // The minute first, then the hour: each selection rewrites the time box.
    lstmins_->setCurrentRow(opening.time().minute());
    lstHours_->setCurrentRow(opening.time().hour());
    UpdateTimeText();
}

void frmtimdat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the available area of its screen each time it is shown.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool frmtimdat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtSelTime_) {
            // Typed characters: digits and ":" only (Backspace and the
            // editing and shortcut keys pass).
            const QString t = key->text();
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!shortcut && !t.isEmpty() && t.at(0).isPrint() && !AllDigits(t) && t != QStringLiteral(":")) {
                Beep();
                // Returning true drops the key, so it never reaches the box.
                return true;
            }
        } else if (watched == daylist_ || watched == monthlist_ || watched == yearlist_) {
            // Marks the list so that the row change this key may cause is taken as a pick.
            keyOnList_ = static_cast<QListWidget*>(watched);
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A press clears the mark, so a following row change is not taken for a key pick.
        keyOnList_ = nullptr;
    }
    return QDialog::eventFilter(watched, event);
}

void frmtimdat::Beep()
{
    // Counted in beeps_ as well as sounded.
    ++beeps_;
    QApplication::beep();
}

void frmtimdat::UpdateTimeText()
{
    // currentRow is -1 when nothing is selected; the clamp then makes the box read 00.
    const int h = std::max(0, lstHours_->currentRow());
    const int m = std::max(0, lstmins_->currentRow());
    txtSelTime_->setText(TwoDigits(h) + QLatin1Char(':') + TwoDigits(m));
}

void frmtimdat::DateListPicked(QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    // Each list fills its own box, and the item text goes in with its padding.
    QLineEdit* box = list == daylist_ ? selectedday_ : list == monthlist_ ? selectedmonth_ : selectedyear_;
    box->setText(item->text());
    CheckWeekday();
}

std::optional<QDate> frmtimdat::EnteredDate() const
{
    const QString& pattern = shortDateFormat_;
    // The boxes are joined in the pattern's order and read back in that same order, so each keeps
    // its role: with "MM-DD-YYYY" the join is month, day, year, and ReadDateText takes the first
    // part as the month again.
    return ReadDateText(pattern, DateText(pattern, selectedday_->text(), selectedmonth_->text(), selectedyear_->text()));
}

void frmtimdat::CheckWeekday()
{
    if (const std::optional<QDate> d = EnteredDate()) {
        Predictedday_->setText(QLatin1Char('(') + QLocale::system().dayName(d->dayOfWeek(), QLocale::LongFormat) +
                               QLatin1Char(')'));
    } else {
        // An unreadable date empties the weekday box and beeps; the boxes keep what they hold.
        Predictedday_->clear();
        Beep();
    }
}

void frmtimdat::date1ok_Click()
{
    const QString t = txtSelTime_->text().trimmed();
    // A pasted text can hold other characters than the keys let through.
    bool onlyTimeCharacters = true;
    for (const QChar c : t)
        onlyTimeCharacters = onlyTimeCharacters && (c == QLatin1Char(':') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
    // Example: "7:5" is refused for being shorter than four characters, while "7:05" passes.
    if (!t.contains(QLatin1Char(':')) || t.size() < 4 || !onlyTimeCharacters) {
        Platform::MsgBox(QStringLiteral("Please enter a valid time i.e. 12:35"));
        return;
    }
    const int colon = t.indexOf(QLatin1Char(':'));
    // Digits (checked above): none are 0, too many to read are out of range.
    const auto digitsValue = [](const QString& digits) {
        return digits.isEmpty() ? 0.0
                                : CMQuorvel1::LeadingNumber<double>(
                                      digits, {.leadingSpace = false, .sign = false, .fraction = false})
                                      .value_or(24.0 * 60.0);
    };
    // For "12:35" this gives 12 hours and 35 minutes. For "9:075" only the two characters after
    // the colon count, giving 7 minutes. A text LeadingNumber cannot read gets 24*60, which both
    // limits reject.
    const double hours = digitsValue(t.left(colon));
    const double minutes = digitsValue(t.mid(colon + 1, 2));
    if (hours >= 24 || minutes >= 60) {
        Beep();
        Platform::MsgBox(QStringLiteral("Please enter a valid time"));
        return;
    }
    // The date is checked only after the time has passed.
    const std::optional<QDate> date = EnteredDate();
    if (!date) {
        Predictedday_->clear();
        Beep();
        Platform::MsgBox(QStringLiteral("Please enter a valid date"));
        return;
    }
    // The time goes in as fractional hours: 12:35 gives 12 + 35/60, about 12.583.
    SelectedTime::SelectUserTime(time_, model_, config_, route_, *date,
                                 static_cast<float>(hours + minutes / 60.0));
    if (chart_)
        chart_->withdrawAnimation();
    // Only this path, after the moment is stored, accepts; Cancel rejects without calling
    // SelectUserTime.
    accept();
}

// --- the chart window's command ------------------------------------------------

void TideTimeCommands::SelectDateAndTime(ChartShell& shell, ProgramStateOwners& owners)
{
    {
        // Opens on the present time of the loaded area's clock with summer time applied, and gets
        // the shell so that OK can withdraw the animation offer.
        frmtimdat dialog(owners.time, owners.model, owners.route, owners.settings.Config, owners.settings.ShortDateFormat,
                         &shell,
                         CMQuorvel1::AreaClockNow(owners.area.LoadedAreaClock, owners.settings.Config.SummerTime),
                         shell.dialogParent());
        dialog.exec();
    }
    // Runs after the dialog has been destroyed at the end of its scope, whether it was accepted or
    // cancelled.
    shell.refresh();
    shell.updateCaption();
}
