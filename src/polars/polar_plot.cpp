/*
 * Derives what the polar windows draw or check from a PolarTable, without drawing anything: graph
 * scale tops, the preselected wind option, diagram points, the two graph curves, box texts and the
 * checks of single-cell edits. Every table read goes through cell(), which turns a null table, a
 * row outside the table or a wind speed outside 0 to 30 into an empty cell, so every function
 * accepts any table pointer. The functions keep no state between calls; a caller checks an edit
 * here, writes the returned change elsewhere and then asks again for fresh curves.
 */
#include "polars/polar_plot.h"

#include "core/angles.h"
#include "core/config.h"
#include "core/number_patterns.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace Polars {

namespace {

// The empty cell that cell() hands back by reference; it must outlive the call, because a
// reference to a temporary would dangle.
const std::optional<float> kNone;

// A cell by row position and wind speed in knots. The field is windSpeedKn / 2, so 14 reads field
// 7 and an odd 15 also reads field 7. A null table, a row outside the table or a speed outside 0
// to 30 gives the empty cell.
const std::optional<float>& cell(const PolarTable* table, int row, int windSpeedKn)
{
    if (!table || row < 0 || row >= table->rows.size() || windSpeedKn < 0 || windSpeedKn > 30)
        return kNone;
    return table->rows[row].speeds[windSpeedKn / 2];
}

// The leading number of a text, or 0 when it has none, so an empty box reads as 0.
float leading(const QString& text) { return CMQuorvel1::LeadingNumber(text).value_or(0.0f); }

// Whole degrees rounded half to even, as an angle handed to the row search.
int wholeDegrees(float angle) { return static_cast<int>(std::nearbyint(angle)); }

// Seven significant digits drop the noise a float gains when widened: 7.3f widens to 7.30000019 as
// a double, and this gives "7.3", which the checks read back as the value to store.
QString shortest(double v) { return QString::number(v, 'g', 7); }

}  // namespace

// Each bound is inclusive: 8 gives 10, 13.5 gives 20 and 17.01 gives 30.
int ScaleTop(float largest)
{
    if (largest <= 8)
        return 10;
    if (largest <= 13)
        return 15;
    if (largest <= 17)
        return 20;
    return 30;
}

std::optional<int> PreselectOption(float s)
{
    // NaN, an infinity or a speed outside 0 to 30 preselects nothing.
    if (!std::isfinite(s) || s < 0 || s > 30)
        return std::nullopt;
    // A speed between two even speeds belongs to the one below it.
    if (s == 12.0f)
        return 5;
    if (s >= 28.0f)
        return 14;
    // Below 2 kn the floor gives 0, which is raised to option 1; 7 kn gives floor(3.5) = 3, the 6
    // kn option.
    return std::max(1, static_cast<int>(std::floor(s / 2)));
}

QVector<int> ViewerCurveSpeeds(int option)
{
    if (option < 1 || option > 15)
        return {};
    // Option 15 is clamped to 14, so its neighbours stay within 2 to 30.
    const int k = std::min(option, 14);
    QVector<int> speeds;
    // Option 1 gives 0, 2 and 4, and the 0 is dropped; option 7 gives 12, 14 and 16; options 14
    // and 15 both give 26, 28 and 30.
    for (int s : {2 * k - 2, 2 * k, 2 * k + 2})
        if (s >= 2 && s <= 30)
            speeds << s;
    return speeds;
}

std::optional<int> RowOfAngle(const PolarTable* table, int angle)
{
    std::optional<int> found;
    if (!table)
        return found;
    // Every row is scanned and a later match overwrites an earlier one, so with duplicate angles
    // the last row wins.
    for (int i = 0; i < table->rows.size(); ++i)
        if (table->rows[i].angle == angle)
            found = i;
    return found;
}

std::optional<int> GraphRowOfAngle(const PolarTable* table, int angle)
{
    if (!table || table->rows.isEmpty())
        return std::nullopt;
    // When no row has the angle, the graph falls back to row 0, so it still shows something for
    // any angle.
    return RowOfAngle(table, angle).value_or(0);
}

int MaxSpeedAtAngle(const PolarTable* table, int angle)
{
    float top = 0;
    if (const auto row = GraphRowOfAngle(table, angle)) {
        // An empty cell counts as 0. With no row, top stays 0 and the scale is 10.
        for (int w = 2; w <= 30; w += 2)
            top = std::max(top, cell(table, *row, w).value_or(0.0f));
    }
    return ScaleTop(top);
}

