#pragma once
// The name, latitude and longitude boxes with which the route dialogs change
// a point, each with its clear button. A box whose text is still the one
// shown for the selected point keeps that point's exact coordinate (the
// text shows minutes to two decimals only).
#include "exchange/gpx_waypoint.h"

#include <QGroupBox>
#include <optional>

class QLineEdit;
class QPushButton;

namespace RouteDialogs {

class PointEntry : public QGroupBox {
public:
    PointEntry(const QString& title, QWidget* parent);

    // Shows a point in the boxes.
    void showPoint(const GPXWaypoint& w);
    void clearBoxes();
    // The typed point: `base` with the typed name (padded to its field),
    // latitude and longitude; nothing, after the message "Error in Waypoint
    // name, latitude or longitude", when the name is empty or a position
    // text cannot be read.
    std::optional<GPXWaypoint> typedPoint(const GPXWaypoint& base) const;

    QLineEdit* txtWayName = nullptr;
    QLineEdit* txtLat = nullptr;
    QLineEdit* txtLong = nullptr;
    QPushButton* cmdClearName = nullptr;
    QPushButton* cmdClearLat = nullptr;
    QPushButton* cmdClearLon = nullptr;

private:
    // What showPoint put in the position boxes, and the position behind it
    // (at 32-bit precision).
    QString shownLat_, shownLon_;
    CMQuorvel1::Position shownValue_;
};

}  // namespace RouteDialogs
