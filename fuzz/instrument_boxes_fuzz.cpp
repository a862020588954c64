// The texts typed into the instruments settings' boxes, one a line: every
// conversion takes any text without failing, a number read is finite and
// in range, a port named is one the serial layer numbers or a path, and a
// shown number reads back as the same value.
#include "core/leading_number.h"
#include "instruments/instrument_settings.h"
#include "platform/serial_ports.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void Fail(const char* what, const QString& line)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, qPrintable(line));
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Instruments;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const float leading = CMQuorvel1::LeadingNumber(line).value_or(0.0f);
        if (!std::isfinite(leading))
            Fail("leading number not finite", line);
        if (CMQuorvel1::LeadingNumber(NumberText(leading)).value_or(0.0f) != leading)
            Fail("shown leading number reads back otherwise", line);
        if (const std::optional<float> f = FloatNumber(line)) {
            if (!std::isfinite(*f) || FloatNumber(NumberText(*f)) != f)
                Fail("shown float reads back otherwise", line);
        }
        if (const std::optional<int16_t> w = WholeNumber(line)) {
            if (WholeNumber(QString::number(*w)) != w)
                Fail("whole number reads back otherwise", line);
        }
        if (const std::optional<PortName> p = ParsePortName(line)) {
            if (p->path.isEmpty() ? (p->port < 0 || p->port > Platform::kLastPort) : !p->path.startsWith('/'))
                Fail("port out of range", line);
        }
        const int type = GpsTypePosition(line);
        if (type < 0 || type >= GpsTypeItems().size())
            Fail("type position out of the list", line);
        const int baud = BaudCodeOfGpsType(GpsTypeNumber(line));
        if (baud < 4 || baud > 7)
            Fail("baud code out of range", line);
    }
    return 0;
}
