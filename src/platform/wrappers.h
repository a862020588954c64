#pragma once
// Small services of the desktop under the names the rest of the program
// calls them by: the application-data folder, registry-style values, text
// cut at a null, twips to pixels, the task bar, and opening a document or
// web address in the browser.
//
// Registry-style values are kept in the per-user settings (platform/settings.h)
// under their key path; the root key is accepted for the callers' sake and
// every root maps to the same per-user store, so writing under the
// local-machine root needs no administrator rights.
#include <QString>
#include <functional>

namespace RegApi {

enum class RootKey { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, CurrentConfig, DynData };

// The current user's application-data folder, without a trailing separator.
QString GetSpecialFolder();
// Stores a text value under a key path ("Software\Quorvel").
void WriteRegistryString(RootKey root, const QString& keyPath, const QString& valueName, const QString& value);
// The text up to, not including, its first null character.
QString TrimNull(const QString& text);

}  // namespace RegApi

namespace Twips {

// 1440 twips to the inch; direction 0 horizontal, any other vertical.
// Rounded to the nearest pixel, halves to the even neighbour.
int TwipsToPixels(int twips, int direction);
// The reverse, for laying out windows designed in twips.
int PixelsToTwips(int pixels, int direction);
int GetTaskbarHeight();

}  // namespace Twips

namespace modLaunchIE {

// A stored text value; empty when the key or value is missing. A whole
// number comes back as its decimal text.
QString ReadRegistryString(RegApi::RootKey root, const QString& keyPath, const QString& valueName);

// Opens a document path or web address in the desktop's browser and returns
// at once. Nothing is shown when it cannot be opened.
void LaunchBrowser(const QString& target);

// The opener (tests record instead of opening; the windowing layer may
// install the desktop's own). Returns the opener it replaces.
using Opener = std::function<bool(const QString&)>;
Opener SetOpener(Opener opener);

}  // namespace modLaunchIE
