#include "platform/message_watch.h"

#include <utility>

namespace Platform {

MessageWatch::MessageWatch()
{
    oldMessage_ = SetMessageHandler([this](const MessageRequest& r) {
        raised_ = true;
        return oldMessage_ ? oldMessage_(r) : Unanswered(r);
    });
    oldInput_ = SetInputHandler([this](const InputRequest& r) {
        raised_ = true;
        return oldInput_ ? oldInput_(r) : std::nullopt;
    });
    oldFile_ = SetFileDialogHandler([this](const FileDialogRequest& r) {
        raised_ = true;
        return oldFile_ ? oldFile_(r) : std::nullopt;
    });
}

MessageWatch::~MessageWatch()
{
    SetMessageHandler(std::move(oldMessage_));
    SetInputHandler(std::move(oldInput_));
    SetFileDialogHandler(std::move(oldFile_));
}

}  // namespace Platform
