#include "platform/messages.h"

#include <QSet>
#include <cstdio>

namespace Platform {
namespace {

MessageHandler& messageHandler()
{
    static MessageHandler h;
    return h;
}
InputHandler& inputHandler()
{
    static InputHandler h;
    return h;
}
FileDialogHandler& fileDialogHandler()
{
    static FileDialogHandler h;
    return h;
}
QSet<QString>& reported()
{
    static QSet<QString> keys;
    return keys;
}

MsgResult firstButton(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    }
    return MsgResult::Ok;
}

}  // namespace

MsgResult Unanswered(const MessageRequest& request)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
    return firstButton(request.buttons);
}

MsgResult MsgBox(const MessageRequest& request)
{
    if (auto& h = messageHandler())
        return h(request);
    return Unanswered(request);
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon)
{
    return MsgBox(MessageRequest{text, title, buttons, icon});
}

std::optional<QString> InputBox(const InputRequest& request)
{
    if (auto& h = inputHandler())
        return h(request);
    return std::nullopt;
}

std::optional<QString> FileDialog(const FileDialogRequest& request)
{
    if (auto& h = fileDialogHandler())
        return h(request);
    return std::nullopt;
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(messageHandler(), std::move(handler));
}
InputHandler SetInputHandler(InputHandler handler)
{
    return std::exchange(inputHandler(), std::move(handler));
}
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(fileDialogHandler(), std::move(handler));
}

void ReportOnce(const QString& key, const QString& text, const QString& title)
{
    if (reported().contains(key))
        return;
    reported().insert(key);
    MsgBox(text, MsgButtons::Ok, title);
}

void ResetReportOnce(const QString& key)
{
    if (key.isEmpty())
        reported().clear();
    else
        reported().remove(key);
}

}  // namespace Platform
