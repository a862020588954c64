#include "weather/grib_request.h"

#include "platform/settings.h"

#include <cmath>

namespace GribRequest {

namespace {

// The smallest multiple of 0.5 strictly above |v|, in its shortest form.
QString halfDegreeAbove(double v)
{
    const double a = std::abs(v);
    const double whole = std::floor(a);
    const double m = (a - whole) < 0.5 ? whole + 0.5 : whole + 1.0;
    return QString::number(m, 'g', 10);
}

QString edge(float value, double shift, const char* negative, const char* positive, const char* sep)
{
    // In double: 50.2f - 0.5 must not land a hair below a half degree.
    const double v = std::round((double(value) + shift) * 1e4) / 1e4;
    return halfDegreeAbove(v) + QLatin1String(v < 0 ? negative : positive) + QLatin1String(sep);
}

}  // namespace

QString RequestText(const CMQuorvel1::Position& upperLeft, const CMQuorvel1::Position& lowerRight)
{
    // The edges as the chart's calibration holds them, in 32 bits.
    const float upperLat = static_cast<float>(upperLeft.lat);
    const float leftLon = static_cast<float>(upperLeft.lon);
    const float lowerLat = static_cast<float>(lowerRight.lat);
    const float rightLon = static_cast<float>(lowerRight.lon);
    QString hours;
    for (int h = 0; h <= 120; h += 3)
        hours += (h ? QStringLiteral(",") : QString()) + QString::number(h);
    return QStringLiteral("send gfs:") + edge(lowerLat, -0.5, "S", "N", ",") + edge(upperLat, 0.5, "S", "N", ",") +
           edge(leftLon, -0.5, "W", "E", ",") + edge(rightLon, 0.5, "W", "E", "|") + QStringLiteral("0.25,0.25|") +
           hours + QStringLiteral("|WIND");
}

QString ServiceAddress()
{
    return Platform::GetSetting(QStringLiteral("Wind"), QStringLiteral("SaildocsAddress"),
                                QStringLiteral("query@saildocs.com"))
        .toString();
}

QStringList Instructions(const QString& address)
{
    return {
        QStringLiteral("A request for a GRIB file for this chart area"),
        QStringLiteral("has been put into the PC's clipboard."),
        QStringLiteral("send an email to : "),
        QStringLiteral("     ") + address,
        QStringLiteral("with a title of 'grib' and paste only the contents"),
        QStringLiteral("of the clipboard into the body of the email."),
        QStringLiteral("A reply can be expected by return with the"),
        QStringLiteral("grib data as an attachment."),
        QStringLiteral("Save the attachments to your PC and navigate to"),
        QStringLiteral("it in the Grib Import window."),
    };
}

}  // namespace GribRequest
