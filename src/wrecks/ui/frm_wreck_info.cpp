/*
 * Shows, one at a time, the wrecks whose ids sit in the sea area's FilterWreckIds, with their rows
 * read by WreckDetails. The constructor builds the widgets and calls load, which copies the ids
 * and shows the first. Next and Previous move WreckIndex and call showAt, which empties the fields
 * and runs getWreckDetails. Each wreck shown writes its values, report lines and chart highlight
 * back into the area and chart view, and updateButtons then enables the user-site and GPS buttons.
 * The clipboard and GPS buttons work from what the last show left in shown_ and in the area.
 */
#include "wrecks/ui/frm_wreck_info.h"
#include "core/chart_view_state.h"
#include "wrecks/ui/frm_user_sites.h"

#include "charts/sea_area_state.h"

#include "ais/instrument_readings.h"
#include "charts/chart_database.h"
#include "core/config.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "instruments/waypoint_sentence.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmWreckInfo::frmWreckInfo(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                           ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), area_(area), settings_(settings), running_(running), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmWreckInfo"));
    setWindowTitle(QStringLiteral("UK Wreck Information"));
    setModal(true);

    // Gives each widget its object name and returns it as a QWidget, which is why each result is
    // cast back to its own widget type below.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    lstRecords = static_cast<QListWidget*>(named(new QListWidget(this), "lstRecords"));
    lstRecords->setMinimumWidth(560);
    txtName = static_cast<QLineEdit*>(named(new QLineEdit(this), "txtName"));
    txtCircumstances = static_cast<QPlainTextEdit*>(named(new QPlainTextEdit(this), "txtCircumstances"));
    txtCircumstances->setPlaceholderText(QStringLiteral("Circumstances of Loss"));
    txtSurveyDetails = static_cast<QPlainTextEdit*>(named(new QPlainTextEdit(this), "txtSurveyDetails"));
    txtSurveyDetails->setPlaceholderText(QStringLiteral("Survey Details"));
    auto* lblSurveyDetails = named(new QLabel(QStringLiteral("Survey Details"), this), "lblSurveyDetails");

    frmNextPrev = static_cast<QGroupBox*>(
        named(new QGroupBox(QStringLiteral("Nearby sites (within search the radius)"), this), "frmNextPrev"));
    cmdPrev = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("<< Previous"), frmNextPrev), "cmdPrev"));
    cmdNext = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("Next >>"), frmNextPrev), "cmdNext"));
    auto* nav = new QHBoxLayout(frmNextPrev);
    nav->addWidget(cmdPrev);
    nav->addWidget(cmdNext);

    auto* frmUtility = named(new QGroupBox(this), "frmUtility");
    cmdClipboard = static_cast<QPushButton*>(
        named(new QPushButton(QStringLiteral("Details to Clipboard"), frmUtility), "cmdClipboard"));
    cmdUserSites = static_cast<QPushButton*>(
        named(new QPushButton(QStringLiteral("Copy to User Sites"), frmUtility), "cmdUserSites"));
    cmdGPS = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("Send Coords to GPS"), frmUtility), "cmdGPS"));
    auto* util = new QHBoxLayout(frmUtility);
    util->addWidget(cmdClipboard);
    util->addWidget(cmdUserSites);
    util->addWidget(cmdGPS);

    chkUseUKHORef = static_cast<QCheckBox*>(named(new QCheckBox(this), "chkUseUKHORef"));
    cmdOK = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("OK"), this), "cmdOK"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(txtName, 0, 0);
    // The record list spans rows 1 to 3 of column 0, level with the circumstances, the survey
    // label and the survey text in column 1.
    grid->addWidget(lstRecords, 1, 0, 3, 1);
    grid->addWidget(txtCircumstances, 1, 1);
    grid->addWidget(lblSurveyDetails, 2, 1);
    grid->addWidget(txtSurveyDetails, 3, 1);
    grid->addWidget(frmNextPrev, 4, 0);
    grid->addWidget(frmUtility, 4, 1);
    grid->addWidget(chkUseUKHORef, 5, 0);
    grid->addWidget(cmdOK, 5, 1, Qt::AlignRight);

    connect(cmdNext, &QPushButton::clicked, this, &frmWreckInfo::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmWreckInfo::cmdPrev_Click);
    connect(cmdClipboard, &QPushButton::clicked, this, &frmWreckInfo::cmdClipboard_Click);
    connect(cmdGPS, &QPushButton::clicked, this, &frmWreckInfo::cmdGPS_Click);
    connect(cmdUserSites, &QPushButton::clicked, this, &frmWreckInfo::cmdUserSites_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Runs last, after the signals are connected, so the first wreck is already shown and the
    // buttons are set when exec starts.
    load();
}

