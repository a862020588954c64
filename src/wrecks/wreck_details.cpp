/*
 * Turns one row of an area's wrecks table into labelled list lines and into values passed to other
 * windows, then lays those lines out as a report and as clipboard text. ReadWreckRows fetches the
 * rows for an id, and RowOf keys each column by its lower-case name, which the lower-case names
 * used by the helpers rely on. ApplyRow fills a Shown from one Row through ListLine.
 * BuildReportLines realigns those lines and wraps the two long texts, and ClipboardText ends each
 * line with CR LF and adds the acknowledgement.
 */
#include "wrecks/wreck_details.h"

#include "charts/chart_database.h"
#include "core/dates.h"
#include "core/leading_number.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "wrecks/wreck_texts.h"

#include <QSqlField>
#include <cmath>
#include <limits>

namespace WreckDetails {


namespace {

// Labels longer than this are not cut, because leftJustified pads but does not truncate.
constexpr int kLabelWidth = 20;

std::optional<QString> text(const Row& row, const char* column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    if (v.isNull())
        return std::nullopt;
    // A stored real is written with up to 15 significant digits and no trailing zeros.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

std::optional<double> number(const Row& row, const char* column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    // Text is trimmed before parsing, so " 12.5 " reads as 12.5. Text that does not parse, and any
    // NaN or infinity, gives nothing rather than 0.
    const double d = (v.typeId() == QMetaType::QString) ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// A code as the lookups take it; a value beyond the type is no code.
template <typename Int>
std::optional<Int> code(const Row& row, const char* column)
{
    const auto d = number(row, column);
    if (!d)
        return std::nullopt;
    const double r = std::nearbyint(*d);
    // A value beyond the type becomes -1 instead of a cast out of range; for example, 40000 read
    // as int16_t gives -1. ApplyRow's "!= 0" tests still show a line for -1, while its "> 0" tests
    // skip it.
    if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max())
        return Int(-1);
    return static_cast<Int>(r);
}

// The number at the start of a text ("2421289.5 est" -> 2421289.5).
std::optional<double> leadingNumber(const QString& s)
{
    const QStringView n = CMQuorvel1::LeadingNumberText(s);
    if (n.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = n.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QString plain(double v) { return QString::number(v, 'g', 15); }

QString metres(double v) { return CMQuorvel1::FormatTenths(static_cast<float>(v)) + QStringLiteral(" Metres"); }

// Each character is appended to the last line, which must exist. An asterisk left by clean first
// adds an empty line and a new line, which the asterisk then begins. A space once a line holds
// more than 70 characters ends the line after that space. Otherwise a line is broken after 81
// characters, whatever the character.
void wrap(QStringList& lines, const QString& cleaned)
{
    int count = 0;
    for (QChar c : cleaned) {
        if (c == u'*') {
            lines << QString() << QString();
            count = 0;
        }
        lines.last() += c;
        ++count;
        if (count > 70 && c == u' ') {
            lines << QString();
            count = 0;
        }
        if (count > 80) {
            lines << QString();
            count = 0;
        }
    }
}

// CR and LF are dropped. Only every second asterisk is kept: "a**b" gives "a*b", and a lone "*"
// vanishes. The counter is passed by reference and shared, so an odd asterisk at the end of one
// text pairs with the first asterisk of the next.
QString clean(const QString& s, int& asterisks)
{
    QString out;
    for (QChar c : s) {
        if (c == u'\r' || c == u'\n')
            continue;
        if (c == u'*') {
            if (++asterisks > 1) {
                asterisks = 0;
                out += c;
            }
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

Row RowOf(const QSqlRecord& record)
{
    Row row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i).toLower(), record.value(i));
    return row;
}

RowsRead ReadWreckRows(const QString& areaName, int32_t id)
{
    const ReadDataBases::RecordsRead r =
        ReadDataBases::ReadRecords(areaName, QStringLiteral("SELECT * FROM wrecks WHERE iD = ?"), {id});
    RowsRead out;
    out.error = r.error;
    for (const QSqlRecord& rec : r.rows)
        out.rows.append(RowOf(rec));
    return out;
}

QString ListLine(const QString& label, const QString& value)
{
    // These labels get an extra tab so their colon lines up with the longer labels, as in
    // "Depth\t\t :  \t12 Metres".
    static const QStringList kTwoTabs = {"Depth", "Position", "Cargo", "Sea Bed", "Length", "Beam", "Draught", "Tonnage"};
    return label + (kTwoTabs.contains(label) ? QStringLiteral("\t\t") : QStringLiteral("\t")) + QStringLiteral(" :  \t") +
           value;
}

void ApplyRow(const Row& row, Shown& s)
{
    using namespace WrecksModule;
    auto line = [&s](const QString& label, const QString& value) { s.lines << ListLine(label, value); };
    // Only transfer is cleared here; lines are appended to whatever s.lines already holds. The
    // slots used are 0 name, 1 and 2 position texts, 3 depth and 5 seabed; slot 4 stays empty.
    s.transfer.fill(QString());

    const auto name = text(row, "name");
    s.name = name.value_or(QString());
    s.wreckName = name.value_or(QString());
    s.transfer[0] = s.wreckName;
    if (name)
        line(QStringLiteral("Vessel Name"), *name);

    if (const auto depth = number(row, "depth")) {
        const float d = static_cast<float>(*depth);
        // A depth of 0, or of 990 or more, shows as "Not Recorded" without " Metres", and
        // transfer[3] gets the same text.
        const QString value = (d != 0 && d < 990) ? ReadDataBases::SingleToText(d) : QStringLiteral("Not Recorded");
        line(QStringLiteral("Depth"), value == QLatin1String("Not Recorded") ? value : value + QStringLiteral(" Metres"));
        s.transfer[3] = value;
    }

    if (const auto sunk = text(row, "date_sunk")) {
        QString value = QStringLiteral("Not Recorded");
        const auto jd = leadingNumber(*sunk);
        // The number at the start of the text is taken as a Julian day only above 1000. The date
        // is written day/month/year without padding. Any other case, including a day that
        // DateFromJulianDay refuses, shows "Not Recorded".
        if (jd && *jd > 1000) {
            if (const auto date = DecodeGrib::DateFromJulianDay(*jd))
                value = QStringLiteral("%1/%2/%3").arg(date->day).arg(date->month).arg(date->year);
        }
        line(QStringLiteral("Date Sunk"), value);
    }

    const auto type = text(row, "type");
    if (type)
        line(QStringLiteral("Vessel Type"), *type);

    // A position is where both values are, whatever their signs.
    const auto lat = number(row, "latitude");
    const auto lon = number(row, "longitude");
    // Values beyond 90 or 180 degrees drop the position. The texts come from the rounded position,
    // so the list line and transfer slots 1 and 2 agree with wreckPosition.
    s.hasPosition = lat && lon && std::fabs(*lat) <= 90 && std::fabs(*lon) <= 180;
    s.wreckPosition = s.hasPosition ? CMQuorvel1::RoundedTo32({*lat, *lon})
                                    : CMQuorvel1::Position{};
    if (s.hasPosition) {
        const QString latText = CMQuorvel1::LatitudeToText(static_cast<float>(s.wreckPosition.lat));
        const QString lonText = CMQuorvel1::LongitudeToText(static_cast<float>(s.wreckPosition.lon));
        line(QStringLiteral("Position"), latText + QStringLiteral(", ") + lonText);
        s.transfer[1] = latText;
        s.transfer[2] = lonText;
    }

    if (const auto m = code<int16_t>(row, "magnetic_anomaly"))
        line(QStringLiteral("Magnetic Anomaly"), MagneticAnomalyText(*m));

    if (const auto cargo = text(row, "cargo"))
        line(QStringLiteral("Cargo"), cargo->size() < 2 ? QStringLiteral("No Data available") : *cargo);

    line(QStringLiteral("Vessel Type"), type.value_or(QString()));

    if (const auto flag = text(row, "flag"))
        line(QStringLiteral("Vessel Flag"), FlagText(*flag));

    // In these columns 0 means no line; an out-of-range code (-1) is still shown.
    if (const auto c = code<int32_t>(row, "wreck_category"); c && *c != 0)
        line(QStringLiteral("Wreck Category"), WreckCategoryText(*c));
    if (const auto c = code<int32_t>(row, "obstruction_category"); c && *c != 0)
        line(QStringLiteral("Obstruction Category"), ObstructionCategoryText(*c));
    if (const auto c = code<int32_t>(row, "status"))
        line(QStringLiteral("Wreck Status"), WreckStatusText(*c));
    if (const auto c = code<int16_t>(row, "bottom_texture"); c && *c != 0) {
        line(QStringLiteral("Sea Bed"), BottomTextureText(*c));
        s.transfer[5] = BottomTextureText(*c);
    }

    const auto ref = text(row, "wreck_id");
    s.wreckRef = ref.value_or(QString());
    if (ref)
        line(QStringLiteral("UKHO Reference"), *ref);

    if (const auto c = code<int32_t>(row, "position_method"); c && *c != 0)
        line(QStringLiteral("Position quality"), PositionMethodText(*c));
    if (const auto c = code<int16_t>(row, "depth_method"); c && *c > 0)
        line(QStringLiteral("Depth Method"), DepthMethodText(*c));
    if (const auto c = code<int16_t>(row, "depth_quality"); c && *c > 0)
        line(QStringLiteral("Depth Quality"), DepthQualityText(*c));
    // Measures of 0.1 or less are treated as not recorded.
    if (const auto v = number(row, "depth_accuracy"); v && *v > 0.1)
        line(QStringLiteral("Depth Accuracy"), metres(*v));
    if (const auto c = code<int16_t>(row, "water_level_effect"); c && *c != 0)
        line(QStringLiteral("Effect of tides"), WaterLevelEffectText(*c));
    if (const auto c = code<int16_t>(row, "vertical_datum"); c && *c != 0)
        line(QStringLiteral("Vertical Datum"), VerticalDatumText(*c));
    if (const auto v = number(row, "reported_year"); v && *v > 0)
        line(QStringLiteral("Reported Year"), plain(*v));

    static const std::pair<const char*, const char*> kMeasures[] = {
        {"length", "Length"},           {"width", "Beam"},             {"draught", "Draught"},
        {"sonar_length", "Sonar length"}, {"sonar_width", "Sonar width"}, {"shadow_height", "Shadow height"},
    };
    for (const auto& [column, label] : kMeasures)
        if (const auto v = number(row, column); v && *v > 0.1)
            line(QString::fromLatin1(label), metres(*v));

    // Only values above 0.1 and below 361 are shown, rounded to three digits with a degree sign:
    // 5.4 gives "005°" and 360.6 gives "361°".
    if (const auto v = number(row, "orientation"); v && *v > 0.1 && *v < 361)
        line(QStringLiteral("Orientation"),
             QString::number(std::lround(*v)).rightJustified(3, QLatin1Char('0')) + QChar(0x00B0));
    if (const auto v = number(row, "tonnage"); v && *v > 0.1)
        line(QStringLiteral("Tonnage"), plain(*v));

    // The two long texts are kept raw; clean and wrap in BuildReportLines handle them.
    s.circumstances = text(row, "circumstances_of_loss").value_or(QString());
    s.survey = text(row, "surveying_details").value_or(QString());
}

QStringList BuildReportLines(const QStringList& lines, const QString& circumstances, const QString& survey)
{
    QStringList out;
    for (const QString& l : lines) {
        // The label is the trimmed text before the first tab, padded to kLabelWidth; everything
        // from the first colon follows a tab. For example, "Depth\t\t :  \t12 Metres" becomes
        // "Depth" plus 15 spaces, a tab and ":  \t12 Metres". A line without a colon keeps only
        // its label.
        const qsizetype tab = l.indexOf(u'\t');
        const QString label = (tab < 0 ? l : l.left(tab)).trimmed();
        const qsizetype colon = l.indexOf(u':');
        const QString rest = colon < 0 ? QString() : l.mid(colon);
        out << label.leftJustified(kLabelWidth, u' ') + QLatin1Char('\t') + rest;
    }
    // wrap appends to the last line, so the circumstances start on this " " line, and the survey
    // starts on the empty line after its heading.
    out << QStringLiteral(" ");
    int asterisks = 0;
    wrap(out, clean(circumstances, asterisks));
    out << QString() << QStringLiteral(" ") << QStringLiteral("SURVEY DETAILS ") << QString();
    wrap(out, clean(survey, asterisks));
    out << QString();
    return out;
}

const QStringList& Acknowledgement()
{
    // Built once on first call and returned by reference.
    static const QStringList lines = {
        QStringLiteral("Wreck data: the sample entries shipped with the program are made up for demonstration."),
        QStringLiteral("They describe no real wreck or obstruction."),
        QStringLiteral("NOT FOR NAVIGATION."),
    };
    return lines;
}

QString ClipboardText(const QStringList& reportLines)
{
    QString t;
    for (const QString& l : reportLines)
        t += l + QStringLiteral("\r\n");
    for (const QString& l : Acknowledgement())
        t += l + QStringLiteral("\r\n");
    return t;
}

}  // namespace WreckDetails
