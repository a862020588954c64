/*
 * Two modal dialogs for sun times. Frmsunrise shows a place and an editable latitude and
 * longitude, and checks them when Calculate is pressed; it then computes a month of sun events and
 * opens Frmriseresults on that table. Frmriseresults shows one day of the table at a time, chosen
 * with a vertical scroll bar, below the month's lunar phase texts, and can hand the table back to
 * the print callback. While the results dialog is open, the caller's day buttons are switched off
 * through the dayButtons callback and switched on again once it closes; then the first dialog
 * accepts.
 */
#include "tidewindow/ui/sun_dialogs.h"

#include "core/position_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <variant>

namespace {

// Shown as the place when the input has no place name, and after any edit to either position box;
// Calculate passes the label's text as the table's place, so an edited position is never titled
// with the port's name.
const QString kUserEntry = QStringLiteral("User entry");

// The object name lets tests and callers find the label; the parent widget owns it.
QLabel* Named(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Keeps a position box to what may be typed there, pasted text included.
void FilterBox(QLineEdit* box, QChar a, QChar b, const std::function<void()>& typed)
{
    // textEdited fires only for user edits and pastes, not for setText, so replacing the text
    // inside the handler does not call it again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, a, b, typed](const QString& text) {
        const QString kept = TideWindow::FilterPositionText(text, a, b);
        if (kept != text) {
            // Moves the cursor back by the number of characters the filter removed. For example, 7
            // typed characters with the cursor at 7 and 6 kept puts it at 6, and the result is
            // never below 0.
            const int cursor = box->cursorPosition() - int(text.size() - kept.size());
            box->setText(kept);
            box->setCursorPosition(std::max(0, cursor));
        }
        // Runs after every edit, even when nothing was removed, so any keystroke marks the
        // position as user entry.
        typed();
    });
}

}  // namespace

