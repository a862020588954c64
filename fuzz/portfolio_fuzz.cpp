// A chart portfolio (.xrf, 102-byte records), read as the chart catalogue
// checks it, and its error message.
#include "charts/chart_portfolio.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace GeoTiffChartDeclares;
    FuzzSupport::EnsureCoreApp();
    const QString path = FuzzSupport::WriteTempFile(QStringLiteral("area.xrf"), FuzzSupport::Bytes(data, size));
    const PortfolioRead r = ReadChartPortfolio(path);
    PortfolioErrorText(r);
    for (const ChartPortfolioEntry& e : r.entries)
        EncodePortfolioEntry(e);
    return 0;
}
