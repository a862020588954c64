#pragma once
// Real dialogs and screen facts for the windows: installs QMessageBox,
// QInputDialog and QFileDialog behind Platform::MsgBox, InputBox and
// FileDialog, the primary screen's metrics behind Twips, the desktop's
// URL opener behind modLaunchIE::LaunchBrowser, and keeps every window
// inside the screen as it opens (Platform::PlaceWindowsInsideScreen).
// Called once by main after the QApplication exists.

namespace Platform {

void InstallDesktopServices();

}  // namespace Platform
