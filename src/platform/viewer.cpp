/*
 * Opens a file in a viewer, trying in order a test handler, the KmlViewer setting's program, the
 * installed desktop opener, and xdg-open. The handler and opener live in function-local statics
 * made on first use; the setters swap in a new one and hand back the old.
 */
#include "platform/viewer.h"

#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <utility>

namespace Platform {
namespace {
ViewerHandler& handler()
{
    static ViewerHandler h;
    return h;
}
DesktopFileOpener& desktopOpener()
{
    static DesktopFileOpener o;
    return o;
}
}  // namespace

bool OpenInViewer(const QString& path)
{
    if (path.isEmpty())
        return false;
    const ViewerRequest request{
        GetSetting(QStringLiteral("Settings"), QStringLiteral("KmlViewer")).toString().trimmed(), path};
    // A handler answers even when a program is set.
    if (handler())
        return handler()(request);
    if (!request.program.isEmpty())
        return QProcess::startDetached(request.program, {request.path});
    if (desktopOpener())
        return desktopOpener()(request.path);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {request.path});
}

QString NoViewerText(const QString& path)
{
    return QStringLiteral("No program is set up to show KML files. The file is in %1.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

ViewerHandler SetViewerHandler(ViewerHandler h) { return std::exchange(handler(), std::move(h)); }

DesktopFileOpener SetDesktopFileOpener(DesktopFileOpener o) { return std::exchange(desktopOpener(), std::move(o)); }

}  // namespace Platform
