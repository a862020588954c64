/*
 * Builds the Waypoint dialog for one point and hands the typed name and position back through the
 * Accept callback. The constructor fills three labelled rows from WaypointList::FieldsOf the given
 * point. OK gathers the three texts into a PointFields and closes with accept only when the
 * callback exists and returns true. A refused edit therefore keeps the dialog open for correction.
 */
#include "waypoints/ui/frm_single_way_point.h"

#include "waypoints/ui/waypoint_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSingleWayPoint::frmSingleWayPoint(const GPXWaypoint& point, Accept accept, QWidget* parent)
    : QDialog(parent), accept_(std::move(accept))
{
    setObjectName(QStringLiteral("frmSingleWayPoint"));
    setWindowTitle(QStringLiteral("Waypoint"));
    auto* grid = new QGridLayout(this);
    const WaypointList::PointFields f = WaypointList::FieldsOf(point);
    // Each row holds its label, the names of its widgets, its starting text and the member the new
    // box is stored in, so the loop both lays out and sets txtName_, txtLat_ and txtLong_.
    const struct {
        const char* label;
        const char* labelName;
        const char* name;
        QString text;
        QLineEdit** box;
    } rows[] = {{"Waypoint Name", "Label2", "txtName", f.name, &txtName_},
                {"Latitude", "lblLatitude", "txtLat", f.lat, &txtLat_},
                {"Longitude", "Label1", "txtLong", f.lon, &txtLong_}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), this);
        label->setObjectName(QString::fromLatin1(row.labelName));
        *row.box = new QLineEdit(row.text, this);
        (*row.box)->setObjectName(QString::fromLatin1(row.name));
        grid->addWidget(label, r, 0);
        grid->addWidget(*row.box, r, 1);
        ++r;
    }
    // The filters are attached after the loop, because the boxes exist only once it has run.
    WaypointWidgets::AttachLatitudeFilter(txtLat_);
    WaypointWidgets::AttachLongitudeFilter(txtLong_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // The buttons go on row 3, the row after the three fields.
    grid->addWidget(ok, r, 0);
    grid->addWidget(cancel, r, 1);
    connect(ok, &QPushButton::clicked, this, &frmSingleWayPoint::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    WaypointWidgets::CentreOnScreen(this);
}

void frmSingleWayPoint::cmdOK_Click()
{
    // Only name, lat and lon are filled; any other PointFields members keep their defaults for the
    // callback to deal with.
    WaypointList::PointFields fields;
    fields.name = txtName_->text();
    fields.lat = txtLat_->text();
    fields.lon = txtLong_->text();
    // With no callback, or one that returns false, OK leaves the dialog open.
    if (accept_ && accept_(fields))
        accept();
}
