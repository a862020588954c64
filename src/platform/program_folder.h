#pragma once
#include <QString>

namespace Platform {

// The program folder: the folder holding Charts, TS, HarmTS, Refports.hc and
// the other data that ship with the program. In order: the QUORVEL_DATA
// environment variable, the installed data folder, then data/ of the source
// tree (running from the build tree). No trailing separator.
QString ProgramFolder();

// Overrides the program folder (tests); an empty text restores the search.
void SetProgramFolder(const QString& folder);

}  // namespace Platform
