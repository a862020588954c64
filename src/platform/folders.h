#pragma once
// The per-user folders the program keeps its files in. On the desktop they
// come from QStandardPaths: documents, pictures, and the generic per-user
// data folder (~/.local/share on Linux), under which the program makes its
// own QuorvelFiles folder.
#include <QString>

namespace Platform {

// Each folder without a trailing separator; an empty text when the desktop
// gives none.
QString UserDocumentsFolder();
QString UserPicturesFolder();
QString UserAppDataFolder();

// Puts every per-user folder and the per-user settings under one root
// (root/Documents, root/Pictures, root/AppData, root/settings.ini), so that
// tests never touch the real home. An empty text restores the desktop's.
void SetUserFoldersRoot(const QString& root);
QString UserFoldersRoot();

}  // namespace Platform