int DiagramOuterKn(const PolarTable* table)
{
    float fastest = 0;
    if (table)
        for (int i = 0; i < table->rows.size(); ++i)
            for (int w = 2; w <= 30; w += 2)
                if (const std::optional<float>& v = cell(table, i, w); v && std::isfinite(*v))
                    fastest = std::max(fastest, std::min(*v, static_cast<float>(kBoatSpeedRule.high)));
    return std::max(10, static_cast<int>(std::ceil(fastest)));
}

QVector<QPointF> DiagramPoints(const PolarTable* table, int windSpeedKn)
{
    QVector<QPointF> points;
    if (!table)
        return points;
    for (int i = 0; i < table->rows.size(); ++i) {
        const std::optional<float>& v = cell(table, i, windSpeedKn);
        if (!v || *v <= 0)
            continue;
        const double a = Angles::DegToRad(table->rows[i].angle);
        // Ten drawing units per knot. y is negated because y grows downwards, so angle 0 points
        // straight up and 90 points right: 6 kn at 90 degrees lands at (60, 0).
        points << QPointF(10.0 * *v * std::sin(a), -10.0 * *v * std::cos(a));
    }
    return points;
}

SpeedVsAngleCurve SpeedVsAngle(const PolarTable* table, int windSpeedKn)
{
    SpeedVsAngleCurve c;
    if (!table)
        return c;
    // The largest speed is taken over every row, not only the first 31 that are drawn.
    for (int i = 0; i < table->rows.size(); ++i)
        if (const auto& v = cell(table, i, windSpeedKn); v && *v > c.largest)
            c.largest = *v;
    // At most 31 rows give at most 30 segments, each joining row i to row i + 1.
    const int rows = std::min<int>(kBoxCount, table->rows.size());
    float last = 0;  // the last speed above 0
    for (int i = 0; i + 1 < rows; ++i) {
        // An empty cell reads -99 and so counts as missing. last starts at 0, so missing cells
        // before the first real speed are drawn at 0.
        float s = cell(table, i, windSpeedKn).value_or(-99.0f);
        if (s <= 0)
            s = last;
        else
            last = s;
        // A segment's end below 0.1 takes last as set by this segment's start: speeds 5, empty, 6
        // give a segment from 5 to 5, then one from 5 to 6.
        float e = cell(table, i + 1, windSpeedKn).value_or(-99.0f);
        if (e < 0.1f)
            e = last;
        c.segments << QLineF(table->rows[i].angle, s, table->rows[i + 1].angle, e);
    }
    return c;
}

SpeedVsWindCurve SpeedVsWind(const PolarTable* table, float angle)
{
    SpeedVsWindCurve c;
    const int a = wholeDegrees(angle);
    c.top = MaxSpeedAtAngle(table, a);
    const std::optional<int> row = GraphRowOfAngle(table, a);
    if (!row)
        return c;
    // The first segment starts at (-99, -99), far outside the graph, and runs into the 2 kn point.
    QPointF previous(-99, -99);
    for (int w = 2; w <= 30; w += 2) {
        double y = cell(table, *row, w).value_or(-99.0f);
        // At 2 kn a missing value takes 0, since there is no earlier point to copy.
        if (y < (w == 2 ? 0.01 : 0.1)) {
            c.missingAt << w;
            y = w == 2 ? 0.0 : previous.y();
        }
        const QPointF p(w, y);
        c.segments << QLineF(previous, p);
        previous = p;
    }
    return c;
}

QString BoxText(std::optional<float> speed)
{
    if (!speed)
        return {};
    // Fixed notation only (a box never shows an exponent), trailing zeros
    // dropped, then fewer decimals until the text fits.
    auto fixed = [v = static_cast<double>(*speed)](int decimals) {
        QString t = QString::number(v, 'f', decimals);
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        // A tiny negative speed rounds to "-0", which is shown as 0.
        return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
    };
    QString t = fixed(6);
    // Six decimals are tried first, then 3, 2, 1 and 0 while the text is longer than a box.
    // 12.3456 gives 12.3456 (7 characters), then 12.346, then 12.35, which fits. A speed with six
    // digits before the point stays longer than the box.
    for (int decimals = 3; t.size() > kBoxLength && decimals >= 0; --decimals)
        t = fixed(decimals);
    return t;
}

