/*
 * Wraps the platform's file dialog and message box for the windows that save and read point files.
 * ChooseFile turns a Choice into a dialog request and forces the extension onto the chosen name.
 * MayOverwrite asks before an existing file is replaced, and ShowNothingSaved reports a failed
 * write.
 */
#include "exchange/ui/point_file_dialogs.h"

#include "exchange/gpx_route_file.h"
#include "platform/messages.h"

#include <QFileInfo>

namespace PointFileDialogs {

std::optional<QString> ChooseFile(const Choice& choice)
{
    Platform::FileDialogRequest r;
    r.kind = choice.save ? Platform::FileDialogRequest::Kind::Save : Platform::FileDialogRequest::Kind::Open;
    r.caption = choice.caption;
    r.folder = choice.folder;
    r.fileName = choice.fileName;
    r.filter = choice.filter;
    r.confirmOverwrite = false;  // asked by MayOverwrite with the program's own words
    const std::optional<QString> chosen = Platform::FileDialog(r);
    // A path whose last part is blank or only spaces counts as no choice, so the extension is
    // never added to an empty name.
    if (!chosen || QFileInfo(*chosen).fileName().trimmed().isEmpty())
        return std::nullopt;
    return GPXBits::WithExtension(*chosen, choice.extension);
}

bool MayOverwrite(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    return Platform::MsgBox(QStringLiteral("File exist - Overwrite?"), Platform::MsgButtons::YesNo, Platform::kTitle,
                            Platform::MsgIcon::Question) == Platform::MsgResult::Yes;
}

void ShowNothingSaved(const QString& reason)
{
    Platform::MsgBox(QStringLiteral("An error occurred nothing was saved\n") + reason);
}

}  // namespace PointFileDialogs
