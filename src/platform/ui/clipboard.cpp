#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Platform {

std::optional<QString> CopyTextToClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return QStringLiteral("There is no clipboard to copy to.");
    clipboard->clear();
    clipboard->setText(text);
    if (clipboard->text() != text)
        return QStringLiteral("The clipboard did not take the text.");
    return std::nullopt;
}

}  // namespace Platform
