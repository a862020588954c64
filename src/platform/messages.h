#pragma once
// Message boxes, input boxes and file dialogs go through these functions so
// that the windows show real dialogs while tests answer and record them.
// This header needs only QtCore: computation code may report through it.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

inline const QString kTitle = QStringLiteral("Quorvel");

struct MessageRequest {
    QString text;
    QString title = kTitle;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

struct InputRequest {
    QString prompt;
    QString title = kTitle;
    QString defaultText;
};

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString caption;
    QString folder;    // start folder
    QString fileName;  // proposed name (Save) or pattern
    QString filter;    // Qt filter text, e.g. "GPX files (*.gpx);;All files (*)"
    // Save: the toolkit's own "replace?" question is off when the caller
    // asks its own overwrite question afterwards.
    bool confirmOverwrite = true;
    // Open: a name that does not exist yet may be typed (the caller creates it).
    bool acceptNewName = false;
};

using MessageHandler = std::function<MsgResult(const MessageRequest&)>;
using InputHandler = std::function<std::optional<QString>(const InputRequest&)>;
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest&)>;

// Shows a message box and returns the button pressed. Without a handler
// (command-line use) the text goes to standard error and the first button
// is taken.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 const QString& title = kTitle, MsgIcon icon = MsgIcon::None);
MsgResult MsgBox(const MessageRequest& request);
// What a message comes to when no handler is installed: the text goes to
// standard error and the first button is taken.
MsgResult Unanswered(const MessageRequest& request);

// Asks for a line of text; nothing when the user cancels.
std::optional<QString> InputBox(const InputRequest& request);

// Asks for a file (or folder); nothing when the user cancels.
std::optional<QString> FileDialog(const FileDialogRequest& request);

// Install the handlers; each returns the one it replaces.
MessageHandler SetMessageHandler(MessageHandler handler);
InputHandler SetInputHandler(InputHandler handler);
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Reports a failure once per key: the first call with a key shows the
// message, later ones are ignored until ResetReportOnce(key). For errors met
// in loops and repaints that must not flood the user.
void ReportOnce(const QString& key, const QString& text, const QString& title = kTitle);
void ResetReportOnce(const QString& key = {});

}  // namespace Platform
