#pragma once
// The checks and text pieces shared by the passage calculators: the
// departure time typed by the navigator, the leg speeds, the course to
// steer (magnetic, with leeway) and the lines that list a route's legs.
#include "core/route_records.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Passage {

// A number in its shortest plain decimal form ("5", "5.5", "0.75").
QString PlainNumber(float value);
// "5 Jun 2026": day of month, month abbreviation, year; empty for a day the
// year does not have.
QString DateText(int dayOfYear, int year);
// Two digits with a leading zero ("07"), more when the number needs them.
QString TwoDigits(int n);

// The departure time typed as "HH:MM" (blanks around it ignored). `hours`
// is set when accepted; otherwise `message` says why and `beep` whether
// the refusal beeps first.
struct DepartureTime {
    std::optional<float> hours;  // hours + minutes / 60
    QString message;
    bool beep = false;
};
DepartureTime ParseDepartureTime(const QString& text);

// The speed check of the legs (the last point has no leg and is not
// checked). A leg at 0.5 kn or below refuses the calculation; one below
// 1.0 kn asks first. Waypoints are numbered from 1.
struct SpeedQuestion {
    bool refused = false;  // `text` is the refusal; otherwise a Yes/No question
    QString text;
};
QVector<SpeedQuestion> CheckLegSpeeds(const QVector<RouteLeg>& route);

// The course to steer in degrees magnetic from a true course: less the
// variation (east positive), then less the leeway on a port-tack leg
// (side 1) or plus it on a starboard-tack leg (side 2); in [0, 360).
float CourseToSteer(float trueCourseDeg, float variationDeg, int leewaySide, bool leewayApplied, float leewayDeg);

// The four lines of each leg as the calculator windows list them
// ("From   :", "To      :", "Speed : ", " "), and the route total (nm).
QStringList LegListLines(const QVector<RouteLeg>& route, float* totalNm = nullptr, bool blankFourth = true);

// The reference ports' high and low waters of a day as the results texts
// end with them: "Port Name <name>", "HH:MM<TAB>height" per turning point,
// then " ".
struct PortTurningPoints {
    QString portName;
    QStringList lines;  // "HH:MM\theight"
};
QStringList RefPortBlock(const QVector<PortTurningPoints>& ports);

}  // namespace Passage
