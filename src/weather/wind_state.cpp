/*
 * Reloads the forecast a WindState holds: Reload opens the file, turns an open error or a trailing
 * part-record into a message, and always hands the data to Replace, which stores it and emits
 * changed.
 */
#include "weather/wind_state.h"

QString WindState::Reload(const QString& path)
{
    Weather::WindData data = Weather::WindData::Open(path);
    QString why;
    if (!data.error().isEmpty())
        why = QStringLiteral("The wind data file %1 could not be read: %2").arg(path, data.error());
    else if (data.trailingBytes() > 0)
        why = QStringLiteral("The wind data file %1 ends in a part-record of %2 bytes, which is not read.")
                  .arg(path)
                  .arg(data.trailingBytes());
    Replace(std::move(data));
    return why;
}

void WindState::Replace(Weather::WindData data)
{
    data_ = std::move(data);
    emit changed();
}
