/*
 * Turns the filter window's fields into one parameterised statement over the wrecks table. Each
 * non-empty text field adds a LIKE condition, and each readable year field adds a bound day number
 * on date_sunk. The conditions are spliced into the base statement, between its own WHERE
 * condition and its ORDER BY. Every typed value goes into `binds` in the same order as its `?` in
 * the SQL, so the caller must bind them by position in that order.
 */
#include "wrecks/wreck_filter.h"

#include "charts/chart_database.h"
#include "core/config.h"
#include "core/dates.h"

#include <QRegularExpression>

namespace WreckFilter {

std::optional<int> YearOf(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    // Only plain digits count, so a sign, an inner space or a letter gives nothing rather than a
    // partial year.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int y = t.toInt();
    // Short years are read in the 1900s: "45" gives 1945, "5" gives 1905, while "1916" stays 1916.
    return y < 1000 ? 1900 + y : y;
}

// Both bounds are midnight day numbers, so date_sunk >= start and < end together take the whole
// year: 1916 spans from 1 January 1916 up to, but not including, 1 January 1917.
double YearStartDay(int year) { return DecodeGrib::JulianDay(1, 1, year, 0, 0, 0); }
double YearEndDay(int year) { return DecodeGrib::JulianDay(1, 1, year + 1, 0, 0, 0); }

Statement BuildStatement(const QString& baseStatement, const Fields& f)
{
    const QString base = baseStatement.trimmed();
    if (base.isEmpty())
        return {};
    QStringList conditions;
    QVariantList binds;
    // Each field adds its condition and its bound value together, so the nth `?` stays paired with
    // the nth bind; a blank or all-space field adds neither.
    auto like = [&](const char* column, const QString& field) {
        const QString t = field.trimmed();
        if (t.isEmpty())
            return;
        conditions << QStringLiteral("(wrecks.%1 LIKE '%' || ? || '%')").arg(QLatin1String(column));
        binds << t;
    };
    like("name", f.name);
    like("cargo", f.cargo);
    like("type", f.type);
    like("circumstances_of_loss", f.circumstances);
    if (const auto y = YearOf(f.lowerYear)) {
        conditions << QStringLiteral("(wrecks.date_sunk >= ?)");
        binds << YearStartDay(*y);
    }
    if (const auto y = YearOf(f.upperYear)) {
        conditions << QStringLiteral("(wrecks.date_sunk < ?)");
        binds << YearEndDay(*y);
    }
    // With no condition, the base goes out unchanged and with no binds.
    if (conditions.isEmpty())
        return {base, {}};

    // The base's own parts: the selection, its condition, its ordering.
    static const QRegularExpression kWhere(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kOrder(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    QString head = base, order;
    // The ORDER BY tail is cut off first so that the new conditions can go before it; it is put
    // back after them with one leading space.
    if (const auto m = kOrder.match(head); m.hasMatch()) {
        order = QLatin1Char(' ') + head.mid(m.capturedStart()).trimmed();
        head = head.left(m.capturedStart()).trimmed();
    }
    QString sql;
    // An existing condition is bracketed before AND, so an OR inside it cannot swallow the
    // filter's terms. For example, "… WHERE a=1 OR b=2 ORDER BY name" with a name filter becomes
    // "… WHERE (a=1 OR b=2) AND (wrecks.name LIKE '%' || ? || '%') ORDER BY name".
    if (const auto m = kWhere.match(head); m.hasMatch()) {
        const QString select = head.left(m.capturedStart()).trimmed();
        const QString condition = head.mid(m.capturedEnd()).trimmed();
        sql = select + QStringLiteral(" WHERE (") + condition + QStringLiteral(") AND ");
    } else {
        sql = head + QStringLiteral(" WHERE ");
    }
    sql += conditions.join(QStringLiteral(" AND ")) + order;
    return {sql, binds};
}

Statement BuildStatement(const ConfigRecord& config, const Fields& fields)
{
    return BuildStatement(ReadDataBases::BuildWreckQuery(config.ShowWrecks, config.ShowObstructions,
                                                         config.DisplayLive, config.DisplayDead),
                          fields);
}

// The list is built once, on first use, and each call returns the same list in the order written
// here.
const QStringList& TypeKeywords()
{
    static const QStringList k = {
        "27", "2ND RATE, 90 GUN", "3RD RATE, 70 GUN", "4-MASTED BARQUE", "5-MASTED SCHOONER", "ADMTY", "AIRCRAFT",
        "ARMED", "AUX", "BARGE", "BARQUE", "BLOCKSHIP", "BOW SECTION ONLY", "BRIGANTINE", "BUCKET", "CABIN CRUISER",
        "CABLE", "CANNON", "CARRACK", "CATAMARAN", "COASTER", "COLLIER", "CONCRETE", "CORVETTE", "CRUISER", "CUTTER",
        "DANDY", "DEBRIS", "DESTROYER", "DREDGER", "DRIFTER", "DRILL", "E BOAT", "FERRY", "FIRESHIP", "FISH",
        "FLYING", "FRIGATE", "FV", "GALLEON", "GENERAL", "GUN", "HELICOPTER", "HULK", "INDIAMAN", "IRON", "KETCH",
        "LANDING CRAFT", "LAUNCH", "LIGHT VESSEL", "LIGHTER", "LINER", "MERCHANT", "MINESWEEPER", "MOTOR", "MV",
        "NET", "PADDLE", "PASSENGER", "PHOENIX", "PLATFORM", "RO", "SAIL", "SCHOONER", "SEIN", "SHIP", "SLOOP",
        "SMACK", "SQUARE", "STEAM", "STEEL", "STORE", "SUBMARINE", "SURVEY", "SV", "TANKER", "TANKER", "TORPEDO",
        "TRAWLER", "TUG", "TURRET", "VESSEL", "WARSHIP", "WOOD", "WORKBOAT", "YACHT", "UNKNOWN",
    };
    return k;
}

}  // namespace WreckFilter
