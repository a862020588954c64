#include "platform/text_editor.h"

#include "platform/settings.h"
#include "platform/wrappers.h"

#include <QProcess>
#include <QUrl>
#include <utility>

namespace Platform {
namespace {
TextEditorHandler& handler()
{
    static TextEditorHandler h;
    return h;
}
}  // namespace

bool OpenInTextEditor(const QString& path)
{
    if (path.isEmpty())
        return false;
    const TextEditorRequest request{
        GetSetting(QStringLiteral("Settings"), QStringLiteral("TextEditor")).toString().trimmed(), path};
    if (handler())
        return handler()(request);
    if (!request.program.isEmpty())
        return QProcess::startDetached(request.program, {request.path});
    // The desktop's handler of the file (the windows install QDesktopServices).
    modLaunchIE::LaunchBrowser(QUrl::fromLocalFile(request.path).toString());
    return true;
}

TextEditorHandler SetTextEditorHandler(TextEditorHandler h) { return std::exchange(handler(), std::move(h)); }

}  // namespace Platform
