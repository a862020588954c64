#pragma once
// The file dialogs of the windows that save and read point files (routes,
// waypoints, their text files): a chosen name gets the file's extension as
// its last suffix, the overwrite question is the program's own, and a
// failed write says that nothing was saved.
#include <QString>
#include <optional>

namespace PointFileDialogs {

// A file chosen in a file dialog that starts in `folder`: the path as
// chosen, its last suffix replaced by `extension` or `extension` added
// (GPXBits::WithExtension: "solent.old.gpx" stays itself); nothing when the
// dialog was cancelled or no name was given. The toolkit's own overwrite
// question is always off (MayOverwrite asks instead).
struct Choice {
    bool save = false;
    QString caption;
    QString filter;     // "GPX file (*.gpx)"
    QString extension;  // ".gpx"
    QString folder;
    QString fileName;   // proposed name
};
std::optional<QString> ChooseFile(const Choice& choice);

// "File exist - Overwrite?" when `path` exists; true when the file may be
// written (it does not exist, or the answer was Yes).
bool MayOverwrite(const QString& path);

// "An error occurred nothing was saved" and the reason.
void ShowNothingSaved(const QString& reason);

}  // namespace PointFileDialogs