Frmsunrise::Frmsunrise(const SunDialogInput& input, std::function<void(const TideWindow::SunMonth&)> print,
                       std::function<void(bool)> dayButtons, QWidget* parent)
    : QDialog(parent), input_(input), print_(std::move(print)), dayButtons_(std::move(dayButtons))
{
    setObjectName(QStringLiteral("Frmsunrise"));
    setWindowTitle(QStringLiteral("Sunrise & set"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    port = Named(this, "port", input.place.isEmpty() ? kUserEntry : input.place);
    latitude = new QLineEdit(input.latitudeText, this);
    latitude->setObjectName(QStringLiteral("latitude"));
    longitude = new QLineEdit(input.longitudeText, this);
    longitude->setObjectName(QStringLiteral("longitude"));
    auto* ok = new QPushButton(QStringLiteral("Calculate"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    grid->addWidget(port, 0, 0, 1, 2);
    grid->addWidget(Named(this, "latlabel", QStringLiteral("Latitude")), 1, 0);
    grid->addWidget(latitude, 1, 1);
    grid->addWidget(Named(this, "longlabel", QStringLiteral("Longitude")), 2, 0);
    grid->addWidget(longitude, 2, 1);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(cancel, 3, 1);
    // Editing either box replaces the port name, because the position no longer matches the port.
    const auto userEntry = [this] { port->setText(kUserEntry); };
    FilterBox(latitude, QLatin1Char('N'), QLatin1Char('S'), userEntry);
    FilterBox(longitude, QLatin1Char('E'), QLatin1Char('W'), userEntry);
    connect(ok, &QPushButton::clicked, this, &Frmsunrise::Calculate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frmsunrise::Calculate()
{
    // The result holds either a Position or a QString giving the reason for refusing the text.
    const auto checked = TideWindow::CheckSunPosition(latitude->text(), longitude->text());
    const auto* pos = std::get_if<CMQuorvel1::Position>(&checked);
    if (!pos) {
        // Refused: the fields stay as typed, the last table is kept.
        QApplication::beep();
        // The reason is left as the dialog's tooltip, and the dialog stays open for another try.
        setToolTip(std::get<QString>(checked));
        return;
    }
    // Kept in result_ so the print callback can still reach the table while the results dialog is
    // open.
    result_ = TideWindow::ComputeSunMonth(input_.year, input_.month, *pos, input_.clockHoursFromUT, input_.summerTime,
                                          port->text().trimmed(), latitude->text().trimmed(),
                                          longitude->text().trimmed());
    // Either callback may be empty. The buttons are off only while the nested results dialog runs.
    if (dayButtons_)
        dayButtons_(false);
    {
        // The results dialog lives in this block and exec blocks until it closes. The print lambda
        // captures this, which stays valid because this dialog outlives the one it opens.
        Frmriseresults results(*result_, input_.day, [this] {
            if (print_ && result_)
                print_(*result_);
        }, this);
        results.exec();
    }
    if (dayButtons_)
        dayButtons_(true);
    // Accepts once the results dialog closes, whichever of its buttons closed it.
    accept();
}

// table_ holds the month that ShowDay reads each time the scroll bar moves.
Frmriseresults::Frmriseresults(const TideWindow::SunMonth& table, int dayShown, std::function<void()> print,
                               QWidget* parent)
    : QDialog(parent), table_(table)
{
    setObjectName(QStringLiteral("Frmriseresults"));
    setWindowTitle(QStringLiteral("Sunrise & set"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(Named(this, "portheading", QStringLiteral("Port")), row, 0);
    grid->addWidget(Named(this, "port", table.place), row++, 1, 1, 3);
    grid->addWidget(Named(this, "latheading", QStringLiteral("Latitude")), row, 0);
    auto* lat = new QLineEdit(table.latitudeText, this);
    lat->setObjectName(QStringLiteral("latitude"));
    lat->setReadOnly(true);
    grid->addWidget(lat, row, 1);
    grid->addWidget(Named(this, "longheading", QStringLiteral("Longitude")), row, 2);
    auto* lon = new QLineEdit(table.longitudeText, this);
    lon->setObjectName(QStringLiteral("longitude"));
    lon->setReadOnly(true);
    grid->addWidget(lon, row++, 3);
    grid->addWidget(Named(this, "dateheading", QStringLiteral("Date")), row, 0);
    risedate = Named(this, "risedate");
    grid->addWidget(risedate, row++, 1, 1, 3);
    grid->addWidget(Named(this, "sunheading", QStringLiteral("SUN RISE/SET")), row, 0);
    risetime = Named(this, "risetime");
    settime = Named(this, "settime");
    grid->addWidget(risetime, row, 1);
    grid->addWidget(settime, row++, 2);
    grid->addWidget(Named(this, "civilheading", QStringLiteral("Civil Twilights")), row, 0);
    civildawn = Named(this, "civildawn");
    civildusk = Named(this, "civildusk");
    grid->addWidget(civildawn, row, 1);
    grid->addWidget(civildusk, row++, 2);
    grid->addWidget(Named(this, "nautheading", QStringLiteral("Nautical Twilights")), row, 0);
    nautdawn = Named(this, "nautdawn");
    nautdusk = Named(this, "nautdusk");
    grid->addWidget(nautdawn, row, 1);
    grid->addWidget(nautdusk, row++, 2);
    Label1 = Named(this, "Label1");
    daylighthours = Named(this, "daylighthours");
    twilighthours = Named(this, "twilighthours");
    Label4 = Named(this, "Label4");
    grid->addWidget(Label1, row, 0);
    grid->addWidget(daylighthours, row, 1);
    grid->addWidget(twilighthours, row, 2);
    grid->addWidget(Label4, row++, 3);
    grid->addWidget(Named(this, "clock", QStringLiteral("Times: ") + table.clockText() +
                                             (table.summerTime ? QStringLiteral(" (summer time)") : QString())),
                    row++, 0, 1, 4);
    grid->addWidget(Named(this, "moonheading", QStringLiteral("LUNAR PHASES")), row++, 0);
    QStringList phases;
    for (const QString& text : table.phases.texts)
        phases << text;
    Label2 = Named(this, "Label2", phases.join(QLatin1Char('\n')));
    grid->addWidget(Label2, row++, 0, 1, 4);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // The range runs from day 1 to the number of days, and never below 1 even for an empty table.
    // One step is a day and a page step is a week.
    VScroll1->setRange(1, std::max<int>(1, table.days.size()));
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(7);
    // The scroll bar takes column 4 across every row above the buttons.
    grid->addWidget(VScroll1, 0, 4, row, 1);
    auto* printButton = new QPushButton(QStringLiteral("Print"), this);
    printButton->setObjectName(QStringLiteral("cmdsunprint"));
    auto* ok = new QPushButton(QStringLiteral("O.K."), this);
    ok->setObjectName(QStringLiteral("cancel"));
    grid->addWidget(printButton, row, 0);
    grid->addWidget(ok, row, 3);
    connect(VScroll1, &QScrollBar::valueChanged, this, &Frmriseresults::ShowDay);
    connect(printButton, &QPushButton::clicked, this, [print] {
        if (print)
            print();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Keeps the first day inside the table: 31 in a 30-day month becomes 30, and 0 becomes 1.
    // setValue emits valueChanged only when the value changes, and after setRange the value is
    // already 1, so ShowDay is also called directly.
    const int day = std::clamp(dayShown, 1, std::max<int>(1, table.days.size()));
    VScroll1->setValue(day);
    ShowDay(day);
}

void Frmriseresults::ShowDay(int day)
{
    // Ignores days outside the table; with an empty table every day is ignored and the labels stay
    // blank.
    if (day < 1 || day > table_.days.size())
        return;
    shownDay_ = day;
    const TideWindow::SunDay& d = table_.days[day - 1];
    using namespace TideWindow;
    // Each day's events are indexed by the SunEvent value.
    auto e = [&](SunEvent ev) { return d.events[size_t(ev)]; };
    risedate->setText(d.dateText);
    nautdawn->setText(SunEventText(e(NauticalDawn)));
    civildawn->setText(SunEventText(e(CivilDawn)));
    risetime->setText(SunEventText(e(Sunrise)));
    settime->setText(SunEventText(e(Sunset)));
    civildusk->setText(SunEventText(e(CivilDusk)));
    nautdusk->setText(SunEventText(e(NauticalDusk)));
    // When LengthBetween gives no length, both the caption and the value are cleared rather than
    // left over from the previously shown day.
    if (const auto l = LengthBetween(e(Sunrise), e(Sunset))) {
        Label1->setText(QStringLiteral("Daylight hours"));
        daylighthours->setText(CMQuorvel1::HoursToHHMM(float(*l)));
    } else {
        Label1->clear();
        daylighthours->clear();
    }
    if (const auto t = LengthBetween(e(CivilDawn), e(CivilDusk))) {
        // This label and the "(" prefix below read together as "(hh:mm incl. civil twilight)"
        // across two grid cells.
        Label4->setText(QStringLiteral("incl. civil twilight)"));
        twilighthours->setText(QStringLiteral("(") + CMQuorvel1::HoursToHHMM(float(*t)));
    } else {
        Label4->clear();
        twilighthours->clear();
    }
}
