/*
 * Turns diamond records into the diamond editor's texts: list entries, file names with a changed
 * suffix, zero-padded numbers and a CSV export. DiamondsCsv builds its header from CsvHeader. It
 * checks each diamond's reference port against the fixed port table through ExportPortName,
 * collecting one message per unknown port while still writing that diamond's line.
 */
#include "streams/diamond_editing.h"

#include "core/number_patterns.h"
#include "core/position_text.h"
#include "streams/diamond_text.h"

#include <QFileInfo>
#include <array>
#include <cmath>

namespace DiamondEditing {
namespace {

struct ExportPort {
    int number;
    const char* name;
};

// The last entry has no name and ends the table; ExportPortName skips it, so port 0 is never
// found.
constexpr std::array<ExportPort, 42> kExportPorts{{
    {2, "PLYMOUTH"},       {8, "SOUTHAMPTON"},   {9, "PORTSMOUTH"},   {12, "DOVER"},
    {14, "SHEERNESS"},     {16, "LONDONBRIDGE"}, {18, "HARWICH"},     {22, "IMMINGHAM"},
    {23, "TEES"},          {24, "TYNE"},         {25, "LEITH"},       {27, "ABERDEEN"},
    {30, "LERWICK"},       {33, "ULLAPOOL"},     {34, "OBAN"},        {35, "GREENOCK"},
    {37, "BARROW"},        {38, "LIVERPOOL"},    {39, "HOLYHEAD"},    {40, "MILFORD"},
    {41, "SWANSEA"},       {42, "BRISTOL"},      {43, "DUBLIN"},      {44, "BELFAST"},
    {46, "RIVERFOYLE"},    {49, "COBH"},         {50, "HOEKVANHOLLAND"}, {51, "ROTTERDAM"},
    {52, "VLISSINGEN"},    {53, "DUNKERQUE"},    {54, "CALAIS"},      {55, "BOULOGNE"},
    {56, "DIEPPE"},        {57, "LEHAVRE"},      {58, "CHERBOURG"},   {59, "STMALO"},
    {60, "STPETERSPORT"},  {61, "STHELIER"},     {62, "BREST"},       {63, "ZEEBRUGGE"},
    {64, "OOSTENDE"},      {0, nullptr},
}};

QString Tenths(float v) { return CMQuorvel1::FormatFixed(v, 1); }

}  // namespace

QString ListEntry(const Diamond& d)
{
    return DiamondText::GeneralNumber(d.chartNumber) + QLatin1Char('-') + DiamondText::GeneralNumber(d.DiaRef) +
           QStringLiteral(": \t") + CMQuorvel1::LatitudeToText(d.lat) + QLatin1Char(',') +
           CMQuorvel1::LongitudeToText(d.Lon);
}

QString WithSuffix(const QString& path, const QString& suffix)
{
    // Both separators count, so a dot is a suffix only after the last slash or backslash:
    // C:\maps.old\area with l25 gives C:\maps.old\area.l25.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? path.left(dot) : path;
    return base + QLatin1Char('.') + suffix;
}

bool HasSuffix(const QString& path, const QString& suffix)
{
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

std::optional<QString> ExportPortName(int refPort)
{
    for (const ExportPort& p : kExportPorts)
        if (p.name && p.number == refPort)
            return QString::fromLatin1(p.name);
    return std::nullopt;
}

QString ZeroPadded(float value, int digits)
{
    const QString whole = CMQuorvel1::FormatFixed(value, 0);
    // The sign is split off before padding, so `digits` counts digits only: -7 with 3 becomes
    // "-007", not "0-7".
    if (whole.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + whole.mid(1).rightJustified(digits, QLatin1Char('0'));
    return whole.rightJustified(digits, QLatin1Char('0'));
}

QString FourDigits(float value) { return ZeroPadded(value, 4); }

QString CsvHeader()
{
    QStringList names{QStringLiteral("id"),      QStringLiteral("chartNumber"), QStringLiteral("diaRef"),
                      QStringLiteral("lat"),     QStringLiteral("lon"),         QStringLiteral("refPort"),
                      QStringLiteral("npRange"), QStringLiteral("spRange")};
    // Thirteen hours, M6 through 0 to P6, each give direction, spring and neap columns: 8 fixed
    // plus 39, 47 columns in all.
    for (int n = -6; n <= 6; ++n) {
        const QString hour = n < 0 ? QStringLiteral("M%1").arg(-n) : n == 0 ? QStringLiteral("0") : QStringLiteral("P%1").arg(n);
        names << QStringLiteral("dir") + hour << QStringLiteral("sp") + hour << QStringLiteral("np") + hour;
    }
    return names.join(QLatin1Char(','));
}

CsvExport DiamondsCsv(const QVector<Diamond>& records)
{
    using DiamondText::GeneralNumber;
    CsvExport out;
    out.text = CsvHeader().toLatin1() + "\r\n";
    int id = 0;
    for (const Diamond& d : records) {
        // The negated form also skips a NaN latitude, which fails both comparisons.
        if (!(d.lat > 25.0f && d.lat < 80.0f))
            continue;
        // The id is counted before the port-8 test, so the ids of written lines can skip a number.
        ++id;
        const float port = d.RefPort;
        if (port == static_cast<float>(kExportLeftOutPort))
            continue;
        const double whole = std::trunc(static_cast<double>(port));
        // Testing before the int cast keeps an infinite, NaN or huge port out of the conversion
        // and reports it as not found; an unknown port is reported, but its line is still written.
        if (!std::isfinite(whole) || std::fabs(whole) > 1e9 || !ExportPortName(static_cast<int>(whole)))
            out.notFound << QStringLiteral("Port number %1 not found").arg(GeneralNumber(static_cast<float>(whole)));
        QStringList f{QString::number(id),       FourDigits(d.chartNumber), GeneralNumber(d.DiaRef),
                      GeneralNumber(d.lat),      GeneralNumber(d.Lon),      GeneralNumber(d.RefPort),
                      GeneralNumber(d.Nprange),  GeneralNumber(d.Sprange)};
        // Works in step with the header's hours: k = 1 fills the M6 columns and k = 7 the 0
        // columns, each value with one decimal.
        for (int k = 1; k <= 13; ++k)
            f << Tenths(d.Direction(k)) << Tenths(d.SpringRate(k)) << Tenths(d.NeapRate(k));
        out.text += f.join(QLatin1Char(',')).toLatin1() + "\r\n";
        ++out.lines;
    }
    return out;
}

}  // namespace DiamondEditing
