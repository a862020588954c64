#include "fuzz_support.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace FuzzSupport {

namespace {

char appName[] = "quorvel_fuzz";
int appArgc = 1;
char* appArgv[] = {appName, nullptr};

void quietMessages()
{
    Platform::SetMessageHandler([](const Platform::MessageRequest&) { return Platform::MsgResult::Ok; });
}

}  // namespace

QString TempFolder()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString WriteTempFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(TempFolder()).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

void EnsureCoreApp()
{
    if (QCoreApplication::instance())
        return;
    new QCoreApplication(appArgc, appArgv);
    quietMessages();
}

void EnsureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(appArgc, appArgv);
    quietMessages();
}

}  // namespace FuzzSupport
