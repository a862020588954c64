#pragma once
// Whether a box was raised while some handling ran (platform/messages.h).
#include "platform/messages.h"

namespace Platform {

// Notes whether a message box, an input box or a file dialog was raised
// while it lives, whoever answers it (the user, a test, standard error): a
// box raised while a mouse button is held takes the button's release with
// it. Watches nest, each putting back the handlers it found.
class MessageWatch {
public:
    MessageWatch();
    ~MessageWatch();
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;
    bool Raised() const { return raised_; }

private:
    bool raised_ = false;
    MessageHandler oldMessage_;
    InputHandler oldInput_;
    FileDialogHandler oldFile_;
};

}  // namespace Platform
