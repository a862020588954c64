#pragma once
// A QGuiApplication for the test programs that paint into images without
// widgets (fonts need one); offscreen unless a platform is set. Test
// programs that drive windows use GuiApp() of gui_app.h instead.
#include <QGuiApplication>

namespace TestSupport {

inline void EnsurePaintingApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quorvel_test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

}  // namespace TestSupport
