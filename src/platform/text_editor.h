#pragma once
// Opening a file in the user's text editor, for files the user is asked to
// look at or correct (exported and imported route text).
//
// The program is the per-user setting "TextEditor" (section "Settings"), a
// program path or name started with the file's path as its one argument;
// without it the desktop's handler of the file opens it. Never through a
// shell, so a path with blanks, quotes or ";" is one argument whatever it
// holds. Returns at once, without waiting for the editor.
#include <QString>
#include <functional>

namespace Platform {

struct TextEditorRequest {
    QString program;  // the "TextEditor" setting, trimmed; empty for the desktop's handler
    QString path;
};

// False when the editor could not be started.
bool OpenInTextEditor(const QString& path);

// Tests answer the request instead of starting a program. Returns the
// handler it replaces.
using TextEditorHandler = std::function<bool(const TextEditorRequest&)>;
TextEditorHandler SetTextEditorHandler(TextEditorHandler handler);

}  // namespace Platform
