/*
 * Registry-style calls are mapped onto the per-user settings: key paths have their backslashes
 * turned into slashes and an empty value name becomes "Default", on both the write and the read
 * side, so each finds the other's values. Twips conversions read the logical DPI of the current
 * screen at every call. LaunchBrowser goes through an opener kept in a function-local static, and
 * uses xdg-open when none is installed.
 */
#include "platform/wrappers.h"

#include "platform/folders.h"
#include "platform/screen.h"
#include "platform/settings.h"

#include <QProcess>
#include <QUrl>
#include <cmath>

namespace RegApi {
namespace {
QString section(const QString& keyPath)
{
    QString s = keyPath;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}
}  // namespace

QString GetSpecialFolder() { return Platform::UserAppDataFolder(); }

void WriteRegistryString(RootKey, const QString& keyPath, const QString& valueName, const QString& value)
{
    // The root key is ignored; an empty value name is stored under "Default", the same name
    // ReadRegistryString looks up.
    Platform::SaveSetting(section(keyPath), valueName.isEmpty() ? QStringLiteral("Default") : valueName, value);
}

QString TrimNull(const QString& text)
{
    const qsizetype n = text.indexOf(QChar(u'\0'));
    return n < 0 ? text : text.left(n);
}

}  // namespace RegApi

namespace Twips {

int TwipsToPixels(int twips, int direction)
{
    const auto m = Platform::CurrentScreenMetrics();
    const double dpi = direction == 0 ? m.logicalDpiX : m.logicalDpiY;
    // Example: 720 twips at 96 dpi is 720 / 1440 * 96 = 48 pixels.
    return static_cast<int>(std::nearbyint(twips / 1440.0 * dpi));
}

int PixelsToTwips(int pixels, int direction)
{
    const auto m = Platform::CurrentScreenMetrics();
    const double dpi = direction == 0 ? m.logicalDpiX : m.logicalDpiY;
    // A DPI of 0 or below gives 0 rather than dividing by it.
    return dpi > 0 ? static_cast<int>(std::nearbyint(pixels * 1440.0 / dpi)) : 0;
}

int GetTaskbarHeight() { return Platform::CurrentScreenMetrics().taskbarHeightPx; }

}  // namespace Twips

namespace modLaunchIE {
namespace {
Opener& opener()
{
    // Empty until SetOpener installs one; an empty opener tests false below.
    static Opener o;
    return o;
}
}  // namespace

QString ReadRegistryString(RegApi::RootKey, const QString& keyPath, const QString& valueName)
{
    QString s = keyPath;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QVariant v = Platform::GetSetting(s, valueName.isEmpty() ? QStringLiteral("Default") : valueName);
    return v.isValid() ? v.toString() : QString();
}

void LaunchBrowser(const QString& target)
{
    if (target.isEmpty())
        return;
    // The installed opener's bool result is not looked at.
    if (opener()) {
        opener()(target);
        return;
    }
    // No shell: the target is one argument of the desktop's opener.
    const QUrl url = QUrl::fromUserInput(target);
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}

Opener SetOpener(Opener o)
{
    // The old opener is moved out before the new one goes in, so the caller gets it back; passing
    // an empty Opener brings back the xdg-open path.
    auto old = std::move(opener());
    opener() = std::move(o);
    return old;
}

}  // namespace modLaunchIE
