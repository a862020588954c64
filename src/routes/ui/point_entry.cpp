/*
 * Three boxes (name, latitude and longitude) sit in a grid, each with a clear button. showPoint
 * fills the boxes and remembers the texts it showed and the position behind them. typedPoint
 * checks the boxes and returns `base` with the typed values, reusing the remembered coordinate for
 * any position box whose text is unchanged.
 */
#include "routes/ui/point_entry.h"

#include "core/position_text.h"
#include "platform/messages.h"
#include "routes/ui/route_point_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace RouteDialogs {

PointEntry::PointEntry(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    txtWayName = new QLineEdit(this);
    txtWayName->setObjectName(QStringLiteral("txtWayName"));
    txtLat = new QLineEdit(this);
    txtLat->setObjectName(QStringLiteral("txtLat"));
    txtLong = new QLineEdit(this);
    txtLong->setObjectName(QStringLiteral("txtLong"));
    FilterCoordinateBox(txtLat, true);
    FilterCoordinateBox(txtLong, false);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The tuple carries a pointer to each button member, so one loop both creates the buttons and
    // stores them in their fields.
    for (auto [label, box, clear, name] :
         {std::tuple{"Name", txtWayName, &cmdClearName, "cmdClearName"},
          {"Latitude", txtLat, &cmdClearLat, "cmdClearLat"}, {"Longitude", txtLong, &cmdClearLon, "cmdClearLon"}}) {
        *clear = new QPushButton(QStringLiteral("X"), this);
        (*clear)->setObjectName(QString::fromLatin1(name));
        (*clear)->setFixedWidth(28);
        // Each button clears only its own box.
        connect(*clear, &QPushButton::clicked, box, &QLineEdit::clear);
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(*clear, row++, 2);
    }
}

void PointEntry::showPoint(const GPXWaypoint& w)
{
    txtWayName->setText(GPXBits::FieldText(w.Name));
    shownLat_ = CMQuorvel1::LatitudeToText(w.Pos.lat);
    shownLon_ = CMQuorvel1::LongitudeToText(w.Pos.lon);
    // Stored at 32-bit precision, so an untouched box gives back exactly the stored position.
    shownValue_ = CMQuorvel1::RoundedTo32(w.Pos);
    txtLat->setText(shownLat_);
    txtLong->setText(shownLon_);
}

// The remembered texts are kept, so a box later given the same text again yields the remembered
// coordinate.
void PointEntry::clearBoxes()
{
    txtWayName->clear();
    txtLat->clear();
    txtLong->clear();
}

std::optional<GPXWaypoint> PointEntry::typedPoint(const GPXWaypoint& base) const
{
    const QString lat = txtLat->text().trimmed();
    const QString lon = txtLong->text().trimmed();
    const CMQuorvel1::ParsedCoordinate la = CMQuorvel1::ParseLatitude(lat);
    const CMQuorvel1::ParsedCoordinate lo = CMQuorvel1::ParseLongitude(lon);
    // Position texts of three characters or fewer are rejected even when they parse.
    if (txtWayName->text().trimmed().isEmpty() || lat.size() <= 3 || lon.size() <= 3 || !la.ok() || !lo.ok()) {
        Platform::MsgBox(QStringLiteral("Error in Waypoint name, latitude or longitude"), Platform::MsgButtons::Ok,
                         Platform::kTitle, Platform::MsgIcon::Warning);
        return std::nullopt;
    }
    GPXWaypoint w = base;
    w.Name = GPXBits::FixedField(txtWayName->text(), GPXWaypoint::kTextChars);
    // The comparison uses the untrimmed text, so an unchanged box gives the exact stored value,
    // while any edit, even added spaces, gives the parsed value.
    w.Pos = {!shownLat_.isEmpty() && txtLat->text() == shownLat_ ? static_cast<float>(shownValue_.lat) : *la.value,
             !shownLon_.isEmpty() && txtLong->text() == shownLon_ ? static_cast<float>(shownValue_.lon) : *lo.value};
    return w;
}

}  // namespace RouteDialogs
