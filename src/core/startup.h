#pragma once
// What the start-up learns of the machine besides its folders: the screen
// height that sizes the overlay symbols, and the regional short-date pattern
// by which dates are written and read as text.
#include <QDate>
#include <QString>
#include <cstdint>

namespace Platform {
class RegionalDates;
}

// The settings' ScreenHeight is the inside height in pixels of a window
// sized to the whole screen; their ShortDateFormat one of "DD/MM/YYYY",
// "MM/DD/YYYY", "DD-MM-YYYY", "MM-DD-YYYY", "DD.MM.YYYY", "MM.DD.YYYY",
// "YYYY-DD-MM", "YYYY-MM-DD", "YYYY/DD/MM", "YYYY/MM/DD", "YYYY.DD.MM",
// "YYYY.MM.DD", never empty after start-up.

// The pattern used when the regional settings give none that the program
// recognises: year, month and day can never be mistaken for one another.
inline const QString kFallbackShortDateFormat = QStringLiteral("YYYY-MM-DD");

namespace CMQuorvel1 {

// The short-date pattern of the regional settings, or "" when none is
// recognised. The order of day and month is found by reading a probe date
// (3 January 2001 was a Wednesday, 1 March 2001 a Thursday) and naming its
// weekday in the regional language.
QString CheckDateFormat(const Platform::RegionalDates& regional, const QDate& today);
// The same for the desktop's settings and today.
QString CheckDateFormat();

// The pattern to use: the regional one, or the fallback when there is none.
QString DetectShortDateFormat(const Platform::RegionalDates& regional, const QDate& today);

// `date` in a short-date pattern of the settings (14/12/2026 for
// "DD/MM/YYYY", 2026-12-14 for "YYYY-MM-DD"); the fallback pattern when
// `pattern` is empty. Only DD, MM and YYYY (or dd and yyyy) are fields: the
// rest is kept.
QString ShortDateText(const QDate& date, const QString& pattern);

}  // namespace CMQuorvel1
