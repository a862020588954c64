#pragma once
// Helpers shared by the fuzz targets: the entry functions take a buffer,
// while several readers of the program take a file path, need a Qt
// application object or show messages.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// The input as a byte array (a deep copy: readers may keep it).
inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A folder made once per process and removed at its end.
QString TempFolder();
// Writes `bytes` to `name` in TempFolder (replacing the last input) and
// returns the full path.
QString WriteTempFile(const QString& name, const QByteArray& bytes);

// A QCoreApplication (or a QGuiApplication on the offscreen platform, for
// targets that paint text), made once; messages are answered silently
// with their first button, so that a run prints only findings.
void EnsureCoreApp();
void EnsureGuiApp();

}  // namespace FuzzSupport
