#pragma once
// Text onto the system clipboard, checked: the clipboard is cleared and the
// text put on it as plain text, then read back. A clipboard that cannot be
// reached or keeps another text gives a reason, so the window can say so.
#include <QString>
#include <optional>

namespace Platform {

std::optional<QString> CopyTextToClipboard(const QString& text);

}  // namespace Platform
