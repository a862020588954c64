// The position typed into the sun dialog, two lines at a time (latitude,
// longitude), as typing and pasting leave them in the boxes: what the boxes
// keep holds only digits, "." and their hemisphere letters and is kept again
// unchanged, and an accepted position lies on the Earth.
#include "tidewindow/tide_outputs.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString Kept(const QString& typed, QChar a, QChar b)
{
    const QString kept = TideWindow::FilterPositionText(typed, a, b);
    for (QChar c : kept)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != a && c != b) {
            std::fprintf(stderr, "\"%s\" kept as \"%s\"\n", qPrintable(typed), qPrintable(kept));
            std::abort();
        }
    if (TideWindow::FilterPositionText(kept, a, b) != kept)
        std::abort();
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        for (bool typed : {false, true}) {
            const QString lat = typed ? Kept(lines[i], QLatin1Char('N'), QLatin1Char('S')) : lines[i];
            const QString lon = typed ? Kept(lines[i + 1], QLatin1Char('E'), QLatin1Char('W')) : lines[i + 1];
            const auto r = TideWindow::CheckSunPosition(lat, lon);
            if (const auto* p = std::get_if<CMQuorvel1::Position>(&r)) {
                if (!(std::fabs(p->lat) < 90) || !(std::fabs(p->lon) < 180)) {
                    std::fprintf(stderr, "\"%s\" \"%s\" accepted as %g %g\n", qPrintable(lat), qPrintable(lon),
                                 p->lat, p->lon);
                    std::abort();
                }
            } else if (std::get<QString>(r).isEmpty()) {
                std::abort();  // a refusal always says why
            }
        }
    }
    return 0;
}
