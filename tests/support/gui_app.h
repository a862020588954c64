#pragma once
// The one QApplication of a GUI test program, made on first use; offscreen
// unless a platform is set. Header only: the GUI test programs link the
// widgets themselves.
#include <QApplication>

namespace TestSupport {

inline QApplication& GuiApp()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quorvel_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own clean-up at exit runs after the statics it
    // needs are gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace TestSupport
