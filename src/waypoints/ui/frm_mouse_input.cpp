/*
 * Builds the Mouse Input dialog and saves the waypoint typed into it. The constructor lays out
 * five boxes, fills the position boxes from the chart cursor and puts focus on the name. Save runs
 * cmdOK_Click, which checks the name and passes all five fields to WaypointList::CheckFields. It
 * then asks before keeping a zero longitude or latitude, appends the checked point through
 * WaypointFiles::AddToCurrentFile, and closes with accept only when that call returns no error.
 * Cancel rejects without writing anything.
 */
#include "waypoints/ui/frm_mouse_input.h"

#include "core/config.h"
#include "core/position_text.h"
#include "core/chart_view_state.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "waypoints/ui/waypoint_widgets.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmMouseInput::frmMouseInput(WaypointsState& waypoints, const SettingsState& settings,
                             const ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), waypoints_(waypoints), settings_(settings), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmMouseInput"));
    setWindowTitle(QStringLiteral("Mouse Input"));
    auto* grid = new QGridLayout(this);
    // Creates a line edit owned by the dialog and gives it the object name passed in; placing it
    // is left to the grid code below.
    const auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    txtWaypointName_ = box("txtWaypointName");
    txtDescription_ = box("txtDescription");
    txtSymbol_ = box("txtSymbol");
    txtLatitude_ = box("txtLatitude");
    txtLongitude_ = box("txtLongitude");
    // Only the latitude and longitude boxes get the shared input filters; the name, description
    // and symbol boxes take any text.
    WaypointWidgets::AttachLatitudeFilter(txtLatitude_);
    WaypointWidgets::AttachLongitudeFilter(txtLongitude_);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button is an auto-default, so pressing Enter in a box presses neither Save nor
    // Cancel.
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);

    grid->addWidget(new QLabel(QStringLiteral("Waypoint Name"), this), 0, 0);
    grid->addWidget(txtWaypointName_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Coordinates"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Latitude"), this), 2, 0);
    grid->addWidget(txtLatitude_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Longitude"), this), 2, 2);
    grid->addWidget(txtLongitude_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Optional Fields"), this), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Description"), this), 4, 0);
    grid->addWidget(txtDescription_, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Symbol Colours"), this), 5, 0);
    grid->addWidget(txtSymbol_, 5, 1, 1, 3);
    grid->addWidget(save, 6, 2);
    grid->addWidget(cancel, 6, 3);
    connect(save, &QPushButton::clicked, this, &frmMouseInput::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The name, its optional fields and Save first; the position last.
    setTabOrder(txtWaypointName_, txtDescription_);
    setTabOrder(txtDescription_, txtSymbol_);
    setTabOrder(txtSymbol_, save);
    setTabOrder(save, cancel);
    setTabOrder(cancel, txtLatitude_);
    setTabOrder(txtLatitude_, txtLongitude_);
    // The position boxes start at the chart view's cursor, turned into text by the CMQuorvel1
    // converters; the name box gets the focus.
    txtLatitude_->setText(CMQuorvel1::LatitudeToText(chartView_.Cursor.lat));
    txtLongitude_->setText(CMQuorvel1::LongitudeToText(chartView_.Cursor.lon));
    txtWaypointName_->setFocus();
    // The size is fitted to the laid-out contents before centring, so the centring uses the final
    // size.
    adjustSize();
    WaypointWidgets::CentreOnScreen(this);
}

void frmMouseInput::cmdOK_Click()
{
    // The name is trimmed before the empty test, so a name made only of spaces is refused, and a
    // saved name carries no leading or trailing spaces.
    const QString name = txtWaypointName_->text().trimmed();
    if (name.isEmpty()) {
        Platform::MsgBox(QStringLiteral("Point Must have a name"));
        return;
    }
    // CheckFields takes the positions first, then the name, description and symbol; when it yields
    // no point, its problem is shown and nothing is written.
    const WaypointList::FieldCheck check = WaypointList::CheckFields(
        {txtLatitude_->text(), txtLongitude_->text(), name, txtDescription_->text(), txtSymbol_->text()});
    if (!check.point) {
        WaypointWidgets::Show(check.problem);
        return;
    }
    // A position at 0 is real, but more often a slip: ask first.
    if (check.point->Pos.lon == 0 &&
        Platform::MsgBox(QStringLiteral("Longitude = Zero - CONTINUE ANYWAY?"), Platform::MsgButtons::YesNo) !=
            Platform::MsgResult::Yes)
        return;
    // Reached only when the longitude is non-zero or the user answered Yes; a No here also returns
    // with the dialog still open and the file untouched.
    if (check.point->Pos.lat == 0 &&
        Platform::MsgBox(QStringLiteral("Latitude = Zero - CONTINUE ANYWAY?"), Platform::MsgButtons::YesNo) !=
            Platform::MsgResult::Yes)
        return;
    // AddToCurrentFile returns an error text on failure; the message then names the Config's
    // waypoint file, with nulls trimmed, and the dialog stays open so Save can be pressed again.
    if (const std::optional<QString> failed =
            WaypointFiles::AddToCurrentFile(waypoints_, settings_.Config, *check.point)) {
        Platform::MsgBox(QStringLiteral("Mouse Input of waypoint - error file access ") + *failed +
                         QStringLiteral("\r\nFile Name ") + Records::TrimNull(settings_.Config.WaypointFile).trimmed());
        return;
    }
    // Closes only after the point has been written.
    accept();
}
