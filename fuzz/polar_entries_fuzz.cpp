// The entries of the polar editor typed or pasted by the user, one text per
// line: the single-cell checks, "Adjust +/-" over the 31 boxes and the box
// texts. A change let through must name a table angle, an even wind speed
// and a boat speed a table may hold; adjusted boxes must fit their five
// characters and read back whole.
#include "polars/polar_plot.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, qPrintable(text));
    std::abort();
}

void checkChange(const Polars::CellCheck& c, const QString& input)
{
    if (!c.change)
        return;
    const Polars::CellChange& x = *c.change;
    if (x.angle % 5 != 0 || x.angle < 0 || x.angle > 180 || x.windSpeedKn < 2 || x.windSpeedKn > 30 ||
        x.windSpeedKn % 2 != 0 || !(x.value > 0) || Polars::RuleProblem(Polars::kBoatSpeedRule, x.value))
        fail("a change no table may take", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString a = lines.value(0), b = lines.value(1);
    checkChange(Polars::CheckTypedAngleCell(12, a, b), text);
    checkChange(Polars::CheckPickedAngleCell(90, a, b), text);
    if (const auto v = Polars::WholeNumber(a); v && !Polars::RuleProblem(Polars::kBoatSpeedRule, *v)) {
        const QString box = Polars::BoxText(static_cast<float>(*v));
        if (box.size() > Polars::kBoxLength || !Polars::WholeNumber(box))
            fail("a box text that does not fit", box);
    }
    QStringList boxes = lines.mid(1, Polars::kBoxCount);
    while (boxes.size() < Polars::kBoxCount)
        boxes << QString();
    if (!Polars::AdjustBoxes(boxes, a)) {
        for (const QString& box : boxes)
            if (box.size() > Polars::kBoxLength || !Polars::WholeNumber(box))
                fail("an adjusted box that does not fit", box);
    }
    return 0;
}
