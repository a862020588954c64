#include "passage/ui/passage_windows.h"

#include "core/ui/chart_shell.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"
#include "platform/ui/tab_stop_list.h"

#include "ais/instrument_readings.h"
#include "core/route_state.h"
#include "passage/passage_texts.h"
#include "routes/route_editing.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <algorithm>
#include <QClipboard>
#include <QListWidget>

namespace PassageWindows {

namespace {
bool running = false;
}

CalculationGuard::CalculationGuard(ChartShell* chart)
{
    running = true;
    if (chart)
        hold_ = std::make_unique<ClockHold>(*chart);
}

CalculationGuard::~CalculationGuard()
{
    running = false;
    hold_.reset();
}

bool CalculationGuard::Running()
{
    return running;
}

void SetUpResultList(QListWidget* list)
{
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // TABs at fixed stops, each line centred in its row.
    Platform::ShowTabsAtStops(list, {.leftInsetPx = 3, .rightInsetPx = 3, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
}

QStringList ListLines(const QListWidget* list, bool selectedOnly)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!selectedOnly || list->item(i)->isSelected())
            out << list->item(i)->text();
    return out;
}

void CopyLines(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    cb->setText(text);
}

bool LegSpeedsAccepted(const QVector<RouteLeg>& route)
{
    for (const Passage::SpeedQuestion& q : Passage::CheckLegSpeeds(route)) {
        if (q.refused) {
            Platform::MsgBox(q.text);
            return false;
        }
        if (Platform::MsgBox(q.text, Platform::MsgButtons::YesNo) != Platform::MsgResult::Yes)
            return false;
    }
    return true;
}

void PrintLines(const QStringList& lines, QWidget*)
{
    Platform::PrintListOptions options;
    options.font = QApplication::font();
    options.blankLinesBefore = 6;
    if (const auto failure = Platform::PrintLines(lines, options))
        Platform::MsgBox(*failure, Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
}

QLineEdit* NamedBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

bool StartAtGps(RouteState& route, const InstrumentReadings& running)
{
    if (!running.GpsFixValid)
        return false;
    route.CurrentLeg.Start = CMQuorvel1::RoundedTo32(running.GpsFix);
    if (route.Route.isEmpty())
        route.Route.resize(1);
    route.Route[0].Start = CMQuorvel1::RoundedTo32(running.GpsFix);
    route.Route[0].StartName = QStringLiteral("GPS Position");
    route.Route[0].StartSet = true;
    RouteEditing::LinkLegs(route);
    route.Announce();
    return true;
}

void FilterTyped(QLineEdit* box, const QString& keep, bool beep)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box, keep, beep](const QString& text) {
        QString kept;
        bool dropped = false;
        for (const QChar c : text) {
            if (keep.contains(c))
                kept += c;
            else if (c.isLower() && keep.contains(c.toUpper()))
                kept += c.toUpper();
            else
                dropped = true;
        }
        if (kept == text)
            return;
        const int cursor = box->cursorPosition() - int(text.size() - kept.size());
        box->setText(kept);
        box->setCursorPosition(std::max(0, cursor));
        if (dropped && beep)
            QApplication::beep();
    });
}

