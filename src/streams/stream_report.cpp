#include "streams/stream_report.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QTimer>

namespace Streams {
namespace {
int gPainting = 0;
}  // namespace

void Report(const QString& key, const QString& text)
{
    if (gPainting > 0 && QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [key, text] { Platform::ReportOnce(key, text); });
        return;
    }
    Platform::ReportOnce(key, text);
}

PaintingReports::PaintingReports()
{
    ++gPainting;
}

PaintingReports::~PaintingReports()
{
    --gPainting;
}

}  // namespace Streams
