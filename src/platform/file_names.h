#pragma once
// Checks of file names the user types. A name that will be joined to one of
// the program's folders must be a bare file name, so that the file can only
// land in that folder.
#include <QString>
#include <optional>

namespace Platform {

// Why `name` is not a bare file name (empty, a folder separator or drive
// colon, a "." or ".." component, a control character); nothing when it is
// one. The reason quotes the name.
std::optional<QString> BareFileNameProblem(const QString& name);

}  // namespace Platform