QStringList ColumnBoxTexts(const PolarTable* table, int windSpeedKn)
{
    QStringList boxes;
    // Box k shows row k in stored order. A missing row or a null table gives an empty box, so the
    // list always holds 31 texts.
    for (int k = 0; k < kBoxCount; ++k)
        boxes << BoxText(cell(table, k, windSpeedKn));
    return boxes;
}

std::optional<QString> AdjustBoxes(QStringList& boxes, const QString& adjustment)
{
    const float add = leading(adjustment);
    // Sums are collected apart and copied into boxes only after every box passes, so a refusal
    // leaves all boxes as they were. An empty box reads 0 and takes the adjustment itself.
    QStringList sums;
    for (const QString& b : boxes) {
        const float v = leading(b) + add;
        // A negative sum is told as such before the boat-speed rule is asked.
        if (v < 0)
            return QStringLiteral("This produces a negative value - Please study your entries");
        // A box holds five characters: a larger sum would be cut, and no
        // column of such speeds could be stored.
        if (RuleProblem(kBoatSpeedRule, v))
            return QStringLiteral("This produces a boat speed above %1 kn - Please study your entries")
                .arg(kBoatSpeedRule.high);
        sums << CMQuorvel1::FormatTenths(v);
    }
    boxes = sums;
    return std::nullopt;
}

