// A harmonic stream model (.l27, 156-byte records), loaded as at start,
// with the streams of every usable point computed for a fixed date.
#include "fuzz_support.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"

#include <QFileInfo>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace TidalModelBits;
    FuzzSupport::EnsureCoreApp();
    const QString path = FuzzSupport::WriteTempFile(QStringLiteral("model.l27"), FuzzSupport::Bytes(data, size));
    TidalModelState model;
    const LoadResult r = LoadTidalModel(model, SelectedTimeState().Selected(), QFileInfo(path).path(), QFileInfo(path).fileName());
    r.RefusedText(QStringLiteral("model.l27"));
    for (const TidalModelPoint& p : model.ModelPoints) {
        if (!ModelPointProblem(p))
            ModelStreamAt(p, Moment::FromDayOfYear(2024, 172, 13.5f));
    }
    return 0;
}
