#include "platform/file_names.h"

namespace Platform {

std::optional<QString> BareFileNameProblem(const QString& name)
{
    const QString quoted = QStringLiteral("\"%1\"").arg(name);
    if (name.trimmed().isEmpty())
        return QStringLiteral("No file name was given.");
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QStringLiteral("The file name %1 holds a control character.").arg(quoted);
        // Both separators and the drive colon: the name must not reach
        // another folder whatever system reads it.
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':'))
            return QStringLiteral("The file name %1 names a folder; give a file name only.").arg(quoted);
    }
    if (name.contains(QLatin1String("..")) || name == QLatin1String("."))
        return QStringLiteral("The file name %1 may not hold \"..\".").arg(quoted);
    return std::nullopt;
}

}  // namespace Platform
