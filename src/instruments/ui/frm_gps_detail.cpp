/*
 * Builds the GPS details window from positions given in twips and converted to pixels. ShowGpsData
 * then fills it with the fix, the course to a waypoint, and the monitor and port text it is given.
 * Each time the window is shown or activated, running_ decides the layout. If an RMB waypoint was
 * seen, the waypoint widgets show and the fix rows sit at the top. Otherwise the waypoint widgets
 * hide and the fix rows move down to where the course details begin. Hide NMEA shrinks the window
 * to end just above the text boxes, and Close and a successful save call reloadWaypoints when it
 * is set.
 */
#include "instruments/ui/frm_gps_detail.h"

#include "core/config.h"
#include "core/position_text.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "instruments/monitor_waypoint.h"
#include "platform/messages.h"
#include "platform/ui/window_fit.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace {
// Integer division drops any remainder, so a position that is not a whole number of pixels rounds
// down.
int Px(int twips) { return twips / frmgpsdetail::kTwipsPerPixel; }
// The fixed window width; the height comes from kDesignedHeight.
constexpr int kWidth = 6600;  // twips
}  // namespace

frmgpsdetail::frmgpsdetail(SettingsState& settings, const InstrumentReadings& running, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), running_(running)
{
    setObjectName(QStringLiteral("frmgpsdetail"));
    setWindowTitle(QStringLiteral("GPS Details"));
    // Makes a child label carrying an object name, so each label can be found by that name.
    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // The lefts, tops and widths here are in twips; Place gives every label a height of 240 twips.
    lbllat = Place(label({}, "lbllat"), 120, 120, 2400);
    lblCourseCap = Place(label(QStringLiteral("Course:"), "lblCourseCap"), 2700, 120, 1000);
    lblcourse = Place(label({}, "lblcourse"), 3800, 120, 900);
    Label15 = Place(label(QString::fromUtf8("°T"), "Label15"), 4700, 120, 600);
    lbllong = Place(label({}, "lbllong"), 120, 720, 2400);
    lblSpeedCap = Place(label(QStringLiteral("Speed:"), "lblSpeedCap"), 2700, 720, 1000);
    lblspeed = Place(label({}, "lblspeed"), 3800, 720, 900);
    Label16 = Place(label(QStringLiteral("Kn"), "Label16"), 4700, 720, 600);
    Label7 = Place(label(QStringLiteral("Course Details"), "Label7"), 120, 1440, 3000);
    Label5 = Place(label(QStringLiteral("Off track"), "Label5"), 120, 1920, 1800);
    lblxte = Place(label({}, "lblxte"), 120, 2160, 1800);
    Label4 = Place(label(QStringLiteral("Steer"), "Label4"), 2100, 1920, 1800);
    lblsteerdir = Place(label({}, "lblsteerdir"), 2100, 2160, 1800);
    Label8 = Place(label(QStringLiteral("Distance"), "Label8"), 4080, 1920, 1800);
    lblwaydist = Place(label({}, "lblwaydist"), 4080, 2160, 1800);
    Label6 = Place(label(QStringLiteral("Waypoint"), "Label6"), 120, 2880, 1200);
    Command1 = new QPushButton(QStringLiteral("Save Waypoint to Current File"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Px(1400), Px(2820), Px(3200), Px(400));
    chkHideNmea = new QCheckBox(QStringLiteral("Hide NMEA Details"), this);
    chkHideNmea->setObjectName(QStringLiteral("chkHideNmea"));
    chkHideNmea->setGeometry(Px(4700), Px(3000), Px(1800), Px(300));
    Label12 = Place(label(QStringLiteral("Latitude"), "Label12"), 120, 3480, 1500);
    lblwaylat = Place(label({}, "lblwaylat"), 120, 3720, 1500);
    Label13 = Place(label(QStringLiteral("Longitude"), "Label13"), 1700, 3480, 1600);
    lblwaylong = Place(label({}, "lblwaylong"), 1700, 3720, 1600);
    Label11 = Place(label(QStringLiteral("Name or Number"), "Label11"), 3400, 3480, 1700);
    lblwayname = Place(label({}, "lblwayname"), 3400, 3720, 1700);
    Label14 = Place(label(QString::fromUtf8("Bearing °T"), "Label14"), 5200, 3480, 1300);
    lblwaybearing = Place(label({}, "lblwaybearing"), 5200, 3720, 1300);
    Label17 = Place(label(QStringLiteral("Raw NMEA Data "), "Label17"), 120, 4200, 3000);
    Label9 = Place(label(QStringLiteral("COM Port Status "), "Label9"), 3400, 4200, 3000);
    txtNMEA = new QPlainTextEdit(this);
    txtNMEA->setObjectName(QStringLiteral("txtNMEA"));
    txtNMEA->setReadOnly(true);
    txtNMEA->setGeometry(Px(120), Px(4680), Px(3200), Px(2280));
    txtCommsDetails = new QPlainTextEdit(this);
    txtCommsDetails->setObjectName(QStringLiteral("txtCommsDetails"));
    txtCommsDetails->setReadOnly(true);
    txtCommsDetails->setGeometry(Px(3400), Px(4680), Px(3080), Px(2280));
    cmdExit = new QPushButton(QStringLiteral("Close"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(Px(2700), Px(kExitTop), Px(1200), Px(400));
    // The size is fixed; only chkHideNmea_Click changes the height afterwards.
    setFixedSize(Px(kWidth), Px(kDesignedHeight));
    Platform::WidenButtonsToTheirTexts(*this);

    connect(chkHideNmea, &QCheckBox::clicked, this, &frmgpsdetail::chkHideNmea_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmgpsdetail::cmdExit_Click);
    connect(Command1, &QPushButton::clicked, this, &frmgpsdetail::Command1_Click);
}

QLabel* frmgpsdetail::Place(QLabel* label, int left, int top, int width)
{
    label->setGeometry(Px(left), Px(top), Px(width), Px(240));
    return label;
}

// Every widget that shows or hides with the waypoint: its captions, its values and the save
// button, 17 in all.
std::array<QWidget*, 17> frmgpsdetail::WaypointGroup() const
{
    return {Label4, Label5, Label6, Label7, Label8, Label11, Label12, Label13, Label14,
            lblxte, lblsteerdir, lblwaydist, lblwaylat, lblwaylong, lblwayname, lblwaybearing, Command1};
}

// Moves each widget of a row to the same top, given in twips and converted here; the left
// positions stay.
void frmgpsdetail::MoveRow(const std::array<QWidget*, 4>& row, int top)
{
    for (QWidget* w : row)
        w->move(w->x(), Px(top));
}

// Convert the first and second rows' pixel tops back to twips; because Px truncates, the result is
// a multiple of kTwipsPerPixel.
int frmgpsdetail::RowOneTop() const { return lbllat->y() * kTwipsPerPixel; }
int frmgpsdetail::RowTwoTop() const { return lbllong->y() * kTwipsPerPixel; }

void frmgpsdetail::ShowGPSMonWaySetails()
{
    for (QWidget* w : WaypointGroup())
        w->setVisible(true);
    // With the waypoint shown, the fix rows sit at the top of the window, 480 twips apart.
    MoveRow({lbllat, lblCourseCap, lblcourse, Label15}, 120);
    MoveRow({lbllong, lblSpeedCap, lblspeed, Label16}, 600);
}

void frmgpsdetail::HideGPSMonWaySetails()
{
    for (QWidget* w : WaypointGroup())
        w->setVisible(false);
    // Label7 keeps its place while hidden, so its top marks where the course details began; the
    // fix rows take that top and the one 600 twips below.
    const int top = Label7->y() * kTwipsPerPixel;
    MoveRow({lbllat, lblCourseCap, lblcourse, Label15}, top);
    MoveRow({lbllong, lblSpeedCap, lblspeed, Label16}, top + 600);
}

// Chooses the layout from running_ each time it is called, so a waypoint seen or lost since the
// last call changes what is shown.
void frmgpsdetail::Form_Activate()
{
    if (running_.RmbWaypointSeen)
        ShowGPSMonWaySetails();
    else
        HideGPSMonWaySetails();
}

void frmgpsdetail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

// Only gaining activation redoes the layout; losing it changes nothing.
void frmgpsdetail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// When checked, the window ends just above the NMEA box, cutting off both text boxes, and Close
// takes the checkbox's row. The two box captions lie above the cut, so they are hidden here. When
// unchecked, the designed height and Close's place return.
void frmgpsdetail::chkHideNmea_Click()
{
    if (chkHideNmea->isChecked()) {
        setFixedHeight(txtNMEA->y());
        cmdExit->move(cmdExit->x(), chkHideNmea->y());
        Label17->hide();
        Label9->hide();
    } else {
        setFixedHeight(Px(kDesignedHeight));
        cmdExit->move(cmdExit->x(), Px(kExitTop));
        Label17->show();
        Label9->show();
    }
}

void frmgpsdetail::cmdExit_Click()
{
    // reloadWaypoints runs, when it is set, before the window hides.
    if (reloadWaypoints)
        reloadWaypoints();
    hide();
}

void frmgpsdetail::Command1_Click()
{
    // The position is rebuilt from the waypoint captions on display, so only a waypoint already
    // shown can be saved, under the name shown with it.
    const std::optional<CMQuorvel1::Position> fix =
        Instruments::WaypointFromCaptions(lblwaylat->text(), lblwaylong->text());
    if (!fix) {
        Platform::MsgBox(QStringLiteral("No waypoint received"));
        return;
    }
    ConfigRecord& config = settings_.Config;
    // The stored folder and file names are stripped of nulls in the configuration itself, then
    // trimmed of spaces only for building the path.
    config.WaypointFolder = Records::TrimNull(config.WaypointFolder);
    config.WaypointFile = Records::TrimNull(config.WaypointFile);
    const QString folder = config.WaypointFolder.trimmed();
    const QString file = config.WaypointFile.trimmed();
    const QString path = QDir(folder).filePath(file);
    if (const std::optional<QString> problem = Instruments::SaveWaypointToFile(path, lblwayname->text(), *fix)) {
        Platform::MsgBox(QStringLiteral("The waypoint could not be saved to %1: %2").arg(file, *problem));
        return;
    }
    if (reloadWaypoints)
        reloadWaypoints();
}

// Fills the labels from one reading. Without a valid fix, the latitude label says so and the
// longitude is cleared, while course and speed keep their last text.
void frmgpsdetail::ShowGpsData(const InstrumentReadings& state, const Instruments::WaypointLabels& waypoint,
                               const QByteArray& monitorText, const QString& portLines)
{
    if (state.GpsFixValid) {
        lbllat->setText(CMQuorvel1::LatitudeToText(static_cast<float>(state.GpsFix.lat)));
        lbllong->setText(CMQuorvel1::LongitudeToText(static_cast<float>(state.GpsFix.lon)));
        // COG is rounded, taken modulo 360 and padded to three digits: 359.6 rounds to 360 and
        // shows 000, and 5.2 shows 005.
        lblcourse->setText(QStringLiteral("%1").arg(static_cast<int>(std::lround(state.GpsCog)) % 360, 3, 10,
                                                    QLatin1Char('0')));
        // Speed is shown with one decimal, for example 6.25 as 6.2 or 6.3 depending on its binary
        // value.
        lblspeed->setText(QString::number(state.GpsSog, 'f', 1));
    } else {
        lbllat->setText(QStringLiteral("No GPS fix"));
        lbllong->clear();
    }
    lblxte->setText(waypoint.xte);
    // The colour is changed only for a nonzero steerColour, so a zero keeps whatever colour the
    // direction had before.
    lblsteerdir->setText(waypoint.steer);
    // Steer to starboard in green, to port in red.
    if (waypoint.steerColour != 0)
        lblsteerdir->setStyleSheet(waypoint.steerColour > 0 ? QStringLiteral("color: rgb(0, 128, 0)")
                                                            : QStringLiteral("color: rgb(255, 0, 0)"));
    lblwaydist->setText(waypoint.distance);
    lblwayname->setText(waypoint.name);
    lblwaylat->setText(waypoint.lat);
    lblwaylong->setText(waypoint.lon);
    lblwaybearing->setText(waypoint.bearing);
    // New monitor bytes are read as Latin-1 with CRs dropped and added to the box's text. The
    // whole is cut to its last kMonitorMax characters, then the box is reset and scrolled to the
    // end.
    if (!monitorText.isEmpty()) {
        QString all = txtNMEA->toPlainText() + QString::fromLatin1(monitorText).remove('\r');
        if (all.size() > kMonitorMax)
            all = all.right(kMonitorMax);
        txtNMEA->setPlainText(all);
        txtNMEA->verticalScrollBar()->setValue(txtNMEA->verticalScrollBar()->maximum());
    }
    // The details box is rewritten only when the trimmed text differs, so an unchanged report
    // keeps the box's scroll position and selection.
    const QString lines = QString(portLines).remove('\r');
    if (txtCommsDetails->toPlainText() != lines.trimmed())
        txtCommsDetails->setPlainText(lines.trimmed());
}