std::optional<double> WholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    int digits = 0, points = 0;
    // Only ASCII digits count, because QChar::isDigit also accepts digits of other scripts, which
    // the C locale cannot read. A sign is allowed only as the first character. Anything else, such
    // as an inner blank or an exponent, refuses the text.
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else if (!(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return std::nullopt;
    }
    // A lone sign or a lone point has no digit; "1.2.3" has two points.
    if (digits == 0 || points > 1)
        return std::nullopt;
    QString s = t;
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    bool ok = false;
    // The C locale reads '.' as the decimal point whatever the user's locale is.
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Rounds at odd-plus-half boundaries: x from 3.5 up to 5.5 picks 4 and 5.6 picks 6; an x below
// -0.5 gives a negative speed.
int WindSpeedAtGraphX(float x) { return static_cast<int>(std::floor((x + 0.5f) / 2.0f)) * 2; }

CellCheck CheckPickedAngleCell(std::optional<int> pickedAngle, const QString& windSpeedText,
                               const QString& boatSpeedText)
{
    if (!pickedAngle)
        return {std::nullopt, kPickAngleFirst};
    // An empty text is refused outright; any other text is read by its leading number.
    const float s = leading(boatSpeedText);
    // A negative speed would time every later leg at it; one no boat sails
    // would make the table unreadable at its next opening.
    if (boatSpeedText.isEmpty() || s <= 0 || RuleProblem(kBoatSpeedRule, s))
        return {std::nullopt, QStringLiteral("Invalid entry for boat speed")};
    const double w = CMQuorvel1::LeadingNumber(windSpeedText).value_or(0.0f);
    // The even test compares w with floor(w/2)*2, so 7 and 8.5 fail and 8 passes. A text with no
    // number reads 0 and fails the range.
    if (!(w >= 2 && w <= 30 && std::floor(w / 2) * 2 == w))
        return {std::nullopt, QStringLiteral("Wind speed must be a multiple of 2")};
    // The boat speed goes through shortest, so the stored double is 7.3 rather than the float's
    // 7.30000019.
    return {CellChange{*pickedAngle, static_cast<int>(w), shortest(s).toDouble()}, {}};
}

CellCheck CheckTypedAngleCell(int windSpeedKn, const QString& angleText, const QString& boatSpeedText)
{
    if (windSpeedKn < 2 || windSpeedKn > 30 || windSpeedKn % 2 != 0)
        return {std::nullopt, QStringLiteral("No wind speed selected")};
    if (angleText.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("Check Wind Angle")};
    const std::optional<double> a = WholeNumber(angleText);
    if (!a)
        return {std::nullopt, QStringLiteral("Check Wind Angle Entry")};
    const float af = static_cast<float>(*a);
    // The multiple-of-5 test runs before the range test, so 182 gets the multiple-of-5 message and
    // 185 gets the angle-entry one. -5 passes fmod and is refused by the range test.
    if (std::fmod(af, 5.0f) != 0.0f)
        return {std::nullopt, QStringLiteral("Wind angle must be an exact multiple of 5 - Entry not accepted")};
    if (af < 0 || af > 180)
        return {std::nullopt, QStringLiteral("Check Wind Angle Entry")};
    const QString boatSpeedEntry = QStringLiteral("Check Boat Speed Entry)");
    if (boatSpeedText.trimmed().isEmpty())
        return {std::nullopt, boatSpeedEntry};
    const std::optional<double> b = WholeNumber(boatSpeedText);
    if (!b)
        return {std::nullopt, boatSpeedEntry};
    const float bf = static_cast<float>(*b);
    // Texts such as "0", "0.0" and "-0" read as 0 and get the zero message before the sign test is
    // reached.
    if (bf == 0)
        return {std::nullopt, QStringLiteral("Boat Speed of 0kn Detected ! - Entry must be greater than 0kn")};
    if (bf < 0 || RuleProblem(kBoatSpeedRule, bf))
        return {std::nullopt, boatSpeedEntry};
    // The angle is an exact multiple of 5 here, so the cast to int loses nothing.
    return {CellChange{static_cast<int>(af), windSpeedKn, shortest(bf).toDouble()}, {}};
}

QString DiagramReadOut(QPointF user)
{
    float r = 0, a = 0;
    // y is negated because user coordinates grow downwards. The radius is divided by 10 because
    // the diagram draws ten units per knot: a point at (65, 0) reads 6.5 kn at 90°. The angle is
    // padded to two digits, so 5 shows as 05.
    CartesianToPolar(static_cast<float>(-user.y()), static_cast<float>(user.x()), r, a);
    return QStringLiteral("Boat Speed=%1 kn\r\nWind Angle=%2°")
        .arg(CMQuorvel1::FormatTenths(r / 10.0f), CMQuorvel1::FormatFixed(a, 0).rightJustified(2, QLatin1Char('0')));
}

QString DiagramPick(QPointF user)
{
    float r = 0, a = 0;
    // Uses the same conversion as the read-out, but keeps only the speed.
    CartesianToPolar(static_cast<float>(-user.y()), static_cast<float>(user.x()), r, a);
    return CMQuorvel1::FormatTenths(r / 10.0f);
}

QString SpeedVsAngleReadOut(QPointF user)
{
    return QStringLiteral("Cursor Position - Angle Axis %1°  Boat Axis = %2")
        .arg(CMQuorvel1::FormatFixed(static_cast<float>(user.x()), 0),
             CMQuorvel1::FormatTenths(static_cast<float>(user.y())));
}

QString SpeedVsWindReadOut(QPointF user)
{
    return QStringLiteral("Wind Axis (X)=%1kn    Boat Axis (Y)=%2kn")
        .arg(CMQuorvel1::FormatFixed(static_cast<float>(user.x()), 0),
             CMQuorvel1::FormatTenths(static_cast<float>(user.y())));
}

Rgb CurveColour(int windSpeedKn)
{
    static const Rgb colours[5] = {{255, 0, 0}, {255, 255, 0}, {0, 0, 255}, {192, 0, 192}, {255, 255, 255}};
    // The colours repeat every 10 kn: 2 and 12 are red, 10 and 20 white. A speed below 2 is taken
    // as 2, so the index never goes below 0.
    return colours[((std::max(windSpeedKn, 2) / 2) - 1) % 5];
}

QString OptionCaption(int index)
{
    static const char* const captions[16] = {
        "No Plot",      "2Kn Wind (Red on Polar)", "4Kn Wind (Yellow)", "6kn (Blue)",   "8kn (Mauve)",
        "10kn (White)", "12kn (Red)",             "14Kn (Yellow)",     "16kn (Blue)",  "18kn (Mauve)",
        "20kn (White)", "22kn (Red)",             "24kn (Yellow)",     "26kn (Blue)",  "28kn (Mauve)",
        "30kn (White)"};
    // An index outside 0 to 15 gives an empty caption.
    return index >= 0 && index < 16 ? QString::fromLatin1(captions[index]) : QString();
}

}  // namespace Polars
