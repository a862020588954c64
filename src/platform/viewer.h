#pragma once
// Opening an exported document (a KML file) in the user's globe or map
// viewer, for the exports that offer to show what they wrote.
//
// The program is the per-user setting "KmlViewer" (section "Settings"), a
// program path or name started with the file's path as its one argument;
// without it the desktop's handler of the file type opens it (the windows
// install QDesktopServices::openUrl on the file's local URL; without them
// xdg-open is started). Never through a shell, so a path with blanks,
// quotes or ";" is one argument whatever it holds. Returns at once.
#include <QString>
#include <functional>

namespace Platform {

struct ViewerRequest {
    QString program;  // the "KmlViewer" setting, trimmed; empty for the desktop's handler
    QString path;
};

// False when no program could be started for the file.
bool OpenInViewer(const QString& path);

// "No program is set up to show KML files. The file is in <folder>.": what
// a window says when OpenInViewer gave false.
QString NoViewerText(const QString& path);

// Tests answer the request instead of starting a program. Returns the
// handler it replaces.
using ViewerHandler = std::function<bool(const ViewerRequest&)>;
ViewerHandler SetViewerHandler(ViewerHandler handler);

// The desktop's opener of a local file, installed by the windows; returns
// the one it replaces.
using DesktopFileOpener = std::function<bool(const QString& path)>;
DesktopFileOpener SetDesktopFileOpener(DesktopFileOpener opener);

}  // namespace Platform
