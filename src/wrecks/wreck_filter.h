#pragma once
// The wreck filter's statement: the base statement of the four wreck
// display options (ReadDataBases::BuildWreckQuery) narrowed by partial
// matches on the name, cargo, vessel type and circumstances of loss and by
// the years of sinking. The texts and years travel as bound values, so any
// character typed (an apostrophe too) is matched as itself.
#include "core/config.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace WreckFilter {

struct Fields {
    QString name;
    QString cargo;
    QString type;
    QString circumstances;
    QString lowerYear;  // digits; empty for no bound
    QString upperYear;
};

struct Statement {
    QString sql;  // empty: the display options select nothing, read nothing
    QVariantList binds;
};

// The year a year field means: 1 to 4 digits, below 1000 taken as 1900 +
// the value; nothing for an empty or non-digit text.
std::optional<int> YearOf(const QString& field);
// Day numbers (Julian days) of 00:00 on 1 January of a year and of the end
// of its 31 December (00:00 on the next 1 January).
double YearStartDay(int year);
double YearEndDay(int year);

// The base statement's condition and the filter's joined by AND, an ORDER BY
// of the base kept last.
Statement BuildStatement(const QString& base, const Fields& fields);
// BuildStatement on the base of the configuration's display options
// (ShowWrecks, ShowObstructions, DisplayLive, DisplayDead).
Statement BuildStatement(const ConfigRecord& config, const Fields& fields);

// The vessel type keywords of the type list, in order.
const QStringList& TypeKeywords();

}  // namespace WreckFilter