void frmWreckInfo::Open(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                        ChartViewState& chartView, QWidget* parent,
                        const std::function<void()>& refresh)
{
    // A local dialog: exec blocks until OK or close, and the window is destroyed when Open
    // returns.
    frmWreckInfo w(area, settings, running, chartView, parent);
    w.exec();
    // An empty std::function is skipped, so callers may pass no refresh.
    if (refresh)
        refresh();
}

// The configured chart name, after TrimNull and with surrounding white space removed; it is passed
// to ReadWreckRows for every wreck shown.
QString frmWreckInfo::chartName() const { return Records::TrimNull(settings_.Config.ChartName).trimmed(); }

void frmWreckInfo::load()
{
    chkUseUKHORef->setText(QStringLiteral("Waypt/GPS Name to use UKHO ref\r\nNo. (Unchecked uses wreck name)"));
    chkUseUKHORef->setChecked(false);
    txtName->clear();
    // A copy: later changes to the area's FilterWreckIds do not reach the open window, and every
    // index below counts into this copy.
    ids_ = area_.FilterWreckIds;
    // Next, Previous and their group show only with two or more wrecks; with one or none there is
    // nowhere to move.
    const bool several = ids_.size() >= 2;
    frmNextPrev->setVisible(several);
    cmdPrev->setVisible(several);
    cmdNext->setVisible(several);
    WreckIndex = 0;
    // With no ids nothing is read and the fields stay empty; updateButtons then disables both
    // action buttons.
    if (!ids_.isEmpty()) {
        showAt(0);
        // A wreck named "UNKNOWN" gets the UKHO reference box checked; this only ever checks the
        // box and never clears it.
        if (shown_.wreckName == QLatin1String("UNKNOWN"))
            chkUseUKHORef->setChecked(true);
        if (lstRecords->count() > 0)
            lstRecords->setCurrentRow(0);
    }
    updateButtons();
}

void frmWreckInfo::clearShown()
{
    lstRecords->clear();
    txtName->clear();
    txtCircumstances->clear();
    txtSurveyDetails->clear();
    // shown_ is reset as well, so a wreck that returns no rows leaves hasPosition false and the
    // GPS button disabled.
    shown_ = {};
}

void frmWreckInfo::showAt(int index)
{
    clearShown();
    // Precondition: index lies within ids_; the callers keep it between 0 and size - 1.
    getWreckDetails(ids_[index], chartName());
}

void frmWreckInfo::getWreckDetails(int32_t id, const QString& chart)
{
    // A read error is shown but does not stop the method: any rows that came back are still
    // applied, and the report lines are rebuilt either way.
    const WreckDetails::RowsRead read = WreckDetails::ReadWreckRows(chart, id);
    if (!read.error.isEmpty())
        Platform::MsgBox(read.error, Platform::MsgButtons::Ok, WreckDetails::kReadTitle);
    // Starts from the current shown_ with its lines dropped, so ApplyRow adds each row's lines and
    // fills the other fields; shown_ is replaced only when at least one row came back.
    WreckDetails::Shown s = shown_;
    s.lines.clear();
    for (const WreckDetails::Row& row : read.rows)
        WreckDetails::ApplyRow(row, s);
    // With no rows the widgets stay as clearShown left them, and the chart highlight keeps its
    // previous state.
    if (!read.rows.isEmpty()) {
        shown_ = s;
        lstRecords->addItems(s.lines);
        txtName->setText(s.name);
        txtCircumstances->setPlainText(s.circumstances);
        txtSurveyDetails->setPlainText(s.survey);
        area_.WreckDetailValues = s.transfer;
        // The chart's highlight follows the wreck shown; a wreck without a
        // position has none.
        chartView_.HighlightOn = s.hasPosition;
        if (s.hasPosition)
            chartView_.Highlight = CMQuorvel1::RoundedTo32(s.wreckPosition);
    }
    // The report is rebuilt from the widgets rather than from s, so it matches what is on screen,
    // empty fields included.
    QStringList lines;
    for (int i = 0; i < lstRecords->count(); ++i)
        lines << lstRecords->item(i)->text();
    area_.WreckSurveyLines = WreckDetails::BuildReportLines(lines, txtCircumstances->toPlainText(),
                                                            txtSurveyDetails->toPlainText());
    // Rerun after every show, because the GPS button depends on the wreck shown having a position.
    updateButtons();
}

