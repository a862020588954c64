#include "platform/settings.h"

#include "platform/folders.h"

#include <QSettings>
#include <memory>

namespace Platform {
namespace {

std::unique_ptr<QSettings> open()
{
    const QString root = UserFoldersRoot();
    if (!root.isEmpty())
        return std::make_unique<QSettings>(root + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
}

QString keyOf(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

const QString kSettings = QStringLiteral("Settings");

}  // namespace

QVariant GetSetting(const QString& section, const QString& key, const QVariant& fallback)
{
    return open()->value(keyOf(section, key), fallback);
}

void SaveSetting(const QString& section, const QString& key, const QVariant& value)
{
    auto s = open();
    s->setValue(keyOf(section, key), value);
    s->sync();
}

std::optional<ViewArea> LoadViewArea()
{
    auto s = open();
    ViewArea a;
    int* fields[] = {&a.Left, &a.Top, &a.Width, &a.Height};
    const char* names[] = {"Left", "Top", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        const QVariant v = s->value(keyOf(kSettings, QLatin1String(names[i])));
        bool ok = false;
        *fields[i] = v.toInt(&ok);
        if (!v.isValid() || !ok)
            return std::nullopt;
    }
    return a;
}

void SaveViewArea(const ViewArea& a)
{
    auto s = open();
    s->setValue(keyOf(kSettings, QStringLiteral("Left")), a.Left);
    s->setValue(keyOf(kSettings, QStringLiteral("Top")), a.Top);
    s->setValue(keyOf(kSettings, QStringLiteral("Width")), a.Width);
    s->setValue(keyOf(kSettings, QStringLiteral("Height")), a.Height);
    s->sync();
}

void WriteInstallPath(const QString& folder)
{
    SaveSetting(QStringLiteral("Software/Quorvel"), QStringLiteral("InstallPath"), folder);
}

QString ReadInstallPath()
{
    return GetSetting(QStringLiteral("Software/Quorvel"), QStringLiteral("InstallPath")).toString();
}

}  // namespace Platform