LegPanel MakeLegPanel(QWidget* parent)
{
    LegPanel p;
    p.frame = new QGroupBox(QStringLiteral("Modify leg details"), parent);
    p.frame->setObjectName(QStringLiteral("frmModifyRoute"));
    p.grid = new QGridLayout(p.frame);
    QWidget* f = p.frame;
    auto box = [f](const char* name) {
        auto* e = new QLineEdit(f);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    p.legNo = new QLabel(QStringLiteral("Leg No. "), f);
    p.grid->addWidget(p.legNo, 0, 0);
    p.grid->addWidget(new QLabel(QStringLiteral("Latitude"), f), 0, 1);
    p.grid->addWidget(new QLabel(QStringLiteral("Longitude"), f), 0, 2);
    p.grid->addWidget(new QLabel(QStringLiteral("Point name"), f), 0, 3);
    p.grid->addWidget(new QLabel(QStringLiteral("From"), f), 1, 0);
    p.grid->addWidget(new QLabel(QStringLiteral("To"), f), 2, 0);
    p.startLat = box("txtroutestartlat");
    p.startLon = box("txtroutestartlong");
    p.startName = box("txtroutestartname");
    p.destLat = box("txtroutedestlat");
    p.destLon = box("txtroutedestlong");
    p.destName = box("txtroutedestname");
    p.speed = box("txtroutespeed");
    FilterTyped(p.startLat, kDigitsAndPoint + QStringLiteral("NS"), false);
    FilterTyped(p.destLat, kDigitsAndPoint + QStringLiteral("NS"), false);
    FilterTyped(p.startLon, kDigitsAndPoint + QStringLiteral("EW"), true);
    FilterTyped(p.destLon, kDigitsAndPoint + QStringLiteral("EW"), true);
    FilterTyped(p.speed, kDigitsAndPoint, false);
    p.grid->addWidget(p.startLat, 1, 1);
    p.grid->addWidget(p.startLon, 1, 2);
    p.grid->addWidget(p.startName, 1, 3);
    p.grid->addWidget(p.destLat, 2, 1);
    p.grid->addWidget(p.destLon, 2, 2);
    p.grid->addWidget(p.destName, 2, 3);
    p.grid->addWidget(new QLabel(QStringLiteral("Leg speed"), f), 3, 0);
    p.grid->addWidget(p.speed, 3, 1);
    p.accept = new QPushButton(QStringLiteral("Accept"), f);
    p.accept->setObjectName(QStringLiteral("cmdmodify"));
    p.accept->setAutoDefault(false);
    p.grid->addWidget(p.accept, 3, 2);
    return p;
}

DepartureLists MakeDepartureLists(QWidget* parent)
{
    DepartureLists d;
    d.time = new QLineEdit(parent);
    d.time->setObjectName(QStringLiteral("rtedeptime"));
    FilterTyped(d.time, QStringLiteral("0123456789:"), true);
    d.hours = new QListWidget(parent);
    d.hours->setObjectName(QStringLiteral("lsthrs"));
    d.minutes = new QListWidget(parent);
    d.minutes->setObjectName(QStringLiteral("lstmins"));
    for (int h = 0; h < 24; ++h)
        d.hours->addItem(QStringLiteral(" ") + Passage::TwoDigits(h) + QStringLiteral("  "));
    for (int m = 0; m < 60; ++m)
        d.minutes->addItem(QStringLiteral(" ") + Passage::TwoDigits(m) + QStringLiteral("  "));
    QLineEdit* time = d.time;
    QListWidget* hours = d.hours;
    QListWidget* minutes = d.minutes;
    QObject::connect(hours, &QListWidget::itemClicked, time, [time, hours] {
        if (hours->currentRow() >= 0)
            time->setText(WithHours(time->text(), hours->currentRow()));
    });
    QObject::connect(minutes, &QListWidget::itemClicked, time, [time, minutes] {
        if (minutes->currentRow() >= 0)
            time->setText(WithMinutes(time->text(), minutes->currentRow()));
    });
    return d;
}

QString WithHours(const QString& time, int hours)
{
    const qsizetype colon = time.indexOf(QLatin1Char(':'));
    QString minutes = colon >= 0 ? time.mid(colon + 1, 2) : time.left(2);
    if (minutes.isEmpty())
        minutes = QStringLiteral("00");
    return Passage::TwoDigits(hours) + QLatin1Char(':') + minutes;
}

QString WithMinutes(const QString& time, int minutes)
{
    return time.left(2) + QLatin1Char(':') + Passage::TwoDigits(minutes);
}

}  // namespace PassageWindows