void frmWreckInfo::updateButtons()
{
    cmdUserSites->setVisible(true);
    // Copying to user sites only needs a wreck list; GPS also needs GPS enabled in the running
    // readings and a position for the wreck shown.
    cmdUserSites->setEnabled(!ids_.isEmpty());
    cmdGPS->setVisible(true);
    cmdGPS->setEnabled(running_.GpsEnabled && !ids_.isEmpty() && shown_.hasPosition);
}

void frmWreckInfo::cmdUserSites_Click()
{
    // The editor adds the wreck shown as a new site as it opens, and shows
    // it as the last one.
    area_.SetDiveSiteEntryMode(4);
    frmUserSites::Open(area_, settings_, running_, chartView_, this);
}

void frmWreckInfo::cmdNext_Click()
{
    // Moves forward and stops at the last wreck, hiding Next there. With 3 ids and WreckIndex 1,
    // the index becomes 2, which is not below n - 1 = 2, so it stays 2 and Next hides; from 0 it
    // becomes 1 and both buttons show.
    const int n = static_cast<int>(ids_.size());
    if (n == 0)
        return;
    ++WreckIndex;
    if (WreckIndex < n - 1) {
        cmdPrev->setVisible(true);
        cmdNext->setVisible(true);
    } else {
        WreckIndex = n - 1;
        cmdNext->setVisible(false);
    }
    showAt(WreckIndex);
}

void frmWreckInfo::cmdPrev_Click()
{
    const int n = static_cast<int>(ids_.size());
    if (n == 0)
        return;
    // Clamped at 0, so Previous on the first wreck shows it again. Any step back leaves WreckIndex
    // below n - 1, so Next reappears.
    WreckIndex = std::max(0, WreckIndex - 1);
    if (WreckIndex < n - 1) {
        cmdPrev->setVisible(true);
        cmdNext->setVisible(true);
    } else {
        WreckIndex = n - 1;
        cmdNext->setVisible(false);
    }
    showAt(WreckIndex);
    // As in load, the name "UNKNOWN" checks the UKHO box, and the first record line is selected.
    if (shown_.wreckName == QLatin1String("UNKNOWN"))
        chkUseUKHORef->setChecked(true);
    if (lstRecords->count() > 0)
        lstRecords->setCurrentRow(0);
}

void frmWreckInfo::cmdClipboard_Click()
{
    QClipboard* c = QGuiApplication::clipboard();
    // The clipboard is emptied first, then given the text WreckDetails makes from the report lines
    // that the last getWreckDetails stored in the area.
    c->clear();
    c->setText(WreckDetails::ClipboardText(area_.WreckSurveyLines));
}

void frmWreckInfo::cmdGPS_Click()
{
    // The same test as the button's enabled state, so a direct call without a positioned wreck
    // sends nothing.
    if (ids_.isEmpty() || !shown_.hasPosition)
        return;
    // The waypoint takes shown_.wreckName and the shown wreck's latitude and longitude, and is
    // built for the configured receiver type.
    const WaypointSentence::Built b = WaypointSentence::BuildWaypointSentence(
        WaypointSentence::ReceiverType(settings_.Config.GpsType), shown_.wreckName, shown_.wreckPosition.lat,
        shown_.wreckPosition.lon);
    // A sentence that failed to build is never sent; its error takes the place of the send result,
    // and either problem is shown in one message box.
    const std::optional<QString> problem =
        b.ok() ? WaypointSentence::SendToGps(running_, settings_.Config.GpsPort, b.sentence) : b.error;
    if (problem)
        Platform::MsgBox(*problem, Platform::MsgButtons::Ok);
}
